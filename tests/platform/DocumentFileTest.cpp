/*
 * Checks what a save puts on disk and what the editor holds after a load, down to bytes,
 * permissions, links and inodes. Tests go through the editor's document with Open and SaveAs, or
 * hand UTF-8 text to WriteDocumentFile, and compare the result with Windows-1251 bytes. Later
 * fixtures make saving hard in SetUp, through read-only modes, dropped privileges or a full file
 * system, and undo that in TearDown. A save that fails must throw the expected type and leave the
 * old content with no stray file beside it.
 */
#include "core/Exceptions.h"
#include "document/Document.h"
#include "platform/DocumentFile.h"
#include "support/FileBytes.h"
#include "support/FileFaults.h"
#include "support/QtPrinters.h"
#include "support/TemporaryFolderTest.h"
#include "support/Typing.h"
#include "widgets/RichEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// The message of the exception of the expected type that the action throws.
template <class Error>
std::string MessageOf(const std::function<void()>& action)
{
    // Only the expected type is caught; another exception leaves the function and fails the test,
    // and an action that throws nothing yields a marker that matches no real message.
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "<nothing thrown>";
}

struct stat StatOf(const QString& path, bool followLinks = true)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    // With followLinks off, lstat describes the link itself instead of its target. A failed call
    // is reported but does not stop the test, which then goes on with a zeroed struct.
    EXPECT_EQ(followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info), 0) << path.toStdString();
    return info;
}

class DocumentFileTest : public TemporaryFolderTest {
protected:
    TRichEdit editor;
};

// Typed as the user types it, and handed over as the editor holds it.
const QString TypedDocument = QStringLiteral("Съёмка №12\tX=6012345,678\nЁлка, ёж; Latin line\n\nКонец");
const std::string DocumentText = "Съёмка №12\tX=6012345,678\r\nЁлка, ёж; Latin line\r\n\r\nКонец";
// One byte per character, where DocumentText has two or three for those outside ASCII. The first
// literal is split after \xB9 because a hex escape would otherwise take the digits 12 as part of
// itself.
const std::string DocumentBytes =
    "\xD1\xFA\xB8\xEC\xEA\xE0 \xB9" "12\tX=6012345,678\r\n"
    "\xA8\xEB\xEA\xE0, \xB8\xE6; Latin line\r\n"
    "\r\n"
    "\xCA\xEE\xED\xE5\xF6";

TEST_F(DocumentFileTest, SavedTextIsExactlyItsWindows1251BytesWithCrLf)
{
    TypeText(&editor, TypedDocument);
    ASSERT_EQ(editor.Document().Text(), DocumentText);
    editor.Document().SaveAs(Path(QStringLiteral("typed.txt")));
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("typed.txt"))), DocumentBytes);

    WriteDocumentFile(Path(QStringLiteral("direct.txt")), DocumentText);
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("direct.txt"))), DocumentBytes);
}

TEST_F(DocumentFileTest, CharactersAcrossTheWritePiecesStayWhole)
{
    // Several mebibytes, far past the save's piece size; the odd offset puts a two-byte
    // letter across every piece boundary.
    constexpr std::size_t letters = 4 << 20;
    // Letter i takes bytes 2i+1 and 2i+2, so a cut at an even offset, such as 4096, falls inside a
    // letter.
    std::string text = "a";
    for (std::size_t i = 0; i < letters; ++i)
        text += "ж";
    WriteDocumentFile(Path(QStringLiteral("large.txt")), text);
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("large.txt"))), "a" + std::string(letters, '\xE6'));
}

// Includes the zero byte and 0x98, which has no character in Windows-1251, so a load that stopped
// at the first or replaced the second would show after saving.
std::string AllByteValues()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

TEST_F(DocumentFileTest, EveryByteValueSurvivesLoadAndSave)
{
    WriteBytes(Path(QStringLiteral("bytes.bin")), AllByteValues());
    editor.Document().Open(Path(QStringLiteral("bytes.bin")));
    editor.Document().SaveAs(Path(QStringLiteral("saved.bin")));

    EXPECT_EQ(ReadBytes(Path(QStringLiteral("saved.bin"))), AllByteValues());
}

