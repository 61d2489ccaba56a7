#include "core/DocumentFormat.h"
#include "platform/RichEdit.h"
#include "support/FileBytes.h"
#include "support/TemporaryFolderTest.h"
#include "support/Typing.h"

#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>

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
        return EncodeDocument(line);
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
    ASSERT_TRUE(editor.LoadFromFile(path));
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
    editor.SaveToFile(saved);
    EXPECT_TRUE(ReadBytes(saved) == EncodeDocument("Ж[") + bytes + EncodeDocument("]Ё")) << "the saved bytes differ";
}

}  // namespace
