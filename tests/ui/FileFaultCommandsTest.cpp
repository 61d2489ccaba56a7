#include "platform/FileWatch.h"
#include "support/FileBytes.h"
#include "support/FileFaults.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using enum TMessageAnswer;

const QString Typed = QStringLiteral("Пункт 1\t512,30");
const QString OldText = QStringLiteral("старый текст");
const std::string OldBytes = "\xF1\xF2\xE0\xF0\xFB\xE9 \xF2\xE5\xEA\xF1\xF2";
const std::string TypedOverOldBytes = "\xCF\xF3\xED\xEA\xF2 1\t512,30" + OldBytes;
const std::string OtherBytes = "\xE4\xF0\xF3\xE3\xEE\xE9 \xF4\xE0\xE9\xEB";

// The scripted platform, with one more step: something done to the files as the dialog returns.
class TFileRacingPlatform : public TScriptedPlatform {
public:
    std::function<void()> afterDialog;

    bool RunOpenDialog(QWidget* owner, TFileDialog& dialog) override
    {
        const bool confirmed = TScriptedPlatform::RunOpenDialog(owner, dialog);
        if (afterDialog)
            afterDialog();
        return confirmed;
    }
};

// A modified document titled with its file in a folder of its own, which the rows take away,
// lock, fill or replace; then a command of the window meets the fault.
class FileFaultCommandsTest : public MainWindowFixture {
public:
    std::unique_ptr<TScriptedPlatform> CreatePlatform() override
    {
        auto racing = std::make_unique<TFileRacingPlatform>();
        racingPlatform = racing.get();
        return racing;
    }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Lets an unprivileged thread reach the folder.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        folder = dir.filePath(QStringLiteral("участок"));
        docPath = folder + QStringLiteral("/участок.txt");
        ASSERT_TRUE(QDir().mkdir(folder));
    }

    void TearDown() override
    {
        unprivileged.reset();
        locks.Release();
        fileSystem.reset();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        MainWindowFixture::TearDown();
    }

    void OpenModifiedDocument()
    {
        WriteBytes(docPath, OldBytes);
        platform->dialogAnswers.push_back(docPath);
        platform->progressAnswers.push_back(std::nullopt);
        Run("FileOpen");
        ASSERT_EQ(window->MainDocument->FileName(), docPath);
        Type(Typed);
        ASSERT_EQ(Text(), Typed + OldText);
        ASSERT_TRUE(Modified());
        platform->dialogProposals.clear();
    }

    void Lock(const QString& path, mode_t mode)
    {
        if (const std::string why = locks.Lock(path, mode); !why.empty())
            GTEST_SKIP() << why;
    }

    // The open of path was refused with the open error after the save prompt, and the modified
    // document, from the file shown, stayed as it was.
    void ExpectOpenRefused(const QString& path, const QString& shown, const QString& caption)
    {
        ASSERT_EQ(platform->boxes.size(), 2u);
        EXPECT_EQ(platform->boxes[1].text, QStringLiteral("Cannot open file ") + path + u'.');
        EXPECT_TRUE(platform->boxes[1].IsErrorBox());
        EXPECT_EQ(Text(), Typed + OldText);
        EXPECT_TRUE(Modified());
        EXPECT_EQ(window->MainDocument->FileName(), shown);
        EXPECT_EQ(window->windowTitle(), caption);
    }

    // Another program puts a new file in the document's place, as editors and tools do.
    void ReplaceDocument(std::string_view bytes, mode_t mode)
    {
        const QString fresh = dir.filePath(QStringLiteral("новый.tmp"));
        WriteBytes(fresh, bytes);
        ASSERT_EQ(::chmod(QFile::encodeName(fresh).constData(), mode), 0);
        ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(docPath).constData()), 0);
    }

    QTemporaryDir dir;
    QString folder, docPath;
    TFileRacingPlatform* racingPlatform = nullptr;
    ReadOnlyPaths locks;
    std::optional<SmallFileSystem> fileSystem;
    std::optional<UnprivilegedFileAccess> unprivileged;
};

// Runs the work; should it still run after a long while, as an open that waits forever would,
// the rescue sets it free. True when the work ended without the rescue.
bool EndsUnaided(const std::function<void()>& work, const std::function<void()>& rescue)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool rescued = false;
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::seconds(10), [&] { return finished; })) {
            rescued = true;
            rescue();
        }
    });
    work();
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    guard.join();
    return !rescued;
}

