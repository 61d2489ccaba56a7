/*
 * Types into the editor, simulates a crash and checks what the next window offers and restores
 * from the journals left in the recovery folder. Answers to the choice, message, file and progress
 * windows are queued before the command that shows them, and the platform double records the
 * windows for the checks afterwards. The tests follow a journal through its possible ends:
 * recovered, kept, deleted, refused because its file has changed, damaged at the end, or dropped
 * on an exit without saving.
 */
#include "core/TextEncoding.h"
#include "document/DocumentJournal.h"
#include "platform/JournalFile.h"
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

using enum TMessageAnswer;

// These captions serve twice: as the buttons expected in the recovery box and as the answers
// queued for it.
const QString Recover = QStringLiteral("Восстановить");
const QString Keep = QStringLiteral("Оставить на потом");
const QString Delete = QStringLiteral("Удалить");

// Gives a test a two-line document in a temporary folder. The journals live elsewhere, in
// RecoveryFolder(), so they need their own cleanup.
class JournalRecoveryTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("пикеты.txt")));
        WriteBytes(path, EncodeText("Пункт 1\t512,30\t348,10\r\nПункт 2\t1000,05\t-7,25\r\n", {}));
    }

    void TearDown() override
    {
        // The base class finishes first and the journals go after it. One left behind would be
        // offered to the next test that recovers.
        MainWindowFixture::TearDown();
        QDir(RecoveryFolder()).removeRecursively();
    }

    QStringList Journals() const
    {
        // Gives bare file names without the folder; a caller that opens one has to join it to
        // RecoveryFolder() again.
        return QDir(RecoveryFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
    }

    // Queues the path for the file dialog and an empty answer for the progress window before the
    // command runs, because both are asked for during it.
    void OpenFile()
    {
        platform->dialogAnswers.push_back(path);
        platform->progressAnswers.push_back(std::nullopt);
        Run("FileOpen");
    }

    QTemporaryDir folder;
    QString path;
};

// What was typed comes back after a crash with its document's name, encoding and line breaks,
// modified, and the journal it came from goes: the new window keeps its own from here.
TEST_F(JournalRecoveryTest, TheTextComesBackAfterACrash)
{
    const struct {
        const char* label;
        bool file;
    } cases[] = {{"untitled", false}, {"a file", true}};
    for (const auto& [label, file] : cases) {
        if (file) {
            OpenFile();
            // Encoding and line breaks are changed after opening, so the recovered values have to
            // come from the journal: the file on disk still has CRLF.
            window->MainDocument->SetEncoding({TEncoding::Utf8, true});
            window->MainDocument->ConvertLineBreaks(TLineBreak::Lf, window->MainMemo->Place());
        }
        ShowActive();
        Type(QStringLiteral("Репер 5\t0,5\nЁ"));
        // Text, caption, encoding and line breaks are noted before the crash, as the expected
        // state of the window after recovery.
        const QString text = Text();
        const QString caption = window->windowTitle();
        const TFileEncoding encoding = window->MainDocument->Encoding();
        const TLineBreak lineBreak = window->MainDocument->LineBreak();
        Crash();
        platform->choiceAnswers.push_back(Recover);
        platform->progressAnswers.push_back(std::nullopt);
        window->RecoverJournals();
        ASSERT_EQ(platform->choices.size(), 1u) << label;
        const TChoiceBox& box = platform->choices.back();
        EXPECT_EQ(box.Caption, QStringLiteral("Марвольт")) << label;
        EXPECT_TRUE(box.Text.contains(file ? path : QStringLiteral("«Безымянный»"))) << box.Text.toStdString();
        EXPECT_EQ(box.Buttons, (QStringList{Recover, Keep, Delete})) << label;
        EXPECT_EQ(box.Default, 0) << label;
        // Escape picks button 1, Keep, so dismissing the box loses nothing, while Enter's default
        // is button 0, Recover.
        EXPECT_EQ(box.Escape, 1) << label;
        EXPECT_EQ(Text(), text) << label;
        EXPECT_EQ(window->windowTitle(), caption) << label;
        EXPECT_EQ(window->MainDocument->Encoding(), encoding) << label;
        EXPECT_EQ(window->MainDocument->LineBreak(), lineBreak) << label;
        EXPECT_TRUE(Modified()) << label;
        EXPECT_EQ(Journals().size(), 1) << label;
        // Saved, the text is in its file and no journal is left.
        if (!file)
            platform->dialogAnswers.push_back(QDir::toNativeSeparators(folder.filePath(QStringLiteral("новый.txt"))));
        // A document with a file name needs one progress answer; the untitled one, which first
        // asks for a name, needs two.
        platform->progressAnswers.insert(platform->progressAnswers.end(), file ? 1 : 2, std::nullopt);
        Run("FileSave");
        EXPECT_EQ(ReadBytes(window->MainDocument->FileName()), EncodeText(text.toStdString(), encoding)) << label;
        EXPECT_TRUE(Journals().isEmpty()) << label;
        // Emptied so that the next case again finds exactly one box. The document has just been
        // saved, so the FileCreate below has nothing to ask.
        platform->choices.clear();
        Run("FileCreate");
    }
}

