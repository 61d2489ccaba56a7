#include "core/TextEncoding.h"
#include "platform/FileWatch.h"
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "support/OtherProgram.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

using enum TMessageAnswer;

// Long enough for the file watch on a loaded machine; a wait that succeeds ends at once.
constexpr int WatchTimeoutMs = 20000;


const QString Edit = QStringLiteral("Репер ");

// The text of a coordinate list of that many points, as the editor holds it.
QString Points(int count)
{
    QString text;
    for (int point = 1; point <= count; ++point)
        text += QStringLiteral("Пункт %1\t512,30\t348,10\r\n").arg(point);
    return text;
}

// What the day's download adds to the list.
const QString Downloaded = QStringLiteral("Т2\t600,00\t-7,25\r\n");

std::string Bytes(const QString& text)
{
    return EncodeText(text.toStdString());
}

// The scripted platform, with something that another program does while a question is open or
// while a file is read, as the events that those windows serve let it be seen.
class TBusyFilePlatform : public TScriptedPlatform {
public:
    std::function<void()> duringQuestion;
    std::function<void()> duringProgress;

    int AskChoice(QWidget* owner, const TChoiceBox& box) override
    {
        if (duringQuestion)
            std::exchange(duringQuestion, nullptr)();
        return TScriptedPlatform::AskChoice(owner, box);
    }

    std::unique_ptr<TProgress> ShowProgress(QWidget* owner, const QString& caption, const QString& text,
                                            bool cancellable) override
    {
        return std::make_unique<TBusyProgress>(TScriptedPlatform::ShowProgress(owner, caption, text, cancellable),
                                               std::exchange(duringProgress, nullptr));
    }

private:
    class TBusyProgress : public TProgress {
    public:
        TBusyProgress(std::unique_ptr<TProgress> progress, std::function<void()> firstStep)
            : progress_(std::move(progress)), firstStep_(std::move(firstStep))
        {
        }

        bool Step(qint64 done, qint64 total) override
        {
            if (firstStep_)
                std::exchange(firstStep_, nullptr)();
            return progress_->Step(done, total);
        }

    private:
        std::unique_ptr<TProgress> progress_;
        std::function<void()> firstStep_;
    };
};

// The main window and a coordinate list that other programs write to.
class OtherProgramChangesTest : public MainWindowFixture {
protected:
    std::unique_ptr<TScriptedPlatform> CreatePlatform() override
    {
        auto busy = std::make_unique<TBusyFilePlatform>();
        busyPlatform = busy.get();
        return busy;
    }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        docPath = dir.filePath(QStringLiteral("участок.txt"));
        WriteBytes(docPath, Bytes(Points(3)));
    }

    void OpenDocument(const QString& path)
    {
        platform->dialogAnswers.push_back(path);
        platform->progressAnswers.push_back(std::nullopt);
        Run("FileOpen");
        ASSERT_EQ(window->MainDocument->FileName(), path);
    }

    void OpenShown()
    {
        OpenDocument(docPath);
        ShowActive();
    }

    // Waits until the window has asked that many questions in all; fails on a timeout and on
    // one question more.
    ::testing::AssertionResult Asked(std::size_t count) const
    {
        if (!QTest::qWaitFor([&] { return platform->choices.size() >= count; }, WatchTimeoutMs))
            return ::testing::AssertionFailure() << platform->choices.size() << " question(s) asked, not " << count;
        if (platform->choices.size() != count)
            return ::testing::AssertionFailure() << platform->choices.size() << " question(s) asked, not " << count;
        return ::testing::AssertionSuccess();
    }

    // Once a change of the folder is told, everything that happened to the file before it has
    // been told as well, and the window has seen it.
    void WaitForTheWatch()
    {
        QSignalSpy touched(window->findChild<TFileWatch*>(), &TFileWatch::Touched);
        WriteBytes(dir.filePath(QStringLiteral("метка %1.txt").arg(++marks)), "x");
        ASSERT_TRUE(touched.wait(WatchTimeoutMs));
    }

    // The watch told the window of a change, which it then looked at.
    void WaitForTheWindowToSeeAChange()
    {
        QSignalSpy touched(window->findChild<TFileWatch*>(), &TFileWatch::Touched);
        ASSERT_TRUE(touched.wait(WatchTimeoutMs));
    }

    // The user goes to another window, and comes back.
    void Leave()
    {
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        ASSERT_FALSE(window->isActiveWindow());
    }
    void ComeBack()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QTemporaryDir dir;
    QString docPath;
    TBusyFilePlatform* busyPlatform = nullptr;
    QWidget elsewhere;
    int marks = 0;
};

