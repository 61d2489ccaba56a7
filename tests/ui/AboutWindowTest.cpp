/*
 * Tests the About window as the Help action of a real main window opens it, with a scripted
 * platform behind both. Each test calls Open, works on the pointer it returns and checks the look,
 * what hides the window, or that the memo cannot be edited. The global MarvoltAbout names only the
 * window opened last, so a test with two windows has to keep both pointers.
 */
#include "platform/Application.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPlatform.h"
#include "ui/MarvoltAboutU.h"
#include "ui/MarvoltU.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Application()->SetMainForm(&main); }

    TMarvoltAbout* Open()
    {
        main.findChild<QAction*>(QStringLiteral("HelpAbout"))->trigger();
        return MarvoltAbout;
    }

    TScriptedScope scope;
    // Declared after scope, so the main window is built once the scripted scope exists and is
    // destroyed before that scope ends.
    TMarvoltMain main{nullptr};
};

TEST_F(AboutWindowTest, ShowsTheProductAndVersionAsDesigned)
{
    TMarvoltAbout* about = Open();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("О программе \"Марвольт\""));
    EXPECT_EQ(about->size(), QSize(385, 234));
    EXPECT_EQ(about->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(about->StaticText1->text(), QStringLiteral("Марвольт v1.0 beta"));
    EXPECT_EQ(about->StaticText1->font().family(), QStringLiteral("Arial Black"));
    EXPECT_TRUE(about->StaticText1->font().bold());
    EXPECT_EQ(about->Image1->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(about->BitBtn1->text(), QStringLiteral("OK!"));
    EXPECT_FALSE(about->BitBtn1->icon().isNull());
    EXPECT_FALSE(about->BitBtn1->isDefault());

    const QStringList lines = about->Memo1->toPlainText().split(u'\n');
    // Stops the test on a wrong count, since the indexing below could run past a shorter list.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("Марвольт - стандартный текстовый "));
    EXPECT_EQ(lines[1], QStringLiteral("редактор с геодезической специализацией. "));
    EXPECT_EQ(about->Memo1->font().family(), QStringLiteral("Times New Roman"));
    about->close();
}

TEST_F(AboutWindowTest, OkHidesOnlyItsOwnWindowAndEscapeHidesNothing)
{
    TMarvoltAbout* first = Open();
    TMarvoltAbout* second = Open();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->pos(), second->pos());
    EXPECT_EQ(first->frameGeometry().center(), main.frameGeometry().center());

    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_TRUE(second->isVisible());
    // MarvoltAbout names the second window by now, so this click shows that the button hides the
    // window it sits in, not the one the global points to.
    QTest::mouseClick(first->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    second->close();
}

TEST_F(AboutWindowTest, MemoCanBeSelectedButNotChanged)
{
    TMarvoltAbout* about = Open();
    const QString text = about->Memo1->toPlainText();
    about->Memo1->setFocus();
    QTest::keyClicks(about->Memo1, "xyz");
    QTest::keyClick(about->Memo1, Qt::Key_Delete);
    about->Memo1->selectAll();
    // selectedText has U+2029 where the plain text has a line feed, so the lengths are compared
    // and not the texts.
    EXPECT_EQ(about->Memo1->textCursor().selectedText().size(), text.size());
    EXPECT_EQ(about->Memo1->toPlainText(), text);
    about->close();
}

TEST_F(AboutWindowTest, EnterPressesOkOnlyWhileItHasTheFocus)
{
    TMarvoltAbout* about = Open();
    // setFocus gives the keyboard focus only in an active window, so the activation comes first.
    QApplication::setActiveWindow(about);
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    about->Memo1->setFocus();
    QTest::keyClick(about->Memo1, Qt::Key_Return);
    EXPECT_TRUE(about->isVisible());
    about->BitBtn1->setFocus();
    QTest::keyClick(about->BitBtn1, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
}

}  // namespace
