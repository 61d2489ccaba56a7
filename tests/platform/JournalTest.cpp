#include "core/TextEncoding.h"
#include "core/TextSearch.h"
#include "document/Document.h"
#include "document/DocumentJournal.h"
#include "document/JournalFormat.h"
#include "platform/JournalFile.h"
#include "support/FileBytes.h"
#include "support/TemporaryFolderTest.h"
#include "widgets/RichEdit.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A journal of every kind of record, the base first.
std::vector<std::string> SampleRecords()
{
    TJournalBase base{"/home/геодезист/пикеты.txt", {true, 2049, 77, 1234, 1'700'000'000'123'456'789},
                      {TEncoding::Utf16LE, true}, TLineBreak::Lf};
    const std::string text = std::string("Пункт 1\t512,30\r\n") + '\0' + "конец";
    return {Journal::BaseRecord(base),
            Journal::ChecksumRecord({0xDEADBEEF, 1234}),
            Journal::InsertRecord(3, "ж"),
            Journal::RemoveRecord(1, 2),
            Journal::TextRecordHead(text) + text,
            Journal::FormatRecord({TEncoding::Koi8R, false}, TLineBreak::Cr),
            Journal::InsertRecord(0, std::string("a\0b", 3))};
}

std::string Joined(const std::vector<std::string>& records, std::size_t count)
{
    std::string bytes(Journal::Magic());
    for (std::size_t i = 0; i < count; ++i)
        bytes += records[i];
    return bytes;
}

// The changes read as one text each, so that two readings compare whole.
std::vector<std::string> Described(const TJournalContents& contents)
{
    std::vector<std::string> described;
    for (const TJournalChange& change : contents.changes)
        described.push_back(std::to_string(int(change.kind)) + ':' + std::to_string(change.position) + ':' +
                            std::to_string(change.length) + ':' + std::string(change.text) + ':' +
                            std::to_string(int(change.encoding.encoding)) + ':' +
                            std::to_string(change.encoding.byteOrderMark) + ':' +
                            std::to_string(int(change.lineBreak)));
    return described;
}

TEST(JournalFormatTest, RecordsReadBackAsWritten)
{
    // The contents look into the bytes, which must outlive them.
    const std::string bytes = Joined(SampleRecords(), SampleRecords().size());
    const TJournalContents contents = Journal::Read(bytes);
    ASSERT_FALSE(contents.foreign);
    EXPECT_FALSE(contents.damaged);
    ASSERT_TRUE(contents.base);
    EXPECT_EQ(contents.base->path, "/home/геодезист/пикеты.txt");
    EXPECT_EQ(contents.base->stamp, (TFileStamp{true, 2049, 77, 1234, 1'700'000'000'123'456'789}));
    EXPECT_EQ(contents.base->encoding, (TFileEncoding{TEncoding::Utf16LE, true}));
    EXPECT_EQ(contents.base->lineBreak, TLineBreak::Lf);
    ASSERT_TRUE(contents.checksum);
    EXPECT_EQ(*contents.checksum, (TJournalFileChecksum{0xDEADBEEF, 1234}));
    const std::vector<std::string> expected = {
        "3:3:0:ж:0:0:0", "4:1:2::0:0:0", std::string("5:0:0:Пункт 1\t512,30\r\n") + '\0' + "конец:0:0:0",
        "6:0:0::4:0:2", std::string("3:0:0:a\0b:0:0:0", 15)};
    EXPECT_EQ(Described(contents), expected);
    // A whole text stands for the file the journal started from.
    EXPECT_FALSE(contents.NeedsBaseFile());
    EXPECT_TRUE(Journal::Read(Joined(SampleRecords(), 4)).NeedsBaseFile());
}

// A kill or a power cut can leave the last records cut short or garbled anywhere: every whole
// record before stays, nothing after the damage is taken, and nothing is misread.
TEST(JournalFormatTest, ATornOrCorruptedTailKeepsEveryWholeRecordBeforeIt)
{
    const std::vector<std::string> records = SampleRecords();
    const std::string whole = Joined(records, records.size());
    const std::vector<std::string> all = Described(Journal::Read(whole));
    // The last three records, byte by byte.
    const std::size_t from = Joined(records, records.size() - 3).size();
    for (std::size_t at = from; at < whole.size(); ++at) {
        std::size_t wholeRecords = 0;
        while (Joined(records, wholeRecords + 1).size() <= at)
            ++wholeRecords;
        const std::vector<std::string> before(all.begin(), all.begin() + std::ptrdiff_t(wholeRecords - 2));

        const TJournalContents cut = Journal::Read(std::string_view(whole).substr(0, at));
        EXPECT_EQ(Described(cut), before) << "cut at " << at;
        EXPECT_EQ(cut.damaged, at != Joined(records, wholeRecords).size()) << "cut at " << at;

        for (const char garble : {'\xFF', '\x01'}) {
            std::string corrupted = whole;
            corrupted[at] = static_cast<char>(corrupted[at] ^ garble);
            const TJournalContents read = Journal::Read(corrupted);
            EXPECT_TRUE(read.damaged) << "byte " << at;
            EXPECT_EQ(Described(read), before) << "byte " << at;
        }
    }
}

