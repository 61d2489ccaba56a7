#include "platform/DocumentFile.h"

#include "core/Exceptions.h"
#include "core/Utf8.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Encoding in pieces keeps a second whole copy of a large document out of memory.
constexpr std::size_t EncodeChunk = 256 << 10;

// How long one wait for a pipe's next bytes lasts before the progress is told again.
constexpr int PipeWaitMs = 50;

// Length of the longest prefix of text, at most limit bytes, that ends on a character boundary.
std::size_t CharacterBoundary(std::string_view text, std::size_t limit)
{
    if (limit >= text.size())
        return text.size();
    while (limit > 0 && IsContinuationByte(static_cast<unsigned char>(text[limit])))
        --limit;
    return limit;
}

std::filesystem::path NativePath(const QString& path)
{
#ifdef _WIN32
    return path.toStdWString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

bool HasOtherHardLinks(const QString& path)
{
    std::error_code error;
    const auto links = std::filesystem::hard_link_count(NativePath(path), error);
    return !error && links > 1;
}

std::unique_ptr<QFileDevice> OpenForWriting(const QString& path)
{
    // A file with other hard links must keep its identity, so it is written in place.
    if (HasOtherHardLinks(path)) {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        return file;
    }
    auto file = std::make_unique<QSaveFile>(path);
    // A folder that takes no temporary file is still written, in place.
    file->setDirectWriteFallback(true);
    if (!file->open(QIODevice::WriteOnly))
        return nullptr;
    return file;
}

}  // namespace

TDocumentFileReader::TDocumentFileReader(const QString& path, const ReadProgress& waiting,
                                         std::optional<TEncoding> encoding, std::size_t pieceSize)
    : file_(path), waiting_(waiting), reader_(*this, pieceSize, encoding)
{
#ifdef Q_OS_UNIX
    // A plain open() of a pipe waits for a writer, and the read() of a terminal for a line.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))) {
        if (descriptor >= 0)
            ::close(descriptor);
        throw EFOpenError(path.toStdString());
    }
    if (S_ISFIFO(status.st_mode)) {
        pipe_ = descriptor;
        // Without a writer the read finds the end at once; with one it finds bytes or none yet.
        held_.resize(pieceSize);
        const ssize_t read = ::read(pipe_, held_.data(), pieceSize);
        if (read == 0 || (read < 0 && errno != EAGAIN)) {
            ::close(pipe_);
            pipe_ = -1;
            throw EFOpenError(path.toStdString());
        }
        held_.resize(static_cast<std::size_t>(std::max<ssize_t>(read, 0)));
        return;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file_.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw EFOpenError(path.toStdString());
    }
#else
    if (!file_.open(QIODevice::ReadOnly))
        throw EFOpenError(path.toStdString());
#endif
}

TDocumentFileReader::~TDocumentFileReader()
{
#ifdef Q_OS_UNIX
    if (pipe_ >= 0)
        ::close(pipe_);
#endif
}

std::size_t TDocumentFileReader::Read(char* into, std::size_t size)
{
    if (!ReadsOnce())
        return static_cast<std::size_t>(std::max<qint64>(file_.read(into, static_cast<qint64>(size)), 0));
    if (heldRead_ == held_.size() && !ended_) {
        held_.resize(heldRead_ + size);
        const qint64 read = ReadOnce(held_.data() + heldRead_, static_cast<qint64>(size));
        held_.resize(heldRead_ + static_cast<std::size_t>(std::max<qint64>(read, 0)));
        ended_ = read <= 0;
    }
    const std::size_t given = std::min(size, held_.size() - heldRead_);
    std::memcpy(into, held_.data() + heldRead_, given);
    heldRead_ += given;
    return given;
}

bool TDocumentFileReader::Rewind()
{
    if (!ReadsOnce())
        return file_.seek(0);
    heldRead_ = 0;
    return true;
}

qint64 TDocumentFileReader::ReadOnce(char* into, qint64 size)
{
    return pipe_ < 0 ? file_.read(into, size) : ReadPipe(into, size);
}

// Waits for the pipe's next bytes without blocking, so that the user can stop the wait;
// 0 at the pipe's end and once stopped.
qint64 TDocumentFileReader::ReadPipe(char* into, qint64 size)
{
#ifdef Q_OS_UNIX
    for (;;) {
        const ssize_t read = ::read(pipe_, into, static_cast<std::size_t>(size));
        if (read >= 0)
            return read;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return read;
        pollfd ready{pipe_, POLLIN, 0};
        if (::poll(&ready, 1, PipeWaitMs) == 0 && waiting_ && !waiting_(static_cast<qint64>(heldRead_), 0)) {
            stopped_ = true;
            return 0;
        }
    }
#else
    Q_UNUSED(into);
    Q_UNUSED(size);
    return 0;
#endif
}

void WriteDocumentFile(const QString& path, std::string_view utf8Text, const TFileEncoding& encoding,
                       const WriteProgress& progress)
{
    const auto total = static_cast<qint64>(utf8Text.size());
    const std::unique_ptr<QFileDevice> file = OpenForWriting(path);
    if (!file)
        throw EFCreateError(path.toStdString());
    const std::string_view mark = encoding.byteOrderMark ? ByteOrderMark(encoding.encoding) : std::string_view();
    if (file->write(mark.data(), static_cast<qint64>(mark.size())) != static_cast<qint64>(mark.size()))
        throw EWriteError();
    // One buffer for every piece: no allocation and no first touch of new memory per piece.
    std::string bytes(MaxEncodedBytesPerByte * std::min(utf8Text.size(), EncodeChunk), '\0');
    while (!utf8Text.empty()) {
        const std::size_t length = CharacterBoundary(utf8Text, EncodeChunk);
        const auto size =
            static_cast<qint64>(EncodeInto(utf8Text.substr(0, length), encoding.encoding, bytes.data()));
        if (file->write(bytes.data(), size) != size)
            throw EWriteError();
        utf8Text.remove_prefix(length);
        if (progress)
            progress(total - static_cast<qint64>(utf8Text.size()), total);
    }
    // QSaveFile::commit ignores a failure of its own final flush and would put
    // a short file in place of the old one, so the buffer is flushed first.
    if (!file->flush())
        throw EWriteError();
    if (auto* saveFile = dynamic_cast<QSaveFile*>(file.get())) {
        if (!saveFile->commit()) {
            // The new text is whole but cannot take the file's place: on Windows, while another
            // program (Excel, say) holds the file open. As when the file cannot be opened at all.
            if (saveFile->error() == QFileDevice::RenameError)
                throw EFCreateError(path.toStdString());
            throw EWriteError();
        }
        SyncFolder(QFileInfo(path).absolutePath());
    }
}

void SyncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
#else
    // Windows offers no sync of a folder.
    Q_UNUSED(folder);
#endif
}

bool FileIsReadOnly(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // The owner's write bit plays the part of the read-only attribute, which even
    // a privileged user sees; a file we may not write is read-only to us as well.
    return !info.permissions().testFlag(QFileDevice::WriteOwner) || !info.isWritable();
}
