/*
 * Tests replacing text in the editor through the replace dialog: all occurrences at once, one at a
 * time, and the undo history afterwards. ReplaceFixture loads a text, sets a selection, opens the
 * dialog and fills it; a test then clicks a button and compares the document's bytes, the
 * selection, the status bar and the message boxes with what it expects. Boxes, file dialogs and
 * progress windows are answered from queues in platform, so an answer must be queued before the
 * click or command that needs it.
 */
#include "core/TextEncoding.h"
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "ui/ReplaceDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

long Send(TRichEdit* memo, unsigned int message)
{
    return memo->SendScintilla(message);
}

class ReplaceFixture : public MainWindowFixture {
protected:
    // Brings editor and dialog to the state a case starts from. Anchor and caret are byte
    // positions in the UTF-8 text, so "пункт" selected at the start is 0 and 10, not 0 and 5.
    void SetUpDialog(const char* text, int anchor, int caret, const char* find, const char* with, bool wholeWord,
                     bool matchCase)
    {
        window->MainMemo->setText(QString::fromUtf8(text));
        // Loading the text must not count as an edit, because the tests read Modified() to learn
        // whether the replacement changed the document.
        window->MainDocument->SetModified(false);
        window->MainMemo->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor),
                                        static_cast<long>(caret));
        Run("FindReplace");
        TReplaceDialog* dialog = window->MainReplaceDialog;
        dialog->SetFindText(QString::fromUtf8(find));
        dialog->SetReplaceText(QString::fromUtf8(with));
        dialog->SetWholeWord(wholeWord);
        dialog->SetMatchCase(matchCase);
    }

    // Finds the button by its object name, not its caption, and clicks it with the mouse, so the
    // dialog's signal connections are tested too.
    void Click(const char* button)
    {
        QTest::mouseClick(window->MainReplaceDialog->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

    QString Status() const { return window->statusBar()->currentMessage(); }
    std::string Bytes() const { return std::string(window->MainDocument->Text()); }
    // Scintilla gives the smaller end of the selection here, whichever end the caret is on; with
    // nothing selected, start and end are both the caret.
    long SelectionStart() const { return Send(window->MainMemo, QsciScintillaBase::SCI_GETSELECTIONSTART); }
    long SelectionEnd() const { return Send(window->MainMemo, QsciScintillaBase::SCI_GETSELECTIONEND); }
};

// ---- Replace all ------------------------------------------------------------------------------

struct ReplaceAllCase {
    const char* name;
    const char* text;
    const char* find;
    const char* with;
    // Letters, digits and underscores all belong to a word: looking for "т" in "т1 т _т т_ 2т т"
    // replaces 2 of the 6.
    bool wholeWord;
    bool matchCase;
    // The document after the click. A row where it equals text also demands that the document
    // stays unmodified and has nothing to undo.
    const char* expected;
    // The status bar's message. Here a search without a result is reported in the status bar and
    // not in a box, and an empty find text gives no message.
    const char* status;
};

class ReplaceAllTest : public ReplaceFixture, public ::testing::WithParamInterface<ReplaceAllCase> {};

// A single EditUndo must bring back the whole text and the unmodified state, which fails if each
// occurrence becomes a step of its own.
TEST_P(ReplaceAllTest, ReplacesEveryOccurrenceAsOneUndoStep)
{
    const ReplaceAllCase& row = GetParam();
    SetUpDialog(row.text, 0, 0, row.find, row.with, row.wholeWord, row.matchCase);
    Click("ReplaceAllButton");
    EXPECT_EQ(Bytes(), row.expected);
    EXPECT_EQ(Status(), QString::fromUtf8(row.status));
    EXPECT_TRUE(platform->boxes.empty());
    // The string_view makes this compare characters; two bare pointers would compare addresses.
    const bool changed = std::string_view(row.text) != row.expected;
    EXPECT_EQ(Modified(), changed);
    EXPECT_EQ(window->MainMemo->CanUndo(), changed);
    if (changed) {
        Run("EditUndo");
        EXPECT_EQ(Bytes(), row.text);
        EXPECT_FALSE(Modified());
    }
}

// Positions are the editor's: each Cyrillic letter takes two.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        ReplaceAllCase{"DecimalPointsToCommas", "1.5\t2.25\r\n3.0", ".", ",", false, true, "1,5\t2,25\r\n3,0",
                       "Заменено: 3"},
        ReplaceAllCase{"CyrillicInTheOtherCase", "Пункт ПУНКТ пункт", "пУНКТ", "Репер", false, false,
                       "Репер Репер Репер", "Заменено: 3"},
        ReplaceAllCase{"CyrillicMatchingCase", "Пункт ПУНКТ пункт", "пункт", "Репер", false, true,
                       "Пункт ПУНКТ Репер", "Заменено: 1"},
        ReplaceAllCase{"WholeWordAtLineEnds", "ход\r\nход 2\r\nпереход\r\nход", "ход", "ХОД", true, false,
                       "ХОД\r\nХОД 2\r\nпереход\r\nХОД", "Заменено: 3"},
        ReplaceAllCase{"WholeWordNextToUnderscoreAndDigits", "т1 т _т т_ 2т т", "т", "Т", true, true,
                       "т1 Т _т т_ 2т Т", "Заменено: 2"},
        ReplaceAllCase{"FindTextInsideTheReplacement", "ab ab", "ab", "xaby", false, true, "xaby xaby",
                       "Заменено: 2"},
        ReplaceAllCase{"ReplacementLonger", "1.2.3", ".", " . ", false, true, "1 . 2 . 3", "Заменено: 2"},
        ReplaceAllCase{"ReplacementShorter", "Угол здания; Угол здания", "угол здания", "У", false, false, "У; У",
                       "Заменено: 2"},
        ReplaceAllCase{"EmptyReplacementDeletes", "a-b-c", "-", "", false, true, "abc", "Заменено: 2"},
        ReplaceAllCase{"NoOccurrence", "Пункт 1", "Репер", "x", false, false, "Пункт 1", "Текст 'Репер' не найден"},
        ReplaceAllCase{"EmptyFindText", "abc", "", "x", false, false, "abc", ""}),
    [](const ::testing::TestParamInfo<ReplaceAllCase>& info) { return std::string(info.param.name); });

