#pragma once

#include "platform/Platform.h"

#include <QDialog>

class QLineEdit;

// The modal go-to-line dialog: the prompt, the line number field, OK and Отмена. OK closes it
// only when the dialog's check accepts the text; otherwise the field keeps the text, selected.
// The check runs as a handler: what it throws goes to the error display and the dialog stays.
class TLineNumberDialog : public QDialog {
    Q_OBJECT

public:
    TLineNumberDialog(QWidget* owner, TLineDialog& dialog);

    void accept() override;

private:
    TLineDialog& dialog_;
    QLineEdit* number_;
};
