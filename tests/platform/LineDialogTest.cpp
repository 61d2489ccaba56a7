#include "platform/LineDialog.h"
#include "support/ScriptedPlatform.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// OK runs the dialog's check as a handler: a check that fails, on one of its message boxes say,
// has its error shown in the error display, and the dialog stays open for another try.
TEST(LineNumberDialog, ACheckThatFailsShowsItsErrorAndTheDialogStaysOpen)
{
    TScriptedScope scope;
    TLineDialog settings;
    settings.Text = QStringLiteral("1");
    settings.Prompt = QStringLiteral("Номер строки (1 - 3):");
    int checks = 0;
    settings.Accept = [&checks](const QString&) {
        if (++checks == 1)
            throw Exception("MessageBox failed");
        return true;
    };
    TLineNumberDialog dialog(nullptr, settings);
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("LineNumber"))->setText(QStringLiteral("2"));
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);

    scope.platform.boxAnswers = {TMessageAnswer::Ok};
    ok->click();
    ASSERT_EQ(scope.platform.boxes.size(), 1u);
    EXPECT_EQ(scope.platform.boxes[0].text, QStringLiteral("MessageBox failed."));
    EXPECT_EQ(scope.platform.boxes[0].caption, Application()->Title());
    EXPECT_TRUE(scope.platform.boxes[0].IsErrorBox());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(settings.Text, QStringLiteral("1"));

    ok->click();
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.Text, QStringLiteral("2"));
}

}  // namespace