using ReplaceAllCountTest = ReplaceFixture;

TEST_F(ReplaceAllCountTest, CountIsGroupedAndTheCaretKeepsItsPlace)
{
    std::string text;
    for (int i = 0; i < 12345; ++i)
        text += "1.5\r\n";
    SetUpDialog(text.c_str(), 0, 0, ".", ",", false, true);
    // The caret on line 3 after the decimal point, which its comma replaces.
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 12L);
    Click("ReplaceAllButton");
    EXPECT_EQ(Status(), QStringLiteral("Заменено: 12 345"));
    EXPECT_EQ(Send(window->MainMemo, QsciScintillaBase::SCI_GETCURRENTPOS), 12);
    EXPECT_FALSE(window->MainMemo->hasSelectedText());
    EXPECT_EQ(Bytes().substr(0, 15), "1,5\r\n1,5\r\n1,5\r\n");
}

// Undo gives back the very bytes of the file, with its Cyrillic, its tabs and its CR LF.
class ReplaceAllUndoTest : public ReplaceFixture {};

TEST_F(ReplaceAllUndoTest, UndoRestoresTheFileByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string list;
    // Each line has three points, one in each of the two long numbers and one after "ё", so 3000
    // lines give the 9000 replacements expected below.
    for (int i = 1; i <= 3000; ++i)
        list += "Пункт " + std::to_string(i) + "\t6" + std::to_string(100000 + i) + "." + std::to_string(i % 1000) +
            "\t2" + std::to_string(300000 + 7 * i) + ".5\tё.\r\n";
    // The file holds the encoded bytes, while the opened document equals list; the saved file is
    // therefore compared with fileBytes.
    const std::string fileBytes = EncodeText(list);
    const QString original = dir.filePath(QStringLiteral("координаты.txt"));
    WriteBytes(original, fileBytes);
    platform->dialogAnswers.push_back(original);
    platform->progressAnswers.push_back(std::nullopt);
    Run("FileOpen");
    ASSERT_EQ(Bytes(), list);

    // The dialog is filled by hand, because SetUpDialog would replace the opened text. Whole word
    // and match case keep their initial state, off.
    Run("FindReplace");
    window->MainReplaceDialog->SetFindText(QStringLiteral("."));
    window->MainReplaceDialog->SetReplaceText(QStringLiteral(","));
    Click("ReplaceAllButton");
    EXPECT_EQ(Status(), QStringLiteral("Заменено: 9000"));
    EXPECT_EQ(Bytes().find('.'), std::string::npos);
    EXPECT_TRUE(Modified());

    Run("EditUndo");
    EXPECT_FALSE(Modified());
    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    platform->dialogAnswers.push_back(saved);
    platform->progressAnswers.push_back(std::nullopt);
    Run("FileSaveAs");
    EXPECT_EQ(ReadBytes(saved), fileBytes);
}

