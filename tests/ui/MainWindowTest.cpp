/*
 * Checks the main window as the user first meets it: its menus, the editor's settings, its place
 * on the screen and the keys that reach it. One table describes the menu items and drives two
 * tests, the first comparing it with the real menus and the second pressing its shortcuts in the
 * editor. Shortcuts of the file menu are left to a test of their own, which scripts the dialogs
 * and prompts they bring up.
 */
#include "support/MainWindowFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

struct MenuItem {
    const char* menu;
    // The action's object name, by which the shortcut test finds it.
    const char* name;
    const char* caption;
    // Empty for an item without a shortcut; it then turns into an empty QKeySequence, which equals
    // that of an action with none set.
    const char* shortcut;
};

// The whole menu, in order; "-" marks a separator.
const MenuItem Menu[] = {
    {"FileMenu", "FileCreate", "&Создать", "Ctrl+N"},
    {"FileMenu", "FileOpen", "&Открыть", "Ctrl+O"},
    {"FileMenu", "FileSave", "&Сохранить", "Ctrl+S"},
    {"FileMenu", "FileSaveAs", "Сохранить как...", ""},
    {"FileMenu", "FileRaz1", "-", ""},
    {"FileMenu", "PrintParam", "Настройка принтера", ""},
    {"FileMenu", "FilePrint", "&Печать", "Ctrl+P"},
    {"FileMenu", "FileRaz2", "-", ""},
    {"FileMenu", "FileExit", "Выход", ""},
    {"EditMenu", "EditUndo", "&Отменить", "Ctrl+Z"},
    {"EditMenu", "EditRez1", "-", ""},
    {"EditMenu", "EditCut", "&Вырезать", "Ctrl+X"},
    {"EditMenu", "EditCopy", "&Копировать", "Ctrl+C"},
    {"EditMenu", "EditPaste", "&Вставить", "Ctrl+V"},
    {"EditMenu", "EditDel", "&Удалить", ""},
    {"EditMenu", "EditRez2", "-", ""},
    {"EditMenu", "SelectAll", "Выделить всё", ""},
    {"EditMenu", "EditData", "&Дата/Время", "F5"},
    {"EditMenu", "EditRez3", "-", ""},
    {"EditMenu", "EditPerenos", "Перенос по словам", ""},
    {"EditMenu", "EditFont", "Шрифт...", ""},
    {"FindMenu", "FindFind", "Найти...", ""},
    {"FindMenu", "FindNext", "&Найти далее", "F3"},
    {"FindMenu", "FindReplace", "Заменить...", "Ctrl+H"},
    {"FindMenu", "FindGoToLine", "Перейти к строке...", "Ctrl+G"},
    {"ToolsMenu", "ToolsValue", "&Перевод величин", ""},
    {"ToolsMenu", "ToolsCalc", "&Калькулятор Windows", ""},
    {"ToolsMenu", "ToolsAngles", "Перевести &углы в выделении...", "F6"},
    {"HelpMenu", "HelpHelp", "&Помощь", "F1"},
    {"HelpMenu", "HelpAbout", "Про программу", ""},
};

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, MenuBarHoldsTheFiveMenusInOrderThenTheEncodingMenu)
{
    QStringList titles;
    for (QAction* action : window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&Файл", "&Правка", "&Поиск", "&Утилиты", "&Помощь", "&Кодировка"}));
}

// Compares in both directions by using up the real menus. A table row takes the first action left
// in its menu, so a wrong order shows at once, and whatever remains at the end is missing from the
// table. The nine FileMenu rows, for example, must leave that menu's list empty.
TEST_F(MainWindowTest, EveryMenuItemHasItsCaptionShortcutAndPlace)
{
    // The five menus of the table; the encoding menu has tests of its own.
    std::map<QString, QList<QAction*>> remaining;
    // The search also goes into submenus, so the encoding menus are filtered out by the start of
    // their object names.
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
        if (!menu->objectName().startsWith(QLatin1String("Encoding")))
            remaining[menu->objectName()] = menu->actions();
    for (const MenuItem& item : Menu) {
        SCOPED_TRACE(item.name);
        // A menu that does not exist gets an empty list here, which the next check reports before
        // takeFirst, which needs an item, is called.
        QList<QAction*>& actions = remaining[QString::fromLatin1(item.menu)];
        ASSERT_FALSE(actions.isEmpty());
        QAction* action = actions.takeFirst();
        EXPECT_EQ(action->objectName(), QString::fromLatin1(item.name));
        if (QString::fromUtf8(item.caption) == u"-") {
            EXPECT_TRUE(action->isSeparator());
            // A separator has no caption, shortcut or check state worth comparing.
            continue;
        }
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut)));
        EXPECT_TRUE(action->isEnabled());
        // Word wrap is the one item that can be checked, and it starts unchecked, in line with the
        // editor's WrapNone.
        EXPECT_EQ(action->isCheckable(), QLatin1String(item.name) == QLatin1String("EditPerenos"));
        EXPECT_FALSE(action->isChecked());
    }
    for (const auto& [menu, actions] : remaining)
        EXPECT_TRUE(actions.isEmpty()) << menu.toStdString() << " has items beyond the table";
}

