#pragma once

class QCoreApplication;

// Installs the Russian texts of Qt's standard buttons and dialogs, whatever the
// system's language.
void InstallQtTranslations(QCoreApplication& application);
