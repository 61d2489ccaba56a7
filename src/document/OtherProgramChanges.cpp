/*
 * Decides from file stamps when the user hears of another program's change to the document's file,
 * and acts on the answer. Activated and Touched lead to Check, which compares stamps, drops a
 * change already heard of or declined, and otherwise tells, or asks and rereads. MayOverwrite
 * makes the same comparison before a save, but heeds neither the active window nor an earlier
 * answer. TWork objects count nested work, during which Check only leaves a mark for later. A File
 * change of the document clears the memory of earlier answers.
 */
#include "document/OtherProgramChanges.h"

#include "document/Document.h"
#include "platform/FileWatch.h"
#include "platform/Handlers.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QWidget>

#include <utility>

namespace {

const QString FileChangedText = QStringLiteral("Файл «%1» изменён другой программой.\nПеречитать его?");
const QString FileChangedEditedText = QStringLiteral(
    "Файл «%1» изменён другой программой, а в окне есть несохранённые правки.\n"
    "Перечитать файл? Ваши правки будут потеряны.");
const QString RereadButton = QStringLiteral("&Перечитать");
const QString KeepTextButton = QStringLiteral("&Оставить как есть");
const QString RereadLosingEditsButton = QStringLiteral("&Перечитать и потерять правки");
const QString KeepEditsButton = QStringLiteral("&Оставить мои правки");
const QString OverwriteText = QStringLiteral(
    "Файл «%1» изменён другой программой после того, как был открыт или сохранён здесь.\n"
    "Записать поверх него текст из окна? Изменения другой программы будут потеряны.");
const QString OverwriteButton = QStringLiteral("&Перезаписать");
const QString KeepFileButton = QStringLiteral("&Не перезаписывать");
const QString FileGoneText = QStringLiteral(
    "Файл «%1» удалён или перемещён другой программой.\n"
    "Текст остаётся в окне; сохраните его, чтобы записать файл снова.");

}  // namespace

TOtherProgramChanges::TOtherProgramChanges(TDocument& document, TPlatform& platform, QWidget* owner, QString caption,
                                           TPost post)
    : QObject(owner),
      document_(document),
      platform_(platform),
      owner_(owner),
      caption_(std::move(caption)),
      post_(std::move(post))
{
    connect(&document_, &TDocument::Changed, this, [this](TDocumentParts parts) {
        if (parts.testFlag(TDocumentPart::File))
            DocumentFileChanged();
    });
    // The document may already have a file, whose signal came before the connection.
    DocumentFileChanged();
}

TOtherProgramChanges::~TOtherProgramChanges() = default;

TOtherProgramChanges::TWork::TWork(TOtherProgramChanges& changes) : changes_(changes)
{
    ++changes_.working_;
}

TOtherProgramChanges::TWork::~TWork()
{
    // With work nested twice the count goes 2, 1, 0, and only the last step posts. However many
    // checks came meanwhile, one mark stands for them, and it is cleared before posting.
    if (--changes_.working_ == 0 && std::exchange(changes_.checkPending_, false))
        changes_.post_([changes = &changes_] { changes->Check(); });
}

void TOtherProgramChanges::Activated()
{
    active_ = true;
    Check();
}

// Leaving the window for its own question or progress window does not count as leaving it.
void TOtherProgramChanges::Deactivated()
{
    // noticed_ stays, so coming back does not repeat a question about the same stamp.
    active_ = false;
    if (working_ == 0)
        kept_ = false;
}

void TOtherProgramChanges::Touched()
{
    Check();
}

void TOtherProgramChanges::Check()
{
    if (!active_)
        return;
    if (working_ != 0) {
        checkPending_ = true;
        return;
    }
    using enum TFileChange;
    const TFileChange change = FileChange();
    // Say the text was kept at one stamp and the file is written again: Noticed() is false for the
    // new stamp, but kept_ holds the question back. It does not hold back Gone, which is told of
    // even then.
    if (change == None || Noticed() || (change == Changed && kept_))
        return;
    const TWork work(*this);
    // Noted before the question opens, so a write made while it is open leaves a different stamp
    // and is not taken for this one.
    Notice();
    if (change == Gone) {
        TellGone();
        return;
    }
    if (AskToReread()) {
        if (Reread)
            Reread();
    } else {
        kept_ = true;
    }
}

// Unsaved edits are kept unless the user chooses to lose them.
bool TOtherProgramChanges::AskToReread()
{
    const bool edited = document_.Modified();
    TChoiceBox box;
    box.Caption = caption_;
    box.Text = (edited ? FileChangedEditedText : FileChangedText).arg(document_.FileName());
    box.Icon = edited ? TMessageIcon::Warning : TMessageIcon::Question;
    box.Buttons = edited ? QStringList{RereadLosingEditsButton, KeepEditsButton}
                         : QStringList{RereadButton, KeepTextButton};
    // Button 0 rereads and 1 keeps the text, so with unsaved edits the default loses nothing.
    box.Default = edited ? 1 : 0;
    box.Escape = 1;
    return platform_.AskChoice(owner_, box) == 0;
}

// The text is all that is left of the file: the save prompts guard it from here.
void TOtherProgramChanges::TellGone()
{
    // Marked before the box opens, so the text already counts as unsaved while it is shown.
    document_.SetModified(true);
    platform_.MessageBox(owner_, FileGoneText.arg(document_.FileName()), caption_, TMessageButtons::Ok,
                         TMessageIcon::Information);
}

bool TOtherProgramChanges::MayOverwrite(const QString& path)
{
    const QString own = document_.FileName();
    // QFileInfo compares the files, not the spelling of their paths. A file that is gone is
    // written without a question, as there is nothing to overwrite.
    if (own.isEmpty() || QFileInfo(path) != QFileInfo(own) || FileChange() != TFileChange::Changed)
        return true;
    const TWork work(*this);
    Notice();
    TChoiceBox box;
    box.Caption = caption_;
    box.Text = OverwriteText.arg(own);
    box.Icon = TMessageIcon::Warning;
    box.Buttons = {OverwriteButton, KeepFileButton};
    box.Default = 1;
    box.Escape = 1;
    return platform_.AskChoice(owner_, box) == 0;
}

TOtherProgramChanges::TFileChange TOtherProgramChanges::FileChange() const
{
    if (document_.FileName().isEmpty())
        return TFileChange::None;
    const TFileStamp now = FileStampOf(document_.FileName());
    if (now == document_.FileStamp())
        return TFileChange::None;
    return now.exists ? TFileChange::Changed : TFileChange::Gone;
}

bool TOtherProgramChanges::Noticed() const
{
    return noticed_ && *noticed_ == FileStampOf(document_.FileName());
}

void TOtherProgramChanges::Notice()
{
    noticed_ = FileStampOf(document_.FileName());
}

void TOtherProgramChanges::DocumentFileChanged()
{
    noticed_.reset();
    kept_ = false;
    const QString path = document_.FileName();
    if (!watch_ && !path.isEmpty()) {
        watch_ = new TFileWatch(this);
        connect(watch_, &TFileWatch::Touched, this, [this] { RunHandler([this] { Touched(); }); });
    }
    // An empty path is passed on too, or the watch would stay on the former file.
    if (watch_)
        watch_->Watch(path);
}
