#pragma once

class QString;
class QsciPrinter;
class QsciScintilla;

// The editor's whole text on the printer as one job with that title, in the
// editor's font over the full printable area.
void PrintEditor(QsciScintilla& editor, const QString& title, QsciPrinter& printer);
