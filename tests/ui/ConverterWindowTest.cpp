/*
 * Drives the angle converter window with simulated clicks and keys, checking what its field shows
 * and what the shared texts AngleDegrees, AngleDms, AngleRadians and AnglePi hold. A typed value
 * is committed when the focus goes from the field to a unit button of the same window; the button
 * then shows the stored text for its unit. The windows share these texts, so a test that needs
 * known old values calls Store. Failing commits run as a table, and each scripts the answer to its
 * error box before the key press that raises it.
 */
#include "support/ConverterWindowFixture.h"
#include "support/QtPrinters.h"
#include "ui/MarvoltU.h"

#include <QAction>

namespace {

TEST_F(ConverterWindowTest, NewWindowShowsZeroInDegreesWithTheFocusOnTheFirstUnit)
{
    // Old texts are in place before the window opens, so the 0 expected below proves that a new
    // window does not start from the stored angle.
    Store(Earlier);
    TMarvoltCalc* window = Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Перевод величин"));
    EXPECT_EQ(window->size(), QSize(389, 128));
    EXPECT_EQ(window->Angle->text(), QStringLiteral("0"));
    EXPECT_TRUE(window->RadioButton1->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), window->RadioButton1);
    QStringList captions;
    for (int unit = 0; unit < 4; ++unit)
        captions << Unit(window, unit)->text();
    EXPECT_EQ(captions, (QStringList{"в градусах:", "в гр/мин/сек:", "в радианах:", "в \"Пи\":"}));

    // The focus is on a radio button, so nothing is committed: the stored angle shows.
    QTest::mouseClick(window->RadioButton3, Qt::LeftButton);
    EXPECT_EQ(window->Angle->text(), Earlier.radians);
    EXPECT_EQ(Current(), Earlier);
}

TEST_F(ConverterWindowTest, TypedDegreesShowInEveryUnit)
{
    TMarvoltCalc* window = Open();
    TypeIntoField(window, QStringLiteral("30"));
    QTest::mouseClick(window->RadioButton3, Qt::LeftButton);
    // 30 degrees are 30 * pi / 180 = 0,5235987… radians, and the last unit counts in multiples of
    // pi: 30 / 180 = 0,1666….
    EXPECT_EQ(window->Angle->text(), QStringLiteral("0,523598775598299"));
    QTest::mouseClick(window->RadioButton2, Qt::LeftButton);
    EXPECT_EQ(window->Angle->text(), QStringLiteral("30/0/0"));
    QTest::mouseClick(window->RadioButton4, Qt::LeftButton);
    EXPECT_EQ(window->Angle->text(), QStringLiteral("0,166666666666667"));
    EXPECT_EQ(AngleDegrees, QStringLiteral("30"));
}

TEST_F(ConverterWindowTest, DmsRoundTripCommitsOnlyWhenTheFieldHadTheFocus)
{
    TMarvoltCalc* window = Open();
    TypeIntoField(window, QStringLiteral("12,3456"));
    QTest::mouseClick(window->RadioButton2, Qt::LeftButton);
    // The degrees pass through single precision, which turns 12,3456 into about 12,3456001281738.
    // The fraction times 60 gives 20,7360077 minutes, and 0,7360077 times 60 gives the 44,16046
    // seconds shown.
    EXPECT_EQ(window->Angle->text(), QStringLiteral("12/20/44,1604614257813"));
    QTest::mouseClick(window->RadioButton1, Qt::LeftButton);
    // The focus was on a radio button, so the rounded text was not read back and the degrees are
    // still as typed.
    EXPECT_EQ(window->Angle->text(), QStringLiteral("12,3456"));

    QTest::mouseClick(window->RadioButton2, Qt::LeftButton);
    // Now the field has the focus, so the next click commits the text it shows: 12 + 20/60 +
    // 44,16046/3600 gives 12,3456001281738 and replaces the typed degrees.
    QTest::mouseClick(window->Angle, Qt::LeftButton);
    QTest::mouseClick(window->RadioButton1, Qt::LeftButton);
    EXPECT_EQ(window->Angle->text(), QStringLiteral("12,3456001281738"));
    EXPECT_EQ(AngleRadians, QStringLiteral("0,215471370371267"));
}

