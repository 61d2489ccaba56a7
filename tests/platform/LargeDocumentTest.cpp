#include "core/Exceptions.h"
#include "core/TextEncoding.h"
#include "document/Document.h"
#include "platform/DocumentFile.h"
#include "support/FileBytes.h"
#include "support/FileFaults.h"
#include "support/ReadWhole.h"
#include "support/TemporaryFolderTest.h"
#include "widgets/RichEdit.h"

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

// The text of a whole file in the encoding detected from its bytes.
std::string WholeText(std::string_view bytes)
{
    TEncodingDetector detector;
    detector.Feed(bytes);
    return DecodeText(bytes, detector.Result());
}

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

class TDocumentFileReaderTest : public TemporaryFolderTest {
protected:
    std::string ReadInPieces(std::string_view bytes, std::size_t pieceSize)
    {
        const QString path = Path(QStringLiteral("document.txt"));
        WriteBytes(path, bytes);
        TDocumentFileReader reader(path, {}, {}, pieceSize);
        return ReadWhole(reader);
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
        const std::string whole = WholeText(c.bytes);
        for (std::size_t pieceSize = 1; pieceSize <= c.bytes.size() + 1; ++pieceSize) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(pieceSize));
            EXPECT_EQ(ReadInPieces(c.bytes, pieceSize), whole);
        }
    }
}

