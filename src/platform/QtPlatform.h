#pragma once

#include "platform/Platform.h"

#include <Qsci/qsciprinter.h>

#include <memory>

// The real platform: Qt's message boxes, its file, font and go-to-line dialogs, printer setup and
// the printer for a job (a PDF file where there is none), progress windows, files opened by the
// desktop, the place of the installed files, programs started, the clock and the process exit.
class TQtPlatform : public TPlatform {
public:
    TMessageAnswer MessageBox(QWidget* owner, const QString& text, const QString& caption, TMessageButtons buttons,
                              TMessageIcon icon) override;
    int AskChoice(QWidget* owner, const TChoiceBox& box) override;
    bool RunOpenDialog(QWidget* owner, TFileDialog& dialog) override;
    bool RunSaveDialog(QWidget* owner, TFileDialog& dialog) override;
    bool RunFontDialog(QWidget* owner, TFontDialog& dialog) override;
    bool RunLineDialog(QWidget* owner, TLineDialog& dialog) override;
    bool RunAngleDialog(QWidget* owner, TAngleDialog& dialog) override;
    void RunPrinterSetup(QWidget* owner) override;
    QsciPrinter* PrinterForJob(QWidget* owner) override;
    std::unique_ptr<TProgress> ShowProgress(QWidget* owner, const QString& caption, const QString& text,
                                            bool cancellable) override;
    void OpenFile(const QString& path) override;
    QString InstalledFile(const QString& name) override;
    bool StartProgram(const QString& program) override;
    QTime CurrentTime() override;
    QDate CurrentDate() override;
    void Halt(int exitCode) override;

protected:
    // True when the system has a printer; throws when none of its printers is the default.
    virtual bool PrinterInstalled() const;

private:
    QsciPrinter& Printer();
    // Qt's print dialog with its print to a PDF file, which stands in for a
    // missing printer; true when the user confirmed it.
    bool RunPrintDialog(QWidget* owner);
    // True when the printer writes a PDF file, standing in for a missing one.
    bool PrintsToFile() const;

    std::unique_ptr<QsciPrinter> printer_;
    bool printsToFile_ = false;
};

// "Name (*.txt)|*.txt|All (*.*)|*.*" as Qt's name filters.
QStringList NameFiltersFromFilter(const QString& filter);
