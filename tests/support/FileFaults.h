#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Files and folders that refuse to be read or written, set up by the tests themselves. Root
// passes every permission check, so the immutable flag, an unprivileged file system user for
// the thread, or a small tmpfs of the test's own stand in where permissions do not hold.

// True when this thread may write the file, or create files in the folder.
inline bool Writable(const QString& path)
{
    if (QFileInfo(path).isDir()) {
        const QByteArray probe = QFile::encodeName(path + QStringLiteral("/probe"));
        const int descriptor = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (descriptor < 0)
            return false;
        ::close(descriptor);
        ::unlink(probe.constData());
        return true;
    }
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// True when this thread may read the file.
inline bool Readable(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// False, with errno set, when the file system keeps the flag as it was.
inline bool SetImmutable(const QString& path, bool immutable)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return done;
}

// Files and folders made read-only, writable again when this ends.
class ReadOnlyPaths {
public:
    ReadOnlyPaths() = default;
    ReadOnlyPaths(const ReadOnlyPaths&) = delete;
    ReadOnlyPaths& operator=(const ReadOnlyPaths&) = delete;
    ~ReadOnlyPaths() { Release(); }

    // Gives the path the mode, and the immutable flag where the mode does not stop this thread;
    // empty when the path is read-only now, otherwise why it is not.
    std::string Lock(const QString& path, mode_t mode)
    {
        const QByteArray name = QFile::encodeName(path);
        struct stat info {};
        if (::stat(name.constData(), &info) != 0 || ::chmod(name.constData(), mode) != 0)
            return "cannot change the permissions of " + path.toStdString() + ": " + std::strerror(errno);
        locked_.emplace_back(path, info.st_mode & 07777, false);
        if (!Writable(path))
            return {};
        if (!SetImmutable(path, true))
            return "neither permissions nor the immutable flag stop writes to " + path.toStdString() + ": " +
                std::strerror(errno);
        std::get<2>(locked_.back()) = true;
        if (Writable(path))
            return "the immutable flag does not stop writes to " + path.toStdString();
        return {};
    }

    void Release()
    {
        for (auto it = locked_.rbegin(); it != locked_.rend(); ++it) {
            const auto& [path, mode, immutable] = *it;
            if (immutable)
                SetImmutable(path, false);
            ::chmod(QFile::encodeName(path).constData(), mode);
        }
        locked_.clear();
    }

private:
    std::vector<std::tuple<QString, mode_t, bool>> locked_;
};

// While it lives, this thread meets the file system's permission checks as the user nobody
// would, when the process runs as root; otherwise it changes nothing.
class UnprivilegedFileAccess {
public:
    UnprivilegedFileAccess()
    {
        if (::geteuid() == 0) {
            ::setfsuid(Nobody);
            active_ = ::setfsuid(Nobody) == int(Nobody);
        }
    }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;
    ~UnprivilegedFileAccess()
    {
        if (active_)
            ::setfsuid(0);
    }

private:
    static constexpr uid_t Nobody = 65534;
    bool active_ = false;
};

// A tmpfs of a few kilobytes on an empty folder, unmounted when this ends.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& mountPoint, const char* size) : mountPoint_(mountPoint)
    {
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }

    bool Mounted() const { return mounted_; }
    // Why it is not mounted.
    const std::string& Error() const { return error_; }

    // Writes a filler file until the file system takes no more; the errno that stopped it.
    int Fill() const
    {
        const int descriptor =
            ::open(QFile::encodeName(mountPoint_ + QStringLiteral("/filler")).constData(), O_WRONLY | O_CREAT, 0644);
        if (descriptor < 0)
            return errno;
        const std::string block(4096, 'f');
        while (::write(descriptor, block.data(), block.size()) > 0) {
        }
        const int error = errno;
        ::close(descriptor);
        return error;
    }

private:
    QString mountPoint_;
    bool mounted_ = false;
    std::string error_;
};

// A FIFO that has a writer before anything reads it. Opening a FIFO for writing waits for a
// reader, so one of its own comes first and stays until the pipe goes.
class TPipeWithWriter {
public:
    TPipeWithWriter() = default;
    TPipeWithWriter(const TPipeWithWriter&) = delete;
    TPipeWithWriter& operator=(const TPipeWithWriter&) = delete;
    ~TPipeWithWriter()
    {
        CloseWriter();
        if (keeper_ >= 0)
            ::close(keeper_);
    }

    // False, with errno set, when the FIFO cannot be made or opened.
    bool Open(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (::mkfifo(name.constData(), 0600) != 0)
            return false;
        keeper_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        if (keeper_ < 0)
            return false;
        writer_ = ::open(name.constData(), O_WRONLY);
        return writer_ >= 0;
    }

    int Writer() const { return writer_; }

    // The pipe's end for its reader.
    void CloseWriter()
    {
        if (writer_ >= 0)
            ::close(std::exchange(writer_, -1));
    }

private:
    int keeper_ = -1;
    int writer_ = -1;
};
