/*
 * Runs the document commands of the main window (new, open, save, save as, exit, close) against
 * real files in a temporary folder. Message boxes, file dialogs and progress windows are answered
 * from queues in platform, which must be filled before the command runs; the boxes, proposals,
 * progress steps and halts it records are checked afterwards. The large table covers start state,
 * command and answers in combination, and the tests after it cover exact texts, proposed names and
 * files that changed on disk. The last group uses a file long enough to be stopped halfway through
 * reading.
 */
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using enum TMessageAnswer;

// Holds Cyrillic letters, a tab and a decimal comma, so a save in the wrong encoding or with
// altered white space shows up in the byte comparison.
const QString Typed = QStringLiteral("Пункт 1\t512,30");
const QString OldContent = QStringLiteral("старый текст");
const QString OtherContent = QStringLiteral("другой файл");

// Encodes the expected file bytes independently of the program's own conversion, so that an error
// there cannot cancel itself out in the comparison.
std::string Cp1251(const QString& text)
{
    // Every character used in these tests is in the code page's Cyrillic block or ASCII.
    std::string bytes;
    // The 64 letters from U+0410 to U+044F map in order to 0xC0 to 0xFF: П is U+041F, so it
    // becomes 0xCF. Other characters are cut to their low byte, which is right for ASCII only;
    // test texts that go through here must not contain ё (U+0451).
    for (QChar c : text)
        bytes += c.unicode() >= 0x410 && c.unicode() <= 0x44F ? char(c.unicode() - 0x410 + 0xC0) : char(c.unicode());
    return bytes;
}

// Gives each test two existing files and one path, targetPath, where no file exists yet.
class DocumentCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with paths
        // in a folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        docPath = dir.filePath(QStringLiteral("участок.txt"));
        otherPath = dir.filePath(QStringLiteral("other.txt"));
        targetPath = dir.filePath(QStringLiteral("target.txt"));
        WriteBytes(docPath, Cp1251(OldContent));
        WriteBytes(otherPath, Cp1251(OtherContent));
    }

    // Opens a file through the real command, with one dialog answer and one progress answer queued
    // for it. The answers are appended, so leftovers from an earlier step would stand before them.
    void OpenDocument(const QString& path)
    {
        platform->dialogAnswers.push_back(path);
        platform->progressAnswers.push_back(std::nullopt);
        Run("FileOpen");
        // Fatal only for this helper: it returns here, but the calling test goes on.
        ASSERT_EQ(window->MainDocument->FileName(), path);
    }

    // Deletes the folder and its contents when the fixture object is destroyed, so files left by
    // one test cannot reach the next.
    QTemporaryDir dir;
    QString docPath, otherPath, targetPath;
};

TEST_F(DocumentCommandsTest, StartsUntitledEmptyAndClean)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Марвольт - Безымянный"));
    EXPECT_EQ(window->size(), QSize(774, 538));
    EXPECT_TRUE(Text().isEmpty());
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(window->MainDocument->FileName().isEmpty());
    // StartDir uses the platform's own separators, so the Qt path must be converted before the two
    // can be equal.
    EXPECT_EQ(StartDir, QDir::toNativeSeparators(QDir::currentPath()));
}

// One row of the document state table: a start state, a command with its
// answers, and the state it must leave.
enum class Doc { Untitled, Titled, TitledUnwritable };
// Names paths symbolically, because the temporary folder is known only while a test runs; PathOf
// turns a value into the real path.
enum class Path { Untitled, Doc, Other, Target, Missing };

// Filled by position in the table below, so a field that is added or moved must be changed in each
// row as well.
struct Row {
    const char* name;
    Doc start;
    bool modified;
    // The name of a menu action, or "Close", which stands for closing the window itself.
    const char* command;
    // Answers to the save prompt only; the Ok for an error box is added by the test.
    std::vector<TMessageAnswer> answers;
    // One entry for each file dialog the command must show; an empty optional means the user
    // cancels it.
    std::vector<std::optional<Path>> dialogs;
    // The progress windows of the opens and saves the command runs.
    int progresses;
    // Expected afterwards.
    bool prompted;
    // Whether the command must end the program, which platform records in halts, so the test can
    // go on.
    bool halted;
    // False only skips the comparison with the earlier text; it does not demand that the text
    // changed.
    bool textKept;
    bool modifiedAfter;
    Path pathAfter;
    // A function, called only while the test runs, that gives the expected bytes of docPath.
    std::string (*docFile)();
    std::string (*targetFile)();
    // Null when no error box may appear. {Doc} and {Missing} are replaced by real paths before the
    // comparison.
    const char* error;
};