TEST(JournalFormatTest, AForeignOrHeadlessJournalHasNoBase)
{
    const std::vector<std::string> records = SampleRecords();
    const struct {
        std::string bytes;
        bool foreign;
    } cases[] = {
        {"", true},
        {"Marvolt recovery journal 2\n" + records[0], true},
        {"Пункт 1\t512,30\r\n", true},
        {std::string(Journal::Magic()), false},
        {Joined(records, 1).substr(0, Joined(records, 1).size() - 1), false},
        // A change where the base belongs.
        {std::string(Journal::Magic()) + records[2] + records[0], false},
    };
    for (const auto& [bytes, foreign] : cases) {
        const TJournalContents contents = Journal::Read(bytes);
        EXPECT_EQ(contents.foreign, foreign) << bytes;
        EXPECT_FALSE(contents.base) << bytes;
        EXPECT_TRUE(contents.changes.empty()) << bytes;
    }
}

// A document with its journal, edited through a view as the user edits it.
class DocumentJournalTest : public TemporaryFolderTest {
protected:
    void SetUp() override
    {
        TemporaryFolderTest::SetUp();
        QDir(RecoveryFolder()).removeRecursively();
        view.SetDocument(document);
        filePath = Path(QStringLiteral("пикеты.txt"));
        WriteBytes(filePath, EncodeText("Пункт 1\t512,30\t348,10\r\nПункт 2\t1000,05\t-7,25\r\n", {}));
    }

    void TearDown() override { QDir(RecoveryFolder()).removeRecursively(); }

