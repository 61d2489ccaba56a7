/*
 * Drives the main window through opening, editing, reopening and saving text files, and checks how
 * encodings and line breaks survive or change. Raw bytes go into one file in a temporary folder,
 * window commands run on it, and the results are compared in three places: the editor's text, the
 * format label in the status bar and the bytes on disk. Answers to dialogs, questions and progress
 * windows are queued on the platform before the command that asks for them. A test that expects a
 * box or a choice must therefore queue its answer ahead of the command.
 */
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <string>

namespace {

using namespace std::string_literals;
using enum TMessageAnswer;

// "Пункт 7 — координаты" and a point, in UTF-8 with LF line breaks.
const std::string Utf8Notes = "\xD0\x9F\xD1\x83\xD0\xBD\xD0\xBA\xD1\x82 7 \xE2\x80\x94 "
                              "\xD0\xBA\xD0\xBE\xD0\xBE\xD1\x80\xD0\xB4\xD0\xB8\xD0\xBD\xD0\xB0\xD1\x82\xD1\x8B\n"
                              "\xD0\xA2" "1 100.00\n";
// "Пк" in KOI8-R: too short to be told from Windows-1251, which reads it as "рЛ".
const std::string Koi8Name = "\xF0\xCB";

class EncodingCommandsTest : public MainWindowFixture {
protected:
    // The base fixture goes first. If the folder could not be made, the fatal assertion ends the
    // set-up and the test body is not run.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("notes.txt"));
    }

    // Puts the bytes at the shared path and opens that file through the window's own command, so
    // format detection is exercised too. The path is reused, so a second call overwrites the first
    // file. A failed assertion here leaves only this helper, not the calling test.
    void Open(const std::string& bytes)
    {
        WriteBytes(path, bytes);
        platform->dialogAnswers.push_back(path);
        // An empty answer lets the progress window run without being cancelled.
        platform->progressAnswers.push_back(std::nullopt);
        Run("FileOpen");
        ASSERT_EQ(window->MainDocument->FileName(), path);
    }

    // For a document that already has a file name: no dialog answer is queued, only the one for
    // progress. A save that will raise a question needs its choice queued before this call.
    void Save()
    {
        platform->progressAnswers.push_back(std::nullopt);
        Run("FileSave");
    }

    QString Format() const { return window->findChild<QLabel*>(QStringLiteral("MainFileFormat"))->text(); }

    // An item of the encoding menu's submenu, by its caption.
    QAction* Item(const char* submenu, const QString& caption) const
    {
        auto* menu = window->findChild<QMenu*>(QString::fromLatin1(submenu));
        for (QAction* action : menu->actions())
            if (action->text() == caption)
                return action;
        // The failure is recorded without stopping the test, so callers that trigger the result at
        // once still need an object. A blank action owned by the window serves, and triggering it
        // does nothing.
        ADD_FAILURE() << "no item " << caption.toStdString() << " in " << submenu;
        return new QAction(window.get());
    }

    // The position is a byte offset in the editor's text, not a count of characters.
    void MoveCaretTo(long position) { window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position); }

    QTemporaryDir dir;
    QString path;
};

