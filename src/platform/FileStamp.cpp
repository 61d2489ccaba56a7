/*
 * Takes a file's identity, size and write time from the file system without opening it; whatever
 * is not a regular file gives the default stamp, so two such stamps compare equal.
 */
#include "platform/FileStamp.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <chrono>
#include <filesystem>
#endif

TFileStamp FileStampOf(const QString& path)
{
    if (path.isEmpty())
        return {};
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
    return {true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
#else
    // Without inodes a replacement shows only in the size and the time.
    std::error_code error;
    const std::filesystem::path native = path.toStdWString();
    if (!std::filesystem::is_regular_file(native, error))
        return {};
    const auto size = std::filesystem::file_size(native, error);
    const auto written = std::filesystem::last_write_time(native, error);
    if (error)
        return {};
    // With device and inode both 0, SameFile holds here for any two files that exist.
    return {true, 0, 0, static_cast<std::int64_t>(size),
            std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count()};
#endif
}