// ---- Replace, one at a time --------------------------------------------------------------------

struct Step {
    const char* text;
    int start;
    int end;
    bool notFound = false;
};

struct ReplaceCase {
    const char* name;
    const char* text;
    // If the selection is itself an occurrence under the row's options, the first click replaces
    // it. With another selection, or none, the first click only finds.
    int anchor;
    int caret;
    const char* find;
    const char* with;
    bool wholeWord;
    bool matchCase;
    std::vector<Step> steps;
};

class ReplaceTest : public ReplaceFixture, public ::testing::WithParamInterface<ReplaceCase> {};

// Clicks the same button once per step and resets nothing in between, so each step starts from the
// text and selection the previous one left.
TEST_P(ReplaceTest, ReplacesTheSelectedOccurrenceThenFindsTheNext)
{
    const ReplaceCase& row = GetParam();
    SetUpDialog(row.text, row.anchor, row.caret, row.find, row.with, row.wholeWord, row.matchCase);
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = row.steps[i];
        const std::size_t boxesBefore = platform->boxes.size();
        // The box opens during the click, so its answer must be waiting by then.
        if (step.notFound)
            platform->boxAnswers.push_back(TMessageAnswer::Ok);
        Click("ReplaceButton");
        EXPECT_EQ(Bytes(), step.text);
        if (step.notFound) {
            ASSERT_EQ(platform->boxes.size(), boxesBefore + 1);
            EXPECT_EQ(platform->boxes.back().text, QStringLiteral("Текст '%1' не найден").arg(QString::fromUtf8(row.find)));
        } else {
            EXPECT_EQ(platform->boxes.size(), boxesBefore);
            EXPECT_EQ(SelectionStart(), step.start);
            EXPECT_EQ(SelectionEnd(), step.end);
        }
    }
}

// In the first row nothing is selected, so click 1 only selects 0 to 3. Click 2 puts X there and
// selects the next occurrence, now at 2 to 5 instead of 4 to 7. Click 3 replaces that too and,
// finding no more, shows the box. In FindTextInsideTheReplacement the search goes on behind the
// inserted "xaby", so the "ab" inside it is not found again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTest,
    ::testing::Values(
        ReplaceCase{"NothingSelectedFindsFirst", "abc abc", 0, 0, "abc", "X", false, true,
                    {{"abc abc", 0, 3}, {"X abc", 2, 5}, {"X X", 0, 0, true}}},
        ReplaceCase{"CyrillicInTheOtherCase", "ПУНКТ пункт", 0, 10, "пункт", "Репер", false, false,
                    {{"Репер пункт", 11, 21}, {"Репер Репер", 0, 0, true}}},
        ReplaceCase{"SelectionInTheOtherCaseUnderMatchCase", "ПУНКТ пункт", 0, 10, "пункт", "Репер", false, true,
                    {{"ПУНКТ пункт", 11, 21}, {"ПУНКТ Репер", 0, 0, true}}},
        ReplaceCase{"SelectionInsideAWordUnderWholeWord", "пунктА пункт", 0, 10, "пункт", "X", true, false,
                    {{"пунктА пункт", 13, 23}, {"пунктА X", 0, 0, true}}},
        ReplaceCase{"SelectionLongerThanAnOccurrence", "abcd abc", 0, 4, "abc", "X", false, false,
                    {{"abcd abc", 5, 8}, {"abcd X", 0, 0, true}}},
        ReplaceCase{"FindTextInsideTheReplacement", "ab ab", 0, 2, "ab", "xaby", false, true,
                    {{"xaby ab", 5, 7}, {"xaby xaby", 0, 0, true}}},
        ReplaceCase{"ReplacementShorterAtALineEnd", "ход\r\nход", 0, 6, "ход", "х", true, false,
                    {{"х\r\nход", 4, 10}, {"х\r\nх", 0, 0, true}}}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

// ---- The dialog ---------------------------------------------------------------------------------

using ReplaceDialogTest = ReplaceFixture;

TEST_F(ReplaceDialogTest, IsANonModalDialogInTheFindDialogsStyle)
{
    Run("FindReplace");
    TReplaceDialog* dialog = window->MainReplaceDialog;
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Заменить"));
    for (const char* field : {"FindText", "ReplaceText"})
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QString::fromLatin1(field))->maxLength(), 255) << field;
    // The ampersand marks the shortcut letter and is part of what text() returns, so it belongs in
    // the expected caption.
    const std::pair<const char*, const char*> buttons[] = {
        {"FindButton", "Найти далее"}, {"ReplaceButton", "&Заменить"}, {"ReplaceAllButton", "Заменить &все"},
        {"CancelButton", "Отмена"}};
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(dialog->findChild<QPushButton*>(QString::fromLatin1(name))->text(), QString::fromUtf8(caption));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("FindButton"))->isDefault());
    EXPECT_FALSE(dialog->WholeWord());
    EXPECT_FALSE(dialog->MatchCase());

    // Closed, it keeps its texts for the next opening.
    dialog->SetFindText(QStringLiteral("."));
    Click("CancelButton");
    EXPECT_FALSE(dialog->isVisible());
    Run("FindReplace");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->FindText(), QStringLiteral("."));
}