TEST_F(MainWindowTest, EditorIsAPlainTextEditorWithTheDocumentFont)
{
    TRichEdit* memo = window->MainMemo;
    EXPECT_EQ(window->centralWidget(), memo);
    EXPECT_EQ(memo->font().family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(memo->wrapMode(), QsciScintilla::WrapNone);
    EXPECT_EQ(memo->eolMode(), QsciScintilla::EolWindows);
    EXPECT_TRUE(memo->isUtf8());
    EXPECT_EQ(memo->lexer(), nullptr);
    for (int margin = 0; margin < 5; ++margin)
        EXPECT_EQ(memo->marginWidth(margin), 0) << "margin " << margin;
}

TEST_F(MainWindowTest, ShowsCentredOnTheScreen)
{
    window->show();
    // Measures the window with its frame against the whole screen, not the part left free by a
    // task bar.
    EXPECT_EQ(window->frameGeometry().center(), window->screen()->geometry().center());
}

TEST_F(MainWindowTest, TabInTheEditorInsertsATab)
{
    ShowActive();
    TypeText(window->MainMemo, QStringLiteral("a\tb"));
    EXPECT_EQ(window->MainMemo->text(), QStringLiteral("a\tb"));
    // The focus is still in the editor, so Tab was taken as text and did not move on to another
    // widget.
    EXPECT_EQ(QApplication::focusWidget(), window->MainMemo);
}

// Ctrl+Z, Ctrl+X, Ctrl+C and Ctrl+V are also the editor's own keys; the menu must win.
TEST_F(MainWindowTest, MenuShortcutsWinOverTheEditorsKeys)
{
    // F1 and F3 each end in a message box: no help file here, nothing to find; so does F6, with
    // nothing selected.
    const QTemporaryDir noHelp;
    StartDir = noHelp.path();
    ShowActive();
    // Ctrl+G opens the go-to-line dialog, which is cancelled.
    platform->lineAnswers = {std::nullopt};
    for (const MenuItem& item : Menu) {
        // Passes over separators and items without a shortcut, and over the file menu, which has
        // its own test below.
        if (!*item.shortcut || QLatin1String(item.menu) == QLatin1String("FileMenu"))
            continue;
        SCOPED_TRACE(item.name);
        if (QLatin1String(item.name) == QLatin1String("HelpHelp") ||
            QLatin1String(item.name) == QLatin1String("FindNext") ||
            QLatin1String(item.name) == QLatin1String("ToolsAngles"))
            platform->boxAnswers = {TMessageAnswer::Ok};
        QAction* action = Action(item.name);
        QSignalSpy triggered(action, &QAction::triggered);
        // The first chord of the sequence, key and modifiers together; the shortcuts in the table
        // have just one.
        const QKeyCombination key = QKeySequence(QString::fromLatin1(item.shortcut))[0];
        QTest::keyClick(window->MainMemo, key.key(), key.keyboardModifiers());
        // Zero would mean that the editor took the key itself.
        EXPECT_EQ(triggered.count(), 1);
    }
}

TEST_F(MainWindowTest, FileShortcutsRunTheirCommandsFromTheEditor)
{
    ShowActive();
    Type(QStringLiteral("пункт"));
    platform->dialogAnswers = {std::nullopt, std::nullopt};
    // Used up in the order of the keys below. Ctrl+S asks for a name and is cancelled. Ctrl+O gets
    // No to the save prompt, then its file dialog is cancelled. Ctrl+N gets Cancel. That makes two
    // dialogs and two boxes, and the typed text survives them all.
    platform->boxAnswers = {TMessageAnswer::No, TMessageAnswer::Cancel};
    QTest::keyClick(window->MainMemo, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window->MainMemo, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(window->MainMemo, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(platform->dialogProposals, (QStringList{"Безымянный", "*.txt"}));
    EXPECT_EQ(platform->boxes.size(), 2u);
    EXPECT_EQ(window->MainMemo->text(), QStringLiteral("пункт"));
}

}  // namespace
