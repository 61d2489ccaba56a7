#include "platform/DocumentFile.h"

#include "core/ByteWords.h"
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
#include <utility>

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
    : file_(path), waiting_(waiting), pieceSize_(pieceSize), bytes_(pieceSize, '\0'), given_(encoding)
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
        const ssize_t read = ::read(pipe_, bytes_.data(), pieceSize_);
        if (read == 0 || (read < 0 && errno != EAGAIN)) {
            ::close(pipe_);
            pipe_ = -1;
            throw EFOpenError(path.toStdString());
        }
        probed_ = std::max<qint64>(read, 0);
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

std::optional<std::size_t> TDocumentFileReader::NextPiece(char* text)
{
    const std::string_view bytes = NextBytes();
    if (bytes.empty()) {
        if (std::exchange(finished_, true))
            return std::nullopt;
        if (!decoder_)
            Decide();
        const std::size_t length = decoder_->Finish(text);
        if (!given_ && encoding_.encoding == TEncoding::Utf8)
            detector_.Utf8Checked(decoder_->Valid());
        return length;
    }
    if (!decoder_) {
        detector_.Feed(bytes);
        if (!given_ && byte_words::AsciiRun(bytes.data(), bytes.data() + bytes.size()) == bytes.size()) {
            std::memcpy(text, bytes.data(), bytes.size());
            return bytes.size();
        }
        Decide();
    } else if (!given_) {
        // A UTF-8 decoder judges the bytes as UTF-8 anyway.
        if (encoding_.encoding == TEncoding::Utf8)
            detector_.FeedLeavingUtf8(bytes);
        else
            detector_.Feed(bytes);
    }
    return decoder_->Decode(bytes, text);
}

void TDocumentFileReader::Decide()
{
    encoding_ = given_ ? detector_.As(*given_) : detector_.SoFar();
    decoder_.emplace(encoding_);
}

bool TDocumentFileReader::Misread() const
{
    return !given_ && detector_.Result() != encoding_;
}

void TDocumentFileReader::Restart()
{
    encoding_ = given_ ? encoding_ : detector_.Result();
    given_ = encoding_.encoding;
    decoder_.emplace(encoding_);
    finished_ = false;
    heldRead_ = 0;
    // Should the rewind fail, the text just ends early, as after any read error.
    if (!ReadsOnce())
        atEnd_ = !file_.seek(0);
}

std::string_view TDocumentFileReader::NextBytes()
{
    if (ReadsOnce()) {
        if (heldRead_ == held_.size() && !atEnd_) {
            held_.resize(heldRead_ + pieceSize_);
            const qint64 read = Read(held_.data() + heldRead_, static_cast<qint64>(pieceSize_));
            held_.resize(heldRead_ + static_cast<std::size_t>(std::max<qint64>(read, 0)));
            atEnd_ = read <= 0;
        }
        const std::string_view piece = std::string_view(held_).substr(heldRead_, pieceSize_);
        heldRead_ += piece.size();
        return piece;
    }
    if (atEnd_)
        return {};
    const qint64 read = Read(bytes_.data(), static_cast<qint64>(pieceSize_));
    atEnd_ = read <= 0;
    return atEnd_ ? std::string_view() : std::string_view(bytes_.data(), static_cast<std::size_t>(read));
}

qint64 TDocumentFileReader::Read(char* into, qint64 size)
{
    if (pipe_ < 0)
        return file_.read(into, size);
    // The look for a writer read into the piece buffer: those bytes come first.
    if (probed_ != 0) {
        const qint64 read = std::exchange(probed_, 0);
        std::memmove(into, bytes_.data(), static_cast<std::size_t>(read));
        return read;
    }
    return ReadPipe(into, size);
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
    if (auto* saveFile = dynamic_cast<QSaveFile*>(file.get()); saveFile && !saveFile->commit())
        throw EWriteError();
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
