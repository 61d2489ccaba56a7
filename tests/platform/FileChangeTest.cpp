#include "document/Document.h"
#include "document/OtherProgramChanges.h"
#include "platform/FileStamp.h"
#include "platform/FileWatch.h"
#include "support/FileBytes.h"
#include "support/OtherProgram.h"
#include "support/ScriptedPlatform.h"
#include "support/TemporaryFolderTest.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using TFileChange = TOtherProgramChanges::TFileChange;

// Long enough for a watch on a loaded machine; a wait that succeeds ends at once.
constexpr int WatchTimeoutMs = 20000;

const std::string FirstBytes = "\xCF\xF3\xED\xEA\xF2 1\t512,30\r\n";
const std::string SecondLine = "\xD2\x32\t600,00\r\n";

class FileChangeTest : public TemporaryFolderTest {
protected:
    void SetUp() override
    {
        TemporaryFolderTest::SetUp();
        path = Path(QStringLiteral("участок.txt"));
        WriteBytes(path, FirstBytes);
    }

    QString path;
};

// ---- The stamp --------------------------------------------------------------------------------

// What another program may do to the file, and whether the stamp then tells it apart.
struct StampRow {
    const char* name;
    void (*change)(const QString& path);
    bool sameStamp;
    bool sameFile;
};

class FileStampTest : public FileChangeTest, public ::testing::WithParamInterface<StampRow> {};

TEST_P(FileStampTest, TellsAChangeWithoutReadingTheFile)
{
    const StampRow& row = GetParam();
    const TFileStamp before = FileStampOf(path);
    ASSERT_TRUE(before.exists);
    row.change(path);
    const TFileStamp after = FileStampOf(path);
    EXPECT_EQ(after == before, row.sameStamp);
    EXPECT_EQ(after.SameFile(before), row.sameFile);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileStampTest,
    ::testing::Values(
        StampRow{"Nothing", [](const QString&) {}, true, true},
        StampRow{"Appended", [](const QString& p) { AppendBytes(p, SecondLine); }, false, true},
        // The same bytes in a new file: the replacement shows in the inode alone.
        StampRow{"ReplacedByRenameWithTheSameBytes", [](const QString& p) { ReplaceByRename(p, FirstBytes); }, false,
                 false},
        StampRow{"WrittenAtAnotherTimeOnly",
                 [](const QString& p) {
                     QFile file(p);
                     ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                     ASSERT_TRUE(file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(-60),
                                                  QFileDevice::FileModificationTime));
                 },
                 false, true},
        StampRow{"Removed", [](const QString& p) { RemoveFile(p); }, false, false},
        StampRow{"ReplacedByAFolder",
                 [](const QString& p) {
                     RemoveFile(p);
                     ASSERT_TRUE(QDir().mkdir(p));
                 },
                 false, false}),
    [](const ::testing::TestParamInfo<StampRow>& info) { return std::string(info.param.name); });