// Three recoveries share two queued answers. The first keeps the journal and leaves the window
// empty, the second deletes it, and the third finds nothing to offer, so the count of boxes stays
// at 2.
TEST_F(JournalRecoveryTest, AJournalKeptIsOfferedAgainAndOneDeletedIsGone)
{
    ShowActive();
    Type(QStringLiteral("Репер"));
    Crash();
    platform->choiceAnswers = {Keep, Delete};
    window->RecoverJournals();
    EXPECT_EQ(Text(), QString());
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Journals().size(), 1);
    window->RecoverJournals();
    EXPECT_TRUE(Journals().isEmpty());
    window->RecoverJournals();
    EXPECT_EQ(platform->choices.size(), 2u);
}

// The edits of a file that is another now are never applied to it; the journal stays.
TEST_F(JournalRecoveryTest, AFileChangedSinceTheJournalBeganIsToldAndTheJournalKept)
{
    OpenFile();
    ShowActive();
    Type(QStringLiteral("Репер"));
    Crash();
    // Replaces the file between the crash and the recovery, so its content is no longer the text
    // that the journal's edits were made on.
    WriteBytes(path, "Пункт 1 другой программы\r\n");
    platform->choiceAnswers.push_back(Recover);
    platform->boxAnswers.push_back(Ok);
    window->RecoverJournals();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].icon, TMessageIcon::Warning);
    EXPECT_TRUE(platform->boxes[0].text.startsWith(QStringLiteral("Файл ") + path + QStringLiteral(" изменён")))
        << platform->boxes[0].text.toStdString();
    EXPECT_EQ(window->MainDocument->FileName(), QString());
    EXPECT_EQ(Journals().size(), 1);
}

// Several programs killed: each journal is offered in turn, oldest first, and a second recovery
// asks about the first one's text as any command that replaces the document does.
TEST_F(JournalRecoveryTest, SeveralJournalsAreOfferedOneAfterAnother)
{
    ShowActive();
    Type(QStringLiteral("один"));
    Crash();
    // The journals' times tell their order.
    QTest::qWait(50);
    ShowActive();
    Type(QStringLiteral("два"));
    Crash();
    platform->choiceAnswers = {Recover, Recover};
    platform->progressAnswers = {std::nullopt, std::nullopt};
    // Answers the save prompt that the second recovery raises over "один". That text is thrown
    // away with its journal, which leaves "два" and a single journal.
    platform->boxAnswers.push_back(No);
    window->RecoverJournals();
    ASSERT_EQ(platform->choices.size(), 2u);
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_TRUE(platform->boxes[0].IsSavePrompt());
    EXPECT_EQ(Text(), QStringLiteral("два"));
    EXPECT_EQ(Journals().size(), 1);
}

TEST_F(JournalRecoveryTest, ADamagedJournalGivesWhatItHoldsAndAForeignOneIsRefused)
{
    ShowActive();
    Type(QStringLiteral("Репер"));
    Crash();
    const QString journal = QDir(RecoveryFolder()).filePath(Journals().value(0));
    {
        // The inner block closes the file, and so flushes the added bytes, before the recovery
        // reads it.
        QFile torn(journal);
        ASSERT_TRUE(torn.open(QIODevice::Append));
        // The length is passed because the data holds zero bytes; without it the write would stop
        // after the first byte.
        torn.write("\x10\0\0", 3);
    }
    // Has the journal extension but plain text inside, so it is listed among the journals and
    // cannot be read as one.
    WriteBytes(QDir(RecoveryFolder()).filePath(QStringLiteral("чужой.journal")), "Пункт 1\t512,30\r\n");
    platform->choiceAnswers = {Recover, Delete};
    platform->progressAnswers.push_back(std::nullopt);
    window->RecoverJournals();
    ASSERT_EQ(platform->choices.size(), 2u);
    EXPECT_TRUE(platform->choices[0].Text.contains(QStringLiteral("Конец журнала повреждён")));
    EXPECT_EQ(Text(), QStringLiteral("Репер"));
    EXPECT_TRUE(platform->choices[1].Text.contains(QStringLiteral("чужой.journal")));
    // No Recover button here, as there is nothing to restore from a foreign file.
    EXPECT_EQ(platform->choices[1].Buttons, (QStringList{Keep, Delete}));
    // The foreign file went with the Delete answer; the one left belongs to the window that now
    // holds the recovered text.
    EXPECT_EQ(Journals().size(), 1);
}

// Exit with "Нет" throws the changes away, and their journal with them.
TEST_F(JournalRecoveryTest, AnExitWithoutSavingLeavesNoJournal)
{
    ShowActive();
    Type(QStringLiteral("Репер"));
    // Shows that a journal existed before the exit; without this the last check would also pass if
    // none had ever been written.
    ASSERT_EQ(Journals().size(), 1);
    platform->boxAnswers.push_back(No);
    Run("FileExit");
    EXPECT_EQ(platform->halts, std::vector<int>{0});
    EXPECT_TRUE(Journals().isEmpty());
}

}  // namespace
