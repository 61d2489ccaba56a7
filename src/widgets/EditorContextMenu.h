#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class TRichEdit;

// The editor's context menu, in Russian (QScintilla ships no Russian translation of its own):
// the window's undo, clipboard and select-all commands, with their captions and shortcuts, each
// enabled as it applies to the editor. Attached to the editor as its child.
class TEditorContextMenu : public QObject {
    Q_OBJECT

public:
    struct TCommands {
        QAction* undo;
        QAction* cut;
        QAction* copy;
        QAction* paste;
        QAction* del;
        QAction* selectAll;
    };

    TEditorContextMenu(TRichEdit* editor, const TCommands& commands);

    // The menu for the editor as it stands now, the editor's child.
    QMenu* CreateMenu() const;

private:
    void Show(const QPoint& position);

    TRichEdit* editor_;
    TCommands commands_;
};
