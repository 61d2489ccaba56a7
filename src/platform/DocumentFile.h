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

// A document file read and decoded piece by piece, so that a file of a gigabyte is held
// neither whole as bytes nor as a second copy of its text. Its line breaks stay as they are.
class TDocumentFileReader {
public:
    // Small enough for a piece and its decoded text to stay in the processor's cache.
    static constexpr std::size_t DefaultPieceSize = 256 << 10;

    // Opens the file without waiting for it. Throws EFOpenError when it cannot be opened, when it
    // is neither a regular file nor a pipe (a terminal or a device would keep the reading going
    // forever), and for a pipe that nothing writes to. While a pipe has nothing to read yet,
    // waiting is told how far the reading has come.
    explicit TDocumentFileReader(const QString& path, const ReadProgress& waiting = {},
                                 std::size_t pieceSize = DefaultPieceSize);
    ~TDocumentFileReader();

    // Reads the whole file ahead and rewinds, to decide its encoding, or to take the one given
    // with its byte-order mark, and to learn the room its text takes, so that the editor can
    // take it at once. A pipe, which can be read only once, is held in memory from here.
    // Called before the first piece.
    TFileEncoding Prepare(std::optional<TEncoding> encoding = {});
    // The room the whole text takes, once prepared.
    std::size_t TextSize() const { return textSize_; }

    // The next piece of the decoded text, valid until the next call; empty at the end.
    // Once the file is open, a read error only ends the text early.
    std::string_view NextPiece();
    // At the end: true when every byte was text in the encoding.
    bool Valid() const { return decoder_->Valid(); }

    // How far the reading has come, in bytes of the file; the size is 0 for a pipe.
    qint64 BytesRead() const { return pipe_ < 0 ? file_.pos() : pipeRead_; }
    qint64 FileSize() const { return pipe_ < 0 ? file_.size() : 0; }

    // True once waiting stopped the reading of a pipe.
    bool Stopped() const { return stopped_; }

private:
    bool ReadsOnce() const { return pipe_ >= 0 || file_.isSequential(); }
    std::string_view NextBytes();
    qint64 Read(char* into, qint64 size);
    void HoldPipe(TEncodingDetector& detector);
    qint64 ReadPipe(char* into, qint64 size);

    QFile file_;
    ReadProgress waiting_;
    // The pipe's descriptor, read without blocking; -1 for a regular file.
    int pipe_ = -1;
    qint64 pipeRead_ = 0;
    // Bytes that the look for a writer read, waiting at the start of the buffer.
    qint64 probed_ = 0;
    // A pipe's whole content, and how much of it has been decoded.
    std::string held_;
    std::size_t heldDecoded_ = 0;
    bool stopped_ = false;
    std::size_t pieceSize_;
    std::string bytes_;
    std::string text_;
    std::optional<TTextDecoder> decoder_;
    std::size_t textSize_ = 0;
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
