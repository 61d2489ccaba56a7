#include "platform/FileWatch.h"

#include <QFileInfo>

TFileWatch::TFileWatch(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, &TFileWatch::Settled);
}

TFileWatch::~TFileWatch() = default;

void TFileWatch::Watch(const QString& path)
{
    // Made for the first file: a document that never has one holds none of the system's watches.
    if (!watcher_) {
        if (path.isEmpty())
            return;
        watcher_ = std::make_unique<QFileSystemWatcher>();
        connect(watcher_.get(), &QFileSystemWatcher::fileChanged, this, &TFileWatch::Notice);
        connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, &TFileWatch::Notice);
    }
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    if (folder != folder_) {
        if (watcher_->directories().contains(folder_))
            watcher_->removePath(folder_);
        folder_ = folder;
        WatchFolder();
    }
    if (watcher_->files().contains(path_))
        watcher_->removePath(path_);
    path_ = path;
    WatchFile(FileStampOf(path_));
}

// Not started again by each change, so that a file written without a pause is still told of,
// once per settling time.
void TFileWatch::Notice()
{
    if (!settle_.isActive())
        settle_.start();
}

void TFileWatch::Settled()
{
    WatchFolder();
    const TFileStamp now = FileStampOf(path_);
    if (!now.SameFile(watched_) || !watcher_->files().contains(path_))
        WatchFile(now);
    emit Touched();
}

void TFileWatch::WatchFolder()
{
    if (!folder_.isEmpty() && !watcher_->directories().contains(folder_) && QFileInfo(folder_).isDir())
        watcher_->addPath(folder_);
}

// A file that another took the place of sends nothing more: the watch moves to the new one. It is
// made anew even for the same file, which the program's own save may just have replaced: the late
// news of the old file would otherwise drop the watch on the new one.
void TFileWatch::WatchFile(const TFileStamp& stamp)
{
    if (watcher_->files().contains(path_))
        watcher_->removePath(path_);
    watched_ = {};
    if (stamp.exists && watcher_->addPath(path_))
        watched_ = stamp;
}
