#pragma once

#include "platform/Platform.h"

// The real platform: Qt's message boxes and file dialogs, the process exit.
class TQtPlatform : public TPlatform {
public:
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags) override;
    bool RunOpenDialog(QWidget* owner, TFileDialog& dialog) override;
    bool RunSaveDialog(QWidget* owner, TFileDialog& dialog) override;
    void Halt(int exitCode) override;
};

// "Name (*.txt)|*.txt|All (*.*)|*.*" as Qt's name filters.
QStringList NameFiltersFromFilter(const QString& filter);
