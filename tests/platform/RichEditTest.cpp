/*
 * Checks how a TRichEdit takes input and what it keeps, by sending it key, input method, clipboard
 * and drop events and then reading back the widget and its Document(). The parameterized suite
 * runs the same strings through four ways of entry, each reduced to a function that takes the
 * editor and the text. The other tests cover line ends, the modified flag, key handling and the
 * scroll width. Events sent with sendEvent are handled before the call returns, so results can be
 * read at once; focus, shortcuts and painting need a window that is really shown or active.
 */
#include "document/Document.h"
#include "support/Dropping.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "widgets/RichEdit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One key press per character, as a keyboard layout delivers it, even beyond the 16-bit range.
void TypeCharacters(QWidget* widget, const QString& text)
{
    for (const char32_t character : text.toUcs4()) {
        // Built from the whole code point, so "😀" arrives as one press whose text holds two UTF-16
        // units, a surrogate pair.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&character, 1));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// The whole text arrives as one commit with no preedit stage before it, unlike the press per
// character in TypeCharacters.
void Compose(QWidget* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

void Paste(TRichEdit* editor, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    editor->paste();
}

void Drop(TRichEdit* editor, const QString& text)
{
    // May live on the stack, because DropOn sends the drop and runs what it posts before
    // returning.
    QMimeData data;
    data.setText(text);
    DropOn(editor, data);
}

struct EntryWay {
    // Becomes the suffix of the test name, so it must be unique and limited to what GoogleTest
    // allows there: letters, digits and underscores.
    const char* name;
    std::function<void(TRichEdit*, const QString&)> enter;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of its raw bytes.
void PrintTo(const EntryWay& way, std::ostream* out)
{
    *out << way.name;
}

class CharacterEntryTest : public ::testing::TestWithParam<EntryWay> {
protected:
    TRichEdit editor;
};

// What the encoding cannot hold is kept as entered: saving asks what becomes of it.
TEST_P(CharacterEntryTest, EveryCharacterIsKeptAsEntered)
{
    const QString entered[] = {
        QStringLiteral("漢"),
        QStringLiteral("12°20′44″ ≈ 5 м²"),
        QStringLiteral("a→b😀c"),
        QStringLiteral("Съёмка №5, Ёж"),
        QStringLiteral("«±°» Latin"),
    };
    for (const QString& text : entered) {
        SCOPED_TRACE(text.toStdString());
        // The samples share one editor, so without this the second comparison would also see the
        // first text.
        editor.Document().New();
        GetParam().enter(&editor, text);
        EXPECT_EQ(editor.text(), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Entry, CharacterEntryTest,
                         ::testing::Values(EntryWay{"Typed", TypeCharacters}, EntryWay{"Composed", Compose},
                                           EntryWay{"Pasted", Paste}, EntryWay{"Dropped", Drop}),
                         [](const ::testing::TestParamInfo<EntryWay>& info) { return std::string(info.param.name); });

class RichEditTest : public ::testing::Test {
protected:
    TRichEdit editor;
};

TEST_F(RichEditTest, TabInsertsATabAndEnterACrLf)
{
    TypeText(&editor, QStringLiteral("a\tb\nc"));
    // The five characters typed become six bytes: the tab stays itself and the newline is stored
    // as CR LF.
    EXPECT_EQ(editor.Document().Text(), "a\tb\r\nc");
}

TEST_F(RichEditTest, NewEmptiesTheTextAndForgetsItsHistory)
{
    TypeText(&editor, QStringLiteral("Пункт 1\n"));
    // Makes sure there is a change to forget; otherwise the checks after New() could pass on an
    // untouched document.
    ASSERT_TRUE(editor.Document().Modified());
    editor.Document().New();
    EXPECT_EQ(editor.Document().Text(), "");
    EXPECT_FALSE(editor.Document().Modified());
    EXPECT_FALSE(editor.isUndoAvailable());
}

// The flag follows a position in the undo history rather than the mere fact of an edit: undoing
// past the cleared state sets it, and redoing back to that state clears it again.
TEST_F(RichEditTest, TheModifiedFlagMarksChangesSinceItWasCleared)
{
    EXPECT_FALSE(editor.Document().Modified());
    TypeText(&editor, QStringLiteral("ab"));
    EXPECT_TRUE(editor.Document().Modified());
    editor.Document().SetModified(false);
    EXPECT_FALSE(editor.Document().Modified());
    editor.undo();
    EXPECT_TRUE(editor.Document().Modified());
    editor.redo();
    EXPECT_FALSE(editor.Document().Modified());
}

TEST_F(RichEditTest, WindowShortcutsWinOverTheEditorsOwnKeys)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* inWindow = new TRichEdit(&window);
    layout->addWidget(inWindow);
    // Ctrl+A selects all in the editor itself.
    QAction action(&window);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    window.addAction(&action);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    // With an empty editor there would be nothing to select, and the last check would hold even if
    // the editor took the key.
    inWindow->setText(QStringLiteral("текст"));
    window.show();
    window.activateWindow();
    inWindow->setFocus();
    // Qt matches a window's shortcuts only while that window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(inWindow, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(inWindow->hasSelectedText());
}

// Keys as X11 delivers them: with Ctrl or Alt the text is still the character of the key.
TEST_F(RichEditTest, AKeyWithCtrlOrAltThatNoCommandTakesTypesNothing)
{
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        // What the editor must hold afterwards; empty means the key types nothing.
        QString typed;
    } cases[] = {
        {"Alt+x", Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), QString()},
        {"Alt+я", 0x42f, Qt::AltModifier, QStringLiteral("я"), QString()},
        {"Alt+к", 0x41a, Qt::AltModifier, QStringLiteral("к"), QString()},
        {"Alt+1", Qt::Key_1, Qt::AltModifier, QStringLiteral("1"), QString()},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, QStringLiteral("1"), QString()},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, QStringLiteral("0"), QString()},
        {"Ctrl+9", Qt::Key_9, Qt::ControlModifier, QStringLiteral("9"), QString()},
        {"Ctrl+Shift+ж", 0x416, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("Ж"), QString()},
        // AltGr: Ctrl+Alt on Windows, a level of its own on X11.
        {"AltGr+q on Windows", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"), "@"},
        {"AltGr+e on X11", Qt::Key_E, Qt::GroupSwitchModifier, QStringLiteral("€"), "€"},
        {"Shift+п", 0x41f, Qt::ShiftModifier, QStringLiteral("П"), "П"},
        {"x", Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.Document().New();
        // Key, modifiers and text are set separately, as in "@" carried by Key_Q with Ctrl+Alt.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QCoreApplication::sendEvent(&editor, &press);
        EXPECT_EQ(editor.text(), c.typed);
    }
}

TEST_F(RichEditTest, CtrlKeysOfTheEditorsOwnCommandsStillWork)
{
    editor.setText(QStringLiteral("пункт 1"));
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    // From the end of the text, one word back with the selection extended covers just the "1".
    QTest::keyClick(&editor, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("1"));
}

TEST(RichEditScrollWidthTest, ANewTextStartsWithTheScrollWidthOfItsOwnLines)
{
    TRichEdit editor;
    editor.resize(300, 200);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Scintilla widens its scroll width while painting lines, so pending events run first and a
    // synchronous repaint follows before the value is read.
    const auto scrollWidth = [&editor] {
        QCoreApplication::processEvents();
        editor.repaint();
        return editor.SendScintilla(QsciScintillaBase::SCI_GETSCROLLWIDTH);
    };
    editor.setText(QString(2000, u'x'));
    // Proves that the long line did widen the range, at more than one pixel for each "x";
    // otherwise the check after New() would show nothing.
    ASSERT_GT(scrollWidth(), 2000);
    editor.Document().New();
    editor.setText(QStringLiteral("short"));
    EXPECT_LE(scrollWidth(), editor.viewport()->width());
}

}  // namespace
