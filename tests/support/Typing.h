#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

// Types text into a widget as key presses, one per character (QTest only types ASCII).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar character : text) {
        const int key = character == u'\t'   ? Qt::Key_Tab
                        : character == u'\n' ? Qt::Key_Return
                                             : static_cast<int>(character.toUpper().unicode());
        const QString keyText = character == u'\n' ? QStringLiteral("\r") : QString(character);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(widget, &release);
    }
}
