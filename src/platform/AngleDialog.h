#pragma once

#include "platform/Platform.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

// The modal "Перевод углов" dialog: the unit the angles are in ("Из:"), the one they go to
// ("В:", the converter's four and the symbol form of D/M/S), the seconds' decimals of the symbol
// form, OK (the default button) and Отмена. OK takes the choice into the settings it was given.
class TAngleFormDialog : public QDialog {
    Q_OBJECT

public:
    TAngleFormDialog(QWidget* owner, TAngleDialog& dialog);

    void accept() override;

private:
    TAngleDialog& dialog_;
    QComboBox* from_;
    QComboBox* to_;
    QSpinBox* decimals_;
};
