/*
 * Keeps recovery records in a locked file until they are removed or picked up by a later start. A
 * journal is created, or found and locked, by a static method; its owner then appends records
 * straight to the system, while a thread runs queued jobs and pushes the bytes to disk. One mutex
 * orders reads and writes of the file, the other guards the flags and job queue the thread sleeps
 * on, and the two are not held together. The thread has to be stopped before the file closes.
 */
#include "platform/JournalFile.h"

#include "core/Exceptions.h"
#include "platform/DocumentFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#include <unistd.h>
#else
#include <io.h>
#include <windows.h>
#endif

namespace {

const QString JournalSuffix = QStringLiteral(".journal");
// A journal being made, not yet whole enough to be offered.
const QString NewSuffix = QStringLiteral(".new");

// Made with no access for others: a journal holds what the user typed.
QString MadeRecoveryFolder()
{
    const QString folder = RecoveryFolder();
    if (!QDir().mkpath(folder))
        throw EFCreateError(folder.toStdString());
    // mkpath also succeeds on a folder that already exists, so one with wider permissions is
    // narrowed here too.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

}  // namespace

QString RecoveryFolder()
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                    QStringLiteral("/Marvolt/recovery"));
#else
    // As freedesktop.org's base directories have it: a relative XDG_STATE_HOME is to be ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable gives an empty string, which is not absolute either, so both cases fall
    // back to the home folder.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/marvolt/recovery");
#endif
}

TJournalFile::~TJournalFile()
{
    StopSyncing();
}

std::unique_ptr<TJournalFile> TJournalFile::Create(std::string_view start)
{
    static std::atomic<int> made{0};
    const QString folder = MadeRecoveryFolder();
    // The time first, so that journals changed in the same tick of the file clock keep their
    // order; the count tells apart two made by this program within a millisecond.
    const QString name = QStringLiteral("%1/%2-%3-%4")
                             .arg(folder)
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(QCoreApplication::applicationPid())
                             .arg(made++);
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<TJournalFile> journal(new TJournalFile);
    journal->file_.setFileName(name + NewSuffix);
    if (!journal->file_.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw EFCreateError(journal->file_.fileName().toStdString());
    // Locked and whole before another program can find it under its name; renamed by path, as
    // QFile::rename would close it.
    journal->path_ = name + JournalSuffix;
    try {
        if (!journal->Lock())
            throw EFCreateError(journal->file_.fileName().toStdString());
        journal->Append({start});
        if (!QFile::rename(journal->file_.fileName(), journal->path_))
            throw EFCreateError(journal->path_.toStdString());
    } catch (...) {
        // file_ still carries the .new name here, so a failed start leaves no half-made journal
        // behind.
        journal->file_.remove();
        throw;
    }
    // Set before the thread exists, so it needs no lock. The Append above has already set
    // unsynced_, so the thread's first sync covers the new folder entry as well.
    journal->folderUnsynced_ = true;
    journal->StartSyncing();
    return journal;
}

std::vector<std::unique_ptr<TJournalFile>> TJournalFile::Orphans()
{
    std::vector<std::unique_ptr<TJournalFile>> orphans;
    const QDir folder(RecoveryFolder());
    // The pattern passes over names ending in .new, which are still being made.
    QFileInfoList files = folder.entryInfoList({QStringLiteral("*") + JournalSuffix}, QDir::Files);
    std::sort(files.begin(), files.end(), [](const QFileInfo& one, const QFileInfo& other) {
        return std::pair(one.lastModified(), one.fileName()) < std::pair(other.lastModified(), other.fileName());
    });
    for (const QFileInfo& file : files) {
        std::unique_ptr<TJournalFile> journal(new TJournalFile);
        journal->path_ = file.absoluteFilePath();
        journal->file_.setFileName(journal->path_);
        // A journal that fails to open or is locked elsewhere is dropped, and its destructor
        // closes the file.
        if (journal->file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && journal->Lock())
            orphans.push_back(std::move(journal));
    }
    return orphans;
}

bool TJournalFile::Lock()
{
#ifdef Q_OS_UNIX
    // The lock belongs to the open file, not its name: it survives the rename in Create and ends
    // when the process dies. LOCK_NB makes a held lock fail at once instead of waiting.
    return ::flock(file_.handle(), LOCK_EX | LOCK_NB) == 0;
#else
    OVERLAPPED start{};
    return LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(file_.handle())),
                      LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start) != 0;