// Line breaks load as they are; the first one gives the style of those the document adds.
TEST_F(DocumentFileTest, LineBreaksLoadAsTheyAreAndTheFirstGivesTheStyle)
{
    // A CR counts as half of a CR LF pair only when the LF follows at once: in "a\r\r\nb" the
    // first break is a lone CR, so the style is Cr. Text without a break falls back to CrLf.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        TLineBreak style;
    } cases[] = {
        {"LF only", "\xEE\xE4\xE8\xED\n\xE4\xE2\xE0\n", "один\nдва\n", TLineBreak::Lf},
        {"CR only", "\xEE\xE4\xE8\xED\r\xE4\xE2\xE0\r", "один\rдва\r", TLineBreak::Cr},
        {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n", TLineBreak::CrLf},
        {"mixed", "a\r\nb\nc\rd", "a\r\nb\nc\rd", TLineBreak::CrLf},
        {"CR CR LF", "a\r\r\nb", "a\r\r\nb", TLineBreak::Cr},
        {"LF CR", "a\n\rb", "a\n\rb", TLineBreak::Lf},
        {"no line break", "ab", "ab", TLineBreak::CrLf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(QStringLiteral("lines.txt")), c.bytes);
        editor.Document().Open(Path(QStringLiteral("lines.txt")));
        EXPECT_EQ(editor.Document().Text(), c.text);
        EXPECT_EQ(editor.Document().LineBreak(), c.style);
    }
}

TEST_F(DocumentFileTest, LoadingLeavesTheDocumentCleanWithNothingToUndo)
{
    WriteBytes(Path(QStringLiteral("doc.txt")), DocumentBytes);
    // Gives the load a modified state and an undo history to clear; on a fresh editor the checks
    // below would hold without it.
    TypeText(&editor, QStringLiteral("набранный текст"));
    ASSERT_TRUE(editor.Document().Modified());

    editor.Document().Open(Path(QStringLiteral("doc.txt")));
    EXPECT_EQ(editor.Document().Text(), DocumentText);
    EXPECT_FALSE(editor.Document().Modified());
    EXPECT_FALSE(editor.isUndoAvailable());

    // Undo after a load must change nothing, or the text of the previous document would come back
    // under the new file's name.
    editor.undo();
    EXPECT_EQ(editor.Document().Text(), DocumentText);
    EXPECT_FALSE(editor.Document().Modified());
}

TEST_F(DocumentFileTest, AnEmptyFileLoadsAsAnEmptyCleanDocument)
{
    WriteBytes(Path(QStringLiteral("empty.txt")), "");
    TypeText(&editor, QStringLiteral("набранный текст"));
    editor.Document().Open(Path(QStringLiteral("empty.txt")));
    EXPECT_EQ(editor.Document().Text(), "");
    EXPECT_FALSE(editor.Document().Modified());
    EXPECT_FALSE(editor.isUndoAvailable());
}

TEST_F(DocumentFileTest, AFileThatCannotBeOpenedLeavesTheEditorAsItWas)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    const QString typed = QStringLiteral("набранный текст");
    TypeText(&editor, typed);
    // A missing file, a missing folder and a path that is itself a folder fail alike, before the
    // typed text, its modified state or its undo history is touched.
    for (const QString& path : {Path(QStringLiteral("нет.txt")), Path(QStringLiteral("нет/файла.txt")),
                                Path(QStringLiteral("папка"))}) {
        SCOPED_TRACE(Utf8(path));
        EXPECT_EQ(MessageOf<EFOpenError>([&] { editor.Document().Open(path); }), "Cannot open file " + Utf8(path));
        EXPECT_EQ(editor.text(), typed);
        EXPECT_TRUE(editor.Document().Modified());
        EXPECT_TRUE(editor.isUndoAvailable());
    }
}

TEST_F(DocumentFileTest, SavingKeepsTheFilesPermissions)
{
    for (const mode_t mode : {0600, 0640, 0604, 0755}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        const QString path = Path(QStringLiteral("doc.txt"));
        WriteBytes(path, "old");
        // Set explicitly, since writing to a file that already exists keeps its mode. The owner
        // can read and write in all four modes, so the next round can rewrite the same file.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        WriteDocumentFile(path, DocumentText);
        EXPECT_EQ(ReadBytes(path), DocumentBytes);
        // The mask drops the file type bits of st_mode and keeps the permissions with the set-id
        // and sticky bits.
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
    }
}

