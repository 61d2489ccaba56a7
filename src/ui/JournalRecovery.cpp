/*
 * Takes each orphaned journal from reading, through a question, to recovery. Two callbacks do the
 * work on the document and must be set before Offer runs, as an empty std::function throws when
 * called. A journal is removed when the user chooses to delete it or after a complete recovery;
 * the other ways out of a round leave it in place.
 */
#include "ui/JournalRecovery.h"

#include "document/DocumentJournal.h"
#include "platform/JournalFile.h"
#include "platform/Platform.h"
#include "platform/RegionalSettings.h"

#include <QDir>

#include <atomic>
#include <memory>
#include <vector>

namespace {

const QString RecoverQuestion = QStringLiteral(
    "После сбоя остался несохранённый текст документа «%1», последнее изменение %2.\nВосстановить его?");
const QString DamagedTail =
    QStringLiteral("\n\nКонец журнала повреждён: текст вернётся до последней целой записи.");
// The order must match the enum below, because the answer is compared with its values.
const QStringList RecoverAnswers = {QStringLiteral("Восстановить"), QStringLiteral("Оставить на потом"),
                                    QStringLiteral("Удалить")};
const QString Unreadable = QStringLiteral(
    "Файл восстановления %1 повреждён или не является журналом Марвольта; текст из него не восстановить.");
// The enum does not fit this shorter list: here 0 keeps the journal and 1 deletes it.
const QStringList UnreadableAnswers = {QStringLiteral("Оставить на потом"), QStringLiteral("Удалить")};
const QString FileChanged = QStringLiteral(
    "Файл %1 изменён после начала журнала восстановления, а журнал не хранит его прежний текст, так что "
    "правки к нему не применить.\nЖурнал сохранён: %2");
const QString PartlyRecovered = QStringLiteral(
    "Журнал восстановления повреждён: текст восстановлен до первой правки, которая к нему не подходит.\n"
    "Журнал сохранён: %1");

// The buttons of the question, in order.
enum { RecoverButton, KeepButton, DeleteButton };

// Whether the file is still the one the journal's changes start from: by its stamp, or by its
// bytes when only the stamp changed.
bool FileHoldsBase(const TJournalContents& journal)
{
    // The base must be set, which Offer checks before it gets here.
    const QString path = QString::fromStdString(journal.base->path);
    if (path.isEmpty())
        return false;
    // Equal stamps spare reading the whole file. A stamp of a file that did not exist proves
    // nothing, even when the file is still missing.
    if (journal.base->stamp.exists && FileStampOf(path) == journal.base->stamp)
        return true;
    const std::atomic<bool> never{false};
    // Without a recorded checksum the file is not read, and a different stamp alone means that the
    // base is gone.
    return journal.checksum && ChecksumOfFile(path, never) == journal.checksum;
}

}  // namespace

void TJournalRecovery::Offer(QWidget* owner, TPlatform& platform, const QString& untitledName,
                             const QString& caption)
{
    for (const std::unique_ptr<TJournalFile>& journal : TJournalFile::Orphans()) {
        const std::string bytes = journal->ReadAll();
        const TJournalContents contents = Journal::Read(bytes);
        const QString path = QDir::toNativeSeparators(journal->Path());
        if (!contents.base) {
            const TChoiceBox box{Unreadable.arg(path), caption, TMessageIcon::Warning, UnreadableAnswers, 0, 0};
            if (platform.AskChoice(owner, box) == 1)
                journal->Remove();
            continue;
        }
        const QString name =
            contents.base->path.empty() ? untitledName : QString::fromStdString(contents.base->path);
        const QDateTime changed = journal->LastChange();
        // Both texts go into one arg call: with chained calls, a file name that holds "%2" would
        // itself be filled with the date.
        QString question = RecoverQuestion.arg(
            name, FormatShortDate(changed.date()) + u' ' + FormatLongTime(changed.time()));
        if (contents.damaged)
            question += DamagedTail;
        const int answer =
            platform.AskChoice(owner, {question, caption, TMessageIcon::Question, RecoverAnswers, RecoverButton, KeepButton});
        if (answer == DeleteButton)
            journal->Remove();
        // The save prompt comes only after the choice to recover. Cancelling it skips this journal
        // alone, and the next one is still offered.
        if (answer != RecoverButton || !MayReplaceDocument())
            continue;
        const bool fromFile = contents.NeedsBaseFile();
        // Tested before Recover, so a refused journal does not touch the document. Changes that do
        // not need the file are applied whatever became of it.
        if (fromFile && !FileHoldsBase(contents)) {
            platform.MessageBox(owner, FileChanged.arg(name, path), caption, TMessageButtons::Ok,
                                TMessageIcon::Warning);
            continue;
        }
        const TDocument::TRecovery recovery = Recover(contents, fromFile);
        if (!recovery.loaded)
            continue;
        // The recovered part is already in the document, but the journal still holds the changes
        // that did not fit, so it stays.
        if (!recovery.complete) {
            platform.MessageBox(owner, PartlyRecovered.arg(path), caption, TMessageButtons::Ok,
                                TMessageIcon::Warning);
            continue;
        }
        // The text lives on in this program's own journal from here.
        journal->Remove();
    }
}