// ---- The question while the window is active ------------------------------------------------

struct QuestionRow {
    const char* name;
    bool edited;
    QString answer;
    // Expected: the question ("%1" for the path), its icon, its buttons and the one that Enter
    // presses; whether the file was read again.
    QString question;
    TMessageIcon icon;
    QStringList buttons;
    int defaultButton;
    bool reread;
};

const QString UneditedQuestion = QStringLiteral("Файл «%1» изменён другой программой.\nПеречитать его?");
const QString EditedQuestion = QStringLiteral(
    "Файл «%1» изменён другой программой, а в окне есть несохранённые правки.\n"
    "Перечитать файл? Ваши правки будут потеряны.");

class OtherProgramQuestionTest : public OtherProgramChangesTest, public ::testing::WithParamInterface<QuestionRow> {};

TEST_P(OtherProgramQuestionTest, AnAppendIsAskedAboutOnceAndTheAnswerDecides)
{
    const QuestionRow& row = GetParam();
    OpenShown();
    if (row.edited)
        Type(Edit);
    const QString before = Text();
    platform->choiceAnswers = {row.answer};
    if (row.reread)
        platform->progressAnswers = {std::nullopt};

    AppendBytes(docPath, Bytes(Downloaded));
    ASSERT_TRUE(Asked(1));
    WaitForTheWatch();

    ASSERT_TRUE(Asked(1));
    const TChoiceBox& box = platform->choices[0];
    EXPECT_EQ(box.Caption, QStringLiteral("Марвольт"));
    EXPECT_EQ(box.Text, row.question.arg(docPath));
    EXPECT_EQ(box.Icon, row.icon);
    EXPECT_EQ(box.Buttons, row.buttons);
    EXPECT_EQ(box.Default, row.defaultButton);
    EXPECT_EQ(box.Escape, 1);
    if (row.reread) {
        EXPECT_EQ(Text(), Points(3) + Downloaded);
        EXPECT_FALSE(Modified());
        // Read as Open reads, and, like an open, beyond the reach of Undo.
        EXPECT_EQ(platform->progresses.back().text, QStringLiteral("Открытие файла участок.txt"));
        EXPECT_TRUE(platform->progresses.back().cancellable);
        EXPECT_FALSE(window->MainMemo->CanUndo());
    } else {
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Modified(), row.edited);
    }
    EXPECT_EQ(ReadBytes(docPath), Bytes(Points(3) + Downloaded));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OtherProgramQuestionTest,
    ::testing::Values(QuestionRow{"UneditedReread", false, Reread, UneditedQuestion, TMessageIcon::Question,
                                  {Reread, KeepText}, 0, true},
                      QuestionRow{"UneditedKept", false, KeepText, UneditedQuestion, TMessageIcon::Question,
                                  {Reread, KeepText}, 0, false},
                      QuestionRow{"EditedKept", true, KeepEdits, EditedQuestion, TMessageIcon::Warning,
                                  {RereadLosingEdits, KeepEdits}, 1, false},
                      QuestionRow{"EditedLost", true, RereadLosingEdits, EditedQuestion, TMessageIcon::Warning,
                                  {RereadLosingEdits, KeepEdits}, 1, true}),
    [](const ::testing::TestParamInfo<QuestionRow>& info) { return std::string(info.param.name); });

// More writes while the question is open make no second question; a reread takes them all in.
class WrittenWhileAskedTest : public OtherProgramChangesTest, public ::testing::WithParamInterface<QString> {};

TEST_P(WrittenWhileAskedTest, IsAskedAboutOnce)
{
    const QString& answer = GetParam();
    OpenShown();
    QString appended = Downloaded;
    busyPlatform->duringQuestion = [&] {
        for (int second = 0; second < 3; ++second) {
            appended += Downloaded;
            AppendBytes(docPath, Bytes(Downloaded));
            WaitForTheWindowToSeeAChange();
        }
    };
    platform->choiceAnswers = {answer};
    if (answer == Reread)
        platform->progressAnswers = {std::nullopt};

    AppendBytes(docPath, Bytes(Downloaded));
    ASSERT_TRUE(Asked(1));
    WaitForTheWatch();
    EXPECT_TRUE(Asked(1));
    EXPECT_EQ(Text(), answer == Reread ? Points(3) + appended : Points(3));
}