// Edits in the middle and at the end, typed and added by F5, take the file's own line breaks.
TEST_F(EncodingCommandsTest, AUtf8FileKeepsItsEncodingAndLineBreaksThroughEdits)
{
    Open(Utf8Notes);
    EXPECT_EQ(Text(), QString::fromStdString(Utf8Notes));
    EXPECT_EQ(Format(), QStringLiteral("UTF-8  LF"));
    // Byte offset 37, although the line has only 20 characters: the Cyrillic letters take two
    // bytes each and the dash three.
    const auto firstLineEnd = static_cast<long>(Utf8Notes.find('\n'));
    MoveCaretTo(firstLineEnd);
    Type(QStringLiteral(" ж\nЁ"));
    window->MainMemo->GoToEnd();
    Type(QStringLiteral("Т2 200.00\n"));
    Run("EditData");
    Save();
    // The text typed at the caret splits the first line, so its original LF now follows "Ё". In
    // the last literal the "2" stands apart because a hex escape takes every hex digit that
    // follows it.
    const std::string typed = Utf8Notes.substr(0, firstLineEnd) + " \xD0\xB6\n\xD0\x81" +
                              Utf8Notes.substr(firstLineEnd) + "\xD0\xA2" "2 200.00\n";
    const std::string saved = ReadBytes(path);
    // Fatal, because the substr below throws if the saved file is shorter than the expected
    // beginning.
    ASSERT_EQ(saved.substr(0, typed.size()), typed);
    // The clock's line, then an LF alone.
    const std::string added = saved.substr(typed.size());
    EXPECT_EQ(added.find('\r'), std::string::npos);
    EXPECT_EQ(added.find('\n'), added.size() - 1);
    EXPECT_FALSE(Modified());
}

// What the status bar says, and a save without an edit that gives back the very bytes.
TEST_F(EncodingCommandsTest, EachFileShowsItsFormatAndSavesBackByteForByte)
{
    // The s suffix on the UTF-16 rows keeps their zero bytes; a plain literal would end at the
    // first one. In the mixed rows the status bar names the style of the first break:
    // "a\nb\r\nc\rd" gives LF.
    const struct {
        const char* name;
        std::string bytes;
        QString text;
        QString format;
    } cases[] = {
        {"Windows-1251", "\xCF\xEA 1\r\n\xCF\xEA 2", QStringLiteral("Пк 1\r\nПк 2"), QStringLiteral("Windows-1251  CR LF")},
        {"ASCII alone", "1 2\r3 4\r", QStringLiteral("1 2\r3 4\r"), QStringLiteral("Windows-1251  CR")},
        {"UTF-8 with a mark", "\xEF\xBB\xBF\xD0\x81\r\n", QStringLiteral("Ё\r\n"), QStringLiteral("UTF-8 с BOM  CR LF")},
        {"UTF-16 LE", "\xFF\xFE\x01\x04\n\0"s, QStringLiteral("Ё\n"), QStringLiteral("UTF-16 LE  LF")},
        {"UTF-16 BE", "\xFE\xFF\x04\x01\0\r\0\n"s, QStringLiteral("Ё\r\n"), QStringLiteral("UTF-16 BE  CR LF")},
        {"mixed line breaks", "a\nb\r\nc\rd", QStringLiteral("a\nb\r\nc\rd"),
         QStringLiteral("Windows-1251  LF, смешанные")},
        {"CR LF with a lone CR at the end", "a\r\nb\r", QStringLiteral("a\r\nb\r"),
         QStringLiteral("Windows-1251  CR LF, смешанные")},
    };
    // Before any file is opened, the new document already has a format.
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  CR LF"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.bytes);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Format(), c.format);
        Save();
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    // The last row left a mixed format behind, so this shows that a new document does not inherit
    // it.
    Run("FileCreate");
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  CR LF"));
}

// The status bar tells of the file: a mix that the edits undid shows until the text is saved.
TEST_F(EncodingCommandsTest, MixedLineBreaksShowUntilASaveWritesOneStyle)
{
    Open("a\r\nb\n");
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  CR LF, смешанные"));
    window->MainMemo->GoToEnd();
    // The caret stands after the final LF, so only that break goes. The text is now "a\r\nb", with
    // a single style, yet the label keeps its note until the save.
    window->MainMemo->SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  CR LF, смешанные"));
    Save();
    EXPECT_EQ(ReadBytes(path), "a\r\nb");
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  CR LF"));
}

struct UnencodableCase {
    const char* name;
    // Caption of the button pressed, matched against the question's choices.
    QString answer;
    // What the file holds afterwards, and the status bar.
    std::string bytes;
    QString format;
    QString text;
    // Also tells the test that nothing was written, and so whether to queue a progress answer.
    bool modified;
};

