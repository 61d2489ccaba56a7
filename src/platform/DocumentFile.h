#pragma once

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
// neither whole as bytes nor as a second copy of its text.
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

    // The length of the whole decoded text, read ahead and rewound, so that the editor can
    // take its room at once; none for a pipe or a device, which can be read only once.
    // Asked before the first piece.
    std::optional<std::size_t> TextSize();

    // The next piece of the decoded text, valid until the next call; empty at the end.
    // Once the file is open, a read error only ends the text early.
    std::string_view NextPiece();

    // How far the reading has come, in bytes of the file; the size is 0 for a pipe.
    qint64 BytesRead() const { return pipe_ < 0 ? file_.pos() : pipeRead_; }
    qint64 FileSize() const { return pipe_ < 0 ? file_.size() : 0; }

    // True once waiting stopped the reading of a pipe.
    bool Stopped() const { return stopped_; }

private:
    std::string_view NextBytes();
    qint64 Read(char* into, qint64 size);
    qint64 ReadPipe(char* into, qint64 size);

    QFile file_;
    ReadProgress waiting_;
    // The pipe's descriptor, read without blocking; -1 for a regular file.
    int pipe_ = -1;
    qint64 pipeRead_ = 0;
    // Bytes that the look for a writer read, waiting at the start of the buffer.
    qint64 probed_ = 0;
    bool stopped_ = false;
    std::size_t pieceSize_;
    std::string bytes_;
    std::string text_;
    // 1 when the last bytes ended in a CR, which waits for the next piece.
    std::size_t heldBack_ = 0;
    bool atEnd_ = false;
};

// Writes the editor's UTF-8 text as a Windows-1251 document. The old file is
// replaced only once the whole text is written, so a failure leaves it intact.
// Throws EFCreateError when the file cannot be created, EWriteError when writing fails.
// Told the bytes of text written and their total after each piece.
using WriteProgress = std::function<void(qint64 done, qint64 total)>;
void WriteDocumentFile(const QString& path, std::string_view utf8Text, const WriteProgress& progress = {});

// True when the file cannot be written over, or when it cannot be found at all.
bool FileIsReadOnly(const QString& path);