TEST_F(FileChangeTest, APathWithoutARegularFileHasTheStampOfAMissingFile)
{
    const QString pipe = Path(QStringLiteral("канал"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& other : {QString(), Path(QStringLiteral("нет.txt")), dir.path(), pipe})
        EXPECT_EQ(FileStampOf(other), TFileStamp{}) << other.toStdString();
    EXPECT_TRUE(FileStampOf(path).exists);
}

// ---- What the document makes of it ------------------------------------------------------------

// What another program's changes to a document's file are judged by; it never asks, its window
// never being active.
class TJudge {
public:
    explicit TJudge(TDocument& document) : changes(document, platform, nullptr, QStringLiteral("Марвольт"), {}) {}

    TScriptedPlatform platform;
    TOtherProgramChanges changes;
};

struct DocumentRow {
    const char* name;
    // Done after the document opened the file.
    void (*change)(TDocument& document, const QString& path);
    TFileChange expected;
};

class DocumentFileChangeTest : public FileChangeTest, public ::testing::WithParamInterface<DocumentRow> {};

TEST_P(DocumentFileChangeTest, ComparesTheFileWithWhatTheDocumentReadOrWrote)
{
    TDocument document;
    const TJudge judge(document);
    ASSERT_TRUE(document.Open(path));
    EXPECT_EQ(judge.changes.FileChange(), TFileChange::None);
    GetParam().change(document, path);
    EXPECT_EQ(judge.changes.FileChange(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DocumentFileChangeTest,
    ::testing::Values(
        DocumentRow{"Nothing", [](TDocument&, const QString&) {}, TFileChange::None},
        DocumentRow{"Appended", [](TDocument&, const QString& p) { AppendBytes(p, SecondLine); }, TFileChange::Changed},
        DocumentRow{"ReplacedByRename", [](TDocument&, const QString& p) { ReplaceByRename(p, FirstBytes); },
                    TFileChange::Changed},
        DocumentRow{"Removed", [](TDocument&, const QString& p) { RemoveFile(p); }, TFileChange::Gone},
        DocumentRow{"ReplacedByAFolder",
                    [](TDocument&, const QString& p) {
                        RemoveFile(p);
                        ASSERT_TRUE(QDir().mkdir(p));
                    },
                    TFileChange::Gone},
        // A new file put in place by rename: the document's own save.
        DocumentRow{"SavedByTheDocument",
                    [](TDocument& d, const QString& p) {
                        d.AppendLine(QStringLiteral("Т2"));
                        d.SaveAs(p);
                    },
                    TFileChange::None},
        // Written in place, as a file with other hard links is.
        DocumentRow{"SavedByTheDocumentInPlace",
                    [](TDocument& d, const QString& p) {
                        ASSERT_EQ(::link(QFile::encodeName(p).constData(), QFile::encodeName(p + ".link").constData()),
                                  0);
                        d.AppendLine(QStringLiteral("Т2"));
                        d.SaveAs(p);
                    },
                    TFileChange::None},
        DocumentRow{"SavedElsewhereAndTheOldFileAppendedTo",
                    [](TDocument& d, const QString& p) {
                        d.SaveAs(p + ".копия");
                        AppendBytes(p, SecondLine);
                    },
                    TFileChange::None},
        DocumentRow{"MadeNewAndTheOldFileAppendedTo",
                    [](TDocument& d, const QString& p) {
                        d.New();
                        AppendBytes(p, SecondLine);
                    },
                    TFileChange::None},
        // Read again, the document knows the file as it is now.
        DocumentRow{"AppendedAndOpenedAgain",
                    [](TDocument& d, const QString& p) {
                        AppendBytes(p, SecondLine);
                        ASSERT_TRUE(d.Open(p));
                    },
                    TFileChange::None}),
    [](const ::testing::TestParamInfo<DocumentRow>& info) { return std::string(info.param.name); });

// ---- The watch ----------------------------------------------------------------------------------

class DocumentWatchTest : public FileChangeTest {
protected:
    void SetUp() override
    {
        FileChangeTest::SetUp();
        ASSERT_TRUE(document.Open(path));
        watch = judge.changes.findChild<TFileWatch*>();
        ASSERT_NE(watch, nullptr);
    }

    // Waits for the watch to tell of the change expected.
    ::testing::AssertionResult Told(TFileChange expected)
    {
        QSignalSpy touched(watch, &TFileWatch::Touched);
        QElapsedTimer elapsed;
        elapsed.start();
        while (touched.wait(static_cast<int>(std::max<qint64>(1, WatchTimeoutMs - elapsed.elapsed()))))
            if (judge.changes.FileChange() == expected)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the change expected was not told";
    }

    // Something that the folder's watch sees and that leaves the file alone; once it is told,
    // everything that happened to the file before it has been told too.
    void TouchTheFolder()
    {
        QSignalSpy touched(watch, &TFileWatch::Touched);
        WriteBytes(Path(QStringLiteral("метка %1.txt").arg(++marks)), "x");
        ASSERT_TRUE(touched.wait(WatchTimeoutMs));
    }

    int marks = 0;
    TDocument document;
    TJudge judge{document};
    TFileWatch* watch = nullptr;
};

TEST_F(DocumentWatchTest, AnAppendIsTold)
{
    AppendBytes(path, SecondLine);
    EXPECT_TRUE(Told(TFileChange::Changed));
}

// The old file may live on while another program still holds it open; either way the watch
// moves to the new file, whose own changes are then told.
TEST_F(DocumentWatchTest, TheWatchFollowsTheFileThatARenamePutInPlace)
{
    for (const bool oldFileHeldOpen : {false, true}) {
        SCOPED_TRACE(oldFileHeldOpen ? "old file held open" : "old file gone");
        ASSERT_TRUE(document.Open(path));
        QFile holder(path);
        if (oldFileHeldOpen)
            ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
        ReplaceByRename(path, FirstBytes);
        EXPECT_TRUE(Told(TFileChange::Changed));
        AppendBytes(path, SecondLine);
        EXPECT_TRUE(Told(TFileChange::Changed));
    }
}

TEST_F(DocumentWatchTest, ARemovedFileIsWatchedAgainOnceItIsBack)
{
    RemoveFile(path);
    EXPECT_TRUE(Told(TFileChange::Gone));
    WriteBytes(path, SecondLine);
    EXPECT_TRUE(Told(TFileChange::Changed));
    AppendBytes(path, SecondLine);
    EXPECT_TRUE(Told(TFileChange::Changed));
}

TEST_F(DocumentWatchTest, TheDocumentsOwnSavesAreNotTold)
{
    const QString link = path + QStringLiteral(".link");
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "by rename");
        if (inPlace)
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        document.AppendLine(QStringLiteral("Т2"));
        document.SaveAs(path);
        TouchTheFolder();
        EXPECT_EQ(judge.changes.FileChange(), TFileChange::None);
        // The watch is still on the file written.
        AppendBytes(path, SecondLine);
        EXPECT_TRUE(Told(TFileChange::Changed));
        ASSERT_TRUE(document.Open(path));
    }
}

// The inotify instances that this process holds.
int InotifyInstances()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() == "anon_inode:inotify")
            ++count;
    }
    return count;
}