std::string Old() { return Cp1251(OldContent); }
// The typed text stands before the old one because typing goes in at the start of a freshly opened
// document.
std::string TypedOverOld() { return Cp1251(Typed + OldContent); }
std::string TypedOnly() { return Cp1251(Typed); }
// The marker expected from ReadBytes for a file that does not exist, which keeps a missing file
// apart from an empty one.
std::string Missing() { return "<missing>"; }

class DocumentStateTable : public DocumentCommandsTest, public ::testing::WithParamInterface<Row> {
protected:
    QString PathOf(Path path) const
    {
        switch (path) {
        case Path::Untitled: return {};
        case Path::Doc: return docPath;
        case Path::Other: return otherPath;
        case Path::Target: return targetPath;
        // The folder нет is never created, so a file below it can be neither opened nor created.
        case Path::Missing: return dir.filePath(QStringLiteral("нет/файла.txt"));
        }
        return {};
    }
};

TEST_P(DocumentStateTable, LeavesTheDocumentAsExpected)
{
    const Row& row = GetParam();
    if (row.start != Doc::Untitled)
        OpenDocument(docPath);
    if (row.start == Doc::TitledUnwritable) {
        // A folder where the file was: it exists, so it is not read-only, yet cannot be written.
        ASSERT_TRUE(QFile::remove(docPath));
        // Done after the document was opened, because the title must name docPath while the later
        // write to it fails.
        ASSERT_TRUE(QDir().mkdir(docPath));
    }
    if (row.modified)
        Type(Typed);
    // Taken after the typing and just before the command, so these are the values a refused or
    // failed command must leave in place.
    const QString textBefore = Text();
    const QString captionBefore = window->windowTitle();
    const QString pathBefore = window->MainDocument->FileName();
    // Removes what the setup steps recorded, so the counts below belong to the command under test
    // alone.
    platform->boxes.clear();
    platform->dialogProposals.clear();
    // Replaces what is left in the queue. The prompt comes before an error box, so the row's
    // answers go first and the Ok last.
    platform->boxAnswers.assign(row.answers.begin(), row.answers.end());
    if (row.error)
        platform->boxAnswers.push_back(Ok);
    // As many empty answers as the row has progress windows; an empty answer lets the operation
    // run to its end.
    platform->progressAnswers.assign(row.progresses, std::nullopt);
    for (const auto& dialog : row.dialogs)
        platform->dialogAnswers.push_back(dialog ? std::optional<QString>(PathOf(*dialog)) : std::nullopt);

    if (QLatin1String(row.command) == QLatin1String("Close"))
        window->close();
    else
        Run(row.command);

    // Only the first box can be the save prompt, and an error from the save or open that follows
    // it comes last.
    const bool prompted = !platform->boxes.empty() && platform->boxes.front().IsSavePrompt();
    EXPECT_EQ(prompted, row.prompted);
    // Catches surplus boxes too: NewYesWriteFailsKeepsText must show exactly 1 + 1 = 2, the prompt
    // and the error.
    EXPECT_EQ(platform->boxes.size(), std::size_t(row.prompted) + std::size_t(row.error != nullptr));
    EXPECT_EQ(!platform->halts.empty(), row.halted);
    // An answer still in the queue means that the command stopped before a dialog it should have
    // shown.
    EXPECT_TRUE(platform->dialogAnswers.empty()) << "a scripted dialog was not run";
    if (row.textKept)
        EXPECT_EQ(Text(), textBefore);
    EXPECT_EQ(Modified(), row.modifiedAfter);
    EXPECT_EQ(window->MainDocument->FileName(), PathOf(row.pathAfter));
    if (row.error) {
        // Must be fatal, since back() on an empty list is undefined.
        ASSERT_FALSE(platform->boxes.empty());
        const auto& box = platform->boxes.back();
        QString expected = QString::fromUtf8(row.error);
        expected.replace(QStringLiteral("{Doc}"), docPath).replace(QStringLiteral("{Missing}"), PathOf(Path::Missing));
        EXPECT_EQ(box.text, expected);
        EXPECT_EQ(box.caption, Application()->Title());
        EXPECT_TRUE(box.IsErrorBox());
        // After an error the caption must still name the old document, even if another path was
        // chosen in the dialog.
        EXPECT_EQ(window->windowTitle(), captionBefore);
    } else if (row.pathAfter == Path::Untitled) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Марвольт - Безымянный"));
    } else if (window->MainDocument->FileName() != pathBefore) {
        // The path changed, so the caption must follow it: SaveUntitled goes from Безымянный to
        // the full path of target.txt.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Марвольт - ") + window->MainDocument->FileName());
    } else {
        EXPECT_EQ(window->windowTitle(), captionBefore);
    }
    if (row.pathAfter == Path::Other)
        EXPECT_EQ(Text(), OtherContent);
    // In the unwritable rows docPath is a folder and has no bytes to compare, so their doc file
    // column is not used.
    if (row.start != Doc::TitledUnwritable)
        EXPECT_EQ(ReadBytes(docPath), row.docFile());
    EXPECT_EQ(ReadBytes(targetPath), row.targetFile());
}

