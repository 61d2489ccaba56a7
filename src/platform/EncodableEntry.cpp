/*
 * Replaces unencodable characters before the editor sees them. Key presses are sent again as new
 * events, input method commits are altered in place, and the two text functions do the same for
 * whole strings.
 */
#include "platform/EncodableEntry.h"

#include "core/DocumentFormat.h"
#include "platform/KeyEvents.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QWidget>

TEncodableEntryFilter::TEncodableEntryFilter(QWidget* editor) : QObject(editor)
{
    editor->installEventFilter(this);
}

// An event with characters to replace goes on as a new event that carries the stand-ins.
bool TEncodableEntryFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = Encodable(key->text());
        if (text == key->text())
            return false;
        QKeyEvent encodable = KeyWithText(*key, text);
        QCoreApplication::sendEvent(watched, &encodable);
        // Qt offers an ignored key press to the parent widget, so the original must carry the
        // editor's answer.
        event->setAccepted(encodable.isAccepted());
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString commit = Encodable(input->commitString());
        if (commit != input->commitString())
            input->setCommitString(commit, input->replacementStart(), input->replacementLength());
    }
    return false;
}

QString Encodable(const QString& text)
{
    return QString::fromStdString(ReplaceUnencodable(text.toStdString()));
}

QByteArray EncodableUtf8(const QByteArray& text)
{
    return QByteArray::fromStdString(ReplaceUnencodable(std::string_view(text.constData(), text.size())));
}
