/*
 * Builds a new menu at each request, so its enabled states match the editor at that moment. A
 * chosen item triggers the window's own command, which does the work.
 */
#include "widgets/EditorContextMenu.h"

#include "widgets/RichEdit.h"

#include <QAction>
#include <QMenu>

TEditorContextMenu::TEditorContextMenu(TRichEdit* editor, const TCommands& commands)
    : QObject(editor), editor_(editor), commands_(commands)
{
    // With this policy Qt emits the signal instead of calling the editor's contextMenuEvent, so
    // QScintilla's own menu stays away.
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this, &TEditorContextMenu::Show);
}

void TEditorContextMenu::Show(const QPoint& position)
{
    QMenu* menu = CreateMenu();
    // popup returns at once, so the menu must delete itself; otherwise closed menus would pile up
    // as the editor's children.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A scroll area tells the place in its viewport.
    menu->popup(editor_->viewport()->mapToGlobal(position));
}

// The menu's items stand for the window's commands, which stay enabled whatever the menu shows.
QMenu* TEditorContextMenu::CreateMenu() const
{
    auto* menu = new QMenu(editor_);
    const auto add = [menu](QAction* command, bool enabled) {
        QAction* item = menu->addAction(command->text());
        item->setShortcut(command->shortcut());
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, command, &QAction::trigger);
    };
    // Without a selection, cut, copy and delete are grey.
    const bool selected = editor_->hasSelectedText();
    add(commands_.undo, editor_->CanUndo());
    menu->addSeparator();
    add(commands_.cut, selected);
    add(commands_.copy, selected);
    add(commands_.paste, editor_->CanPaste());
    add(commands_.del, selected);
    menu->addSeparator();
    add(commands_.selectAll, true);
    return menu;
}