const std::optional<Path> Cancelled = std::nullopt;

// Yes goes on only if the save succeeds; a cancelled Save As or a failed write stops the command
// and keeps text and flag. No does not discard at once: in OpenNoDialogCancelled and
// OpenMissingFileChangesNothing the text survives because no other file was loaded. Progress
// windows add up over the steps, so OpenYesSavesThenOpens has 2, one for the save and one for the
// open. ExitNo leaves the modified flag set, as the program ends without clearing it.
INSTANTIATE_TEST_SUITE_P(
    Commands, DocumentStateTable,
    ::testing::Values(
        // name, start, modified, command, answers, dialogs, progress windows,
        //   prompted, halted, textKept, modifiedAfter, pathAfter, doc file, target file, error
        Row{"NewClean", Doc::Titled, false, "FileCreate", {}, {}, 0,
            false, false, false, false, Path::Untitled, Old, Missing, nullptr},
        Row{"NewYesSavesThenClears", Doc::Titled, true, "FileCreate", {Yes}, {}, 1,
            true, false, false, false, Path::Untitled, TypedOverOld, Missing, nullptr},
        Row{"NewYesUntitledSaveAs", Doc::Untitled, true, "FileCreate", {Yes}, {Path::Target}, 2,
            true, false, false, false, Path::Untitled, Old, TypedOnly, nullptr},
        Row{"NewYesSaveAsCancelledKeepsText", Doc::Untitled, true, "FileCreate", {Yes}, {Cancelled}, 0,
            true, false, true, true, Path::Untitled, Old, Missing, nullptr},
        Row{"NewYesWriteFailsKeepsText", Doc::TitledUnwritable, true, "FileCreate", {Yes}, {}, 1,
            true, false, true, true, Path::Doc, Old, Missing, "Cannot create file {Doc}."},
        Row{"NewNoDiscards", Doc::Titled, true, "FileCreate", {No}, {}, 0,
            true, false, false, false, Path::Untitled, Old, Missing, nullptr},
        Row{"NewCancel", Doc::Titled, true, "FileCreate", {Cancel}, {}, 0,
            true, false, true, true, Path::Doc, Old, Missing, nullptr},
        Row{"OpenClean", Doc::Titled, false, "FileOpen", {}, {Path::Other}, 1,
            false, false, false, false, Path::Other, Old, Missing, nullptr},
        Row{"OpenYesSaveAsCancelledStops", Doc::Untitled, true, "FileOpen", {Yes}, {Cancelled}, 0,
            true, false, true, true, Path::Untitled, Old, Missing, nullptr},
        Row{"OpenYesSavesThenOpens", Doc::Titled, true, "FileOpen", {Yes}, {Path::Other}, 2,
            true, false, false, false, Path::Other, TypedOverOld, Missing, nullptr},
        Row{"OpenNoDialogCancelled", Doc::Titled, true, "FileOpen", {No}, {Cancelled}, 0,
            true, false, true, true, Path::Doc, Old, Missing, nullptr},
        Row{"OpenCancel", Doc::Titled, true, "FileOpen", {Cancel}, {}, 0,
            true, false, true, true, Path::Doc, Old, Missing, nullptr},
        Row{"OpenMissingFileChangesNothing", Doc::Titled, true, "FileOpen", {No}, {Path::Missing}, 1,
            true, false, true, true, Path::Doc, Old, Missing, "Cannot open file {Missing}."},
        Row{"SaveUntitled", Doc::Untitled, true, "FileSave", {}, {Path::Target}, 2,
            false, false, true, false, Path::Target, Old, TypedOnly, nullptr},
        Row{"SaveUntitledCancelledStaysModified", Doc::Untitled, true, "FileSave", {}, {Cancelled}, 0,
            false, false, true, true, Path::Untitled, Old, Missing, nullptr},
        Row{"SaveTitled", Doc::Titled, true, "FileSave", {}, {}, 1,
            false, false, true, false, Path::Doc, TypedOverOld, Missing, nullptr},
        Row{"SaveTitledWriteFails", Doc::TitledUnwritable, true, "FileSave", {}, {}, 1,
            false, false, true, true, Path::Doc, Old, Missing, "Cannot create file {Doc}."},
        Row{"SaveAsTitled", Doc::Titled, true, "FileSaveAs", {}, {Path::Target}, 1,
            false, false, true, false, Path::Target, Old, TypedOverOld, nullptr},
        Row{"SaveAsCancelled", Doc::Titled, true, "FileSaveAs", {}, {Cancelled}, 0,
            false, false, true, true, Path::Doc, Old, Missing, nullptr},
        Row{"SaveAsMissingFolder", Doc::Titled, true, "FileSaveAs", {}, {Path::Missing}, 1,
            false, false, true, true, Path::Doc, Old, Missing, "Cannot create file {Missing}."},
        Row{"SaveAsUntitledMissingFolder", Doc::Untitled, true, "FileSaveAs", {}, {Path::Missing}, 1,
            false, false, true, true, Path::Untitled, Old, Missing, "Cannot create file {Missing}."},
        Row{"ExitClean", Doc::Titled, false, "FileExit", {}, {}, 0,
            false, true, true, false, Path::Doc, Old, Missing, nullptr},
        Row{"ExitYesSaves", Doc::Titled, true, "FileExit", {Yes}, {}, 1,
            true, true, true, false, Path::Doc, TypedOverOld, Missing, nullptr},
        Row{"ExitYesSaveAsCancelledStays", Doc::Untitled, true, "FileExit", {Yes}, {Cancelled}, 0,
            true, false, true, true, Path::Untitled, Old, Missing, nullptr},
        Row{"ExitYesWriteFailsStays", Doc::TitledUnwritable, true, "FileExit", {Yes}, {}, 1,
            true, false, true, true, Path::Doc, Old, Missing, "Cannot create file {Doc}."},
        Row{"ExitNo", Doc::Titled, true, "FileExit", {No}, {}, 0,
            true, true, true, true, Path::Doc, Old, Missing, nullptr},
        Row{"ExitCancel", Doc::Titled, true, "FileExit", {Cancel}, {}, 0,
            true, false, true, true, Path::Doc, Old, Missing, nullptr},
        Row{"CloseClean", Doc::Untitled, false, "Close", {}, {}, 0,
            false, true, true, false, Path::Untitled, Old, Missing, nullptr},
        Row{"CloseYesSaveAs", Doc::Untitled, true, "Close", {Yes}, {Path::Target}, 2,
            true, true, true, false, Path::Target, Old, TypedOnly, nullptr},
        Row{"CloseCancel", Doc::Titled, true, "Close", {Cancel}, {}, 0,
            true, false, true, true, Path::Doc, Old, Missing, nullptr}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, PromptsHaveTheirExactTextsAndFlags)
{
    Type(Typed);
    // Each Cancel leaves the document modified, so the next command has to ask again and one typed
    // text serves all three prompts.
    platform->boxAnswers = {Cancel, Cancel, Cancel};
    Run("FileCreate");
    Run("FileExit");
    Run("FileOpen");
    ASSERT_EQ(platform->boxes.size(), 3u);
    EXPECT_EQ(platform->boxes[0].text, QStringLiteral("Сохранить изменения в текущем файле"));
    // Exit names the document in its prompt, while the prompt of FileCreate above speaks only of
    // the current file.
    EXPECT_EQ(platform->boxes[1].text, QStringLiteral("Текст в файле Безымянный был изменён\n Сохранить изменения?"));
    for (const auto& box : platform->boxes) {
        EXPECT_EQ(box.caption, QStringLiteral("Марвольт"));
        EXPECT_TRUE(box.IsSavePrompt());
    }
}

TEST_F(DocumentCommandsTest, ExitPromptNamesTheDocumentsFullPath)
{
    OpenDocument(docPath);
    Type(Typed);
    platform->boxAnswers = {Cancel};
    Run("FileExit");
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, QStringLiteral("Текст в файле ") + docPath + QStringLiteral(" был изменён\n Сохранить изменения?"));
}