// Files that an open could wait on forever: each is refused at once with the open error,
// and the document stays as it was.
struct EndlessFile {
    const char* name;
    // Makes the file; returns its path and the rescue that unblocks a waiting open.
    std::pair<QString, std::function<void()>> (*make)(FileFaultCommandsTest&);
};

class EndlessFileTest : public FileFaultCommandsTest, public ::testing::WithParamInterface<EndlessFile> {
protected:
    void TearDown() override
    {
        if (terminal >= 0)
            ::close(terminal);
        FileFaultCommandsTest::TearDown();
    }

public:
    int terminal = -1;
};

TEST_P(EndlessFileTest, IsRefusedAndTheDocumentStays)
{
    OpenModifiedDocument();
    const QString caption = window->windowTitle();
    const auto [path, rescue] = GetParam().make(*this);
    ASSERT_FALSE(path.isEmpty());
    platform->boxAnswers = {No, Ok};
    platform->dialogAnswers = {path};
    platform->progressAnswers = {std::nullopt};

    EXPECT_TRUE(EndsUnaided([this] { Run("FileOpen"); }, rescue)) << "the open waited for the file";
    ExpectOpenRefused(path, docPath, caption);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EndlessFileTest,
    ::testing::Values(
        EndlessFile{"PipeWithoutAWriter",
                    [](FileFaultCommandsTest& t) -> std::pair<QString, std::function<void()>> {
                        const QString fifo = t.dir.filePath(QStringLiteral("канал"));
                        if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
                            return {};
                        // A writer that comes and goes lets a blocked open return.
                        return {fifo, [fifo] {
                                    const int writer =
                                        ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                                    if (writer >= 0)
                                        ::close(writer);
                                }};
                    }},
        EndlessFile{"Terminal",
                    [](FileFaultCommandsTest& t) -> std::pair<QString, std::function<void()>> {
                        auto& test = static_cast<EndlessFileTest&>(t);
                        test.terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
                        if (test.terminal < 0 || ::grantpt(test.terminal) != 0 || ::unlockpt(test.terminal) != 0)
                            return {};
                        // A line, then the terminal's end, lets a waiting read return.
                        return {QString::fromLocal8Bit(::ptsname(test.terminal)), [&test] {
                                    if (::write(test.terminal, "\n", 1) == 1)
                                        ::close(std::exchange(test.terminal, -1));
                                }};
                    }}),
    [](const ::testing::TestParamInfo<EndlessFile>& info) { return std::string(info.param.name); });

// A pipe with a writer: the FIFO is held open for writing before Open looks at it.
class PipeOpenTest : public FileFaultCommandsTest {
protected:
    void SetUp() override
    {
        FileFaultCommandsTest::SetUp();
        fifo = dir.filePath(QStringLiteral("канал"));
        ASSERT_TRUE(pipe.Open(fifo)) << std::strerror(errno);
    }

    QString fifo;
    TPipeWithWriter pipe;
};

TEST_F(PipeOpenTest, ReadsWhatItsWriterSent)
{
    ASSERT_EQ(::write(pipe.Writer(), OldBytes.data(), OldBytes.size()), ssize_t(OldBytes.size()));
    pipe.CloseWriter();
    platform->dialogAnswers = {fifo};
    platform->progressAnswers = {std::nullopt};
    const auto comeAndGo = [this] {
        const int late = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (late >= 0)
            ::close(late);
    };
    EXPECT_TRUE(EndsUnaided([this] { Run("FileOpen"); }, comeAndGo)) << "the open waited for a writer";
    EXPECT_EQ(Text(), OldText);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(window->MainDocument->FileName(), fifo);
}

TEST_F(PipeOpenTest, WaitingForItsWriterStopsFromTheProgressWindow)
{
    OpenModifiedDocument();
    const QString caption = window->windowTitle();
    platform->boxAnswers = {No};
    platform->dialogAnswers = {fifo};
    platform->progressAnswers = {3};

    EXPECT_TRUE(EndsUnaided([this] { Run("FileOpen"); }, [this] { pipe.CloseWriter(); })) << "Cancel was not heard";
    ASSERT_EQ(platform->progresses.size(), 2u);
    EXPECT_EQ(platform->progresses[1].steps.size(), 3u);
    EXPECT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(Text(), Typed + OldText);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(window->MainDocument->FileName(), docPath);
    EXPECT_EQ(window->windowTitle(), caption);
}

// What the user sees and what is on disk after Open met a path it cannot read.
struct OpenFault {
    const char* name;
    // Makes docPath unreadable; run as the dialog returns it.
    void (*fault)(FileFaultCommandsTest&);
};

