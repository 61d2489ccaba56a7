/*
 * Builds the menu from the editor's state at the moment of the call: the enabled flags are read
 * once and don't follow later changes, so a menu kept for another showing would have stale items.
 */
#include "platform/EditorContextMenu.h"

#include "platform/Application.h"
#include "platform/RichEdit.h"

#include <QMenu>

QMenu* CreateEditorContextMenu(TRichEdit& editor)
{
    auto* menu = new QMenu(&editor);
    const bool selected = editor.hasSelectedText();
    const auto add = [&editor, menu](const QString& text, void (TRichEdit::*command)(), bool enabled) {
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        // Through ConnectHandler, an exception from a command reaches the error display instead of
        // passing through Qt's code.
        ConnectHandler(action, &QAction::triggered, &editor, command);
    };
    add(QStringLiteral("&Отменить"), &TRichEdit::Undo, editor.CanUndo());
    menu->addSeparator();
    add(QStringLiteral("&Вырезать"), &TRichEdit::CutToClipboard, selected);
    add(QStringLiteral("&Копировать"), &TRichEdit::CopyToClipboard, selected);
    add(QStringLiteral("В&ставить"), &TRichEdit::PasteFromClipboard,
        editor.SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0);
    add(QStringLiteral("&Удалить"), &TRichEdit::ClearSelection, selected);
    menu->addSeparator();
    add(QStringLiteral("Выделить &всё"), &TRichEdit::SelectAll, true);
    return menu;
}
