#include "core/TextAngles.h"
#include "support/ConverterWindowFixture.h"
#include "support/MainWindowFixture.h"

#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <random>

namespace {

using enum TAngleUnit;

// A traverse sheet in columns of fixed width: point names (one of them a number), directions in
// D/M/S, distances.
const std::string Sheet =
    "Ст.1  12/30/0      125,40\r\n"
    "Т-2   45°30′15″    98,12\r\n"
    "17    359/59/59,9  301,5\r\n"
    "п4    12.5         77,7\r\n";
const std::string SheetInDegrees =
    "Ст.1  12,5      125,40\r\n"
    "Т-2   45,5041656494141    98,12\r\n"
    "17    359,999969482422  301,5\r\n"
    "п4    12.5         77,7\r\n";

class AngleCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetDecimalSeparator(',');
    }

    void SetText(const std::string& text)
    {
        window->MainMemo->setText(QString::fromStdString(text));
        window->MainDocument->SetModified(false);
    }

    // A column from the anchor's line and column to the caret's, as Alt+Shift+arrows make it, in a
    // font whose characters are all as wide.
    void SelectColumn(unsigned long anchorLine, long anchorColumn, unsigned long caretLine, long caretColumn)
    {
        TRichEdit* memo = window->MainMemo;
        memo->SetTextFont(QFont(QStringLiteral("Liberation Mono"), 10), Qt::black);
        const auto at = [memo](unsigned long line, long column) {
            return memo->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, column);
        };
        memo->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, at(anchorLine, anchorColumn));
        memo->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, at(caretLine, caretColumn));
    }

    void Convert(const TAngleDialog& choice)
    {
        platform->angleAnswers.push_back(choice);
        Run("ToolsAngles");
    }

    std::string Bytes() const { return std::string(window->MainDocument->Text()); }
    QString Status() const { return window->statusBar()->currentMessage(); }
    long Caret() const { return window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
    long FirstLine() const { return window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE); }
};

// The column of directions, selected upwards from the last line, becomes degrees; the point names
// (17 among them) and distances stay byte for byte, and one Undo brings the sheet back.
TEST_F(AngleCommandsTest, AColumnIsConvertedAsOneUndoStep)
{
    SetText(Sheet);
    SelectColumn(3, 6, 0, 18);
    Convert({Dms, Degrees, false, 1});
    EXPECT_EQ(Bytes(), SheetInDegrees);
    EXPECT_EQ(Status(), QStringLiteral("Переведено углов: 3, не переведено: 1 (первое — строка 4, столбец 7)"));
    EXPECT_TRUE(Modified());

    Run("EditUndo");
    EXPECT_EQ(Bytes(), Sheet);
    EXPECT_FALSE(Modified());
    EXPECT_FALSE(window->MainMemo->CanUndo());
}

// Selected whole, the sheet's point name 17 is a number too and is converted with the rest.
TEST_F(AngleCommandsTest, AStreamSelectionConvertsEveryAngleInIt)
{
    SetText("17 12/30/0\r\n18 10/0/0");
    window->MainMemo->Select(3, 19);
    Convert({Dms, Radians, false, 1});
    EXPECT_EQ(Bytes(), "17 0,218166156499291\r\n0,314159265358979 0,174532925199433");
    EXPECT_EQ(Status(), QStringLiteral("Переведено углов: 3"));
}

TEST_F(AngleCommandsTest, TheCaretAndTheViewStay)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "т" + std::to_string(i) + " 10/30/0\r\n";
    SetText(text);
    window->resize(600, 400);
    window->MainMemo->Select(0, text.size());
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 15000L);
    // The caret at the selection's end, on the last line.
    const long caretLine = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, Caret());
    Convert({Dms, Degrees, false, 1});
    EXPECT_EQ(Status(), QStringLiteral("Переведено углов: 20 000"));
    EXPECT_EQ(FirstLine(), 15000);
    EXPECT_EQ(Caret(), static_cast<long>(Bytes().size()));
    EXPECT_EQ(window->MainMemo->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, Caret()), caretLine);
}

TEST_F(AngleCommandsTest, WithoutASelectionNothingChanges)
{
    SetText(Sheet);
    platform->boxAnswers.push_back(TMessageAnswer::Ok);
    Run("ToolsAngles");
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].caption, QStringLiteral("Марвольт"));
    EXPECT_TRUE(platform->boxes[0].text.startsWith(QStringLiteral("Углы переводятся в выделенном тексте.")));
    EXPECT_TRUE(platform->angleProposals.empty());
    EXPECT_EQ(Bytes(), Sheet);
    EXPECT_FALSE(Modified());
}

