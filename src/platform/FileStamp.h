#pragma once

#include <QString>

#include <cstdint>

// What tells one state of a file from another without reading it: the file itself (its device
// and inode, which a replacement by rename changes), its size and the time it was last written.
// A rewrite that keeps both the file and its size within one tick of the system's file clock
// (a few milliseconds) goes unseen.
struct TFileStamp {
    // False when there is no regular file at the path: none at all, a folder, a pipe or a device.
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t writtenNs = 0;

    bool operator==(const TFileStamp&) const = default;
    // The same file, whatever was written to it since.
    bool SameFile(const TFileStamp& other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};

// The stamp of the file at the path now; symbolic links are followed.
TFileStamp FileStampOf(const QString& path);
