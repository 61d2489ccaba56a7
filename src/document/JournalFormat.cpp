/*
 * Turns a recovery journal into bytes and back. A journal is a magic line followed by records,
 * each an 8-byte body length, a 4-byte CRC-32 of the body, and the body itself: a kind byte and
 * its fields. The writing functions build fields with PutNumber and PutText and frame them through
 * Head. Read checks each frame and hands its body to TakeRecord, which picks the fields apart with
 * TFields. Writer and reader share no description of the fields, so their order and widths must be
 * changed in both at once.
 */
#include "document/JournalFormat.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::string_view MagicLine = "Marvolt recovery journal 1\n";
// These share the kind byte with the values of TJournalChangeKind, so no value may stand for two
// kinds.
constexpr std::uint8_t BaseKind = 1;
constexpr std::uint8_t ChecksumKind = 2;
// The body's length and its checksum.
constexpr std::size_t HeadSize = 8 + 4;

// Lowest byte first, whatever the machine's own order: 258 in two bytes gives 02 01. Bits beyond
// the given width are dropped.
void PutNumber(std::string& into, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        into.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The length goes first because other fields may follow the text; a text that ends its body does
// without one.
void PutText(std::string& into, std::string_view text)
{
    PutNumber(into, text.size(), 8);
    into.append(text);
}

// The head of a record whose body is the kind byte, the fields and then the tail, which the
// caller appends or writes after it.
std::string Head(std::uint8_t kind, std::string_view fields, std::string_view tail = {})
{
    std::string head;
    PutNumber(head, 1 + fields.size() + tail.size(), 8);
    const char kindByte = static_cast<char>(kind);
    // The checksum runs on over kind, fields and tail in turn, which equals that of the joined
    // body, so a large tail need not be copied.
    std::uint32_t crc = Journal::Crc32(0, std::string_view(&kindByte, 1));
    crc = Journal::Crc32(crc, fields);
    crc = Journal::Crc32(crc, tail);
    PutNumber(head, crc, 4);
    head.push_back(kindByte);
    head.append(fields);
    return head;
}

std::string Record(std::uint8_t kind, std::string_view fields)
{
    return Head(kind, fields);
}

std::string EncodingFields(const TFileEncoding& encoding, TLineBreak lineBreak)
{
    std::string fields;
    PutNumber(fields, static_cast<std::uint64_t>(encoding.encoding), 1);
    PutNumber(fields, encoding.byteOrderMark ? 1 : 0, 1);
    PutNumber(fields, static_cast<std::uint64_t>(lineBreak), 1);
    return fields;
}

// Reads the fields of one body in order; any read past its end or of a value out of range
// spoils the whole body.
class TFields {
public:
    explicit TFields(std::string_view body) : rest_(body) {}

    bool Good() const { return good_; }
    bool AtEnd() const { return rest_.empty(); }

    // Too few bytes give 0 and leave the rest unread. As a spoiled body stays spoiled, a caller
    // can read all its fields and ask Good once at the end.
    std::uint64_t Number(int bytes)
    {
        if (rest_.size() < static_cast<std::size_t>(bytes)) {
            good_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(rest_[static_cast<std::size_t>(i)])) << (8 * i);
        rest_.remove_prefix(static_cast<std::size_t>(bytes));
        return value;
    }

    std::string_view Text()
    {
        const std::uint64_t length = Number(8);
        // Compared at the full 64 bits, before the cast to size_t could cut a damaged length down
        // to one that fits.
        if (length > rest_.size()) {
            good_ = false;
            return {};
        }
        const std::string_view text = rest_.substr(0, static_cast<std::size_t>(length));
        rest_.remove_prefix(static_cast<std::size_t>(length));
        return text;
    }

    // The rest of the body, whole.
    std::string_view Rest() { return std::exchange(rest_, std::string_view()); }

    TFileEncoding Encoding()
    {
        const std::uint64_t encoding = Number(1);
        const std::uint64_t mark = Number(1);
        good_ = good_ && encoding < Encodings.size() && mark <= 1;
        // The index is clamped so that a bad byte still reads inside the table. The writer stores
        // the enum's value, so Encodings must list the encodings in the order of those values.
        return {Encodings[std::min<std::size_t>(encoding, Encodings.size() - 1)], mark == 1};
    }

    TLineBreak LineBreak()
    {
        const std::uint64_t style = Number(1);
        // Relies on Cr being the highest value of TLineBreak.
        good_ = good_ && style <= static_cast<std::uint64_t>(TLineBreak::Cr);
        return good_ ? static_cast<TLineBreak>(style) : TLineBreak::CrLf;
    }

private:
    std::string_view rest_;
    bool good_ = true;
};

// Each record's kind read into the contents; false when the body does not read as its kind or
// comes where it may not.
bool TakeRecord(std::string_view body, TJournalContents& contents)
{
    // Read refuses an empty body, so the kind byte is there.
    TFields fields(body.substr(1));
    const auto kind = static_cast<std::uint8_t>(body[0]);
    // Until a base is taken nothing else is accepted, as changes mean nothing without their
    // starting point.
    if (!contents.base) {
        if (kind != BaseKind)
            return false;
        TJournalBase base;
        base.path = std::string(fields.Text());
        base.stamp.exists = fields.Number(1) == 1;
        base.stamp.device = fields.Number(8);
        base.stamp.inode = fields.Number(8);
        base.stamp.size = static_cast<std::int64_t>(fields.Number(8));
        base.stamp.writtenNs = static_cast<std::int64_t>(fields.Number(8));
        base.encoding = fields.Encoding();
        base.lineBreak = fields.LineBreak();
        if (!fields.Good() || !fields.AtEnd())
            return false;
        contents.base = std::move(base);
        return true;
    }
    TJournalChange change{};
    switch (kind) {
    case ChecksumKind: {
        TJournalFileChecksum checksum;
        checksum.crc = static_cast<std::uint32_t>(fields.Number(4));
        checksum.size = fields.Number(8);
        if (!fields.Good() || !fields.AtEnd())
            return false;
        // Kept apart from the changes, so it may stand anywhere after the base without disturbing
        // their order; a later one replaces an earlier.
        contents.checksum = checksum;
        return true;
    }
    case static_cast<std::uint8_t>(TJournalChangeKind::Insert):
        change.position = fields.Number(8);
        change.text = fields.Rest();
        break;
    case static_cast<std::uint8_t>(TJournalChangeKind::Remove):
        change.position = fields.Number(8);
        change.length = fields.Number(8);
        break;
    case static_cast<std::uint8_t>(TJournalChangeKind::Text): change.text = fields.Rest(); break;
    case static_cast<std::uint8_t>(TJournalChangeKind::Format):
        change.encoding = fields.Encoding();
        change.lineBreak = fields.LineBreak();
        break;
    default: return false;
    }
    // Bytes left over spoil a record as much as missing ones. Rest leaves none, so an insertion
    // fails here only when its position is cut short.
    if (!fields.Good() || !fields.AtEnd())
        return false;
    change.kind = static_cast<TJournalChangeKind>(kind);
    contents.changes.push_back(change);
    return true;
}

}  // namespace

