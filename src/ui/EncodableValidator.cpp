#include "ui/EncodableValidator.h"

#include "platform/EncodableEntry.h"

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
