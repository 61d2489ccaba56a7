#pragma once

#include "core/DocumentReader.h"
#include "core/TextEncoding.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Told the bytes read and the file's size (0 for a pipe); false stops the reading.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

// A document file, or a pipe, read and decoded piece by piece: the file gives its bytes to a
// TDocumentReader, which decides their encoding, decodes them and reads them again when the rest
// of the file belies the first bytes.
class TDocumentFileReader final : private TByteSource {
public:
    // Small enough for a piece and its decoded text to stay in the processor's cache.
    static constexpr std::size_t DefaultPieceSize = 256 << 10;

    // Opens the file without waiting for it. Throws EFOpenError when it cannot be opened, when it
    // is neither a regular file nor a pipe (a terminal or a device would keep the reading going
    // forever), and for a pipe that nothing writes to. While a pipe has nothing to read yet,
    // waiting is told how far the reading has come. The file is read in the given encoding, with
    // its byte-order mark when the file begins with that, or else in the one its bytes show.
    explicit TDocumentFileReader(const QString& path, const ReadProgress& waiting = {},
                                 std::optional<TEncoding> encoding = {}, std::size_t pieceSize = DefaultPieceSize);
    ~TDocumentFileReader();

    // As a TDocumentReader has them.
    std::size_t PieceRoom() const { return reader_.PieceRoom(); }
    std::optional<std::size_t> NextPiece(char* text) { return reader_.NextPiece(text); }
    TFileEncoding Encoding() const { return reader_.Encoding(); }
    bool Valid() const { return reader_.Valid(); }
    bool Misread() const { return reader_.Misread(); }
    void Restart() { reader_.Restart(); }

    // How far the reading has come, in bytes of the file; the size is 0 for a pipe.
    qint64 BytesRead() const { return static_cast<qint64>(reader_.BytesRead()); }
    qint64 FileSize() const { return pipe_ < 0 ? file_.size() : 0; }

    // True once waiting stopped the reading of a pipe.
    bool Stopped() const { return stopped_; }

private:
    std::size_t Read(char* into, std::size_t size) override;
    bool Rewind() override;
    bool ReadsOnce() const { return pipe_ >= 0 || file_.isSequential(); }
    qint64 ReadOnce(char* into, qint64 size);
    qint64 ReadPipe(char* into, qint64 size);

    QFile file_;
    ReadProgress waiting_;
    // The pipe's descriptor, read without blocking; -1 for a regular file.
    int pipe_ = -1;
    // What a pipe, which can be read only once, gave so far, kept for a Restart, and how much
    // of it this reading has come through; ended once the pipe has nothing more to give.
    std::string held_;
    std::size_t heldRead_ = 0;
    bool ended_ = false;
    bool stopped_ = false;
    // Last: it reads through the members above.
    TDocumentReader reader_;
};

// Writes the editor's UTF-8 text in the encoding, with its byte-order mark when it has one. The
// old file is replaced only once the whole text is written, so a failure leaves it intact.
// Throws EFCreateError when the file cannot be created, EWriteError when writing fails.
// Told the bytes of text written and their total after each piece.
using WriteProgress = std::function<void(qint64 done, qint64 total)>;
void WriteDocumentFile(const QString& path, std::string_view utf8Text, const TFileEncoding& encoding = {},
                       const WriteProgress& progress = {});

// Has the folder's entries reach the disk, so that a file just renamed into it keeps its name
// through a power cut; a failure only leaves that to the system.
void SyncFolder(const QString& folder);

// True when the file cannot be written over, or when it cannot be found at all.
bool FileIsReadOnly(const QString& path);
