#include "document/Document.h"
#include "support/FileBytes.h"
#include "support/Typing.h"
#include "widgets/RichEdit.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

const QString ShortLine = QStringLiteral("Пункт 12\t512,30\t348,10");
const QString LongLine = QStringLiteral("Репер Rp-7, съёмка №3 (Ёлкино) ").repeated(12);

QString Lines(int count, const QString& line = ShortLine)
{
    return (line + QStringLiteral("\r\n")).repeated(count);
}

// Proportional, so that line widths fall between whole pixels.
QFont TestFont(int points = 10)
{
    return QFont(QStringLiteral("Liberation Sans"), points);
}

long WrapModeOf(const QsciScintillaBase& editor)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE);
}

// The rows of the window that a line of the document takes.
long DisplayLines(const QsciScintillaBase& editor, long line)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line + 1) -
           editor.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, line);
}

// Lets the background wrap go on until every line before `lines` takes more than one row;
// false when that takes over a minute.
bool WaitUntilWrapped(QsciScintillaBase& editor, long lines)
{
    QDeadlineTimer deadline(std::chrono::seconds(60));
    long line = 0;
    while (line < lines && !deadline.hasExpired()) {
        if (DisplayLines(editor, line) > 1)
            ++line;
        else
            QCoreApplication::processEvents();
    }
    return line >= lines;
}

// Paints the editor and lets what the paint started happen, then paints the result.
void Show(QsciScintillaBase& editor)
{
    editor.viewport()->repaint();
    QCoreApplication::processEvents();
    editor.viewport()->repaint();
}

class WordWrapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Prepare(editor);
        editor.SetWordWrap(true);
    }

    static void Prepare(TRichEdit& shown)
    {
        shown.SetTextFont(TestFont(), Qt::black);
        shown.resize(400, 300);
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    }

    TRichEdit editor;
};

TEST_F(WordWrapTest, LinesThatFitAreShownWithoutScintillaWrappingTheDocument)
{
    editor.setText(Lines(2000));
    Show(editor);
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    Show(editor);

    EXPECT_TRUE(editor.WordWrap());
    EXPECT_EQ(WrapModeOf(editor), QsciScintillaBase::SC_WRAP_NONE);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETHSCROLLBAR), 0);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0);
    EXPECT_EQ(DisplayLines(editor, 1999), 1);
}

TEST_F(WordWrapTest, ALineTooWideIsWrappedOnceItIsShown)
{
    const struct {
        const char* name;
        QString text;
        long wideLine;
        std::function<void(TRichEdit&)> show;
    } cases[] = {
        {"scrolled to", Lines(1000) + LongLine, 1000,
         [](TRichEdit& editor) { editor.setFirstVisibleLine(995); }},
        {"typed", Lines(1000), 1000,
         [](TRichEdit& editor) {
             QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
             TypeText(&editor, LongLine);
         }},
        {"window narrowed", Lines(3), 0, [](TRichEdit& editor) { editor.resize(120, 300); }},
        {"font enlarged", Lines(3), 0, [](TRichEdit& editor) { editor.SetTextFont(TestFont(30), Qt::black); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRichEdit shown;
        Prepare(shown);
        shown.setText(c.text);
        shown.SetWordWrap(true);
        Show(shown);
        ASSERT_EQ(WrapModeOf(shown), QsciScintillaBase::SC_WRAP_NONE);

        c.show(shown);
        Show(shown);
        EXPECT_EQ(WrapModeOf(shown), QsciScintillaBase::SC_WRAP_WORD);
        EXPECT_GT(DisplayLines(shown, c.wideLine), 1);
        EXPECT_EQ(shown.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0);
    }
}

TEST_F(WordWrapTest, WrapOffShowsLongLinesWholeWithTheHorizontalScrollBar)
{
    editor.setText(LongLine);
    Show(editor);
    ASSERT_EQ(WrapModeOf(editor), QsciScintillaBase::SC_WRAP_WORD);
    ASSERT_GT(DisplayLines(editor, 0), 1);

    editor.SetWordWrap(false);
    Show(editor);
    EXPECT_FALSE(editor.WordWrap());
    EXPECT_EQ(DisplayLines(editor, 0), 1);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETHSCROLLBAR), 1);
}

TEST_F(WordWrapTest, ANewDocumentStartsAgainWithoutScintillaWrapping)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("short.txt"));
    WriteBytes(path, "Pnt 1\t1,0\r\nPnt 2\t2,0\r\n");
    const struct {
        const char* name;
        std::function<void(TRichEdit&)> replace;
    } cases[] = {
        {"opened", [&](TRichEdit& editor) { editor.Document().Open(path); }},
        {"cleared", [](TRichEdit& editor) { editor.Document().New(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.setText(LongLine);
        Show(editor);
        ASSERT_EQ(WrapModeOf(editor), QsciScintillaBase::SC_WRAP_WORD);

        c.replace(editor);
        Show(editor);
        EXPECT_TRUE(editor.WordWrap());
        EXPECT_EQ(WrapModeOf(editor), QsciScintillaBase::SC_WRAP_NONE);
        EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETHSCROLLBAR), 0);
    }
}

