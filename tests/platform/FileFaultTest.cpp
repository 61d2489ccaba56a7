#include "core/Exceptions.h"
#include "document/Document.h"
#include "support/FileBytes.h"
#include "support/FileFaults.h"
#include "support/QtPrinters.h"
#include "support/TemporaryFolderTest.h"
#include "support/Typing.h"
#include "widgets/RichEdit.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

// CR LF, a lone CR and a lone LF are each one line break.
int LineCount(std::string_view text)
{
    int lines = 1;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
            ++lines;
    }
    return lines;
}

// Equality of texts too large to print: where they first differ.
::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected, first different at offset " << at;
}

const QString Typed = QStringLiteral("набранный текст");

class FileFaultTest : public TemporaryFolderTest {
protected:
    TRichEdit editor;
};

// Odd contents load as a clean document and save back as the same bytes.
struct Content {
    const char* name;
    std::string (*bytes)();
    // ASCII only: the editor holds the same bytes.
    bool ascii;
};

std::string Empty()
{
    return {};
}

std::string NulBytes()
{
    return std::string(65536, '\0') + std::string("a\0\r\n\0\n\0", 7);
}

// Ten megabytes of a coordinate list with its line breaks left out.
std::string OneLineOf10MB()
{
    const std::string record = "\xCF\xF3\xED\xEA\xF2 12 X=6012345,678 Y=4312345,012 H=123,45; ";
    std::string bytes;
    while (bytes.size() < (10u << 20))
        bytes += record;
    return bytes;
}

std::string RandomBinary()
{
    std::mt19937 random(7);
    std::string bytes(1 << 20, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

class LoadedContentTest : public FileFaultTest, public ::testing::WithParamInterface<Content> {};

TEST_P(LoadedContentTest, LoadsCleanAndSavesBackItsBytes)
{
    const std::string bytes = GetParam().bytes();
    const QString path = Path(QStringLiteral("участок.txt"));
    WriteBytes(path, bytes);
    TypeText(&editor, Typed);

    editor.Document().Open(path);
    EXPECT_FALSE(editor.Document().Modified());
    EXPECT_FALSE(editor.isUndoAvailable());
    EXPECT_EQ(editor.lines(), LineCount(bytes));
    if (GetParam().ascii)
        EXPECT_TRUE(SameBytes(editor.Document().Text(), bytes));

    // Shown at its end, as the user scrolls there.
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    editor.repaint();

    const QString saved = Path(QStringLiteral("saved.txt"));
    editor.Document().SaveAs(saved);
    EXPECT_TRUE(SameBytes(ReadBytes(saved), bytes));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadedContentTest,
                         ::testing::Values(Content{"Empty", Empty, true}, Content{"NulBytes", NulBytes, true},
                                           Content{"OneLineOf10MB", OneLineOf10MB, false},
                                           Content{"RandomBinary", RandomBinary, false}),
                         [](const ::testing::TestParamInfo<Content>& info) { return std::string(info.param.name); });

// Paths that cannot be read: the error names the path and the editor keeps its text.
class UnreadableTest : public FileFaultTest {
protected:
    void ExpectCannotOpen(const QString& path)
    {
        TypeText(&editor, Typed);
        try {
            editor.Document().Open(path);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const EFOpenError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + path.toStdString());
        }
        EXPECT_EQ(editor.text(), Typed);
        EXPECT_TRUE(editor.Document().Modified());
        EXPECT_TRUE(editor.isUndoAvailable());
    }
};

TEST_F(UnreadableTest, AFolder)
{
    const QString folder = Path(QStringLiteral("участок.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ExpectCannotOpen(folder);
}

TEST_F(UnreadableTest, AFileWithoutReadPermission)
{
    const QString file = Path(QStringLiteral("участок.txt"));
    WriteBytes(file, "\xF1\xF2\xE0\xF0\xFB\xE9");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0200), 0);
    // Root reads anything: the folder must let nobody in to reach the file.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const UnprivilegedFileAccess unprivileged;
    if (Readable(file))
        GTEST_SKIP() << "this thread reads files without read permission";
    ExpectCannotOpen(file);
}

}  // namespace
