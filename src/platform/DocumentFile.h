#pragma once

#include <QFile>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A document file read and decoded piece by piece, so that a file of a gigabyte is held
// neither whole as bytes nor as a second copy of its text.
class TDocumentFileReader {
public:
    // Small enough for a piece and its decoded text to stay in the processor's cache.
    static constexpr std::size_t DefaultPieceSize = 256 << 10;

    // Opens the file; throws EFOpenError when it cannot be opened.
    explicit TDocumentFileReader(const QString& path, std::size_t pieceSize = DefaultPieceSize);

    // The length of the whole decoded text, read ahead and rewound, so that the editor can
    // take its room at once; none for a pipe or a device, which can be read only once.
    // Asked before the first piece.
    std::optional<std::size_t> TextSize();

    // The next piece of the decoded text, valid until the next call; empty at the end.
    // Once the file is open, a read error only ends the text early.
    std::string_view NextPiece();

    // How far the reading has come, in bytes of the file.
    qint64 BytesRead() const { return file_.pos(); }
    qint64 FileSize() const { return file_.size(); }

private:
    std::string_view NextBytes();

    QFile file_;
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