// D/M/S to degrees first; then the last choice, also after a cancel; nothing without a change.
TEST_F(AngleCommandsTest, TheDialogKeepsTheLastChoice)
{
    SetText("12/30/0");
    window->MainMemo->SelectAll();
    const TAngleDialog symbols{Degrees, Dms, true, 2};
    platform->angleAnswers = {std::nullopt, symbols, std::nullopt};
    Run("ToolsAngles");
    EXPECT_EQ(Bytes(), "12/30/0");
    EXPECT_FALSE(Modified());
    Run("ToolsAngles");
    window->MainMemo->SelectAll();
    Run("ToolsAngles");
    ASSERT_EQ(platform->angleProposals.size(), 3u);
    const TAngleDialog first = platform->angleProposals[0];
    EXPECT_EQ(first.From, Dms);
    EXPECT_EQ(first.To, Degrees);
    EXPECT_FALSE(first.Symbols);
    const TAngleDialog last = platform->angleProposals[2];
    EXPECT_EQ(last.From, Degrees);
    EXPECT_TRUE(last.Symbols);
    EXPECT_EQ(last.SecondsDecimals, 2);
    // 12/30/0 is no number of degrees: refused, and so no change.
    EXPECT_EQ(Status(), QStringLiteral("Переведено углов: 0, не переведено: 1 (первое — строка 1, столбец 1)"));
    EXPECT_FALSE(Modified());
}

// Signs that the document's code page lacks (CP866 has the degree sign, not the primes) are asked
// about at the save, as typed ones are.
TEST_F(AngleCommandsTest, TheSaveAsksAboutSymbolsTheEncodingLacks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetText("30,5");
    window->MainDocument->SetEncoding({TEncoding::Cp866, false});
    window->MainMemo->SelectAll();
    Convert({Degrees, Dms, true, 0});
    EXPECT_EQ(Text(), QStringLiteral("30°30′00″"));
    platform->dialogAnswers.push_back(dir.filePath(QStringLiteral("ход.txt")));
    platform->choiceAnswers.push_back(QStringLiteral("Отмена"));
    Run("FileSave");
    ASSERT_EQ(platform->choices.size(), 1u);
    EXPECT_TRUE(platform->choices[0].Text.contains(QStringLiteral("′ (U+2032), ″ (U+2033)")))
        << platform->choices[0].Text.toStdString();
    EXPECT_TRUE(Modified());
}

// ---- The same texts as the converter window ----------------------------------------------------

// Angle texts as people type them in each unit: signs, fractions, exponents, fields out of range.
std::string AnyLengthAngle(std::mt19937& random, TAngleUnit unit)
{
    const auto number = [&random](int whole, bool sign) {
        std::string text;
        if (sign && random() % 4 == 0)
            text += random() % 2 ? "-" : "+";
        text += std::to_string(random() % static_cast<unsigned>(whole));
        if (random() % 3 != 0) {
            text += ',';
            for (unsigned digits = 1 + random() % 12; digits > 0; --digits)
                text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 10 == 0)
            text += "E" + std::to_string(static_cast<int>(random() % 7) - 3);
        return text;
    };
    switch (unit) {
    case Degrees: return number(720, true);
    case Radians: return number(7, true);
    case Pi: return number(3, true);
    case Dms: break;
    }
    std::string dms = std::to_string(static_cast<int>(random() % 720) - 360) + "/" + std::to_string(random() % 70);
    return random() % 5 == 0 ? dms : dms + "/" + number(61, false);
}

// No longer than the converter's field takes.
std::string RandomAngle(std::mt19937& random, TAngleUnit unit)
{
    std::string angle;
    do
        angle = AnyLengthAngle(random, unit);
    while (angle.size() > 24);
    return angle;
}

// Every unit pair, for thousands of angles: the word converted in a text is the text the converter
// window shows for the same typed angle.
TEST_F(ConverterWindowTest, ConvertedWordsAreWhatTheConverterShows)
{
    TMarvoltCalc* window = Open();
    std::mt19937 random(20261218);
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            for (int i = 0; i < 250; ++i) {
                const std::string typed = RandomAngle(random, TAngleUnit(from));
                Unit(window, from)->setChecked(true);
                window->Angle->setText(QString::fromStdString(typed));
                window->AngleChange();
                Unit(window, to)->setChecked(true);
                const TAngleWord word = ConvertAngleWord(typed, {TAngleUnit(from), TAngleUnit(to), {}});
                ASSERT_EQ(word.verdict, TAngleWord::Verdict::Converted) << typed;
                ASSERT_EQ(word.text, window->Angle->text().toStdString())
                    << typed << " from unit " << from << " to unit " << to;
            }
        }
    }
}

}  // namespace
