#pragma once

// Gives the editor a plain accessible: QScintilla's own counts the characters from the
// start of the document on every caret move, which makes typing slow in large files.
// Installed once, after QScintilla's factory, so it is asked first.
void InstallPlainEditorAccessible();