INSTANTIATE_TEST_SUITE_P(Answers, WrittenWhileAskedTest, ::testing::Values(KeepText, Reread),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return info.param == Reread ? std::string("Reread") : std::string("Kept");
                         });

// Seen while the file is read again, a change is asked about once the reading is done.
TEST_F(OtherProgramChangesTest, AChangeSeenWhileTheFileIsReadIsAskedAboutAfterwards)
{
    OpenShown();
    busyPlatform->duringProgress = [&] {
        AppendBytes(docPath, Bytes(Downloaded));
        WaitForTheWindowToSeeAChange();
    };
    platform->choiceAnswers = {Reread, KeepText};
    platform->progressAnswers = {std::nullopt};
    ReplaceByRename(docPath, Bytes(Points(5)));
    ASSERT_TRUE(Asked(2));
    EXPECT_TRUE(Text().startsWith(Points(5)));
    EXPECT_FALSE(Modified());
}

TEST_F(OtherProgramChangesTest, KeptTextIsAskedAboutAgainOnlyOnceTheWindowWasLeft)
{
    OpenShown();
    platform->choiceAnswers = {KeepText};
    AppendBytes(docPath, Bytes(Downloaded));
    ASSERT_TRUE(Asked(1));

    // A file written every second would otherwise ask every second.
    AppendBytes(docPath, Bytes(Downloaded));
    WaitForTheWindowToSeeAChange();
    WaitForTheWatch();
    EXPECT_TRUE(Asked(1));

    platform->choiceAnswers = {KeepText};
    Leave();
    ComeBack();
    EXPECT_TRUE(Asked(2));
}

// ---- The window that was not active -------------------------------------------------------------

TEST_F(OtherProgramChangesTest, AnInactiveWindowAsksWhenItIsActivatedOncePerChange)
{
    OpenShown();
    Leave();
    AppendBytes(docPath, Bytes(Downloaded));
    WaitForTheWindowToSeeAChange();
    EXPECT_TRUE(Asked(0));

    platform->choiceAnswers = {KeepText};
    ComeBack();
    EXPECT_TRUE(Asked(1));
    // Nothing new: the same change is not asked about again.
    Leave();
    ComeBack();
    EXPECT_TRUE(Asked(1));

    Leave();
    AppendBytes(docPath, Bytes(Downloaded));
    platform->choiceAnswers = {Reread};
    platform->progressAnswers = {std::nullopt};
    ComeBack();
    EXPECT_TRUE(Asked(2));
    EXPECT_EQ(Text(), Points(3) + Downloaded + Downloaded);
}

// A watch can miss a change (a network share); Save still looks at the file itself.
TEST_F(OtherProgramChangesTest, SaveAsksEvenWhenNothingWatchedTheChange)
{
    OpenDocument(docPath);
    Type(Edit);
    AppendBytes(docPath, Bytes(Downloaded));
    platform->choiceAnswers = {KeepFile};
    Run("FileSave");
    EXPECT_TRUE(Asked(1));
    EXPECT_EQ(ReadBytes(docPath), Bytes(Points(3) + Downloaded));
    EXPECT_TRUE(Modified());
}

// ---- Save after another program's change --------------------------------------------------------

struct SaveRow {
    const char* name;
    const char* command;
    std::vector<TMessageAnswer> boxes;
    bool saveDialog;
    // Whether the command ends the program once the text is written.
    bool halts;
};

class OtherProgramSaveTest : public OtherProgramChangesTest, public ::testing::WithParamInterface<SaveRow> {
protected:
    void RunCommand(const QString& answer, bool written)
    {
        const SaveRow& row = GetParam();
        platform->boxAnswers.assign(row.boxes.begin(), row.boxes.end());
        if (row.saveDialog)
            platform->dialogAnswers = {docPath};
        platform->choiceAnswers = {answer};
        if (written)
            platform->progressAnswers = {std::nullopt};
        platform->choices.clear();
        Run(row.command);
        ASSERT_EQ(platform->choices.size(), 1u);
    }
};

