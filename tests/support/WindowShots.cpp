#include "platform/AngleDialog.h"
#include "platform/Application.h"
#include "ui/MarvoltAboutU.h"
#include "ui/MarvoltCalcU.h"
#include "ui/MarvoltU.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <cstdio>

namespace {

// Lossless and small enough to keep in the repository: an exact palette when
// the picture has few colours, and the strongest compression.
bool SavePicture(QImage image, const QString& path)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() <= 256; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        colours.unite(QSet<QRgb>(line, line + image.width()));
    }
    if (colours.size() <= 256)
        image = image.convertToFormat(QImage::Format_Indexed8, QList<QRgb>(colours.begin(), colours.end()));
    if (image.save(path, "PNG", 0))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// Lets the windows finish drawing.
void Settle(QWidget* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "%s was not shown\n", qPrintable(window->objectName()));
    QTest::qWait(300);
}

}  // namespace

// Saves PNG pictures of the main window, of each of its menus opened, of the
// converter, of the About window and of the angle conversion dialog into the folder given as the argument,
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
    Settle(MarvoltMain);
    bool saved = SavePicture(MarvoltMain->grab().toImage(), output.filePath(QStringLiteral("main.png")));

    // A menu is a window of its own over the main window, so both are taken
    // from the screen, before the other windows open over them.
    QMenuBar* menuBar = MarvoltMain->menuBar();
    for (QAction* item : menuBar->actions()) {
        QMenu* menu = item->menu();
        menuBar->setActiveAction(item);
        Settle(menu);
        const QRect area = MarvoltMain->geometry();
        const QImage shot = MarvoltMain->screen()
                                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                .toImage();
        const QString name = menu->objectName().chopped(QStringLiteral("Menu").size()).toLower();
        saved = SavePicture(shot, output.filePath(QStringLiteral("menu-%1.png").arg(name))) && saved;
        menu->hide();
    }

    MarvoltMain->findChild<QAction*>(QStringLiteral("ToolsValue"))->trigger();
    MarvoltMain->findChild<QAction*>(QStringLiteral("HelpAbout"))->trigger();
    Settle(MarvoltCalc);
    Settle(MarvoltAbout);
    saved = SavePicture(MarvoltCalc->grab().toImage(), output.filePath(QStringLiteral("converter.png"))) && saved;
    saved = SavePicture(MarvoltAbout->grab().toImage(), output.filePath(QStringLiteral("about.png"))) && saved;
    saved = SavePicture(application.primaryScreen()->grabWindow(0).toImage(),
                        output.filePath(QStringLiteral("screen.png"))) &&
            saved;

    // As the first use of the command opens it, shown without its modal loop.
    TAngleDialog choice;
    TAngleFormDialog angles(MarvoltMain, choice);
    angles.show();
    Settle(&angles);
    saved = SavePicture(angles.grab().toImage(), output.filePath(QStringLiteral("angle-dialog.png"))) && saved;
    return saved ? 0 : 1;
}
