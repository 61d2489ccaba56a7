#pragma once

#include <QValidator>

// Keeps a field to what a Windows-1251 document can hold: every other character typed or
// pasted becomes '?', as in the editor.
class TEncodableValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};