// The fields take any character, as the text does: saving asks about what the encoding lacks.
TEST_F(ReplaceDialogTest, FieldsTakeEveryCharacter)
{
    Run("FindReplace");
    for (const char* name : {"FindText", "ReplaceText"}) {
        SCOPED_TRACE(name);
        QLineEdit* field = window->MainReplaceDialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("a"));
        TypeText(field, QStringLiteral("ü€ж中"));
        EXPECT_EQ(field->text(), QStringLiteral("aü€ж中"));
        // Each of the five characters is one UTF-16 unit, so the cursor stands at 5 after the
        // last.
        EXPECT_EQ(field->cursorPosition(), 5);
    }
}

// The first match is 0 to 10; a space, a digit and a space follow, so the second starts at 13. The
// third click finds nothing behind it and must leave the selection there instead of starting again
// from the top.
TEST_F(ReplaceDialogTest, FindNextStepsForwardWithoutWrapping)
{
    SetUpDialog("пункт 1 пункт 2", 0, 0, "ПУНКТ", "", false, false);
    Click("FindButton");
    EXPECT_EQ(SelectionStart(), 0);
    EXPECT_EQ(SelectionEnd(), 10);
    Click("FindButton");
    EXPECT_EQ(SelectionStart(), 13);
    platform->boxAnswers.push_back(TMessageAnswer::Ok);
    Click("FindButton");
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes.back().text, QStringLiteral("Текст 'ПУНКТ' не найден"));
    EXPECT_EQ(SelectionStart(), 13);
}

// One character is selected beforehand, so that a button which moved or replaced the selection
// would be noticed. No answer is queued, as no box may open.
TEST_F(ReplaceDialogTest, EmptyFindTextDoesNothing)
{
    SetUpDialog("abc", 0, 1, "", "x", false, false);
    for (const char* button : {"FindButton", "ReplaceButton", "ReplaceAllButton"})
        Click(button);
    EXPECT_EQ(Bytes(), "abc");
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(platform->boxes.empty());
    EXPECT_EQ(SelectionStart(), 0);
    EXPECT_EQ(SelectionEnd(), 1);
    EXPECT_TRUE(Status().isEmpty());
}

}  // namespace

