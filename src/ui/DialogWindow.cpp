/*
 * Shows secondary windows in a fixed frame, centred, and sets widget fonts by pixel size.
 */
#include "ui/DialogWindow.h"

#include <QScreen>
#include <QWidget>

void ShowAsDialogWindow(QWidget* window, const QWidget* over)
{
    // Changing the flags hides a window, so show() has to come later.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(window->size());
    window->show();
    // Placed once shown, when the frame around it is known.
    const QRect area = over ? over->frameGeometry() : window->screen()->geometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    // A frame 500 wide centred over 300 pixels from 0 would start at -100; it goes to 0.
    window->move(std::max(frame.left(), 0), std::max(frame.top(), 0));
}

void SetPixelFont(QWidget* widget, const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}
