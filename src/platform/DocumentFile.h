#pragma once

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

// A document file read and decoded piece by piece, once, so that a file of a gigabyte is held
// neither whole as bytes nor as a second copy of its text. Its line breaks stay as they are.
//
// The encoding is decided on the first piece that holds more than ASCII (ASCII reads the same in
// every encoding a file can have without a byte-order mark) and confirmed by the rest of the
// file as it is read. Should the rest belie the first bytes, as a file valid as UTF-8 until a
// late byte, the text read is Misread: Restart reads it again in the encoding of the whole file.
class TDocumentFileReader {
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

    // The room that the text of one piece takes at most.
    std::size_t PieceRoom() const { return TTextDecoder::Room(pieceSize_); }
    // Writes the text of the next piece to `text`, which holds PieceRoom(), and returns its length;
    // nothing once the file has ended. A piece may hold no text of its own yet, as a byte-order mark.
    std::optional<std::size_t> NextPiece(char* text);

    // At the end: the encoding the text was read in, and whether every byte was text in it.
    TFileEncoding Encoding() const { return encoding_; }
    bool Valid() const { return decoder_->Valid(); }
    // At the end: true when the whole file shows another encoding than its first bytes did.
    bool Misread() const;
    // Reads the file again from its start, in the encoding that the whole of it shows.
    void Restart();

    // How far the reading has come, in bytes of the file; the size is 0 for a pipe.
    qint64 BytesRead() const { return ReadsOnce() ? static_cast<qint64>(heldRead_) : file_.pos(); }
    qint64 FileSize() const { return pipe_ < 0 ? file_.size() : 0; }

    // True once waiting stopped the reading of a pipe.
    bool Stopped() const { return stopped_; }

private:
    bool ReadsOnce() const { return pipe_ >= 0 || file_.isSequential(); }
    void Decide();
    std::string_view NextBytes();
    qint64 Read(char* into, qint64 size);
    qint64 ReadPipe(char* into, qint64 size);

    QFile file_;
    ReadProgress waiting_;
    // The pipe's descriptor, read without blocking; -1 for a regular file.
    int pipe_ = -1;
    // Bytes that the look for a writer read, waiting at the start of the buffer.
    qint64 probed_ = 0;
    // What a pipe, which can be read only once, gave so far, kept for a Restart, and how much
    // of it this reading has come through.
    std::string held_;
    std::size_t heldRead_ = 0;
    bool stopped_ = false;
    std::size_t pieceSize_;
    std::string bytes_;
    std::optional<TEncoding> given_;
    TEncodingDetector detector_;
    TFileEncoding encoding_;
    std::optional<TTextDecoder> decoder_;
    bool atEnd_ = false;
    bool finished_ = false;
};

// Writes the editor's UTF-8 text in the encoding, with its byte-order mark when it has one. The
// old file is replaced only once the whole text is written, so a failure leaves it intact.
// Throws EFCreateError when the file cannot be created, EWriteError when writing fails.
// Told the bytes of text written and their total after each piece.
using WriteProgress = std::function<void(qint64 done, qint64 total)>;
void WriteDocumentFile(const QString& path, std::string_view utf8Text, const TFileEncoding& encoding = {},
                       const WriteProgress& progress = {});

// True when the file cannot be written over, or when it cannot be found at all.
bool FileIsReadOnly(const QString& path);