    QStringList Journals() const
    {
        return QDir(RecoveryFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
    }

    // The bytes of the one journal there is.
    std::string JournalBytes() const
    {
        const QStringList journals = Journals();
        EXPECT_EQ(journals.size(), 1) << journals.join(u' ').toStdString();
        return journals.isEmpty() ? std::string() : ReadBytes(QDir(RecoveryFolder()).filePath(journals[0]));
    }

    // The text rebuilt from the journal as it is on disk now, in a document of its own; the
    // document's own journal does not count.
    void ExpectRebuilt(const std::string& label)
    {
        EndTurn();
        const std::string bytes = JournalBytes();
        const TJournalContents contents = Journal::Read(bytes);
        ASSERT_TRUE(contents.base) << label;
        EXPECT_FALSE(contents.damaged) << label;
        const QStringList before = Journals();
        TDocument rebuilt;
        const TDocument::TRecovery recovery =
            rebuilt.Recover(*contents.base, contents.changes, contents.NeedsBaseFile());
        EXPECT_TRUE(recovery.loaded && recovery.complete) << label;
        EXPECT_EQ(rebuilt.Text(), document.Text()) << label;
        EXPECT_EQ(rebuilt.FileName(), document.FileName()) << label;
        EXPECT_EQ(rebuilt.Encoding(), document.Encoding()) << label;
        EXPECT_EQ(rebuilt.LineBreak(), document.LineBreak()) << label;
        EXPECT_TRUE(rebuilt.Modified()) << label;
        EXPECT_EQ(Journals(), before) << label;
    }

    void Type(const char* text) { view.ReplaceSelection(text); }
    // The end of the event loop's turn, when the last insertion is written.
    void EndTurn() { QCoreApplication::sendPostedEvents(&journal); }

    TDocument document;
    TDocumentJournal journal{document};
    TRichEdit view;
    QString filePath;
};

// Read after each step and the end of its event loop's turn: every change is in the file by then.
TEST_F(DocumentJournalTest, EveryChangeIsInTheJournalAtOnceAndRebuildsTheDocument)
{
    const struct {
        const char* label;
        bool open;
        std::function<void(TDocument&, TRichEdit&)> step;
    } scripts[] = {
        {"typing into an untitled document", false,
         [this](TDocument&, TRichEdit&) { Type("Пункт 7\t1,5\r\n"); }},
        {"a selection typed over in a file", true,
         [this](TDocument&, TRichEdit& view) {
             view.Select(6, 1);
             Type("№");
         }},
        {"a removal and Undo of it", true,
         [](TDocument&, TRichEdit& view) {
             view.Select(0, 12);
             view.ClearSelection();
             view.Undo();
             view.Select(3, 4);
             view.ClearSelection();
         }},
        {"Replace all, then typing", true,
         [this](TDocument& document, TRichEdit& view) {
             document.ReplaceAll(TSearchPattern(",", false, true), ".", view.Place());
             view.Select(0, 0);
             Type("Ж");
         }},
        {"Undo of Replace all", true,
         [this](TDocument& document, TRichEdit& view) {
             Type("Ж");
             document.ReplaceAll(TSearchPattern("Пункт", false, true), "п.", view.Place());
             view.Undo();
         }},
        {"line breaks and the save encoding", true,
         [this](TDocument& document, TRichEdit& view) {
             document.ConvertLineBreaks(TLineBreak::Lf, view.Place());
             Type("\n′");
             document.SetEncoding({TEncoding::Utf8, true});
         }},
        {"the encoding alone", true,
         [](TDocument& document, TRichEdit&) { document.SetEncoding({TEncoding::Koi8R, false}); }},
        {"the time and date line in an untitled document", false,
         [this](TDocument& document, TRichEdit&) {
             Type("a");
             document.AppendLine(QStringLiteral("09:05:07 11.04.2003"));
         }},
    };
    for (const auto& script : scripts) {
        if (script.open)
            ASSERT_TRUE(document.Open(filePath));
        else
            document.New();
        ASSERT_TRUE(Journals().isEmpty()) << script.label;
        script.step(document, view);
        ASSERT_TRUE(document.Modified()) << script.label;
        ExpectRebuilt(script.label);
    }
}

TEST_F(DocumentJournalTest, TheJournalGoesWhenTheDocumentNoLongerNeedsIt)
{
    ASSERT_TRUE(document.Open(filePath));
    Type("1");
    ASSERT_EQ(Journals().size(), 1);
    view.Undo();
    EXPECT_TRUE(Journals().isEmpty()) << "back at the file's text by Undo";
    Type("2");
    document.SaveAs(filePath);
    EXPECT_TRUE(Journals().isEmpty()) << "saved";
    Type("3");
    document.New();
    EXPECT_TRUE(Journals().isEmpty()) << "made new";
    Type("4");
    ASSERT_TRUE(document.Open(filePath));
    EXPECT_TRUE(Journals().isEmpty()) << "another file opened";
    Type("5");
    journal.Discard();
    EXPECT_TRUE(Journals().isEmpty()) << "discarded";
}

// A journal is offered only once the program that writes it is gone.
TEST_F(DocumentJournalTest, OnlyTheJournalOfAProgramThatIsGoneIsAnOrphan)
{
    auto other = std::make_unique<TDocument>();
    auto otherJournal = std::make_unique<TDocumentJournal>(*other);
    TRichEdit otherView;
    otherView.SetDocument(*other);
    otherView.ReplaceSelection("Пункт 9");
    QCoreApplication::sendPostedEvents(otherJournal.get());
    ASSERT_EQ(Journals().size(), 1);
    EXPECT_TRUE(TJournalFile::Orphans().empty());
    // Dropped as a kill would drop it: nothing is removed.
    otherView.SetDocument(document);
    otherJournal.reset();
    other.reset();
    std::vector<std::unique_ptr<TJournalFile>> orphans = TJournalFile::Orphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(Journal::Read(orphans[0]->ReadAll()).changes.size(), 2u);
    // Held by this program now: another start does not offer it meanwhile.
    EXPECT_TRUE(TJournalFile::Orphans().empty());
}

// An edit made while the file is no longer the one the document read keeps the text in the
// journal, since the file cannot stand for it.
TEST_F(DocumentJournalTest, AFileChangedBeforeTheFirstEditIsNotTheBase)
{
    ASSERT_TRUE(document.Open(filePath));
    WriteBytes(filePath, "другой текст");
    Type("Ж");
    const std::string bytes = JournalBytes();
    EXPECT_FALSE(Journal::Read(bytes).NeedsBaseFile());
    ExpectRebuilt("file changed");
}

// After a whole text the file is no longer needed, whatever happens to it.
TEST_F(DocumentJournalTest, AWholeTextStandsForTheFileFromThenOn)
{
    ASSERT_TRUE(document.Open(filePath));
    Type("Ж");
    document.SetEncoding({TEncoding::Utf8, false});
    document.ReplaceAll(TSearchPattern(",", false, true), ".", view.Place());
    Type("ё");
    WriteBytes(filePath, "другой текст");
    EndTurn();
    EXPECT_FALSE(Journal::Read(JournalBytes()).NeedsBaseFile());
    ExpectRebuilt("file changed after Replace all");
}

}  // namespace
