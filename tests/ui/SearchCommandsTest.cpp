/*
 * Tests searching forward in the editor, by the FindNext command and by the find dialog's button.
 * SearchTest loads a text, sets the selection and the dialog's fields, and runs the command once
 * per step, each step starting from the selection the last one left. Both ways of searching share
 * the dialog's text and options, which outlive its closing. The search does not wrap, and where
 * nothing is found the selection stays.
 */
#include "support/MainWindowFixture.h"
#include "ui/FindDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A search step's outcome: the selection it leaves, or not found.
struct Outcome {
    int start;
    int end;
    bool notFound = false;
};
// The positions are not compared: such a step is checked against the selection that was there
// before it.
const Outcome NotFound{-1, -1, true};

struct SearchCase {
    const char* name;
    const char* text;
    int anchor;  // the selection before the first step, as editor positions
    // May lie before the anchor. With anchor 5 and caret 1 in "abc abc abc" the search starts at
    // 5, the right end, and finds 8 to 11; from the caret it would find 4 to 7.
    int caret;
    const char* find;
    bool wholeWord;
    bool matchCase;
    // One entry for each run of the command. In the CyrillicIgnoringCase row the first word takes
    // 10 bytes and CR LF 2, so the match is 12 to 22; a space, a digit and CR LF take 4 more, so
    // the next is 26 to 36.
    std::vector<Outcome> steps;
};

class SearchTest : public MainWindowFixture, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchTest, StepsForwardWithoutWrapping)
{
    const SearchCase& row = GetParam();
    window->MainMemo->setText(QString::fromUtf8(row.text));
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(row.anchor),
                                    static_cast<long>(row.caret));
    // The dialog is not opened here: the command uses its fields even while it is hidden.
    window->MainFindDialog->SetFindText(QString::fromUtf8(row.find));
    window->MainFindDialog->SetWholeWord(row.wholeWord);
    window->MainFindDialog->SetMatchCase(row.matchCase);
    for (std::size_t step = 0; step < row.steps.size(); ++step) {
        SCOPED_TRACE(step);
        const Outcome& expected = row.steps[step];
        const std::size_t boxesBefore = platform->boxes.size();
        const int startBefore = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const int endBefore = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        // The box opens inside the command, so its answer has to be queued first.
        if (expected.notFound)
            platform->boxAnswers.push_back(TMessageAnswer::Ok);
        Run("FindNext");
        const int start = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const int end = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        if (expected.notFound) {
            // An assertion, as back() may not be called on an empty list.
            ASSERT_EQ(platform->boxes.size(), boxesBefore + 1);
            EXPECT_EQ(platform->boxes.back().text, QStringLiteral("Текст '%1' не найден").arg(QString::fromUtf8(row.find)));
            EXPECT_EQ(platform->boxes.back().caption, Application()->Title());
            EXPECT_TRUE(platform->boxes.back().IsPlainMessage());
            EXPECT_EQ(start, startBefore);
            EXPECT_EQ(end, endBefore);
        } else {
            EXPECT_EQ(platform->boxes.size(), boxesBefore);
            EXPECT_EQ(start, expected.start);
            EXPECT_EQ(end, expected.end);
            // The caret at the match's end lets the next step go on behind it: after 0 to 3 in
            // "abcabc" comes 3 to 6.
            EXPECT_EQ(window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), expected.end);
        }
    }
}