class OpenFaultTest : public FileFaultCommandsTest, public ::testing::WithParamInterface<OpenFault> {};

TEST_P(OpenFaultTest, ReportsTheFileAndKeepsTheDocument)
{
    const QString shown = dir.filePath(QStringLiteral("другой.txt"));
    WriteBytes(shown, OldBytes);
    platform->dialogAnswers.push_back(shown);
    platform->progressAnswers.push_back(std::nullopt);
    Run("FileOpen");
    Type(Typed);
    const QString caption = window->windowTitle();
    WriteBytes(docPath, OtherBytes);

    platform->boxAnswers = {No, Ok};
    platform->dialogAnswers.push_back(docPath);
    platform->progressAnswers.push_back(std::nullopt);
    racingPlatform->afterDialog = [this] { GetParam().fault(*this); };
    Run("FileOpen");
    racingPlatform->afterDialog = nullptr;
    if (IsSkipped())
        return;

    ExpectOpenRefused(docPath, shown, caption);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OpenFaultTest,
    ::testing::Values(OpenFault{"VanishedAfterTheDialog",
                                [](FileFaultCommandsTest& t) { ASSERT_TRUE(QFile::remove(t.docPath)); }},
                      OpenFault{"ReplacedByAFolder",
                                [](FileFaultCommandsTest& t) {
                                    ASSERT_TRUE(QFile::remove(t.docPath));
                                    ASSERT_TRUE(QDir().mkdir(t.docPath));
                                }},
                      OpenFault{"WithoutReadPermission",
                                [](FileFaultCommandsTest& t) {
                                    ASSERT_EQ(::chmod(QFile::encodeName(t.docPath).constData(), 0200), 0);
                                    t.unprivileged.emplace();
                                    if (Readable(t.docPath))
                                        GTEST_SKIP() << "this thread reads files without read permission";
                                }}),
    [](const ::testing::TestParamInfo<OpenFault>& info) { return std::string(info.param.name); });

// Save of the modified document after something happened to its file or folder.
struct SaveFault {
    const char* name;
    // Done before the document is written and opened, and after it was opened and typed into.
    void (*before)(FileFaultCommandsTest&);
    void (*after)(FileFaultCommandsTest&);
    // The save dialog's answers, when the file counts as read-only: the same path or cancel.
    std::vector<bool> dialogs;
    // Expected: the error box ("{Doc}" for the path), the file at the path, and the flag.
    const char* error;
    const std::string* fileAfter;
    bool modifiedAfter;
    // The answer to the question whether to write over what another program wrote, when it
    // must be asked.
    std::optional<bool> overwrite = std::nullopt;
};

void Nothing(FileFaultCommandsTest&) {}

class SaveFaultTest : public FileFaultCommandsTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTest, LeavesTheFileAndTheDocumentAsExpected)
{
    const SaveFault& row = GetParam();
    row.before(*this);
    if (IsSkipped())
        return;
    OpenModifiedDocument();
    const QString caption = window->windowTitle();
    row.after(*this);
    if (IsSkipped())
        return;
    for (const bool confirmed : row.dialogs)
        platform->dialogAnswers.push_back(confirmed ? std::optional<QString>(docPath) : std::nullopt);
    if (row.overwrite)
        platform->choiceAnswers.push_back(*row.overwrite ? QStringLiteral("&Перезаписать")
                                                         : QStringLiteral("&Не перезаписывать"));
    if ((row.dialogs.empty() || row.dialogs.front()) && row.overwrite.value_or(true))
        platform->progressAnswers.push_back(std::nullopt);
    if (row.error)
        platform->boxAnswers.push_back(Ok);

    Run("FileSave");
    unprivileged.reset();

