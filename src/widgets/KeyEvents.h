#pragma once

#include <QKeyEvent>

// The same key press carrying another text: what it types, while its key and modifiers stay.
inline QKeyEvent KeyWithText(const QKeyEvent& key, const QString& text)
{
    return QKeyEvent(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                     key.nativeModifiers(), text, key.isAutoRepeat(), static_cast<quint16>(key.count()), key.device());
}