// Each takes one of the user's few (128 by default).
TEST_F(FileChangeTest, OnlyADocumentWithAFileHoldsAWatchOfTheSystems)
{
    const int before = InotifyInstances();
    std::vector<std::unique_ptr<TDocument>> documents(10);
    std::vector<std::unique_ptr<TJudge>> judges;
    for (auto& document : documents) {
        document = std::make_unique<TDocument>();
        judges.push_back(std::make_unique<TJudge>(*document));
    }
    EXPECT_EQ(InotifyInstances(), before);
    ASSERT_TRUE(documents[0]->Open(path));
    documents[1]->SaveAs(Path(QStringLiteral("новый.txt")));
    EXPECT_EQ(InotifyInstances(), before + 2);
}

// A file written without a pause is told once per settling time, never once per write.
TEST_F(FileChangeTest, AWatchToldOfABurstOncePerSettlingTime)
{
    TFileWatch watch;
    QSignalSpy touched(&watch, &TFileWatch::Touched);
    watch.Watch(path);
    QElapsedTimer elapsed;
    elapsed.start();
    int writes = 0;
    while (elapsed.elapsed() < 6 * TFileWatch::SettleMs || touched.isEmpty()) {
        AppendBytes(path, SecondLine);
        ++writes;
        QTest::qWait(5);
        ASSERT_LT(elapsed.elapsed(), WatchTimeoutMs) << "the watch told nothing";
    }
    const qint64 settlingTimes = elapsed.elapsed() / TFileWatch::SettleMs + 1;
    EXPECT_LE(touched.count(), settlingTimes) << writes << " writes";
    EXPECT_LT(touched.count(), writes);
}

TEST_F(FileChangeTest, AWatchMovedToAnotherFileHearsNothingMoreOfTheFirst)
{
    const QString folder = Path(QStringLiteral("другая папка"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString other = folder + QStringLiteral("/другой.txt");
    WriteBytes(other, FirstBytes);
    TFileWatch watch;
    QSignalSpy touched(&watch, &TFileWatch::Touched);
    watch.Watch(path);
    watch.Watch(other);
    AppendBytes(path, SecondLine);
    RemoveFile(path);
    // Heard, they would be told within one settling time.
    EXPECT_FALSE(touched.wait(4 * TFileWatch::SettleMs));
    AppendBytes(other, SecondLine);
    EXPECT_TRUE(touched.wait(WatchTimeoutMs));
}

}  // namespace