// GoogleTest finds this by argument type and prints the row's name in its messages instead of
// dumping the structure.
void PrintTo(const UnencodableCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnencodableSaveTest : public EncodingCommandsTest, public ::testing::WithParamInterface<UnencodableCase> {};

// "Т1 12°20′44″ ≈" typed into a Windows-1251 file: the primes and ≈ are not in the code page.
TEST_P(UnencodableSaveTest, SaveAsksBeforeAnythingIsWritten)
{
    const UnencodableCase& c = GetParam();
    Open("\xD2\x31\r\n");
    window->MainMemo->GoToEnd();
    Type(QStringLiteral("12°20′44″ ≈"));
    platform->choiceAnswers.push_back(c.answer);
    // A save that writes nothing shows no progress.
    if (c.modified)
        Run("FileSave");
    else
        Save();
    // Fatal, since front() needs an element.
    ASSERT_EQ(platform->choices.size(), 1u);
    const TChoiceBox& box = platform->choices.front();
    EXPECT_EQ(box.Caption, QStringLiteral("Марвольт"));
    EXPECT_EQ(box.Text, QStringLiteral("В кодировке Windows-1251 нет символов: ′ (U+2032), ″ (U+2033), ≈ (U+2248).\n"
                                       "Первый из них стоит в строке 2, столбце 6.\n\n"
                                       "Сохранить файл в кодировке UTF-8 или заменить эти символы знаком «?»?"));
    EXPECT_EQ(box.Buttons, (QStringList{QStringLiteral("Сохранить в UTF-8"), QStringLiteral("Заменить на «?»"),
                                        QStringLiteral("Отмена")}));
    // value() gives an empty string for an index out of range, so a wrong index fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(box.Buttons.value(box.Default), QStringLiteral("Сохранить в UTF-8"));
    EXPECT_EQ(box.Buttons.value(box.Escape), QStringLiteral("Отмена"));
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(Format(), c.format);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Modified(), c.modified);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnencodableSaveTest,
    ::testing::Values(
        UnencodableCase{"SaveInUtf8", QStringLiteral("Сохранить в UTF-8"),
                        "\xD0\xA2" "1\r\n12\xC2\xB0" "20\xE2\x80\xB2" "44\xE2\x80\xB3 \xE2\x89\x88",
                        QStringLiteral("UTF-8  CR LF"), QStringLiteral("Т1\r\n12°20′44″ ≈"), false},
        UnencodableCase{"ReplaceWithQuestionMarks", QStringLiteral("Заменить на «?»"),
                        "\xD2\x31\r\n12\xB0" "20?44? ?", QStringLiteral("Windows-1251  CR LF"),
                        QStringLiteral("Т1\r\n12°20?44? ?"), false},
        UnencodableCase{"Cancel", QStringLiteral("Отмена"), "\xD2\x31\r\n", QStringLiteral("Windows-1251  CR LF"),
                        QStringLiteral("Т1\r\n12°20′44″ ≈"), true}),
    [](const ::testing::TestParamInfo<UnencodableCase>& info) { return std::string(info.param.name); });

TEST_F(EncodingCommandsTest, QuestionMarksPutInOnSaveAreOneUndoStep)
{
    Open("x\r\n");
    window->MainMemo->GoToEnd();
    Type(QStringLiteral("′"));
    platform->choiceAnswers.push_back(QStringLiteral("Заменить на «?»"));
    Save();
    EXPECT_EQ(Text(), QStringLiteral("x\r\n?"));
    // The replacement changed the editor's text as well as the file. One undo brings the prime
    // back, and the text then differs from the saved "?", so it counts as modified.
    Run("EditUndo");
    EXPECT_EQ(Text(), QStringLiteral("x\r\n′"));
    EXPECT_TRUE(Modified());
}

