/*
 * Drives the line number dialog through its own widgets, with message boxes answered from a script
 * instead of by a user. One case clicks OK twice, so that the check first throws and then passes,
 * and follows the error box, the dialog and the settings. The other compares widths with font
 * measurements for a short and a long prompt.
 */
#include "platform/LineDialog.h"
#include "support/ScriptedPlatform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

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
        // Throws on the first click and passes on the second, so the count also shows that a
        // failed check is run again.
        if (++checks == 1)
            throw Exception("MessageBox failed");
        return true;
    };
    TLineNumberDialog dialog(nullptr, settings);
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("LineNumber"))->setText(QStringLiteral("2"));
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);

    // The answer must be queued before the click, because the box opens while click() is still
    // running.
    scope.platform.boxAnswers = {TMessageAnswer::Ok};
    ok->click();
    ASSERT_EQ(scope.platform.boxes.size(), 1u);
    EXPECT_EQ(scope.platform.boxes[0].text, QStringLiteral("MessageBox failed."));
    EXPECT_EQ(scope.platform.boxes[0].caption, Application()->Title());
    EXPECT_TRUE(scope.platform.boxes[0].IsErrorBox());
    EXPECT_TRUE(dialog.isVisible());
    // The field already holds 2, but the settings keep 1 until a check passes.
    EXPECT_EQ(settings.Text, QStringLiteral("1"));

    ok->click();
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.Text, QStringLiteral("2"));
}

TEST(LineNumberDialog, IsWideEnoughForItsTitleAndItsPromptWhole)
{
    for (const QString& prompt : {QStringLiteral("Номер строки (от 1 до 5):"),
                                  QStringLiteral("Номер строки (от 1 до 888 888 888):")}) {
        SCOPED_TRACE(prompt.toStdString());
        TLineDialog settings;
        settings.Prompt = prompt;
        TLineNumberDialog dialog(nullptr, settings);
        dialog.show();
        QFont bold = dialog.font();
        bold.setBold(true);
        const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // For a title 150 pixels wide and a title bar 24 high, the dialog must be at least 150 + 4
        // * 24 = 246 wide.
        EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * titleBar);
        auto* label = dialog.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->width(), label->sizeHint().width());
    }
}

}  // namespace
