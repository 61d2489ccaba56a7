/*
 * Tests where commands, typing and clicks put the caret, and the line and column that the status
 * bar shows for it. A test fills MainMemo, queues the answers for the scripted dialogs, runs a
 * command by its action name and then reads the caret, the recorded dialogs and the status text.
 * The answers have to be queued before the command, because the dialogs take them while it runs.
 * Caret positions are UTF-8 byte offsets, whereas the status bar counts characters from 1, so the
 * two drift apart on Cyrillic text.
 */
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "ui/ReplaceDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// The lines are separated by CRLF, with none after the last, and the second starts with a tab. A
// Cyrillic letter takes two bytes in the editor, so a byte offset is not a column here.
const QString FiveLines = QStringLiteral("первая\r\n\tвторая\r\nтретья\r\nчетвёртая\r\nпятая");

class CaretPlaceFixture : public MainWindowFixture {
protected:
    QString Place() const { return window->MainCaretPlace->text(); }

    // The status bar follows the caret once the editor has painted.
    ::testing::AssertionResult PlaceBecomes(const QString& expected)
    {
        // Runs the event loop while it polls, which lets the paint happen; after 5 seconds the
        // failure quotes what the bar shows instead.
        if (QTest::qWaitFor([&] { return Place() == expected; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the status bar shows \"" << Place().toStdString() << "\", expected \""
                                             << expected.toStdString() << "\"";
    }

    long Caret() const { return window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
    // Takes a 0-based line, as Scintilla counts, so a line number from the dialog has to be
    // lowered by 1 first.
    long LineStart(long line) const
    {
        return window->MainMemo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    }
};

// ---- Go to line -------------------------------------------------------------------------------

struct GoToLineCase {
    const char* name;
    // Given to the dialog in turn; nullopt cancels it.
    std::vector<std::optional<QString>> answers;
    // The 1-based line the caret ends on; 0 when the dialog was cancelled and the caret stayed.
    int line;
    // The warnings in order, one for each refused answer, so their count is also the number of Ok
    // answers to queue.
    std::vector<const char*> messages;
};

class GoToLineTest : public CaretPlaceFixture, public ::testing::WithParamInterface<GoToLineCase> {};

TEST_P(GoToLineTest, PutsTheCaretAtTheStartOfTheLine)
{
    const GoToLineCase& row = GetParam();
    window->MainMemo->setText(FiveLines);
    // The caret in the middle of the second line.
    const long before = LineStart(1) + 3;
    // The tab takes one byte and the letter after it two, so the offset 3 falls between two
    // characters and not inside one.
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, before);
    platform->lineAnswers.assign(row.answers.begin(), row.answers.end());
    platform->boxAnswers.assign(row.messages.size(), TMessageAnswer::Ok);
    Run("FindGoToLine");

    // One proposal even for a row with several answers: the same dialog stays open after a
    // warning. It proposes 2, the caret's line.
    ASSERT_EQ(platform->lineProposals.size(), 1u);
    EXPECT_EQ(platform->lineProposals[0].Text, QStringLiteral("2"));
    EXPECT_EQ(platform->lineProposals[0].Prompt, QStringLiteral("Номер строки (от 1 до 5):"));
    EXPECT_TRUE(platform->lineAnswers.empty()) << "the dialog closed early";
    EXPECT_EQ(Caret(), row.line == 0 ? before : LineStart(row.line - 1));
    EXPECT_FALSE(window->MainMemo->hasSelectedText());
    ASSERT_EQ(platform->boxes.size(), row.messages.size());
    for (std::size_t i = 0; i < row.messages.size(); ++i) {
        EXPECT_EQ(platform->boxes[i].text, QString::fromUtf8(row.messages[i]));
        EXPECT_EQ(platform->boxes[i].caption, QStringLiteral("Марвольт"));
        EXPECT_EQ(platform->boxes[i].buttons, TMessageButtons::Ok);
        EXPECT_EQ(platform->boxes[i].icon, TMessageIcon::Warning);
    }
    EXPECT_FALSE(Modified());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoToLineTest,
    ::testing::Values(
        GoToLineCase{"InRange", {QStringLiteral("3")}, 3, {}},
        GoToLineCase{"FirstLine", {QStringLiteral("1")}, 1, {}},
        GoToLineCase{"LastLine", {QStringLiteral("5")}, 5, {}},
        GoToLineCase{"TheProposalItself", {QStringLiteral("2")}, 2, {}},
        GoToLineCase{"SpacesAround", {QStringLiteral(" 4 ")}, 4, {}},
        GoToLineCase{"ZeroThenAValidLine",
                     {QStringLiteral("0"), QStringLiteral("4")},
                     4,
                     {"В документе нет строки 0.\nВведите число от 1 до 5."}},
        GoToLineCase{"BeyondTheLastLineThenCancel",
                     {QStringLiteral("6"), std::nullopt},
                     0,
                     {"В документе нет строки 6.\nВведите число от 1 до 5."}},
        GoToLineCase{"NotANumberTwiceThenAValidLine",
                     {QStringLiteral("три"), QStringLiteral("-1"), QStringLiteral("3")},
                     3,
                     {"'три' не является номером строки.\nВведите число от 1 до 5.",
                      "'-1' не является номером строки.\nВведите число от 1 до 5."}},
        GoToLineCase{"EmptyThenCancel",
                     {QString(), std::nullopt},
                     0,
                     {"'' не является номером строки.\nВведите число от 1 до 5."}},
        GoToLineCase{"Cancelled", {std::nullopt}, 0, {}}),
    [](const ::testing::TestParamInfo<GoToLineCase>& info) { return std::string(info.param.name); });

TEST_F(CaretPlaceFixture, GoToLineScrollsTheLineIntoViewWithRoomAbove)
{
    QString text;
    for (int i = 1; i <= 20000; ++i)
        text += QString::number(i) + QStringLiteral("\r\n");
    window->MainMemo->setText(text);
    ShowActive();
    platform->lineAnswers = {QStringLiteral("18 204")};
    Run("FindGoToLine");
    EXPECT_EQ(platform->lineProposals.at(0).Prompt, QStringLiteral("Номер строки (от 1 до 20 001):"));
    EXPECT_EQ(Caret(), LineStart(18203));
    const long first = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long shown = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    // The line must lie more than a quarter of the screen below the top, yet in the upper half.
    // With 32 lines on the screen, the first visible index has to be 18188 to 18194, which leaves
    // 9 to 15 lines above index 18203.
    EXPECT_LT(first, 18203 - shown / 4);
    EXPECT_GT(first + shown, 18203 + shown / 2);
    EXPECT_TRUE(window->MainMemo->hasFocus());
    EXPECT_TRUE(PlaceBecomes(QStringLiteral("Стр 18 204, стлб 1")));
}

// ---- The status bar ---------------------------------------------------------------------------

using StatusBarTest = CaretPlaceFixture;

TEST_F(StatusBarTest, SitsBelowTheEditorInsideTheWindowsOwnSize)
{
    EXPECT_EQ(window->size(), QSize(774, 538));
    window->show();
    QStatusBar* bar = window->statusBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_LE(window->MainMemo->geometry().bottom(), bar->geometry().top());
    EXPECT_EQ(window->size(), QSize(774, 538));
    EXPECT_EQ(Place(), QStringLiteral("Стр 1, стлб 1"));
}

TEST_F(StatusBarTest, FollowsTyping)
{
    ShowActive();
    // A tab and a Cyrillic letter each count as one column.
    Type(QStringLiteral("\tж1"));
    // Three characters before the caret give column 4; counted in bytes it would be 5, as the
    // letter takes two.
    EXPECT_TRUE(PlaceBecomes(QStringLiteral("Стр 1, стлб 4")));
    Type(QStringLiteral("\nПункт"));
    EXPECT_TRUE(PlaceBecomes(QStringLiteral("Стр 2, стлб 6")));
}

TEST_F(StatusBarTest, FollowsAClick)
{
    window->MainMemo->setText(FiveLines);
    ShowActive();
    // The fourth line, just after "четвёр".
    const long position = LineStart(3) + QStringLiteral("четвёр").toUtf8().size();
    // The y of a position is the top edge of its line, so 2 pixels more put the click inside the
    // line.
    const QPoint point(window->MainMemo->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position),
                       window->MainMemo->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position) + 2);
    QTest::mouseClick(window->MainMemo->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(Caret(), position);
    EXPECT_TRUE(PlaceBecomes(QStringLiteral("Стр 4, стлб 7")));
}

TEST_F(StatusBarTest, FollowsGoToLine)
{
    window->MainMemo->setText(FiveLines);
    ShowActive();
    platform->lineAnswers = {QStringLiteral("5")};
    Run("FindGoToLine");
    // At once, without waiting for a paint.
    EXPECT_EQ(Place(), QStringLiteral("Стр 5, стлб 1"));
}

TEST_F(StatusBarTest, FollowsReplaceAllAndShowsItsCount)
{
    window->MainMemo->setText(QStringLiteral("ab ab ab\r\nab ab"));
    ShowActive();
    // The first line takes 8 bytes and its CRLF 2, so offset 12 is just after the first ab of the
    // second line.
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 12L);
    EXPECT_TRUE(PlaceBecomes(QStringLiteral("Стр 2, стлб 3")));
    Run("FindReplace");
    window->MainReplaceDialog->SetFindText(QStringLiteral("ab"));
    window->MainReplaceDialog->SetReplaceText(QStringLiteral("абв"));
    QTest::mouseClick(window->MainReplaceDialog->findChild<QPushButton*>(QStringLiteral("ReplaceAllButton")),
                      Qt::LeftButton);
    // The caret stays behind the same word: ab has become three characters, so column 3 turns into
    // 4. The count of 5 is three matches in the first line and two in the second.
    EXPECT_EQ(Place(), QStringLiteral("Стр 2, стлб 4"));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Заменено: 5"));
}

TEST_F(StatusBarTest, ShowsThePresentTextAfterUndoOfReplaceAllAndAfterAnOpen)
{
    window->MainMemo->setText(QStringLiteral("ab ab ab\r\nab ab"));
    ShowActive();
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 12L);
    window->MainReplaceDialog->SetFindText(QStringLiteral("ab"));
    window->MainReplaceDialog->SetReplaceText(QStringLiteral("абв"));
    window->MainReplaceDialogReplaceAll();
    ASSERT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Заменено: 5"));
    Run("EditUndo");
    EXPECT_EQ(window->statusBar()->currentMessage(), QString());
    EXPECT_EQ(Place(), QStringLiteral("Стр 2, стлб 3"));

    // Puts a count and a caret on the second line back in the status bar, so that the open has
    // both to replace.
    window->MainReplaceDialogReplaceAll();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("one.txt"));
    WriteBytes(path, "one line");
    platform->boxAnswers = {TMessageAnswer::No};
    platform->dialogAnswers = {path};
    platform->progressAnswers = {std::nullopt};
    Run("FileOpen");
    // At once, without waiting for a paint.
    EXPECT_EQ(Place(), QStringLiteral("Стр 1, стлб 1"));
    EXPECT_EQ(window->statusBar()->currentMessage(), QString());
}

}  // namespace
