#include "core/TextEncoding.h"
#include "document/Document.h"
#include "support/FileBytes.h"
#include "support/TemporaryFolderTest.h"
#include "support/Typing.h"
#include "widgets/RichEdit.h"

#include <QFont>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// GIS exports put a whole survey on one line: a document of a single line of
// ten megabytes must open, take typing at both of its ends and save as typed.
class LongLineTest : public TemporaryFolderTest {
protected:
    // Features with Cyrillic names, in Windows-1251, without a line break.
    static std::string OneLineSurvey(std::size_t size)
    {
        static const std::string names[] = {"Пункт", "Репер", "Марка", "Угол здания", "Опора №"};
        std::mt19937 random(12);
        std::string line;
        while (line.size() < size) {
            line += R"({"type":"Feature","properties":{"name":")" + names[random() % std::size(names)] + ' ' +
                    std::to_string(random() % 10000) + R"("},"geometry":{"type":"Point","coordinates":[)" +
                    std::to_string(random()) + ',' + std::to_string(random()) + "]}},";
        }
        return EncodeText(line);
    }
};

TEST_F(LongLineTest, ATenMegabyteLineOpensTakesKeystrokesAtBothEndsAndSavesAsTyped)
{
    const std::string bytes = OneLineSurvey(10'000'000);
    const QString path = Path(QStringLiteral("survey.geojson"));
    WriteBytes(path, bytes);
    TRichEdit editor;
    editor.resize(600, 400);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    ASSERT_TRUE(editor.Document().Open(path));
    editor.viewport()->repaint();
    ASSERT_EQ(editor.lines(), 1);

    TypeText(&editor, QStringLiteral("Ж["));
    editor.viewport()->repaint();
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    TypeText(&editor, QStringLiteral("]ё"));
    editor.viewport()->repaint();
    QTest::keyClick(&editor, Qt::Key_Backspace);
    TypeText(&editor, QStringLiteral("Ё"));
    editor.viewport()->repaint();

    EXPECT_EQ(editor.lines(), 1);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const QString saved = Path(QStringLiteral("saved.geojson"));
    editor.Document().SaveAs(saved);
    EXPECT_TRUE(ReadBytes(saved) == EncodeText("Ж[") + bytes + EncodeText("]Ё")) << "the saved bytes differ";
}

// A long line is relaid only from where it changed. Edits of every kind (typing, deleting,
// a character that shares its first byte with the one it replaces, tabs, controls, a line
// break and its removal) leave every character where a fresh layout of the text puts it,
// in an upright and an italic font. The line stays narrow enough for positions in whole
// 64ths of a pixel, so the two layouts must agree exactly.
class LongLineEditsTest : public ::testing::TestWithParam<bool> {
protected:
    static void Prepare(TRichEdit& editor, bool italic)
    {
        QFont font(QStringLiteral("Liberation Serif"), 12);
        font.setItalic(italic);
        editor.SetTextFont(font, Qt::black);
        editor.resize(600, 300);
    }

    static std::string Text(TRichEdit& editor) { return std::string(editor.Document().Text()); }

    // The place of every character, and of the end, as x and y in the window.
    static std::vector<std::pair<long, long>> Places(TRichEdit& editor)
    {
        editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0L);
        std::vector<std::pair<long, long>> places;
        const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        for (long position = 0;;) {
            places.emplace_back(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position),
                                editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
            if (position >= length)
                return places;
            position = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, position);
        }
    }
};

TEST_P(LongLineEditsTest, EveryCharacterStandsWhereAFreshLayoutPutsIt)
{
    const bool italic = GetParam();
    TRichEdit edited;
    Prepare(edited, italic);
    const std::string pieces[] = {"Пункт", "Дубки ", "12,5", "\t", "\t\t", "ё", "Ж", "\xc2\x98", "—", " ", "wW"};
    std::string start;
    std::mt19937 random(7);
    while (start.size() < 12000)
        start += pieces[random() % std::size(pieces)];
    edited.setText(QString::fromStdString(start));

    const auto characterStart = [&](long position) {
        return edited.SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, position + 1);
    };
    for (int edit = 0; edit < 300; ++edit) {
        const long length = edited.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const long at = characterStart(static_cast<long>(random() % (length + 1)));
        switch (random() % 6) {
        case 0:
        case 1: {
            const std::string& piece = pieces[random() % std::size(pieces)];
            edited.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at), piece.c_str());
            break;
        }
        case 2: {
            const long end = characterStart(std::min(length, at + static_cast<long>(random() % 40)));
            edited.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at), end - at);
            break;
        }
        case 3:
            // Cyrillic letters share their first byte: only the second one changes.
            edited.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(at),
                                 edited.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, at));
            edited.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, -1L, random() % 2 ? "Я" : "п");
            break;
        case 4:
            edited.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(length),
                                 random() % 2 ? "Ъ" : "\t");
            break;
        case 5:
            if (edited.lines() == 1) {
                edited.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at), "\r\n");
            } else {
                const long lineEnd = edited.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0L);
                edited.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(lineEnd), 2L);
            }
            break;
        }
        // Lays the changed line out, as the next paint would.
        edited.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, at);
        if (edit % 30 == 29) {
            SCOPED_TRACE("after edit " + std::to_string(edit));
            TRichEdit fresh;
            Prepare(fresh, italic);
            fresh.setText(QString::fromStdString(Text(edited)));
            ASSERT_EQ(Text(fresh), Text(edited));
            ASSERT_TRUE(Places(fresh) == Places(edited));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UprightAndItalic, LongLineEditsTest, ::testing::Bool());

}  // namespace
