#include "ui/DialogWindow.h"

#include "platform/Application.h"

#include <QScreen>
#include <QWidget>

void ShowAsDialogWindow(QWidget* window)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(window->size());
    const QWidget* mainForm = Application()->MainForm();
    const QRect area = mainForm ? mainForm->frameGeometry() : window->screen()->geometry();
    QRect frame(QPoint(), window->size());
    frame.moveCenter(area.center());
    window->move(std::max(frame.left(), 0), std::max(frame.top(), 0));
    window->show();
}

void SetPixelFont(QWidget* widget, const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}
