#include "widgets/EditorPrinting.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

void PrintEditor(QsciScintilla& editor, const QString& title, QsciPrinter& printer)
{
    printer.setDocName(title);
    // No margins of our own: the printer's unprintable edge is the only one.
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    printer.setWrapMode(QsciScintilla::WrapWord);
    printer.setMagnification(0);
    printer.printRange(&editor);
}
