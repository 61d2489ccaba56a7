/*
 * Converts an angle between four units by way of four stored texts that outlive the window.
 * Leaving the field sends its text through AngleChange into the stored texts; checking a unit only
 * shows what is stored, with no conversion then. The unit numbers 0 to 3 tie together the buttons,
 * the stored texts and the TAngleUnit values, so their orders must agree.
 */
#include "ui/MarvoltCalcU.h"

#include "core/AngleConversions.h"
#include "platform/Application.h"
#include "platform/Handlers.h"
#include "ui/DialogWindow.h"
#include "ui_MarvoltCalcU.h"
#include "widgets/AngleEdit.h"

QString AngleDegrees = QStringLiteral("0");
QString AngleDms = QStringLiteral("0");
QString AngleRadians = QStringLiteral("0");
QString AnglePi = QStringLiteral("0");
TMarvoltCalc* MarvoltCalc = nullptr;

namespace {

QString* const StoredTexts[4] = {&AngleDegrees, &AngleDms, &AngleRadians, &AnglePi};

}  // namespace

TMarvoltCalc::TMarvoltCalc(QWidget* owner) : QWidget(owner), ui_(std::make_unique<Ui::TMarvoltCalc>())
{
    ui_->setupUi(this);
    RadioButton1 = ui_->RadioButton1;
    RadioButton2 = ui_->RadioButton2;
    RadioButton3 = ui_->RadioButton3;
    RadioButton4 = ui_->RadioButton4;
    Angle = ui_->Angle;
    ConnectHandler(Angle, &TAngleEdit::left, this, &TMarvoltCalc::AngleChange);
    const std::pair<QRadioButton*, void (TMarvoltCalc::*)(bool)> units[] = {
        {RadioButton1, &TMarvoltCalc::RadioButton1Click},
        {RadioButton2, &TMarvoltCalc::RadioButton2Click},
        {RadioButton3, &TMarvoltCalc::RadioButton3Click},
        {RadioButton4, &TMarvoltCalc::RadioButton4Click},
    };
    // Connected after setupUi, so a unit checked by the form itself runs no handler.
    for (const auto& [button, handler] : units)
        ConnectHandler(button, &QRadioButton::toggled, this, handler);

    // Only the checked unit is a tab stop, so Tab leaves the field for it.
    for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        // An unchecked unit still takes the focus on a click: that makes the field store its text
        // before the toggle shows the new unit's.
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        connect(button, &QRadioButton::toggled, button,
                [button](bool checked) { button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
    }
    SetPixelFont(this, QStringLiteral("Times New Roman"), 13);
    ShowAsDialogWindow(this, Application()->MainForm());
}

TMarvoltCalc::~TMarvoltCalc() = default;

// Each stored text is assigned before the next conversion runs, so a failing
// conversion leaves the texts before it updated and the rest as they were.
void TMarvoltCalc::AngleChange()
{
    const QRadioButton* const buttons[4] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    const QString typed = Angle->text();
    for (int unit = 0; unit < 4; ++unit) {
        if (!buttons[unit]->isChecked())
            continue;
        // The typed text is stored as it stands, not converted to its own unit: "90" typed under
        // RadioButton1 stays "90" in AngleDegrees, and the other three texts are computed from it.
        for (int target = 0; target < 4; ++target) {
            *StoredTexts[target] = target == unit
                ? typed
                : QString::fromStdString(ConvertAngle(typed.toStdString(), TAngleUnit(unit), TAngleUnit(target)));
        }
    }
}

void TMarvoltCalc::RadioButton1Click(bool checked) { ShowStoredText(0, checked); }
void TMarvoltCalc::RadioButton2Click(bool checked) { ShowStoredText(1, checked); }
void TMarvoltCalc::RadioButton3Click(bool checked) { ShowStoredText(2, checked); }
void TMarvoltCalc::RadioButton4Click(bool checked) { ShowStoredText(3, checked); }

void TMarvoltCalc::ShowStoredText(int unit, bool checked)
{
    // A change of unit toggles two buttons, and the one being unchecked must not put its text in
    // the field.
    if (checked)
        Angle->setText(*StoredTexts[unit]);
}