TEST_P(OtherProgramSaveTest, KeptEditsAreWrittenOverTheFileOnlyWhenTheUserSaysSo)
{
    const SaveRow& row = GetParam();
    OpenShown();
    Type(Edit);
    platform->choiceAnswers = {KeepEdits};
    AppendBytes(docPath, Bytes(Downloaded));
    ASSERT_TRUE(Asked(1));

    RunCommand(KeepFile, false);
    const TChoiceBox& box = platform->choices[0];
    EXPECT_EQ(box.Caption, QStringLiteral("Марвольт"));
    EXPECT_EQ(box.Text, QStringLiteral("Файл «") + docPath +
                            QStringLiteral("» изменён другой программой после того, как был открыт или сохранён "
                                           "здесь.\nЗаписать поверх него текст из окна? Изменения другой программы "
                                           "будут потеряны."));
    EXPECT_EQ(box.Icon, TMessageIcon::Warning);
    EXPECT_EQ(box.Buttons, (QStringList{Overwrite, KeepFile}));
    EXPECT_EQ(box.Default, 1);
    EXPECT_EQ(box.Escape, 1);
    EXPECT_EQ(ReadBytes(docPath), Bytes(Points(3) + Downloaded));
    EXPECT_EQ(Text(), Edit + Points(3));
    EXPECT_TRUE(Modified());
    EXPECT_TRUE(platform->halts.empty());

    // Asked again at the next try, which may write over it.
    RunCommand(Overwrite, true);
    EXPECT_EQ(ReadBytes(docPath), Bytes(Edit + Points(3)));
    EXPECT_FALSE(Modified());
    EXPECT_EQ(!platform->halts.empty(), row.halts);
}

INSTANTIATE_TEST_SUITE_P(Commands, OtherProgramSaveTest,
                         ::testing::Values(SaveRow{"Save", "FileSave", {}, false, false},
                                           SaveRow{"SaveAsOntoTheSameFile", "FileSaveAs", {}, true, false},
                                           SaveRow{"ExitAnsweredYes", "FileExit", {Yes}, false, true}),
                         [](const ::testing::TestParamInfo<SaveRow>& info) { return std::string(info.param.name); });

// The program's own saves put new files in place; none of them counts as another program's.
struct OwnSaveRow {
    const char* name;
    bool untitled;
    const char* command;
    // The name the save dialog returns, if it opens.
    const char* saveName;
};

class OwnSaveTest : public OtherProgramChangesTest, public ::testing::WithParamInterface<OwnSaveRow> {};

TEST_P(OwnSaveTest, NeverAsksAndTheWatchStaysOnTheFileWritten)
{
    const OwnSaveRow& row = GetParam();
    if (row.untitled)
        ShowActive();
    else
        OpenShown();
    Type(Edit);
    const QString saved = row.saveName ? dir.filePath(QString::fromUtf8(row.saveName)) : docPath;
    if (row.saveName)
        platform->dialogAnswers = {saved};
    // An untitled document is written twice.
    platform->progressAnswers.assign(row.untitled ? 2 : 1, std::nullopt);
    Run(row.command);
    ASSERT_EQ(window->MainDocument->FileName(), saved);
    WaitForTheWatch();
    EXPECT_TRUE(Asked(0));

    platform->choiceAnswers = {KeepText};
    AppendBytes(saved, Bytes(Downloaded));
    EXPECT_TRUE(Asked(1));
}

INSTANTIATE_TEST_SUITE_P(Saves, OwnSaveTest,
                         ::testing::Values(OwnSaveRow{"Save", false, "FileSave", nullptr},
                                           OwnSaveRow{"SaveAsOntoTheSameFile", false, "FileSaveAs", "участок.txt"},
                                           OwnSaveRow{"SaveAsAnotherFile", false, "FileSaveAs", "копия.txt"},
                                           OwnSaveRow{"SaveOfAnUntitledDocument", true, "FileSave", "новый.txt"}),
                         [](const ::testing::TestParamInfo<OwnSaveRow>& info) { return std::string(info.param.name); });

// ---- Replacement and deletion ---------------------------------------------------------------------