TEST_F(DocumentFileTest, ANewFileGetsTheUsualPermissions)
{
    // The umask belongs to the whole process, so the old one is put back after the save. With 022
    // a file asked for as 0666 comes out as 0644.
    const mode_t umask = ::umask(022);
    WriteDocumentFile(Path(QStringLiteral("new.txt")), DocumentText);
    ::umask(umask);
    EXPECT_EQ(StatOf(Path(QStringLiteral("new.txt"))).st_mode & 07777, 0644u);
}

TEST_F(DocumentFileTest, SavingThroughASymbolicLinkReplacesItsTarget)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const struct {
        const char* name;
        QString target;
    } cases[] = {
        {"relative link in the same folder", QStringLiteral("target.txt")},
        {"absolute link to another folder", elsewhere.filePath(QStringLiteral("target.txt"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString link = Path(QStringLiteral("link.txt"));
        // An absolute target passes through unchanged, while a relative one is resolved against
        // the temporary folder, where the link lies.
        const QString target = QDir(dir.path()).absoluteFilePath(c.target);
        WriteBytes(target, "old");
        // Clears the link of the previous round, without which symlink would fail; removing a link
        // leaves its target alone.
        QFile::remove(link);
        ASSERT_EQ(::symlink(QFile::encodeName(c.target).constData(), QFile::encodeName(link).constData()), 0);

        WriteDocumentFile(link, DocumentText);
        EXPECT_EQ(ReadBytes(target), DocumentBytes);
        // Renaming a new file over the link's own path would have turned the link into a regular
        // file and left the target old.
        EXPECT_TRUE(S_ISLNK(StatOf(link, false).st_mode));
        EXPECT_EQ(QFile::symLinkTarget(link), target);
    }
}

TEST_F(DocumentFileTest, AFileWithAnotherHardLinkIsWrittenInPlace)
{
    const QString first = Path(QStringLiteral("first.txt"));
    const QString second = Path(QStringLiteral("second.txt"));
    WriteBytes(first, "old");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    // A rename would give the first name a new inode and leave the second name with the old text,
    // so the inode has to stay the same.
    const ino_t inode = StatOf(first).st_ino;

    WriteDocumentFile(first, DocumentText);
    EXPECT_EQ(ReadBytes(first), DocumentBytes);
    EXPECT_EQ(ReadBytes(second), DocumentBytes);
    EXPECT_EQ(StatOf(first).st_ino, inode);
    EXPECT_EQ(StatOf(second).st_nlink, 2u);
}

TEST_F(DocumentFileTest, APathInAMissingFolderCannotBeCreated)
{
    const QString path = Path(QStringLiteral("нет/файла.txt"));
    editor.setText(QStringLiteral("текст"));
    EXPECT_EQ(MessageOf<EFCreateError>([&] { editor.Document().SaveAs(path); }), "Cannot create file " + Utf8(path));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("нет"))));
}

// The old content of the files the failing saves are aimed at.
const std::string OldBytes = "\xF1\xF2\xE0\xF0\xFB\xE9 \xF2\xE5\xEA\xF1\xF2";

// A folder of its own holding one file with the old content.
class FolderWithOldFileTest : public DocumentFileTest {
protected:
    void SetUp() override
    {
        DocumentFileTest::SetUp();
        folder = Path(QStringLiteral("заперто"));
        file = folder + QStringLiteral("/участок.txt");
        ASSERT_TRUE(QDir().mkdir(folder));
        WriteBytes(file, OldBytes);
    }

    QString folder, file;
};