// Random lines grown a character at a time: the longest that Scintilla, wrapping, keeps
// whole must leave its wrapping off, and the next must switch it on.
TEST_F(WordWrapTest, ShownLinesCountAsTooWideExactlyWhenScintillaWrapsThem)
{
    TRichEdit reference;
    Prepare(reference);
    reference.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, static_cast<long>(QsciScintillaBase::SC_WRAP_WORD));
    Show(reference);
    const auto scintillaWraps = [&](const QString& line) {
        reference.setText(line);
        return reference.SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, 0UL) > 1;
    };
    const QString letters = QStringLiteral("ЖжЁёWwil1,. \tЩ№\u0098—");
    std::mt19937 random(5);
    for (int sample = 0; sample < 100; ++sample) {
        QString line, tooWide;
        for (;;) {
            tooWide = line + letters[static_cast<int>(random() % letters.size())];
            if (scintillaWraps(tooWide))
                break;
            line = tooWide;
        }
        for (const auto& [text, wraps] : {std::pair{line, false}, std::pair{tooWide, true}}) {
            SCOPED_TRACE(text.toStdString());
            ASSERT_EQ(scintillaWraps(text), wraps);
            editor.Document().New();
            editor.setText(text);
            Show(editor);
            EXPECT_EQ(WrapModeOf(editor) == QsciScintillaBase::SC_WRAP_WORD, wraps);
        }
    }
}

// Ctrl+End among lines that all wrap: the caret is at the end of the text and the
// window shows the whole last line, right after the jump, which wraps only the lines it
// shows, and once the rest of the document has wrapped in the background.
TEST_F(WordWrapTest, CtrlEndAmongLinesThatWrapShowsTheLastLine)
{
    editor.setText(Lines(3000, LongLine) + LongLine);
    Show(editor);
    const long lastLine = editor.lines() - 1;
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(DisplayLines(editor, lastLine / 2), 1) << "the jump should not wait for the whole document to wrap";
    Show(editor);

    const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto expectLastLineShown = [&] {
        EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), end);
        ASSERT_GT(DisplayLines(editor, lastLine), 1);
        const long firstRow = editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        const long lastLineRow = editor.SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, lastLine);
        EXPECT_GE(lastLineRow, firstRow);
        EXPECT_LE(lastLineRow + DisplayLines(editor, lastLine),
                  firstRow + editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        const long caretY = editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, end);
        EXPECT_GE(caretY, 0);
        EXPECT_LT(caretY, editor.viewport()->height());
    };
    expectLastLineShown();

    ASSERT_TRUE(WaitUntilWrapped(editor, lastLine)) << "the background wrap did not finish";
    Show(editor);
    expectLastLineShown();
}

// Keys typed while the document wraps in the background, at a line it has wrapped, at a line
// it has not reached and at the last line: once it is done, every line takes as many rows
// as a fresh wrap of it makes.
TEST_F(WordWrapTest, TypingWhileTheDocumentWrapsLeavesEveryLineItsRows)
{
    QString text;
    for (int line = 0; line < 40000; ++line)
        text += LongLine.left(150 + line % 200) + QStringLiteral("\r\n");
    editor.setText(text);
    Show(editor);
    const long lines = editor.lines();
    // Each key is followed by a step of the background wrap.
    const auto typeAt = [&](long line, int column, const QString& typed) {
        editor.setCursorPosition(line, column);
        for (QChar character : typed) {
            TypeText(&editor, character);
            QCoreApplication::processEvents();
        }
    };
    typeAt(2, 40, QStringLiteral("Ёлкино 12,5 "));
    editor.setCursorPosition(lines / 2, 0);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    typeAt(lines / 2 + 7, 90, QStringLiteral("съёмка №4 "));
    typeAt(editor.lines() - 2, 0, QStringLiteral("Дубки 7 "));
    ASSERT_EQ(DisplayLines(editor, lines * 3 / 4), 1) << "the keys should come while the document still wraps";

    // Every line but the empty last one is too wide for the window.
    const long wide = editor.lines() - 1;
    ASSERT_TRUE(WaitUntilWrapped(editor, wide)) << "the background wrap did not finish";
    Show(editor);
    std::vector<long> wrong;
    for (long line = 0; line <= wide; ++line) {
        if (DisplayLines(editor, line) != editor.SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, line))
            wrong.push_back(line);
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " lines take other rows than a fresh wrap, the first line " << wrong.front();
}

}  // namespace