#endif
}

QDateTime TJournalFile::LastChange() const
{
    return QFileInfo(path_).lastModified();
}

std::string TJournalFile::ReadAll()
{
    const std::lock_guard lock(writing_);
    std::string bytes(static_cast<std::size_t>(std::max<qint64>(file_.size(), 0)), '\0');
    // Reading everything leaves the position at the end, where the next append continues.
    if (!file_.seek(0) || file_.read(bytes.data(), static_cast<qint64>(bytes.size())) != qint64(bytes.size()))
        return {};
    return bytes;
}

void TJournalFile::Append(std::initializer_list<std::string_view> pieces)
{
    {
        // Held across all pieces, so a job's record cannot land in the middle of them.
        const std::lock_guard lock(writing_);
        for (const std::string_view piece : pieces)
            AppendLocked(piece);
    }
    const std::lock_guard lock(state_);
    unsynced_ = true;
    wake_.notify_one();
}

// The caller holds writing_. A short write counts as a failure.
void TJournalFile::AppendLocked(std::string_view bytes)
{
    if (file_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw EWriteError();
}

void TJournalFile::AppendLater(TJob job)
{
    const std::lock_guard lock(state_);
    jobs_.push_back(std::move(job));
    wake_.notify_one();
}

void TJournalFile::Remove()
{
    // The thread uses file_ without owning it, so it must be gone before the file is closed.
    StopSyncing();
    file_.close();
    QFile::remove(path_);
}

void TJournalFile::StartSyncing()
{
    syncing_ = std::thread([this] {
        std::unique_lock lock(state_);
        while (!stop_) {
            wake_.wait(lock, [this] { return stop_ || unsynced_ || !jobs_.empty(); });
            // Jobs go before syncing, so a record they write shares the sync that follows.
            if (!jobs_.empty()) {
                const TJob job = std::move(jobs_.front());
                jobs_.erase(jobs_.begin());
                // Unlocked while the job runs, or Append and AppendLater would wait for it.
                lock.unlock();
                const std::string record = job(stop_);
                bool written = false;
                if (!record.empty() && !stop_) {
                    const std::lock_guard writing(writing_);
                    // A job's record that fails is only a checksum the less.
                    written = file_.write(record.data(), qint64(record.size())) == qint64(record.size());
                }
                lock.lock();
                // Keeps a flag that Append may have set while the lock was released.
                unsynced_ = unsynced_ || written;
                continue;
            }
            // Appends close together share one sync.
            wake_.wait_for(lock, std::chrono::milliseconds(SyncDelayMs), [this] { return stop_.load(); });
            if (stop_)
                break;
            // Cleared before the sync: an append arriving during it sets the flag again and gets
            // another round, where clearing afterwards would lose it.
            unsynced_ = false;
            const bool folder = std::exchange(folderUnsynced_, false);
            lock.unlock();
            Sync();
            if (folder)
                SyncFolder(QFileInfo(path_).absolutePath());
            lock.lock();
        }
    });
}

void TJournalFile::StopSyncing()
{
    {
        const std::lock_guard lock(state_);
        // Set under the lock, so the thread cannot miss the wake-up between testing its condition
        // and falling asleep.
        stop_ = true;
        wake_.notify_one();
    }
    // False for journals from Orphans, which start no thread, and on the destructor's call after
    // Remove.
    if (syncing_.joinable())
        syncing_.join();
}

void TJournalFile::Sync()
{
#ifdef Q_OS_UNIX
    ::fdatasync(file_.handle());
#else
    FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file_.handle())));
#endif
}