namespace {

// Undo after a replace-all among other edits: the replaced text comes back whole, in its place
// in the history.
class ReplaceAllHistoryTest : public ReplaceFixture {
protected:
    // SetUpDialog must have run before: it loads the text and sets the options, which stay in
    // force while only the two texts change here.
    void ReplaceAllOf(const char* find, const char* with)
    {
        window->MainReplaceDialog->SetFindText(QString::fromUtf8(find));
        window->MainReplaceDialog->SetReplaceText(QString::fromUtf8(with));
        Click("ReplaceAllButton");
    }
};

TEST_F(ReplaceAllHistoryTest, EditsAfterwardsAreUndoneFirst)
{
    SetUpDialog("1.5\r\n2.5", 0, 0, ".", ",", false, true);
    ShowActive();
    ReplaceAllOf(".", ",");
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    Type(QStringLiteral("ж"));
    EXPECT_EQ(Bytes(), "1,5\r\n2,5ж");
    Run("EditUndo");
    EXPECT_EQ(Bytes(), "1,5\r\n2,5");
    EXPECT_TRUE(Modified());
    Run("EditUndo");
    EXPECT_EQ(Bytes(), "1.5\r\n2.5");
    EXPECT_FALSE(Modified());
    EXPECT_FALSE(window->MainMemo->CanUndo());
}

// The history holds three steps: a typed letter, point to comma, comma to semicolon. Each undo
// takes back one, so the text runs "xa;b", "xa,b", "xa.b", "a.b" and is unmodified only at the
// last.
TEST_F(ReplaceAllHistoryTest, TwoReplaceAllsUndoOneAtATimeToEarlierEdits)
{
    SetUpDialog("a.b", 0, 0, ".", ",", false, true);
    ShowActive();
    Type(QStringLiteral("x"));
    ReplaceAllOf(".", ",");
    ReplaceAllOf(",", ";");
    EXPECT_EQ(Bytes(), "xa;b");
    Run("EditUndo");
    EXPECT_EQ(Bytes(), "xa,b");
    Run("EditUndo");
    EXPECT_EQ(Bytes(), "xa.b");
    EXPECT_TRUE(Modified());
    Run("EditUndo");
    EXPECT_EQ(Bytes(), "a.b");
    EXPECT_FALSE(Modified());
}

// A text brought back by Undo after the new one was saved differs from the file.
TEST_F(ReplaceAllHistoryTest, UndoAfterASaveLeavesTheDocumentModified)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetUpDialog("1.5", 0, 0, ".", ",", false, true);
    ReplaceAllOf(".", ",");
    platform->dialogAnswers.push_back(dir.filePath(QStringLiteral("a.txt")));
    platform->progressAnswers.push_back(std::nullopt);
    Run("FileSaveAs");
    EXPECT_FALSE(Modified());
    // The saved file holds "1,5". Undo returns to "1.5", which was the unmodified text before the
    // save, so that earlier state must not be taken for the present one.
    Run("EditUndo");
    EXPECT_EQ(Bytes(), "1.5");
    EXPECT_TRUE(Modified());
}

// The time-and-date line cannot be undone, also when Undo brings back a replaced text.
TEST_F(ReplaceAllHistoryTest, TheDateLineStaysWhenTheReplacementIsUndone)
{
    SetUpDialog("1.5", 0, 0, ".", ",", false, true);
    ReplaceAllOf(".", ",");
    Run("EditData");
    ASSERT_TRUE(Bytes().starts_with("1,5\r\n09:05:07 "));
    // Keeps everything behind "1,5", from the line break on, so the rest of the date line need not
    // be spelled out. The assertion above makes sure there are 3 characters to skip.
    const std::string line = Bytes().substr(3);
    // Undo passes over the date line and takes back the replacement made before it.
    Run("EditUndo");
    EXPECT_EQ(Bytes(), "1.5" + line);
    EXPECT_TRUE(Modified());
}

// A new or opened document starts a history of its own.
TEST_F(ReplaceAllHistoryTest, ANewDocumentDropsTheReplacedText)
{
    SetUpDialog("1.5", 0, 0, ".", ",", false, true);
    ReplaceAllOf(".", ",");
    // The document is modified, so the command asks whether to save; No lets it go on without a
    // file dialog.
    platform->boxAnswers.push_back(TMessageAnswer::No);
    Run("FileCreate");
    EXPECT_FALSE(window->MainMemo->CanUndo());
    // With no history left this must do nothing; otherwise the previous text would turn up in the
    // new document.
    Run("EditUndo");
    EXPECT_EQ(Bytes(), "");
}

}  // namespace
