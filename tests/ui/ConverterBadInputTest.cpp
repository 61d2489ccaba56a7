/*
 * Tests what the converter does with angles that are too long for its field, that it cannot read,
 * or that overflow. A test picks a unit and a known stored angle through OpenIn, enters a text by
 * key presses or from the clipboard, and leaves the field with Tab, which commits it. It then
 * compares the field, the error boxes and the four stored texts. The tests of failing input end
 * with ExpectUsable, which makes a valid conversion in the same window.
 */
#include "support/ConverterWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string_view>

namespace {

using namespace std::string_view_literals;

// Indexes of the unit buttons, in the same order as the four texts in Stored.
constexpr int Degrees = 0, Dms = 1, Radians = 2, Pi = 3;

// The four texts a successful commit of typed in unit stores.
Stored CommittedIn(int unit, const QString& typed)
{
    const std::string t = typed.toStdString();
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    // The typed text keeps its own place unchanged, and each of the other three is converted
    // straight from it, never from one another, so rounding does not add up.
    switch (unit) {
    case Degrees: return {typed, text(DegToDms(t)), text(DegToRad(t)), text(DegToPi(t))};
    case Dms: return {text(DmsToDeg(t)), typed, text(DmsToRad(t)), text(DmsToPi(t))};
    case Radians: return {text(RadToDeg(t)), text(RadToDms(t)), typed, text(RadToPi(t))};
    default: return {text(PiToDeg(t)), text(PiToDms(t)), text(PiToRad(t)), typed};
    }
}

// ExpectUsable belongs at the end of a test: it overwrites the field and all four stored texts, so
// the results of the failed commit have to be checked before it.
class ConverterBadInputTest : public ConverterWindowTest {
protected:
    // Checks the unit, then starts from the stored angle of one degree.
    TMarvoltCalc* OpenIn(int unit)
    {
        TMarvoltCalc* window = Open();
        QTest::mouseClick(Unit(window, unit), Qt::LeftButton);
        // Comes after the click, because choosing a unit can itself commit the field and rewrite
        // the stored texts.
        Store(Earlier);
        return window;
    }

    // The field takes the focus and its text is replaced by what the clipboard holds.
    static void PasteIntoField(TMarvoltCalc* window, const QString& clipboard)
    {
        // The clipboard brings in control characters that key presses would not: a typed Tab, for
        // one, leaves the field.
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::mouseClick(window->Angle, Qt::LeftButton);
        window->Angle->selectAll();
        QTest::keyClick(window->Angle, Qt::Key_V, Qt::ControlModifier);
    }

    // Tab moves the focus out of the field, and leaving it is what commits the text.
    static void Commit(TMarvoltCalc* window) { QTest::keyClick(window->Angle, Qt::Key_Tab); }

