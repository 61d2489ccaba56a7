#include "platform/SystemServices.h"

#include <QCoreApplication>
#include <QStandardPaths>

QString ProgramFor(const QString& program)
{
    if (program.compare(QLatin1String("calc.exe"), Qt::CaseInsensitive) != 0)
        return program;
    for (const char* calculator : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(calculator));
        if (!found.isEmpty())
            return found;
    }
    return program;
}

QString InstalledFolder()
{
    // ../share/marvolt from the program's folder, which holds for any install prefix
    // and for the build folder, laid out the same way.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/marvolt");
}

void WatchRegionalSettings(QCoreApplication&)
{
    // A desktop here sends no such announcement: the settings of the session hold
    // for the life of the process, and Qt's own LocaleChange is all there is.
}