// A Text change carries the whole text, which makes the file's content needless. Without any
// changes the answer is true.
bool TJournalContents::NeedsBaseFile() const
{
    return std::none_of(changes.begin(), changes.end(),
                        [](const TJournalChange& change) { return change.kind == TJournalChangeKind::Text; });
}

namespace Journal {

std::string_view Magic()
{
    return MagicLine;
}

std::string BaseRecord(const TJournalBase& base)
{
    std::string fields;
    PutText(fields, base.path);
    PutNumber(fields, base.stamp.exists ? 1 : 0, 1);
    PutNumber(fields, base.stamp.device, 8);
    PutNumber(fields, base.stamp.inode, 8);
    PutNumber(fields, static_cast<std::uint64_t>(base.stamp.size), 8);
    PutNumber(fields, static_cast<std::uint64_t>(base.stamp.writtenNs), 8);
    fields += EncodingFields(base.encoding, base.lineBreak);
    return Record(BaseKind, fields);
}

std::string ChecksumRecord(const TJournalFileChecksum& checksum)
{
    std::string fields;
    PutNumber(fields, checksum.crc, 4);
    PutNumber(fields, checksum.size, 8);
    return Record(ChecksumKind, fields);
}

// The text runs to the end of the body: "ab" at 5 gives a body of 1 + 8 + 2 = 11 bytes and a
// record of 23.
std::string InsertRecord(std::size_t position, std::string_view text)
{
    std::string fields;
    PutNumber(fields, position, 8);
    fields.append(text);
    return Record(static_cast<std::uint8_t>(TJournalChangeKind::Insert), fields);
}

std::string RemoveRecord(std::size_t position, std::size_t length)
{
    std::string fields;
    PutNumber(fields, position, 8);
    PutNumber(fields, length, 8);
    return Record(static_cast<std::uint8_t>(TJournalChangeKind::Remove), fields);
}

// Gives 13 bytes whose length and checksum already cover the text; the caller must write exactly
// that text right after them.
std::string TextRecordHead(std::string_view text)
{
    return Head(static_cast<std::uint8_t>(TJournalChangeKind::Text), {}, text);
}

std::string FormatRecord(const TFileEncoding& encoding, TLineBreak lineBreak)
{
    return Record(static_cast<std::uint8_t>(TJournalChangeKind::Format), EncodingFields(encoding, lineBreak));
}

// Continues from the checksum given, 0 to start, so pieces can be fed one after another.
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes)
{
    // zlib takes a length of 32 bits at most.
    constexpr std::size_t Most = std::numeric_limits<uInt>::max();
    // Empty input must skip zlib: for a null pointer it returns its starting value, which would
    // lose the checksum so far.
    while (!bytes.empty()) {
        const std::size_t length = std::min(bytes.size(), Most);
        crc = static_cast<std::uint32_t>(
            ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(length)));
        bytes.remove_prefix(length);
    }
    return crc;
}

TJournalContents Read(std::string_view bytes)
{
    TJournalContents contents;
    if (bytes.substr(0, MagicLine.size()) != MagicLine) {
        contents.foreign = true;
        return contents;
    }
    bytes.remove_prefix(MagicLine.size());
    while (!bytes.empty()) {
        TFields head(bytes);
        const std::uint64_t length = head.Number(8);
        const auto crc = static_cast<std::uint32_t>(head.Number(4));
        // Good is asked first: it proves that the 12 bytes of the head are there, so the
        // subtraction cannot wrap. With 20 bytes left and a length of 17, only 8 remain for the
        // body and reading stops.
        if (!head.Good() || length == 0 || length > bytes.size() - HeadSize)
            break;
        const std::string_view body = bytes.substr(HeadSize, static_cast<std::size_t>(length));
        if (Crc32(0, body) != crc || !TakeRecord(body, contents))
            break;
        bytes.remove_prefix(HeadSize + body.size());
    }
    // Bytes are removed only once their record is taken, so any left mark the first bad one; the
    // records before it stay in the contents.
    contents.damaged = !bytes.empty();
    return contents;
}

}  // namespace Journal