TEST_F(ConverterWindowTest, ClickOnTheCheckedUnitCommitsAndKeepsTheField)
{
    TMarvoltCalc* window = Open();
    QTest::mouseClick(window->RadioButton2, Qt::LeftButton);
    TypeIntoField(window, QStringLiteral("12/30"));
    QTest::mouseClick(window->RadioButton2, Qt::LeftButton);
    // The field is not rewritten as 12/30/0. The missing seconds count as zero, so the degrees
    // become 12 + 30/60 = 12,5.
    EXPECT_EQ(window->Angle->text(), QStringLiteral("12/30"));
    EXPECT_EQ(AngleDms, QStringLiteral("12/30"));
    EXPECT_EQ(AngleDegrees, QStringLiteral("12,5"));
}

TEST_F(ConverterWindowTest, KeyboardMovesCommitAndShow)
{
    TMarvoltCalc* window = Open();
    TypeIntoField(window, QStringLiteral("90"));
    QTest::keyClick(window->Angle, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->RadioButton1) << "only the checked unit is a tab stop";
    EXPECT_EQ(AnglePi, QStringLiteral("0,5"));
    // An arrow key moves both the focus and the check mark within the group. It starts from a
    // button, so it shows the stored angle without a commit.
    QTest::keyClick(window->RadioButton1, Qt::Key_Right);
    EXPECT_TRUE(window->RadioButton2->isChecked());
    EXPECT_EQ(window->Angle->text(), QStringLiteral("90/0/0"));

    TypeIntoField(window, QStringLiteral("45/0/0"));
    QTest::keyClick(window->Angle, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->RadioButton2);
    EXPECT_EQ(AngleDegrees, QStringLiteral("45"));
}

TEST_F(ConverterWindowTest, LeavingForAnotherWindowOrClosingCommitsNothing)
{
    TMarvoltCalc* first = Open();
    TypeIntoField(first, QStringLiteral("45"));
    // Opening a second window takes the focus from the first one's field, yet the typed 45 must
    // not reach the stored texts.
    TMarvoltCalc* second = Open();
    EXPECT_EQ(AngleDegrees, QStringLiteral("0"));
    Activate(first);
    EXPECT_EQ(QApplication::focusWidget(), first->Angle);
    first->close();
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(Current(), (Stored{"0", "0", "0", "0"}));
    EXPECT_EQ(first->Angle->text(), QStringLiteral("45"));
    EXPECT_TRUE(platform->boxes.empty());
    Q_UNUSED(second);
}

TEST_F(ConverterWindowTest, WindowsShareTheStoredAngle)
{
    TMarvoltCalc* first = Open();
    TypeIntoField(first, QStringLiteral("180"));
    QTest::keyClick(first->Angle, Qt::Key_Tab);
    TMarvoltCalc* second = Open();
    EXPECT_EQ(MarvoltCalc, second);
    // The second window never saw the typing; it gets 180 degrees from the shared texts and shows
    // them as pi.
    QTest::mouseClick(second->RadioButton3, Qt::LeftButton);
    EXPECT_EQ(second->Angle->text(), QStringLiteral("3,14159265358979"));
}

TEST_F(ConverterWindowTest, FieldTakesAtMost24TypedCharactersButShowsLongerTexts)
{
    TMarvoltCalc* window = Open();
    // 28 characters are typed and the last four are dropped.
    TypeIntoField(window, QStringLiteral("1234567890123456789012345678"));
    EXPECT_EQ(window->Angle->text(), QStringLiteral("123456789012345678901234"));
    AngleDms = QStringLiteral("-359/59/59,9999998807907/0");
    QTest::mouseClick(window->RadioButton2, Qt::LeftButton);
    EXPECT_EQ(window->Angle->text(), AngleDms);
}

// A failing commit stops at the failing conversion: the texts before it hold
// their new values, the rest their old ones.
struct FailingCommit {
    const char* name;
    int unit;
    const char* typed;
    const char* message;
    Stored after;
};

