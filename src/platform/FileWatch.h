#pragma once

#include "platform/FileStamp.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

// Tells when the file at a path may have changed: written, replaced by another file, removed or
// made anew. The file and its folder are both watched, so that the watch follows a file that a
// rename put in the old one's place and finds a removed file once it is back. Changes are told
// a moment after the first of them, and at most once per settling time however long they go on;
// the file is never read.
class TFileWatch : public QObject {
    Q_OBJECT

public:
    // Long enough to gather the steps of one save by another program, short enough to seem at once.
    static constexpr int SettleMs = 250;

    explicit TFileWatch(QObject* parent = nullptr);
    ~TFileWatch() override;

    // Watches the file at this path from now on, and no other; an empty path watches nothing.
    void Watch(const QString& path);

signals:
    // Something happened to the file or its folder; the file may or may not differ.
    void Touched();

private:
    void Notice();
    void Settled();
    void WatchFolder();
    void WatchFile(const TFileStamp& stamp);

    std::unique_ptr<QFileSystemWatcher> watcher_;
    QTimer settle_;
    QString path_;
    QString folder_;
    // The file that the watch is on.
    TFileStamp watched_;
};