    // After a failed commit the window goes on: 30 degrees typed and shown in radians.
    void ExpectUsable(TMarvoltCalc* window)
    {
        QTest::mouseClick(window->RadioButton1, Qt::LeftButton);
        TypeIntoField(window, QStringLiteral("30"));
        // Counted just before the commit, so the box that the failed input raised earlier does not
        // matter.
        const std::size_t boxes = platform->boxes.size();
        QTest::mouseClick(window->RadioButton3, Qt::LeftButton);
        EXPECT_EQ(window->Angle->text(), QStringLiteral("0,523598775598299"));
        // 30 / 180 gives 0,166666666666667, and that times 3,14159265358979 gives
        // 0,523598775598299.
        EXPECT_EQ(Current(), (Stored{"30", "30/0/0", "0,523598775598299", "0,166666666666667"}));
        EXPECT_EQ(platform->boxes.size(), boxes) << "the valid commit raised an error";
    }
};

// Typing beyond the 24 characters the field takes: the rest is dropped, and what fits is committed.
struct LongTyping {
    const char* name;
    int unit;
    const char* typed;
    // The first 24 characters of typed: of 30 digits the last six are lost, while a text of
    // exactly 24 stays whole.
    const char* field;
};

class LongTypingTest : public ConverterBadInputTest, public ::testing::WithParamInterface<LongTyping> {};

TEST_P(LongTypingTest, KeepsTheFirst24CharactersAndCommitsThem)
{
    const LongTyping& row = GetParam();
    TMarvoltCalc* window = OpenIn(row.unit);
    TypeIntoField(window, QString::fromUtf8(row.typed));
    ASSERT_EQ(window->Angle->text(), QString::fromUtf8(row.field));
    Commit(window);
    EXPECT_TRUE(platform->boxes.empty());
    // The expected texts are computed from the shortened field, not from all that was typed.
    EXPECT_EQ(Current(), CommittedIn(row.unit, QString::fromUtf8(row.field)));
    EXPECT_EQ(window->Angle->text(), QString::fromUtf8(row.field));
}

INSTANTIATE_TEST_SUITE_P(
    EachUnit, LongTypingTest,
    ::testing::Values(LongTyping{"Degrees", Degrees, "123456789012345678901234567890", "123456789012345678901234"},
                      LongTyping{"DegreesExactly24", Degrees, "-0,000000000000000000001", "-0,000000000000000000001"},
                      LongTyping{"Dms", Dms, "359/59/59,99999999999999999999", "359/59/59,99999999999999"},
                      LongTyping{"Radians", Radians, "3,1415926535897932384626433", "3,1415926535897932384626"},
                      LongTyping{"Pi", Pi, "0,5000000000000000000000000001", "0,5000000000000000000000"}),
    [](const ::testing::TestParamInfo<LongTyping>& info) { return std::string(info.param.name); });

TEST_F(ConverterBadInputTest, AFullFieldTakesNoInsertionInTheMiddle)
{
    TMarvoltCalc* window = OpenIn(Degrees);
    TypeIntoField(window, QStringLiteral("111111111111111111111111"));
    QTest::keyClick(window->Angle, Qt::Key_Home);
    QTest::keyClicks(window->Angle, QStringLiteral("22"));
    // The new digits are refused; they do not push the last ones out of the field.
    EXPECT_EQ(window->Angle->text(), QStringLiteral("111111111111111111111111"));
    Commit(window);
    EXPECT_EQ(AngleDegrees, QStringLiteral("111111111111111111111111"));
}

// Control characters pasted into the field are kept and quoted by the error; the stored texts are
// left as the failing conversion leaves them.
struct PastedText {
    const char* name;
    int unit;
    // Views carry their length, so a text can hold a NUL in the middle; such a literal needs the
    // sv suffix, or it would end at the NUL.
    std::string_view clipboard;
    std::string_view message;
    // A failed commit in degrees has already stored the typed text in its own place and leaves the
    // other three; in the other units of this table all four stay as they were.
    Stored after;
};

QString FromUtf8(std::string_view text)
{
    // The length is passed on because a plain char pointer would be read only up to the first NUL.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class PastedTextTest : public ConverterBadInputTest, public ::testing::WithParamInterface<PastedText> {};

TEST_P(PastedTextTest, FailsQuotingTheFieldAndLeavesTheWindowUsable)
{
    const PastedText& row = GetParam();
    TMarvoltCalc* window = OpenIn(row.unit);
    PasteIntoField(window, FromUtf8(row.clipboard));
    EXPECT_EQ(window->Angle->text(), FromUtf8(row.clipboard));
    platform->boxAnswers = {TMessageAnswer::Ok};
    Commit(window);

    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, FromUtf8(row.message));
    EXPECT_TRUE(platform->boxes[0].IsErrorBox());
    EXPECT_EQ(Current(), row.after);
    // The error neither clears nor restores the field, and the focus still moves on to the checked
    // unit's button.
    EXPECT_EQ(window->Angle->text(), FromUtf8(row.clipboard));
    EXPECT_EQ(QApplication::focusWidget(), Unit(window, row.unit));
    ExpectUsable(window);
}

// With slashes in the text only the unreadable part is quoted: 12/3, line feed, 0/0 reports the
// middle part alone. Literals such as "\x7F" "5" are split because the escape would otherwise take
// in the digit after it.
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, PastedTextTest,
    ::testing::Values(
        PastedText{"TabInDegrees", Degrees, "1\t2", "'1\t2' is not a valid floating point value.",
                   {"1\t2", Earlier.dms, Earlier.radians, Earlier.pi}},
        PastedText{"StartOfHeadingInRadians", Radians, "\x01", "'\x01' is not a valid floating point value.", Earlier},
        PastedText{"LineFeedInDms", Dms, "12\n30", "'12\n30' is not a valid floating point value.", Earlier},
        PastedText{"LineFeedInAField", Dms, "12/3\n0/0", "'3\n0' is not a valid floating point value.", Earlier},
        PastedText{"CarriageReturnInPi", Pi, "0,5\r", "'0,5\r' is not a valid floating point value.", Earlier},
        PastedText{"DeleteInDegrees", Degrees, "4\x7F" "5", "'4\x7F" "5' is not a valid floating point value.",
                   {"4\x7F" "5", Earlier.dms, Earlier.radians, Earlier.pi}},
        // The whole message shows, not the part before the NUL.
        PastedText{"NulInDegrees", Degrees, "1\0" "2"sv, "'1\0" "2' is not a valid floating point value."sv,
                   {QString::fromUtf8("1\0" "2", 3), Earlier.dms, Earlier.radians, Earlier.pi}}),
    [](const ::testing::TestParamInfo<PastedText>& info) { return std::string(info.param.name); });

// A conversion that overflows ends the commit; the next one starts afresh.
struct Overflow {
    const char* name;
    int unit;
    const char* typed;
    Stored after;
};

class OverflowTest : public ConverterBadInputTest, public ::testing::WithParamInterface<Overflow> {};

TEST_P(OverflowTest, LeavesTheWindowUsable)
{
    const Overflow& row = GetParam();
    TMarvoltCalc* window = OpenIn(row.unit);
    TypeIntoField(window, QString::fromUtf8(row.typed));
    platform->boxAnswers = {TMessageAnswer::Ok};
    Commit(window);
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, QStringLiteral("Floating point overflow."));
    EXPECT_EQ(Current(), row.after);
    ExpectUsable(window);
}

// Single ends near 3,4E38 and extended near 1,19E4932. In the Dms row, 3E38 + 3E39 / 60 makes
// 3,5E38. In the Radians row, 3E4930 still fits, but in degrees it would be about 1,7E4932. In the
// last row, -2E36 * 180 is -3,6E38, which is already stored as the degrees when the overflow ends
// the commit, so only that text changes.
INSTANTIATE_TEST_SUITE_P(
    EachUnit, OverflowTest,
    ::testing::Values(Overflow{"DegreesBeyondSingle", Degrees, "1E39", {"1E39", Earlier.dms, Earlier.radians, Earlier.pi}},
                      Overflow{"DmsSumBeyondSingle", Dms, "3E38/3E39/0", Earlier},
                      Overflow{"RadiansBeyondExtended", Radians, "-3E4930", Earlier},
                      Overflow{"PiBeyondSingleDegrees", Pi, "-2E36", {"-3,6E38", Earlier.dms, Earlier.radians, Earlier.pi}}),
    [](const ::testing::TestParamInfo<Overflow>& info) { return std::string(info.param.name); });

}  // namespace
