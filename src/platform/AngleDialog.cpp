/*
 * Shows the caller's angle settings in a form and writes them back only on OK. The constructor
 * turns the settings into list positions and accept turns them back, so the order of the captions
 * must match the values of TAngleUnit. The symbol form is no unit of its own: it is a fifth target
 * that stands for Dms with Symbols set.
 */
#include "platform/AngleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The converter window's captions of its units, in its order.
const QStringList UnitCaptions = {QStringLiteral("в градусах:"), QStringLiteral("в гр/мин/сек:"),
                                  QStringLiteral("в радианах:"), QStringLiteral("в \"Пи\":")};
const QString SymbolForm = QStringLiteral("Г°М′С″");
// The symbol form follows the four units in the list of targets.
constexpr int SymbolFormIndex = 4;
constexpr int MostSecondsDecimals = 3;

}  // namespace

TAngleFormDialog::TAngleFormDialog(QWidget* owner, TAngleDialog& dialog)
    : QDialog(owner),
      dialog_(dialog),
      from_(new QComboBox(this)),
      to_(new QComboBox(this)),
      decimals_(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("Перевод углов"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    from_->setObjectName(QStringLiteral("AngleFrom"));
    to_->setObjectName(QStringLiteral("AngleTo"));
    decimals_->setObjectName(QStringLiteral("SecondsDecimals"));
    from_->addItems(UnitCaptions);
    to_->addItems(UnitCaptions);
    to_->addItem(SymbolForm);
    from_->setCurrentIndex(static_cast<int>(dialog.From));
    // Dms with Symbols selects entry 4, Dms without it the plain unit; Symbols with another unit
    // is ignored.
    to_->setCurrentIndex(dialog.To == TAngleUnit::Dms && dialog.Symbols ? SymbolFormIndex
                                                                        : static_cast<int>(dialog.To));
    decimals_->setRange(0, MostSecondsDecimals);
    // The spin box clamps to its range: a setting of 5 is shown as 3, and OK writes 3 back.
    decimals_->setValue(dialog.SecondsDecimals);
    // Set by hand because the selection above was made before the signal was connected.
    decimals_->setEnabled(to_->currentIndex() == SymbolFormIndex);
    connect(to_, &QComboBox::currentIndexChanged, decimals_,
            [this](int index) { decimals_->setEnabled(index == SymbolFormIndex); });

    auto* choices = new QFormLayout;
    choices->addRow(QStringLiteral("&Из:"), from_);
    choices->addRow(QStringLiteral("&В:"), to_);
    choices->addRow(QStringLiteral("&Знаков после запятой в секундах:"), decimals_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TAngleFormDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TAngleFormDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(buttons);
    // Comes last, since the size hint depends on the filled layout.
    setFixedSize(sizeHint());
}

void TAngleFormDialog::accept()
{
    dialog_.From = static_cast<TAngleUnit>(from_->currentIndex());
    dialog_.Symbols = to_->currentIndex() == SymbolFormIndex;
    // Entry 4 must become Dms before the cast, as it is past the units.
    dialog_.To = dialog_.Symbols ? TAngleUnit::Dms : static_cast<TAngleUnit>(to_->currentIndex());
    // Taken even when the box is disabled, so the number survives a choice of another form.
    dialog_.SecondsDecimals = decimals_->value();
    QDialog::accept();
}
