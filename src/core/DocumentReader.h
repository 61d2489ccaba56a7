#pragma once

#include "core/TextEncoding.h"

#include <cstddef>
#include <optional>
#include <string>

// Where a document's bytes come from, in order from the start of the file.
class TByteSource {
public:
    // Reads up to `size` bytes into `into` and returns how many; 0 at the end, or after an error.
    // Fewer bytes than asked for are no end: a pipe gives what it has.
    virtual std::size_t Read(char* into, std::size_t size) = 0;
    // Goes back to the start, for the bytes to be read again; false when it cannot.
    virtual bool Rewind() = 0;

protected:
    ~TByteSource() = default;
};

// A document's bytes read and decoded piece by piece, once, so that a file of a gigabyte is held
// neither whole as bytes nor as a second copy of its text. Its line breaks stay as they are.
//
// The encoding is decided on the first piece that holds more than ASCII (ASCII reads the same in
// every encoding a file can have without a byte-order mark) and confirmed by the rest of the
// file as it is read. Should the rest belie the first bytes, as a file valid as UTF-8 until a
// late byte, the text read is Misread: Restart reads it again in the encoding of the whole file.
// The caller restarts, so that it can let the misread text go before the new one takes memory.
class TDocumentReader {
public:
    // The bytes are read in the given encoding, with its byte-order mark when the file begins
    // with that, or else in the one they show.
    TDocumentReader(TByteSource& source, std::size_t pieceSize, std::optional<TEncoding> encoding = {});

    // The room that the text of one piece takes at most.
    std::size_t PieceRoom() const { return TTextDecoder::Room(pieceSize_); }
    // Writes the text of the next piece to `text`, which holds PieceRoom(), and returns its length;
    // nothing once the bytes have ended. A piece may hold no text of its own yet, as a byte-order mark.
    std::optional<std::size_t> NextPiece(char* text);

    // At the end: the encoding the text was read in, and whether every byte was text in it.
    TFileEncoding Encoding() const { return encoding_; }
    bool Valid() const { return decoder_->Valid(); }
    // At the end: true when the whole file shows another encoding than its first bytes did.
    bool Misread() const;
    // Reads the bytes again from their start, in the encoding that the whole of them shows.
    void Restart();

    // The bytes read since the start.
    std::size_t BytesRead() const { return bytesRead_; }

private:
    void Decide();

    TByteSource& source_;
    std::size_t pieceSize_;
    std::string bytes_;
    std::size_t bytesRead_ = 0;
    std::optional<TEncoding> given_;
    TEncodingDetector detector_;
    TFileEncoding encoding_;
    std::optional<TTextDecoder> decoder_;
    bool atEnd_ = false;
    bool finished_ = false;
};
