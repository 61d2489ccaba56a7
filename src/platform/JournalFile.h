#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The folder of the recovery journals, in the user's own data and never beside a document:
// $XDG_STATE_HOME/marvolt/recovery (~/.local/state/marvolt/recovery when unset), and
// %LOCALAPPDATA%\Marvolt\recovery on Windows.
QString RecoveryFolder();

// A recovery journal file, locked by this program while it holds it, so that no other program
// offers it: a lock that can be taken means that the program which wrote the journal is gone.
// What is appended reaches the system at once (a kill loses nothing) and the disk within a
// second (a power cut loses that second at most), synced by a thread of its own so that no
// keystroke waits for the disk.
class TJournalFile {
public:
    // How long the syncing thread gathers appends before it syncs them.
    static constexpr int SyncDelayMs = 250;

    TJournalFile(const TJournalFile&) = delete;
    TJournalFile& operator=(const TJournalFile&) = delete;
    // Closes the file and lets it go; the file stays for a later start to offer.
    ~TJournalFile();

    // A new journal in the recovery folder that starts with the bytes given, which are in it
    // before its name is; throws EFCreateError when the folder or the file cannot be made.
    static std::unique_ptr<TJournalFile> Create(std::string_view start);
    // The journals in the recovery folder that no running program holds, oldest change first,
    // each locked by this program from now on.
    static std::vector<std::unique_ptr<TJournalFile>> Orphans();

    QString Path() const { return path_; }
    // When it was last appended to.
    QDateTime LastChange() const;
    // Its whole bytes; empty when it cannot be read.
    std::string ReadAll();

    // Throws EWriteError when the system refuses the bytes.
    void Append(std::initializer_list<std::string_view> pieces);
    // Runs the job on the syncing thread and appends what it gives, if anything; the job is
    // told to stop when the journal goes.
    using TJob = std::function<std::string(const std::atomic<bool>& stop)>;
    void AppendLater(TJob job);
    // Deletes the file; nothing is appended after.
    void Remove();

private:
    TJournalFile() = default;
    bool Lock();
    void StartSyncing();
    void StopSyncing();
    void Sync();
    void AppendLocked(std::string_view bytes);

    QString path_;
    QFile file_;
    // Appends from the window and from the syncing thread, one at a time.
    std::mutex writing_;
    std::mutex state_;
    std::condition_variable wake_;
    bool unsynced_ = false;
    bool folderUnsynced_ = false;
    std::vector<TJob> jobs_;
    std::atomic<bool> stop_{false};
    std::thread syncing_;
};