TEST_F(TDocumentFileReaderTest, RandomDocumentsDecodeAsTheWholeFile)
{
    std::mt19937 random(6);
    for (int document = 0; document < 20; ++document) {
        const std::string bytes = RandomDocumentBytes(random, 1 + random() % 5000);
        const std::string whole = WholeText(bytes);
        for (const std::size_t pieceSize : {1, 2, 3, 7, 64, 1000}) {
            SCOPED_TRACE("document " + std::to_string(document) + ", pieces of " + std::to_string(pieceSize));
            EXPECT_EQ(ReadInPieces(bytes, pieceSize), whole);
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

// A pipe can be read only once: what it gave is held, should its text have to be read again.
TEST_F(TDocumentFileReaderTest, APipeIsDecodedToItsEnd)
{
    const QString fifo = Path(QStringLiteral("pipe"));
    TPipeWithWriter pipe;
    ASSERT_TRUE(pipe.Open(fifo)) << std::strerror(errno);
    std::mt19937 random(7);
    const std::string sent = RandomDocumentBytes(random, 100000);
    std::string text;
    {
        TDocumentFileReader reader(fifo, {}, {}, 1000);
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
        text = ReadWhole(reader);
        writer.join();
        EXPECT_FALSE(reader.Stopped());
    }
    EXPECT_EQ(text, WholeText(sent));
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
    std::string room(reader.PieceRoom(), '\0');
    ASSERT_EQ(reader.NextPiece(room.data()), 2u);
    EXPECT_EQ(room.substr(0, 2), "ab");
    // The writer stays and sends nothing more.
    EXPECT_EQ(reader.NextPiece(room.data()), 0u);
    EXPECT_TRUE(reader.Stopped());
    EXPECT_EQ(waits, 3);
}

class LargeDocumentTest : public TemporaryFolderTest {
protected:
    TRichEdit editor;
};

TEST_F(LargeDocumentTest, LineBreaksAtTheEditorsPieceBoundaryLoadAsTheyAre)
{
    constexpr std::size_t Piece = TDocumentFileReader::DefaultPieceSize;
    // Short lines ending in a letter keep the editor's layout cheap; the tail starts on the
    // last byte of the first piece.
    std::string head;
    while (head.size() + 16 < Piece)
        head += "0123456789abcde\n";
    head += std::string(Piece - 1 - head.size(), 'x');
    const struct {
        std::string tail;
        std::string text;
    } cases[] = {
        {"\r", "\r"},
        {"\r\n", "\r\n"},
        {"\r\nz", "\r\nz"},
        {"\r\r\nz", "\r\r\nz"},
        {"\rz", "\rz"},
        {"\n\rz", "\n\rz"},
        {"\n\r\nz", "\n\r\nz"},
        {"\r\rz", "\r\rz"},
        {"\xC6\r\n", "Ж\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.tail));
        WriteBytes(Path(QStringLiteral("large.txt")), head + c.tail);
        editor.Document().Open(Path(QStringLiteral("large.txt")));
        const std::string_view text = editor.Document().Text();
        ASSERT_EQ(text.substr(0, head.size()), head);
        EXPECT_EQ(text.substr(head.size()), c.text);
    }
}

TEST_F(LargeDocumentTest, RandomDocumentsOfManyPiecesLoadAsTheWholeConversionAndSaveAsTheirBytes)
{
    std::mt19937 random(9);
    for (int document = 0; document < 3; ++document) {
        SCOPED_TRACE(document);
        const std::string bytes = RandomDocumentBytes(random, 3 * TDocumentFileReader::DefaultPieceSize + random() % 1000);
        WriteBytes(Path(QStringLiteral("random.txt")), bytes);
        editor.Document().Open(Path(QStringLiteral("random.txt")));
        ASSERT_EQ(editor.Document().Text(), WholeText(bytes));

        editor.Document().SaveAs(Path(QStringLiteral("saved.txt")));
        EXPECT_EQ(ReadBytes(Path(QStringLiteral("saved.txt"))), bytes);
    }
}

// The encoding is decided on the first piece that is not ASCII; a late byte that the first
// pieces did not foretell has the whole file read again in the encoding it then shows.
TEST_F(LargeDocumentTest, AFileThatItsLastBytesShowInAnotherEncodingOpensInThat)
{
    std::string utf8;
    while (utf8.size() < 3 * TDocumentFileReader::DefaultPieceSize)
        utf8 += "Пункт 12\t6000000,000\r\n";
    const struct {
        const char* name;
        std::string bytes;
        TFileEncoding encoding;
    } cases[] = {
        {"UTF-8 until a byte that UTF-8 has not", utf8 + "\xC0\r\n", {TEncoding::Windows1251, false}},
        {"UTF-8 with a mark until such a byte", "\xEF\xBB\xBF" + utf8 + "\xFF", {TEncoding::Windows1251, false}},
        {"ASCII until UTF-8", std::string(3 * TDocumentFileReader::DefaultPieceSize, 'a') + "Пункт",
         {TEncoding::Utf8, false}},
        {"UTF-8 throughout", utf8, {TEncoding::Utf8, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(QStringLiteral("late.txt")), c.bytes);
        editor.Document().Open(Path(QStringLiteral("late.txt")));
        EXPECT_EQ(editor.Document().Encoding(), c.encoding);
        ASSERT_EQ(editor.Document().Text(), DecodeText(c.bytes, c.encoding));
        editor.Document().SaveAs(Path(QStringLiteral("saved.txt")));
        EXPECT_EQ(ReadBytes(Path(QStringLiteral("saved.txt"))), c.bytes);
    }
}

// The first piece foretells the size of the text and of its lines; a rest that decodes to twice
// its bytes, in lines far shorter, grows the document's memory as it loads.
TEST_F(LargeDocumentTest, ATextBeyondWhatItsFirstPieceForetellsLoadsWhole)
{
    std::string bytes(TDocumentFileReader::DefaultPieceSize, 'a');
    std::size_t lines = 1;
    for (; bytes.size() < 4 * TDocumentFileReader::DefaultPieceSize; ++lines)
        bytes += "\xCF\xF3\xED\xEA\xF2\r\n";
    WriteBytes(Path(QStringLiteral("growing.txt")), bytes);
    editor.Document().Open(Path(QStringLiteral("growing.txt")));
    const std::string text = DecodeText(bytes, {TEncoding::Windows1251, false});
    ASSERT_EQ(editor.Document().Text(), text);
    ASSERT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), static_cast<long>(lines));
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines - 1)),
              static_cast<long>(text.size()));
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1UL),
              static_cast<long>(TDocumentFileReader::DefaultPieceSize + std::string("Пункт\r\n").size()));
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
