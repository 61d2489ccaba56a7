#include "core/TextEncoding.h"
#include "document/Document.h"
#include "support/FileBytes.h"
#include "support/TemporaryFolderTest.h"
#include "widgets/RichEdit.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using DocumentEncodingTest = TemporaryFolderTest;

// A text of letters from several scripts, digits and every style of line break, as UTF-8.
std::string RandomText(std::mt19937& random)
{
    static const std::string pieces[] = {"Пункт", "Ёж", "№", "°", "—", "abc", "123.45", "\t", " ", "漢", "😀",
                                         "\r\n",  "\n",  "\r", "′", "\r\n"};
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    return text;
}

std::string RandomBytes(std::mt19937& random)
{
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 300)(random), '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    return bytes;
}

// Whatever a file holds, opening it and saving it without an edit writes it back byte for byte.
TEST_F(DocumentEncodingTest, AnUneditedDocumentSavesBackItsFileByteForByte)
{
    std::mt19937 random(20261216);
    TDocument document;
    const QString in = Path(QStringLiteral("in.txt"));
    const QString out = Path(QStringLiteral("out.txt"));
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        if (round % 3 == 0) {
            bytes = RandomBytes(random);
        } else {
            const TEncoding encoding = Encodings[std::uniform_int_distribution<std::size_t>(0, Encodings.size() - 1)(random)];
            const bool marked = !ByteOrderMark(encoding).empty() && (encoding != TEncoding::Utf8 || round % 2 == 0);
            // A character that a code page lacks is a '?' in the file, which is a file all the same.
            bytes = EncodeText(RandomText(random), {encoding, marked});
        }
        WriteBytes(in, bytes);
        ASSERT_TRUE(document.Open(in));
        document.SaveAs(out);
        ASSERT_EQ(ReadBytes(out), bytes) << "round " << round;
    }
}

// A new save encoding makes the document differ from its file whatever Undo brings back: the
// text before a conversion would be written in the new encoding too.
TEST_F(DocumentEncodingTest, ANewSaveEncodingKeepsTheDocumentModifiedThroughUndo)
{
    const QString path = Path(QStringLiteral("a.txt"));
    WriteBytes(path, "\xCF\xEA 1\r\n");
    TDocument document;
    ASSERT_TRUE(document.Open(path));
    document.ConvertLineBreaks(TLineBreak::Lf, {});
    document.SetEncoding({TEncoding::Utf8, false});
    document.UndoReplacement();
    EXPECT_EQ(document.Text(), "\xD0\x9F\xD0\xBA 1\r\n");
    EXPECT_TRUE(document.Modified());
}

// Pasted text takes the line breaks of the document: those of its file's first line break.
TEST_F(DocumentEncodingTest, PastedLineBreaksTakeTheStyleOfTheFile)
{
    const struct {
        std::string file;
        std::string afterPaste;
    } cases[] = {
        {"a\nb\r\n", "a\nb\r\n1\n2\n3"},
        {"a\rb", "a\rb1\r2\r3"},
        {"ab", "ab1\r\n2\r\n3"},
    };
    const QString path = Path(QStringLiteral("a.txt"));
    TRichEdit view;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(path, c.file);
        ASSERT_TRUE(view.Document().Open(path));
        view.GoToEnd();
        QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\n3"));
        view.PasteFromClipboard();
        EXPECT_EQ(view.Document().Text(), c.afterPaste);
    }
}

}  // namespace