TEST_F(OtherProgramChangesTest, AReplacementByRenameIsAskedAboutAndTheWatchFollowsTheNewFile)
{
    OpenShown();
    platform->choiceAnswers = {Reread};
    platform->progressAnswers = {std::nullopt};
    ReplaceByRename(docPath, Bytes(Points(5)));
    ASSERT_TRUE(Asked(1));
    EXPECT_EQ(Text(), Points(5));

    platform->choiceAnswers = {Reread};
    platform->progressAnswers = {std::nullopt};
    AppendBytes(docPath, Bytes(Downloaded));
    ASSERT_TRUE(Asked(2));
    EXPECT_EQ(Text(), Points(5) + Downloaded);
    EXPECT_FALSE(Modified());
}

TEST_F(OtherProgramChangesTest, ADeletedFileIsToldOnceTheTextStaysAndSaveWritesItAgain)
{
    OpenShown();
    platform->boxAnswers = {Ok};
    RemoveFile(docPath);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform->boxes.empty(); }, WatchTimeoutMs));
    ASSERT_EQ(platform->boxes.size(), 1u);
    const auto& box = platform->boxes[0];
    EXPECT_EQ(box.text, QStringLiteral("Файл «") + docPath +
                            QStringLiteral("» удалён или перемещён другой программой.\n"
                                           "Текст остаётся в окне; сохраните его, чтобы записать файл снова."));
    EXPECT_EQ(box.caption, QStringLiteral("Марвольт"));
    EXPECT_EQ(box.buttons, TMessageButtons::Ok);
    EXPECT_EQ(box.icon, TMessageIcon::Information);
    EXPECT_EQ(Text(), Points(3));
    // The save prompts now guard the text.
    EXPECT_TRUE(Modified());

    WaitForTheWatch();
    Leave();
    ComeBack();
    EXPECT_EQ(platform->boxes.size(), 1u);
    EXPECT_TRUE(Asked(0));

    // As for any file that is gone: the save dialog, proposing its path.
    platform->dialogAnswers = {docPath};
    platform->progressAnswers = {std::nullopt};
    Run("FileSave");
    EXPECT_EQ(platform->dialogProposals.last(), docPath);
    EXPECT_EQ(ReadBytes(docPath), Bytes(Points(3)));
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(Asked(0));
}

// ---- Where a reread leaves the caret and the view -------------------------------------------------

struct PlaceRow {
    const char* name;
    // The points of the file read again.
    int points;
    // Expected: the caret's line and column.
    std::size_t line;
    std::size_t column;
};

class RereadPlaceTest : public OtherProgramChangesTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(RereadPlaceTest, KeepsTheCaretsLineAndTheFirstLineShownWhereTheTextHasThem)
{
    const PlaceRow& row = GetParam();
    WriteBytes(docPath, Bytes(Points(300)));
    OpenShown();
    platform->lineAnswers = {QStringLiteral("150")};
    Run("FindGoToLine");
    for (int right = 0; right < 4; ++right)
        QTest::keyClick(window->MainMemo, Qt::Key_Right);
    ASSERT_EQ(window->MainMemo->CaretPlace().line, 150u);
    ASSERT_EQ(window->MainMemo->CaretPlace().column, 5u);
    const long firstLine = window->MainMemo->Place().firstLine;
    ASSERT_GT(firstLine, 100);

    platform->choiceAnswers = {Reread};
    platform->progressAnswers = {std::nullopt};
    ReplaceByRename(docPath, Bytes(Points(row.points)));
    ASSERT_TRUE(Asked(1));
    ASSERT_EQ(Text(), Points(row.points));

    const TTextPlace caret = window->MainMemo->CaretPlace();
    EXPECT_EQ(caret.line, row.line);
    EXPECT_EQ(caret.column, row.column);
    const long shown = window->MainMemo->Place().firstLine;
    if (row.line == 150u)
        EXPECT_EQ(shown, firstLine);
    const long onScreen = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    EXPECT_LE(shown, long(caret.line) - 1);
    EXPECT_GT(shown + onScreen, long(caret.line) - 1);
}

// The last line of a shorter file is empty: the caret goes to its start.
INSTANTIATE_TEST_SUITE_P(Files, RereadPlaceTest,
                         ::testing::Values(PlaceRow{"AsLong", 300, 150, 5}, PlaceRow{"Longer", 400, 150, 5},
                                           PlaceRow{"Shorter", 120, 121, 1}),
                         [](const ::testing::TestParamInfo<PlaceRow>& info) { return std::string(info.param.name); });

}  // namespace
