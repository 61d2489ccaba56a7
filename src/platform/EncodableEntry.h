#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;

// Keeps out of the editor what a Windows-1251 document cannot store: a typed or composed
// character outside the code page arrives as the document format's stand-in for it.
class TEncodableEntryFilter : public QObject {
public:
    // Filters the editor's key presses and input method events from now on.
    explicit TEncodableEntryFilter(QWidget* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Text with the same stand-ins, for typing into the editor and into fields that keep to the code page.
QString Encodable(const QString& text);

// UTF-8 text, pasted or dropped, with the same stand-ins.
QByteArray EncodableUtf8(const QByteArray& text);
