#include "platform/Application.h"
#include "ui/MarvoltAboutU.h"
#include "ui/MarvoltCalcU.h"
#include "ui/MarvoltU.h"

#include <QAction>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include <cstdio>

// Saves a PNG picture of each window into the folder given as the argument,
// for a person to look at. Run it in an X server (see screenshots.sh).
int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    application.Initialize();
    application.CreateForm(MarvoltMain);
    MarvoltMain->show();
    MarvoltMain->findChild<QAction*>(QStringLiteral("ToolsValue"))->trigger();
    MarvoltMain->findChild<QAction*>(QStringLiteral("HelpAbout"))->trigger();

    int status = 0;
    QTimer::singleShot(1500, &application, [&] {
        const std::pair<QWidget*, const char*> shots[] = {
            {MarvoltMain, "main.png"}, {MarvoltCalc, "converter.png"}, {MarvoltAbout, "about.png"}};
        for (const auto& [window, name] : shots) {
            if (!window->grab().save(output.filePath(QString::fromLatin1(name)))) {
                std::fprintf(stderr, "cannot write %s\n", name);
                status = 1;
            }
        }
        if (!application.primaryScreen()->grabWindow(0).save(output.filePath(QStringLiteral("screen.png"))))
            status = 1;
        application.exit(status);
    });
    return application.exec();
}