TEST_F(DocumentCommandsTest, SaveAsProposesUntitledNameOrCurrentPath)
{
    platform->dialogAnswers = {std::nullopt};
    Run("FileSaveAs");
    OpenDocument(docPath);
    platform->dialogAnswers = {std::nullopt};
    Run("FileSaveAs");
    // The middle proposal comes from the open dialog inside OpenDocument: with no file opened so
    // far it offers the pattern *.txt.
    EXPECT_EQ(platform->dialogProposals, (QStringList{QStringLiteral("Безымянный"), QStringLiteral("*.txt"), docPath}));
}

TEST_F(DocumentCommandsTest, OpenProposesTheLastFileOpened)
{
    OpenDocument(docPath);
    platform->dialogAnswers = {std::nullopt};
    Run("FileOpen");
    EXPECT_EQ(platform->dialogProposals.last(), docPath);
}

TEST_F(DocumentCommandsTest, SaveOfAVanishedFileOffersItsPathAndRecreatesIt)
{
    OpenDocument(docPath);
    Type(Typed);
    // The file goes after it was opened, so the document still has a title; Save must notice that
    // and ask for a path instead of writing at once.
    ASSERT_TRUE(QFile::remove(docPath));
    platform->dialogAnswers = {docPath};
    platform->progressAnswers = {std::nullopt};
    Run("FileSave");
    EXPECT_EQ(platform->dialogProposals.last(), docPath);
    EXPECT_EQ(ReadBytes(docPath), Cp1251(Typed + OldContent));
    EXPECT_FALSE(Modified());
}