// Positions are the editor's: each Cyrillic letter takes two.
INSTANTIATE_TEST_SUITE_P(
    Steps, SearchTest,
    ::testing::Values(
        SearchCase{"AbcAbcThenNotFound", "abcabc", 0, 0, "abc", false, false, {{0, 3}, {3, 6}, NotFound}},
        SearchCase{"CaretAtTheEnd", "abcabc", 6, 6, "abc", false, false, {NotFound}},
        SearchCase{"CaretInsideAnOccurrence", "abcabc", 1, 1, "abc", false, false, {{3, 6}, NotFound}},
        SearchCase{"RightToLeftSelectionStartsAtItsRightEnd", "abc abc abc", 5, 1, "abc", false, false, {{8, 11}}},
        SearchCase{"OccurrenceOnlyBeforeTheCaret", "abc def", 4, 4, "abc", false, false, {NotFound}},
        SearchCase{"IgnoringCase", "xAbc", 0, 0, "abc", false, false, {{1, 4}}},
        SearchCase{"MatchingCase", "xAbc", 0, 0, "abc", false, true, {NotFound}},
        SearchCase{"WholeWordOff", "abcd", 0, 0, "abc", false, false, {{0, 3}}},
        SearchCase{"WholeWordOn", "abcd abc", 0, 0, "abc", true, false, {{5, 8}, NotFound}},
        SearchCase{"CyrillicIgnoringCase", "Репер\r\nПУНКТ 7\r\nпункт 8", 0, 0, "Пункт", false, false,
                   {{12, 22}, {26, 36}, NotFound}},
        SearchCase{"CyrillicYoIgnoringCase", "ЁЛКИНО ёлкино", 0, 0, "ёлкино", false, false, {{0, 12}, {13, 25}}},
        SearchCase{"CyrillicMatchingCase", "ПУНКТ пункт", 0, 0, "пункт", false, true, {{11, 21}}},
        SearchCase{"CyrillicWholeWord", "пунктА пункт", 0, 0, "пункт", true, false, {{13, 23}}},
        SearchCase{"EmptyFindText", "abc", 0, 0, "", false, false, {NotFound}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

class FindDialogTest : public MainWindowFixture {};

TEST_F(FindDialogTest, FindButtonSearchesAndGivesTheEditorTheFocus)
{
    window->MainMemo->setText(QStringLiteral("пункт 1 пункт 2"));
    ShowActive();
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
    Run("FindFind");
    TFindDialog* dialog = window->MainFindDialog;
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    QLineEdit* findText = dialog->findChild<QLineEdit*>(QStringLiteral("FindText"));
    EXPECT_EQ(findText->maxLength(), 255);
    findText->setText(QStringLiteral("ПУНКТ"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("FindButton")), Qt::LeftButton);
    // Capitals find small letters here, since the test leaves match case as the dialog has it at
    // first.
    EXPECT_EQ(window->MainMemo->selectedText(), QStringLiteral("пункт"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(window->MainMemo->hasFocus());

    // Closed, it keeps its text and options for F3 and for the next opening.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // The search goes on from the first match, 0 to 10, to the second, which starts at 13.
    Run("FindNext");
    EXPECT_EQ(window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 13);
    Run("FindFind");
    EXPECT_EQ(dialog->FindText(), QStringLiteral("ПУНКТ"));
}

TEST_F(FindDialogTest, EmptyFindTextFromTheDialogSearchesNothing)
{
    window->MainMemo->setText(QStringLiteral("abc"));
    Run("FindFind");
    // An empty text coming from the dialog is passed over in silence, while the FindNext command
    // answers it with the not-found box, as the EmptyFindText row above expects.
    emit window->MainFindDialog->Find();
    EXPECT_TRUE(platform->boxes.empty());
    EXPECT_TRUE(window->MainFindDialog->isVisible());
    EXPECT_FALSE(window->MainMemo->hasSelectedText());
}

// Both radio buttons are disabled with Down checked, which agrees with a search that only goes
// forward.
TEST_F(FindDialogTest, DirectionIsDownAndCannotBeChanged)
{
    Run("FindFind");
    QRadioButton* down = window->MainFindDialog->findChild<QRadioButton*>(QStringLiteral("Down"));
    QRadioButton* up = window->MainFindDialog->findChild<QRadioButton*>(QStringLiteral("Up"));
    EXPECT_TRUE(down->isChecked());
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
}

}  // namespace
