#pragma once

class QMenu;
class TRichEdit;

// The editor's own context menu, in Russian (QScintilla ships no Russian translation of
// its menu): undo and the clipboard commands, enabled as they apply, and select all.
// The menu is the editor's child.
QMenu* CreateEditorContextMenu(TRichEdit& editor);