    EXPECT_TRUE(platform->dialogAnswers.empty()) << "a scripted dialog was not run";
    EXPECT_EQ(platform->dialogProposals, QStringList(qsizetype(row.dialogs.size()), docPath));
    EXPECT_EQ(platform->choices.size(), std::size_t(row.overwrite.has_value()));
    if (row.error) {
        ASSERT_EQ(platform->boxes.size(), 1u);
        EXPECT_EQ(platform->boxes[0].text, QString::fromUtf8(row.error).replace(QStringLiteral("{Doc}"), docPath));
        EXPECT_TRUE(platform->boxes[0].IsErrorBox());
    } else {
        EXPECT_TRUE(platform->boxes.empty()) << platform->boxes[0].text.toStdString();
    }
    EXPECT_EQ(ReadBytes(docPath), *row.fileAfter);
    EXPECT_EQ(Text(), Typed + OldText);
    EXPECT_EQ(Modified(), row.modifiedAfter);
    EXPECT_EQ(window->MainDocument->FileName(), docPath);
    EXPECT_EQ(window->windowTitle(), caption);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFaultTest,
    ::testing::Values(
        SaveFault{"FullFileSystem",
                  [](FileFaultCommandsTest& t) {
                      t.fileSystem.emplace(t.folder, "64k");
                      if (!t.fileSystem->Mounted())
                          GTEST_SKIP() << t.fileSystem->Error();
                  },
                  [](FileFaultCommandsTest& t) { ASSERT_EQ(t.fileSystem->Fill(), ENOSPC); },
                  {}, "Failed to Save Stream.", &OldBytes, true},
        SaveFault{"ReadOnlyFile", Nothing, [](FileFaultCommandsTest& t) { t.Lock(t.docPath, 0444); }, {true},
                  "Cannot create file {Doc}.", &OldBytes, true},
        SaveFault{"ReadOnlyFileCancelled", Nothing, [](FileFaultCommandsTest& t) { t.Lock(t.docPath, 0444); }, {false},
                  nullptr, &OldBytes, true},
        SaveFault{"ReadOnlyFolderAndFile", Nothing,
                  [](FileFaultCommandsTest& t) {
                      t.Lock(t.docPath, 0444);
                      t.Lock(t.folder, 0555);
                  },
                  {true}, "Cannot create file {Doc}.", &OldBytes, true},
        SaveFault{"ReadOnlyFolderWritableFile", Nothing,
                  [](FileFaultCommandsTest& t) {
                      ASSERT_EQ(::chmod(QFile::encodeName(t.docPath).constData(), 0666), 0);
                      ASSERT_EQ(::chmod(QFile::encodeName(t.folder).constData(), 0555), 0);
                      t.unprivileged.emplace();
                      if (Writable(t.folder))
                          GTEST_SKIP() << "cannot keep new files out of " << t.folder.toStdString();
                  },
                  {}, nullptr, &TypedOverOldBytes, false},
        SaveFault{"ReplacedByAnotherProgram", Nothing,
                  [](FileFaultCommandsTest& t) { t.ReplaceDocument(OtherBytes, 0644); }, {}, nullptr,
                  &TypedOverOldBytes, false, true},
        SaveFault{"ReplacedByAnotherProgramKeptOnDisk", Nothing,
                  [](FileFaultCommandsTest& t) { t.ReplaceDocument(OtherBytes, 0644); }, {}, nullptr, &OtherBytes,
                  true, false},
        SaveFault{"ReplacedByAReadOnlyFile", Nothing,
                  [](FileFaultCommandsTest& t) { t.ReplaceDocument(OtherBytes, 0444); }, {false}, nullptr,
                  &OtherBytes, true}),
    [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

// The file that a failed save leaves as it was is no other program's change: the window, active
// and hearing what the save did in the folder, asks nothing.
TEST_F(FileFaultCommandsTest, AFailedSaveIntoAFullFileSystemAsksNothing)
{
    fileSystem.emplace(folder, "64k");
    if (!fileSystem->Mounted())
        GTEST_SKIP() << fileSystem->Error();
    OpenModifiedDocument();
    ShowActive();
    ASSERT_EQ(fileSystem->Fill(), ENOSPC);
    QSignalSpy touched(window->findChild<TFileWatch*>(), &TFileWatch::Touched);
    platform->progressAnswers = {std::nullopt};
    platform->boxAnswers = {Ok};
    Run("FileSave");
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_TRUE(platform->boxes[0].IsErrorBox());

    ASSERT_TRUE(touched.wait(20000));
    EXPECT_TRUE(platform->choices.empty());
    EXPECT_EQ(ReadBytes(docPath), OldBytes);
    EXPECT_TRUE(Modified());
}

TEST_F(FileFaultCommandsTest, SaveThroughASymbolicLinkReplacesItsTarget)
{
    const QString target = dir.filePath(QStringLiteral("цель.txt"));
    WriteBytes(target, OldBytes);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(docPath).constData()), 0);
    platform->dialogAnswers.push_back(docPath);
    platform->progressAnswers = {std::nullopt, std::nullopt};
    Run("FileOpen");
    Type(Typed);

    Run("FileSave");
    EXPECT_TRUE(platform->boxes.empty());
    EXPECT_EQ(ReadBytes(target), TypedOverOldBytes);
    EXPECT_EQ(QFileInfo(docPath).symLinkTarget(), target);
    EXPECT_FALSE(Modified());
}

}  // namespace