TEST_F(DocumentCommandsTest, SaveOfAReadOnlyFileGoesToSaveAs)
{
    OpenDocument(docPath);
    Type(Typed);
    // Leaves no write permission, which sends Save to the Save As dialog with the current path as
    // its proposal.
    ASSERT_TRUE(QFile::setPermissions(docPath, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    platform->dialogAnswers = {targetPath};
    platform->progressAnswers = {std::nullopt};
    Run("FileSave");
    EXPECT_EQ(platform->dialogProposals.last(), docPath);
    // The protected file keeps its old bytes, and from now on the document belongs to the path
    // chosen instead.
    EXPECT_EQ(ReadBytes(docPath), Cp1251(OldContent));
    EXPECT_EQ(ReadBytes(targetPath), Cp1251(Typed + OldContent));
    EXPECT_EQ(window->MainDocument->FileName(), targetPath);
}

TEST_F(DocumentCommandsTest, AfterAFailedSaveAsTheNextSaveWritesTheFileTheCaptionNames)
{
    OpenDocument(docPath);
    Type(Typed);
    const QString unreachable = dir.filePath(QStringLiteral("нет/файла.txt"));
    platform->dialogAnswers = {unreachable};
    platform->progressAnswers = {std::nullopt};
    platform->boxAnswers = {Ok};
    Run("FileSaveAs");
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, QStringLiteral("Cannot create file ") + unreachable + u'.');
    // The chosen path is taken over only when the write succeeds; otherwise the next Save would
    // aim at the unreachable file while the caption names another.
    EXPECT_EQ(window->MainDocument->FileName(), docPath);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Марвольт - ") + docPath);
    EXPECT_TRUE(Modified());

    platform->progressAnswers = {std::nullopt};
    // No dialog answer is queued here, because this Save must write straight to docPath.
    Run("FileSave");
    EXPECT_EQ(ReadBytes(docPath), Cp1251(Typed + OldContent));
    EXPECT_FALSE(Modified());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Марвольт - ") + docPath);
}

TEST_F(DocumentCommandsTest, RefusedCloseAsksAgainNextTime)
{
    Type(Typed);
    platform->boxAnswers = {Cancel, Cancel};
    QCloseEvent first;
    // Sent directly, so the handler has finished when the call returns and the event shows its
    // verdict. A QCloseEvent starts out accepted, so a refusal must be set by the window.
    QCoreApplication::sendEvent(window.get(), &first);
    QCloseEvent second;
    QCoreApplication::sendEvent(window.get(), &second);
    EXPECT_FALSE(first.isAccepted());
    EXPECT_FALSE(second.isAccepted());
    // Two boxes prove that the first refusal is not remembered and the second request is not
    // dropped silently.
    EXPECT_EQ(platform->boxes.size(), 2u);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(Text(), Typed);
}

// Long enough for several reading and writing pieces, so an operation can be stopped halfway.
class LongOperationTest : public DocumentCommandsTest {
protected:
    void SetUp() override
    {
        DocumentCommandsTest::SetUp();
        largePath = dir.filePath(QStringLiteral("large.txt"));
        WriteBytes(largePath, LargeContent);
    }

    // The progress window of the last operation, which must be the second shown.
    const TScriptedPlatform::Progress& LastProgress(const QString& text, bool cancellable) const
    {
        // Non-fatal, because the ASSERT macros need a function that returns void. With too few
        // entries, at(1) below throws instead of reading past the end.
        EXPECT_EQ(platform->progresses.size(), 2u);
        const auto& progress = platform->progresses.at(1);
        EXPECT_EQ(progress.caption, QStringLiteral("Марвольт"));
        EXPECT_EQ(progress.text, text);
        EXPECT_EQ(progress.cancellable, cancellable);
        return progress;
    }

    // 9 bytes times 100000 make 900000 bytes. It is plain ASCII with CR LF line ends, so the saved
    // file can be compared with it byte for byte.
    const std::string LargeContent = QByteArray("Pnt;1;2\r\n").repeated(100000).toStdString();
    QString largePath;
};

TEST_F(LongOperationTest, OpenStoppedFromItsProgressWindowChangesNothing)
{
    OpenDocument(docPath);
    Type(Typed);
    platform->boxAnswers = {No};
    platform->dialogAnswers = {largePath};
    // Stops the operation at its second progress step, so part of the file has already been read;
    // exactly two steps are expected below.
    platform->progressAnswers = {2};
    Run("FileOpen");

    EXPECT_EQ(LastProgress(QStringLiteral("Открытие файла large.txt"), true).steps.size(), 2u);
    // The user answered No to saving, but the stopped open must still not cost the typed text, the
    // flag or the title.
    EXPECT_EQ(Text(), Typed + OldContent);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(window->MainDocument->FileName(), docPath);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Марвольт - ") + docPath);
    // The typing is still there to undo.
    while (window->MainMemo->isUndoAvailable())
        window->MainMemo->Undo();
    EXPECT_EQ(Text(), OldContent);
    // Undoing back to the loaded text also clears the modified flag, so the stopped open must not
    // have moved the point that counts as unmodified.
    EXPECT_FALSE(Modified());
}

TEST_F(LongOperationTest, SaveShowsItsProgressAndCannotBeStopped)
{
    OpenDocument(largePath);
    // A save's progress window has no Cancel: the user's try to stop it goes unheard.
    platform->progressAnswers = {1};
    platform->dialogAnswers = {targetPath};
    Run("FileSaveAs");

    const auto& steps = LastProgress(QStringLiteral("Сохранение файла target.txt"), false).steps;
    // More than one step shows that the save went on after the attempt to stop it at step 1, and
    // it makes the call of back() below valid.
    ASSERT_GT(steps.size(), 1u);
    const auto size = static_cast<qint64>(LargeContent.size());
    // The last step must report all 900000 bytes out of 900000. The cast above gives both halves
    // of the pair the type qint64.
    EXPECT_EQ(steps.back(), std::make_pair(size, size));
    EXPECT_EQ(ReadBytes(targetPath), LargeContent);
    EXPECT_FALSE(Modified());
}

}  // namespace
