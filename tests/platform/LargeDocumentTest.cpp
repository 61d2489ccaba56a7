#include "core/DocumentFormat.h"
#include "core/Exceptions.h"
#include "platform/DocumentFile.h"
#include "platform/Document.h"
#include "platform/RichEdit.h"
#include "support/FileBytes.h"
#include "support/FileFaults.h"
#include "support/TemporaryFolderTest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>

// Large documents are loaded and saved piece by piece, straight between the file and the
// editor's buffer. Each piecewise path must give exactly what the whole-text conversions give,
// wherever the pieces are cut.

namespace {

using namespace std::string_literals;

// File bytes of survey texts: Cyrillic and Latin letters, digits, tabs, every kind of line
// break, the byte 0x98 that has no character, and now and then any byte at all.
std::string RandomDocumentBytes(std::mt19937& random, std::size_t size)
{
    static const std::string pieces[] = {
        "\xCF\xF3\xED\xEA\xF2", "\xF0\xE5\xEF\xE5\xF0", "\xA8\xEB\xEA\xE0", "Latin", "6012345,678", "\t", " ",
        "\r\n", "\r", "\n", "\r\r\n", "\n\r", "\x98", "\x85\x88\x99", "\xB9"};
    std::string bytes;
    while (bytes.size() < size) {
        if (random() % 10 == 0)
            bytes += static_cast<char>(random() % 256);
        else
            bytes += pieces[random() % std::size(pieces)];
    }
    return bytes;
}

// Editor texts for saving: what the editor can hold, and now and then what it should not
// (a character outside the code page, a stray UTF-8 byte), which saves as '?'.
std::string RandomEditorText(std::mt19937& random, std::size_t size)
{
    static const std::string pieces[] = {"Пункт", "ёж", "Latin", "6012345,678", "\t", "\r\n", "\u0098",
                                         "…€™",   "№",  "日本",  "\xD0",        "\x80", "\xE2\x82"};
    std::string text;
    while (text.size() < size)
        text += pieces[random() % std::size(pieces)];
    return text;
}

class TDocumentFileReaderTest : public TemporaryFolderTest {
protected:
    // The whole text as the reader gives it piece by piece, with the size it announced.
    struct Read {
        std::optional<std::size_t> size;
        std::string text;
    };

    Read ReadInPieces(std::string_view bytes, std::size_t pieceSize)
    {
        const QString path = Path(QStringLiteral("document.txt"));
        WriteBytes(path, bytes);
        TDocumentFileReader reader(path, {}, pieceSize);
        Read read{reader.TextSize(), {}};
        for (std::string_view piece = reader.NextPiece(); !piece.empty(); piece = reader.NextPiece())
            read.text += piece;
        return read;
    }
};

TEST_F(TDocumentFileReaderTest, PiecesCutAnywhereDecodeAsTheWholeFile)
{
    // Every piece size puts a cut at every offset of these short files, so each CR meets
    // the end of a piece somewhere.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR LF", "ab\r\ncd\r\n"},
        {"CR CR LF", "a\r\r\nb"},
        {"LF CR", "a\n\rb"},
        {"lone CR before a letter", "a\rb"},
        {"CR as the last byte", "ab\r"},
        {"CRs only", "\r\r\r\r"},
        {"CR LF only", "\r\n\r\n\r\n"},
        {"line breaks of every kind", "\n\r\n\r\r\n\n\r"},
        {"letters of two and three bytes", "\xC0\xE0\x98\x88\x85\xB9\xA8"},
        {"one byte", "\xFF"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const std::string whole = DecodeDocument(c.bytes);
        for (std::size_t pieceSize = 1; pieceSize <= c.bytes.size() + 1; ++pieceSize) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
            const Read read = ReadInPieces(c.bytes, pieceSize);
            EXPECT_EQ(read.text, whole);
            EXPECT_EQ(read.size, whole.size());
        }
    }
}

