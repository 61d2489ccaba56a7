#include "platform/Application.h"
#include "platform/Handlers.h"
#include "ui/MarvoltU.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

int main(int argc, char* argv[])
{
    // The error display needs the application object, so it stands outside the protected block.
    TApplication application(argc, argv);
    try {
        application.Initialize();
        application.CreateForm(MarvoltMain);
        // Qt has taken its own options out of the command line; of the rest only
        // the first counts, a file to open. Qt's list, not argv: on Windows argv is in the
        // ANSI code page, which cannot hold every file name.
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() > 1 && !arguments[1].isEmpty())
            MarvoltMain->OpenCommandLineFile(arguments[1]);
        else
            QTimer::singleShot(0, MarvoltMain, [] { RunHandler([] { MarvoltMain->RecoverJournals(); }); });
        application.Run();
    } catch (...) {
        application.HandleException(std::current_exception());
    }
    return 0;
}
