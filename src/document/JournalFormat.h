#pragma once

#include "core/LineBreaks.h"
#include "core/TextEncoding.h"
#include "platform/FileStamp.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A recovery journal is the start of a document's text and every change since, each record with
// its length and checksum, so that a record cut short by a kill or a power cut is known and
// dropped. Its bytes: the magic line, the base record, then change records in order.
// Each record: its body's length (8 bytes) and CRC-32 (4 bytes, both little-endian), then the
// body: a kind byte and its fields.

// The document as its journal began: the file it belonged to, as it was read or last written
// (no path for an untitled document), and what it was read in.
struct TJournalBase {
    // UTF-8.
    std::string path;
    TFileStamp stamp;
    TFileEncoding encoding;
    TLineBreak lineBreak = TLineBreak::CrLf;
};

enum class TJournalChangeKind : std::uint8_t { Insert = 3, Remove = 4, Text = 5, Format = 6 };

// One change of the document, as read from a journal.
struct TJournalChange {
    TJournalChangeKind kind;
    // Insert, Remove: where, in bytes of the UTF-8 text.
    std::uint64_t position = 0;
    // Remove.
    std::uint64_t length = 0;
    // Insert: the text inserted; Text: the whole new text. Points into the journal's bytes.
    std::string_view text;
    // Format: the encoding the next save writes and the style of new line breaks.
    TFileEncoding encoding;
    TLineBreak lineBreak = TLineBreak::CrLf;
};

// The bytes of the base file, checksummed after the journal began: a file that still has them
// is the base whatever its stamp says.
struct TJournalFileChecksum {
    std::uint32_t crc = 0;
    std::uint64_t size = 0;

    bool operator==(const TJournalFileChecksum&) const = default;
};

// What a journal's bytes hold, up to the last whole record.
struct TJournalContents {
    // No journal at all: the magic line is missing or another.
    bool foreign = false;
    // Bytes after the last whole record: a torn or damaged tail, dropped.
    bool damaged = false;
    // Missing when not even the base record is whole.
    std::optional<TJournalBase> base;
    std::optional<TJournalFileChecksum> checksum;
    std::vector<TJournalChange> changes;

    // Whether the rebuilt text starts from the base file: no whole text was written since.
    bool NeedsBaseFile() const;
};

namespace Journal {

// The line a journal starts with.
std::string_view Magic();

// Each a whole record, to be appended as it is; a text record comes as its head and the text,
// which is never copied.
std::string BaseRecord(const TJournalBase& base);
std::string ChecksumRecord(const TJournalFileChecksum& checksum);
std::string InsertRecord(std::size_t position, std::string_view text);
std::string RemoveRecord(std::size_t position, std::size_t length);
std::string TextRecordHead(std::string_view text);
std::string FormatRecord(const TFileEncoding& encoding, TLineBreak lineBreak);

// The CRC-32 of zlib, continued from an earlier one (0 to start).
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes);

// The records of a journal's bytes up to the first that is cut short, fails its checksum or
// does not read as its kind; the text of the changes points into the bytes.
TJournalContents Read(std::string_view bytes);

}  // namespace Journal