// A folder holding one read-only file.
class LockedFileTest : public FolderWithOldFileTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FolderWithOldFileTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself.
        if (HasFatalFailure())
            return;
        Lock(file, 0444);
        // GTEST_SKIP inside Lock likewise leaves only Lock, hence the check before the folder is
        // locked too.
        if (FolderLocked() && !IsSkipped())
            Lock(folder, 0555);
    }

    void TearDown() override { locks.Release(); }

    // True locks the folder as well as the file. With the folder writable, a rename could replace
    // the read-only file, so there the save has to refuse by the file's own mode.
    bool FolderLocked() const { return GetParam(); }

    void Lock(const QString& path, mode_t mode)
    {
        if (const std::string why = locks.Lock(path, mode); !why.empty())
            GTEST_SKIP() << why;
    }

    ReadOnlyPaths locks;
};

TEST_P(LockedFileTest, CannotBeCreatedAndKeepsItsContent)
{
    editor.setText(QString::fromStdString(DocumentText));
    EXPECT_EQ(MessageOf<EFCreateError>([&] { editor.Document().SaveAs(file); }), "Cannot create file " + Utf8(file));
    EXPECT_EQ(ReadBytes(file), OldBytes);
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("участок.txt")});
}

INSTANTIATE_TEST_SUITE_P(Folder, LockedFileTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ReadOnlyFolder" : "WritableFolder";
                         });

// A folder that takes no new file, holding a writable file. Root creates files
// anywhere, so its file system privileges are set aside for this thread meanwhile.
class ClosedFolderTest : public FolderWithOldFileTest {
protected:
    void SetUp() override
    {
        FolderWithOldFileTest::SetUp();
        if (HasFatalFailure())
            return;
        // The modes come before the privileges are set aside: the file stays writable and the
        // outer folder searchable for everyone, and only new entries in the inner folder are
        // barred.
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        unprivileged.emplace();
        // Checks that the restriction really holds, since otherwise the test would pass without
        // exercising the in-place write.
        if (Writable(folder))
            GTEST_SKIP() << "cannot keep new files out of " << Utf8(folder);
    }

    void TearDown() override
    {
        // Privileges return first, then the folder becomes writable again so that its content can
        // be removed.
        unprivileged.reset();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }

    std::optional<UnprivilegedFileAccess> unprivileged;
};

TEST_F(ClosedFolderTest, TheFileIsWrittenInPlace)
{
    const ino_t inode = StatOf(file).st_ino;
    WriteDocumentFile(file, DocumentText);
    EXPECT_EQ(ReadBytes(file), DocumentBytes);
    // The same inode shows that the old file was overwritten rather than replaced.
    EXPECT_EQ(StatOf(file).st_ino, inode);
}

// A file system too small for the new text, on a tmpfs of its own.
class FullFileSystemTest : public DocumentFileTest {
protected:
    void SetUp() override
    {
        DocumentFileTest::SetUp();
        mountPoint = Path(QStringLiteral("tmpfs"));
        ASSERT_TRUE(QDir().mkdir(mountPoint));
        fileSystem.emplace(mountPoint, "64k");
        if (!fileSystem->Mounted())
            GTEST_SKIP() << fileSystem->Error();
    }

    void TearDown() override { fileSystem.reset(); }

    QString mountPoint;
    std::optional<SmallFileSystem> fileSystem;
};

TEST_F(FullFileSystemTest, AFailedWriteKeepsTheOldFile)
{
    const QString file = mountPoint + QStringLiteral("/участок.txt");
    WriteBytes(file, OldBytes);
    // Fill gives back the error that ended it; anything but ENOSPC would mean the file system is
    // not full.
    ASSERT_EQ(fileSystem->Fill(), ENOSPC);
    // Qt buffers small writes until the end and hands large ones straight on.
    for (const std::size_t size : {1000, 100000}) {
        SCOPED_TRACE(size);
        std::string text;
        // Adds whole copies of 74 bytes, so 1000 becomes 14 copies, or 1036 bytes. The larger text
        // exceeds the 64k file system even at one byte per character.
        while (text.size() < size)
            text += DocumentText;
        editor.setText(QString::fromStdString(text));

        EXPECT_EQ(MessageOf<EWriteError>([&] { editor.Document().SaveAs(file); }), "Failed to Save Stream");
        EXPECT_EQ(ReadBytes(file), OldBytes);
        // Only the filler and the old file may remain: a leftover temporary file would show up
        // here.
        EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("участок.txt")}));
    }
}

}  // namespace
