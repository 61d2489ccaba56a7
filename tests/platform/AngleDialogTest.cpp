/*
 * Drives TAngleFormDialog through its own controls and checks the TAngleDialog it was given. The
 * dialog fills its controls from that choice when it is built and writes them back only when
 * accepted. The units to convert from and to are combo boxes, and the decimals of the seconds can
 * be set only while the symbol form is the target.
 */
#include "platform/AngleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog owns these controls, so the pointers are good only as long as it lives.
struct Controls {
    QComboBox* from;
    QComboBox* to;
    QSpinBox* decimals;
};

// Looks the controls up by object name; findChild gives null for a name that is not there.
Controls Find(const TAngleFormDialog& dialog)
{
    return {dialog.findChild<QComboBox*>(QStringLiteral("AngleFrom")),
            dialog.findChild<QComboBox*>(QStringLiteral("AngleTo")),
            dialog.findChild<QSpinBox*>(QStringLiteral("SecondsDecimals"))};
}

// The first use proposes D/M/S to degrees, so that Enter alone converts them; the units carry the
// converter's captions, and the symbol form follows them as a target only.
TEST(AngleFormDialog, EnterTakesTheProposal)
{
    TAngleDialog choice;
    TAngleFormDialog dialog(nullptr, choice);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Перевод углов"));
    const Controls c = Find(dialog);
    QStringList targets;
    for (int i = 0; i < c.to->count(); ++i)
        targets << c.to->itemText(i);
    EXPECT_EQ(targets, (QStringList{"в градусах:", "в гр/мин/сек:", "в радианах:", "в \"Пи\":", "Г°М′С″"}));
    EXPECT_EQ(c.from->count(), 4);
    EXPECT_EQ(c.from->currentText(), QStringLiteral("в гр/мин/сек:"));
    EXPECT_EQ(c.to->currentText(), QStringLiteral("в градусах:"));
    EXPECT_FALSE(c.decimals->isEnabled());
    EXPECT_EQ(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Отмена"));

    // Changed after the dialog was built, so the Degrees expected below can only have been written
    // by accepting it.
    choice.To = TAngleUnit::Pi;
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(choice.From, TAngleUnit::Dms);
    EXPECT_EQ(choice.To, TAngleUnit::Degrees);
    EXPECT_FALSE(choice.Symbols);
}

// The symbol form is D/M/S with its seconds' decimals, which only it offers; Cancel keeps the
// choice given.
TEST(AngleFormDialog, TheSymbolFormTakesTheDecimals)
{
    TAngleDialog choice{TAngleUnit::Radians, TAngleUnit::Dms, true, 3};
    TAngleFormDialog shown(nullptr, choice);
    Controls c = Find(shown);
    EXPECT_EQ(c.from->currentText(), QStringLiteral("в радианах:"));
    EXPECT_EQ(c.to->currentText(), QStringLiteral("Г°М′С″"));
    EXPECT_TRUE(c.decimals->isEnabled());
    EXPECT_EQ(c.decimals->value(), 3);
    EXPECT_EQ(c.decimals->maximum(), 3);
    // Index 1 is D/M/S without symbols.
    c.to->setCurrentIndex(1);
    EXPECT_FALSE(c.decimals->isEnabled());
    shown.reject();
    EXPECT_TRUE(choice.Symbols);

    TAngleFormDialog accepted(nullptr, choice);
    // Fetched anew, since c still points at the controls of the rejected dialog. The target stays
    // at the symbol form taken from the unchanged choice, so only From and the decimals are set
    // here.
    c = Find(accepted);
    c.from->setCurrentIndex(0);
    c.decimals->setValue(1);
    accepted.accept();
    EXPECT_EQ(choice.From, TAngleUnit::Degrees);
    EXPECT_EQ(choice.To, TAngleUnit::Dms);
    EXPECT_TRUE(choice.Symbols);
    EXPECT_EQ(choice.SecondsDecimals, 1);
}

}  // namespace
