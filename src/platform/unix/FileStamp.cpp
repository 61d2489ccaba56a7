/*
 * Stamps a regular file with its device, inode, size and modification time in nanoseconds.
 */
#include "platform/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

TFileStamp FileStampOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    struct stat status {};
    // stat follows symbolic links, so a link gets the stamp of its target.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return {true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}