// Joins the window fixture with the table parameter, so each row runs as its own test with a fresh
// fixture object.
class FailingCommitTest : public ConverterWindowTest, public ::testing::WithParamInterface<FailingCommit> {};

TEST_P(FailingCommitTest, LeavesTheStoredTextsAsFarAsTheyGot)
{
    const FailingCommit& commit = GetParam();
    TMarvoltCalc* window = Open();
    QTest::mouseClick(Unit(window, commit.unit), Qt::LeftButton);
    // Stored only after the unit is picked, so a difference from Earlier at the end comes from the
    // commit that Tab starts.
    Store(Earlier);
    TypeIntoField(window, QString::fromUtf8(commit.typed));
    platform->boxAnswers = {TMessageAnswer::Ok};
    QTest::keyClick(window->Angle, Qt::Key_Tab);

    EXPECT_EQ(Current(), commit.after);
    // Fatal on failure, because the lines below index boxes[0].
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, QString::fromUtf8(commit.message));
    EXPECT_TRUE(platform->boxes[0].IsErrorBox());
    EXPECT_EQ(window->Angle->text(), QString::fromUtf8(commit.typed));
    // A failed commit does not hold the user in the field: the focus moves on and the wrong text
    // stays there.
    EXPECT_EQ(QApplication::focusWidget(), Unit(window, commit.unit));
}

// The degree text is stored before it is parsed, so even a bad one replaces the old text; the
// other units must first convert to degrees. Single precision ends near 3,4E38: 1E37 radians are
// 5,7E38 degrees, which are stored as text and then overflow. Extended ends near 1,19E4932: 3E4930
// radians would be 1,7E4932 degrees, so nothing is stored.
INSTANTIATE_TEST_SUITE_P(
    EachUnit, FailingCommitTest,
    ::testing::Values(
        FailingCommit{"DegreesNotANumber", 0, "12.5", "'12.5' is not a valid floating point value.",
                      {"12.5", Earlier.dms, Earlier.radians, Earlier.pi}},
        FailingCommit{"DegreesEmpty", 0, "", "'' is not a valid floating point value.",
                      {"", Earlier.dms, Earlier.radians, Earlier.pi}},
        FailingCommit{"DegreesBeyondSingle", 0, "1E39", "Floating point overflow.",
                      {"1E39", Earlier.dms, Earlier.radians, Earlier.pi}},
        FailingCommit{"DmsBadField", 1, "12/x/0", "'x' is not a valid floating point value.", Earlier},
        FailingCommit{"RadiansNotANumber", 2, "abc", "'abc' is not a valid floating point value.", Earlier},
        FailingCommit{"RadiansBeyondExtended", 2, "3E4930", "Floating point overflow.", Earlier},
        FailingCommit{"RadiansBeyondSingleDegrees", 2, "1E37", "Floating point overflow.",
                      {"5,72957795130823E38", Earlier.dms, Earlier.radians, Earlier.pi}},
        FailingCommit{"PiBeyondExtended", 3, "7E4929", "Floating point overflow.", Earlier},
        FailingCommit{"PiBeyondSingleDegrees", 3, "2E36", "Floating point overflow.",
                      {"3,6E38", Earlier.dms, Earlier.radians, Earlier.pi}}),
    [](const ::testing::TestParamInfo<FailingCommit>& info) { return std::string(info.param.name); });

TEST_F(ConverterWindowTest, ToolsMenuOpensANewWindowEachTime)
{
    TMarvoltMain main(nullptr);
    main.findChild<QAction*>(QStringLiteral("ToolsValue"))->trigger();
    TMarvoltCalc* first = MarvoltCalc;
    main.findChild<QAction*>(QStringLiteral("ToolsValue"))->trigger();
    // These windows were not made through Open, so the test enters them in the fixture's list
    // itself.
    opened = {first, MarvoltCalc};
    EXPECT_NE(first, MarvoltCalc);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(MarvoltCalc->isVisible());
    EXPECT_FALSE(MarvoltCalc->isModal());
}

}  // namespace
