#include "ui/EncodableValidator.h"

#include "core/DocumentFormat.h"

namespace {

QString Encodable(const QString& text)
{
    return QString::fromStdString(ReplaceUnencodable(text.toStdString()));
}

}  // namespace

QValidator::State TEncodableValidator::validate(QString& input, int& position) const
{
    const QString encodable = Encodable(input);
    if (encodable != input) {
        // A character outside the code page may take two UTF-16 units and becomes one '?'.
        position = static_cast<int>(Encodable(input.left(position)).size());
        input = encodable;
    }
    return Acceptable;
}