TEST_F(TDocumentFileReaderTest, RandomDocumentsDecodeAsTheWholeFile)
{
    std::mt19937 random(6);
    for (int document = 0; document < 20; ++document) {
        const std::string bytes = RandomDocumentBytes(random, 1 + random() % 5000);
        const std::string whole = DecodeDocument(bytes);
        for (const std::size_t pieceSize : {1, 2, 3, 7, 64, 1000}) {
            SCOPED_TRACE("document " + std::to_string(document) + ", pieces of " + std::to_string(pieceSize));
            const Read read = ReadInPieces(bytes, pieceSize);
            EXPECT_EQ(read.text, whole);
            EXPECT_EQ(read.size, whole.size());
        }
    }
}

TEST_F(TDocumentFileReaderTest, AFileThatCannotBeOpenedThrowsAtOnce)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    for (const QString& path : {Path(QStringLiteral("нет.txt")), Path(QStringLiteral("папка"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(TDocumentFileReader reader(path), EFOpenError);
    }
}

TEST_F(TDocumentFileReaderTest, APipeHasNoSizeAndIsDecodedToItsEnd)
{
    const QString fifo = Path(QStringLiteral("pipe"));
    TPipeWithWriter pipe;
    ASSERT_TRUE(pipe.Open(fifo)) << std::strerror(errno);
    std::mt19937 random(7);
    const std::string sent = RandomDocumentBytes(random, 100000);
    std::optional<std::size_t> size = 0;
    std::string text;
    {
        TDocumentFileReader reader(fifo, {}, 1000);
        // More than the pipe holds, so the reader waits for the writer's next bytes.
        std::thread writer([&] {
            for (std::size_t written = 0; written < sent.size();) {
                const ssize_t done = ::write(pipe.Writer(), sent.data() + written, sent.size() - written);
                if (done <= 0)
                    break;
                written += std::size_t(done);
            }
            pipe.CloseWriter();
        });
        size = reader.TextSize();
        for (std::string_view piece = reader.NextPiece(); !piece.empty(); piece = reader.NextPiece())
            text += piece;
        writer.join();
        EXPECT_FALSE(reader.Stopped());
    }
    EXPECT_EQ(size, std::nullopt);
    EXPECT_EQ(text, DecodeDocument(sent));
}

// Neither blocks: a pipe nothing writes to, and a terminal, are refused at once.
TEST_F(TDocumentFileReaderTest, APipeWithoutAWriterAndATerminalAreRefused)
{
    const QString fifo = Path(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0) << std::strerror(errno);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    for (const QString& path : {fifo, QString::fromLocal8Bit(::ptsname(terminal))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(TDocumentFileReader reader(path), EFOpenError);
    }
    ::close(terminal);
}

TEST_F(TDocumentFileReaderTest, APipeWaitedForStopsWhenTheProgressSaysSo)
{
    const QString fifo = Path(QStringLiteral("pipe"));
    TPipeWithWriter pipe;
    ASSERT_TRUE(pipe.Open(fifo)) << std::strerror(errno);
    ASSERT_EQ(::write(pipe.Writer(), "ab", 2), 2);
    int waits = 0;
    TDocumentFileReader reader(fifo, [&waits](qint64 done, qint64 total) {
        EXPECT_EQ(total, 0);
        EXPECT_EQ(done, 2);
        return ++waits < 3;
    });
    EXPECT_EQ(reader.NextPiece(), "ab");
    // The writer stays and sends nothing more.
    EXPECT_EQ(reader.NextPiece(), "");
    EXPECT_TRUE(reader.Stopped());
    EXPECT_EQ(waits, 3);
}

TEST(DocumentFormatInPieces, SizesAndBuffersMatchTheWholeConversions)
{
    std::mt19937 random(8);
    for (int document = 0; document < 50; ++document) {
        SCOPED_TRACE(document);
        const std::string bytes = RandomDocumentBytes(random, random() % 3000);
        std::string text(MaxDecodedBytesPerByte * bytes.size(), '\0');
        text.resize(DecodeDocumentInto(bytes, text.data()));
        EXPECT_EQ(text, DecodeDocument(bytes));
        EXPECT_EQ(DecodedSize(bytes), text.size());

        const std::string utf8 = RandomEditorText(random, random() % 3000);
        std::string encoded(utf8.size(), '\0');
        encoded.resize(EncodeDocumentInto(utf8, encoded.data()));
        EXPECT_EQ(encoded, EncodeDocument(utf8));
    }
}

TEST(DocumentFormatInPieces, TheWorstCasesFillTheStatedRoomExactly)
{
    // A guard after the stated room shows any byte written beyond it.
    constexpr char Guard = '#';
    const struct {
        const char* name;
        std::string input;
        bool decode;
        std::size_t room;
    } cases[] = {
        {"characters of three bytes", std::string(1000, '\x85'), true, 3000},
        {"lone line breaks", std::string(1000, '\n'), true, 3000},
        {"ASCII", std::string(1000, 'a'), false, 1000},
        {"stray continuation bytes", std::string(1000, '\x80'), false, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string buffer(c.room + 16, Guard);
        const std::size_t length = c.decode ? DecodeDocumentInto(c.input, buffer.data())
                                            : EncodeDocumentInto(c.input, buffer.data());
        EXPECT_EQ(buffer.substr(0, length), c.decode ? DecodeDocument(c.input) : EncodeDocument(c.input));
        EXPECT_LE(length, c.room);
        EXPECT_EQ(buffer.substr(c.room), std::string(16, Guard));
    }
}

class LargeDocumentTest : public TemporaryFolderTest {
protected:
    TRichEdit editor;
};

TEST_F(LargeDocumentTest, LineBreaksAtTheEditorsPieceBoundaryLoadOnce)
{
    constexpr std::size_t Piece = TDocumentFileReader::DefaultPieceSize;
    // Short lines ending in a letter keep the editor's layout cheap; the tail starts on the
    // last byte of the first piece.
    std::string head, headText;
    while (head.size() + 16 < Piece) {
        head += "0123456789abcde\n";
        headText += "0123456789abcde\r\n";
    }
    const std::string rest(Piece - 1 - head.size(), 'x');
    head += rest;
    headText += rest;
    const struct {
        std::string tail;
        std::string text;
    } cases[] = {
        {"\r", "\r\n"},
        {"\r\n", "\r\n"},
        {"\r\nz", "\r\nz"},
        {"\r\r\nz", "\r\n\r\nz"},
        {"\rz", "\r\nz"},
        {"\n\rz", "\r\n\r\nz"},
        {"\n\r\nz", "\r\n\r\nz"},
        {"\r\rz", "\r\n\r\nz"},
        {"\xC6\r\n", "Ж\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.tail));
        WriteBytes(Path(QStringLiteral("large.txt")), head + c.tail);
        editor.Document().Open(Path(QStringLiteral("large.txt")));
        const std::string_view text = editor.Document().Text();
        ASSERT_EQ(text.substr(0, headText.size()), headText);
        EXPECT_EQ(text.substr(headText.size()), c.text);
    }
}

TEST_F(LargeDocumentTest, RandomDocumentsOfManyPiecesLoadAndSaveAsTheWholeConversions)
{
    std::mt19937 random(9);
    for (int document = 0; document < 3; ++document) {
        SCOPED_TRACE(document);
        const std::string bytes = RandomDocumentBytes(random, 3 * TDocumentFileReader::DefaultPieceSize + random() % 1000);
        WriteBytes(Path(QStringLiteral("random.txt")), bytes);
        editor.Document().Open(Path(QStringLiteral("random.txt")));
        const std::string text = DecodeDocument(bytes);
        ASSERT_EQ(editor.Document().Text(), text);

        editor.Document().SaveAs(Path(QStringLiteral("saved.txt")));
        EXPECT_EQ(ReadBytes(Path(QStringLiteral("saved.txt"))), EncodeDocument(text));
    }
}

TEST_F(LargeDocumentTest, CharactersOfThreeBytesAcrossTheSavePiecesStayWhole)
{
    // Over a few mebibytes the save's piece boundaries fall on every byte of a character,
    // whatever the piece size and whatever the offset before the first one.
    constexpr std::size_t Letters = 1'500'000;
    for (std::size_t offset = 0; offset < 3; ++offset) {
        SCOPED_TRACE(offset);
        std::string text(offset, 'a');
        for (std::size_t i = 0; i < Letters; ++i)
            text += "€";
        editor.setText(QString::fromStdString(text));
        editor.Document().SaveAs(Path(QStringLiteral("euro.txt")));
        EXPECT_EQ(ReadBytes(Path(QStringLiteral("euro.txt"))), std::string(offset, 'a') + std::string(Letters, '\x88'));
    }
}

}  // namespace