// A file whose few letters cannot tell their code page is read again in the one the user names;
// a modified text is offered to be saved first.
TEST_F(EncodingCommandsTest, ReopenReadsTheFileAgainInTheEncodingChosen)
{
    Open(Koi8Name);
    EXPECT_EQ(Text(), QStringLiteral("рЛ"));
    // Makes the document modified, so that reopening has to ask about saving. The answer No drops
    // this "1".
    Type(QStringLiteral("1"));
    platform->boxAnswers.push_back(No);
    platform->progressAnswers.push_back(std::nullopt);
    Item("EncodingReopen", QStringLiteral("KOI8-R"))->trigger();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_TRUE(platform->boxes.front().IsSavePrompt());
    EXPECT_EQ(Text(), QStringLiteral("Пк"));
    // The file has no line break at all, and CR LF is shown; the break typed below is written that
    // way.
    EXPECT_EQ(Format(), QStringLiteral("KOI8-R  CR LF"));
    EXPECT_FALSE(Modified());
    window->MainMemo->GoToEnd();
    Type(QStringLiteral("\nТ"));
    Save();
    EXPECT_EQ(ReadBytes(path), Koi8Name + "\r\n\xF4");
}

TEST_F(EncodingCommandsTest, ReopenInAnEncodingTheBytesDoNotFitLeavesTheDocumentAsItWas)
{
    // CF opens a two-byte UTF-8 sequence, but EA cannot continue one, so the bytes are not valid
    // UTF-8. The text is unmodified, so the only box is the error.
    Open("\xCF\xEA 1");
    platform->progressAnswers.push_back(std::nullopt);
    platform->boxAnswers.push_back(Ok);
    Item("EncodingReopen", QStringLiteral("UTF-8"))->trigger();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_TRUE(platform->boxes.front().IsErrorBox());
    EXPECT_TRUE(platform->boxes.front().text.contains(QStringLiteral("UTF-8")));
    EXPECT_EQ(Text(), QStringLiteral("Пк 1"));
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  CR LF"));
}

TEST_F(EncodingCommandsTest, TheEncodingChosenForSavingIsWrittenWithItsMark)
{
    Type(QStringLiteral("Ё\n1"));
    // Choosing an encoding changes the label and the modified flag; the bytes are written by the
    // save below.
    Item("EncodingSave", QStringLiteral("UTF-16 LE"))->trigger();
    EXPECT_EQ(Format(), QStringLiteral("UTF-16 LE  CR LF"));
    EXPECT_TRUE(Modified());
    // The document has no file yet, so the save asks for a path.
    platform->dialogAnswers.push_back(path);
    platform->progressAnswers.assign(2, std::nullopt);
    Run("FileSave");
    // The mark FF FE, then Ё as 01 04, CR, LF and "1", low byte first. The literal is split
    // because "\01" would be read as one octal escape.
    EXPECT_EQ(ReadBytes(path), "\xFF\xFE\x01\x04\r\0\n\0" "1\0"s);
}

TEST_F(EncodingCommandsTest, LineBreaksAreConvertedAsOneUndoStep)
{
    Open("a\r\nb\rc\n");
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  CR LF, смешанные"));
    Item("EncodingLineBreaks", QStringLiteral("Unix (LF)"))->trigger();
    EXPECT_EQ(Text(), QStringLiteral("a\nb\nc\n"));
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  LF"));
    EXPECT_TRUE(Modified());
    // All three breaks return at once, each in its own style, and the text is again as it was
    // opened, so the flag clears.
    Run("EditUndo");
    EXPECT_EQ(Text(), QStringLiteral("a\r\nb\rc\n"));
    EXPECT_EQ(Format(), QStringLiteral("Windows-1251  CR LF, смешанные"));
    EXPECT_FALSE(Modified());
    Item("EncodingLineBreaks", QStringLiteral("Windows (CR LF)"))->trigger();
    // The caret is still at the start, so the new break comes first in the file, in the style just
    // chosen.
    Type(QStringLiteral("\n"));
    Save();
    EXPECT_EQ(ReadBytes(path), "\r\na\r\nb\r\nc\r\n");
}

}  // namespace
