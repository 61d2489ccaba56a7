#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TMarvoltCalc;
}
class QRadioButton;
class TAngleEdit;

// One angle in four units, shared by every converter window.
extern QString AngleDegrees;
extern QString AngleDms;
extern QString AngleRadians;
extern QString AnglePi;

// The angle converter: an angle typed in the checked unit is stored in all four
// units when the focus leaves the field; checking a unit shows its stored text.
class TMarvoltCalc : public QWidget {
    Q_OBJECT

public:
    explicit TMarvoltCalc(QWidget* owner);
    ~TMarvoltCalc() override;

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    TAngleEdit* Angle;

    // The field's leave handler and the units' click handlers.
    void AngleChange();
    void RadioButton1Click(bool checked);
    void RadioButton2Click(bool checked);
    void RadioButton3Click(bool checked);
    void RadioButton4Click(bool checked);

private:
    // A unit just checked shows its stored text.
    void ShowStoredText(int unit, bool checked);

    std::unique_ptr<Ui::TMarvoltCalc> ui_;
};

// The newest converter window.
extern TMarvoltCalc* MarvoltCalc;
