#pragma once

#include <QString>

class QCoreApplication;

// What differs between the systems the program runs on, one implementation for each,
// chosen when the program is built.

// The program that stands in for a Windows program name on this system, or
// the name itself.
QString ProgramFor(const QString& program);

// The folder of the files installed with the program, found from the program file.
QString InstalledFolder();

// Makes the system's announcement that the user changed the regional settings reach
// the application object as a QEvent::LocaleChange.
void WatchRegionalSettings(QCoreApplication& application);
