#include "core/DocumentFormat.h"

#include "core/ByteWords.h"
#include "core/Cp1251.h"
#include "core/Utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using byte_words::HasByte;
using byte_words::HighBits;
using byte_words::Load;

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

bool IsPlainAscii(char c)
{
    return IsAscii(c) && c != '\r' && c != '\n';
}

// Survey files are mostly digits, so ASCII runs are scanned eight bytes at a time and copied whole.
std::size_t AsciiRun(const char* begin, const char* end)
{
    const char* p = begin;
    while (end - p >= 8 && (Load(p) & HighBits) == 0)
        p += 8;
    while (p != end && IsAscii(*p))
        ++p;
    return static_cast<std::size_t>(p - begin);
}

// An ASCII run without line breaks, which loading rewrites.
std::size_t PlainAsciiRun(const char* begin, const char* end)
{
    const char* p = begin;
    while (end - p >= 8) {
        const std::uint64_t word = Load(p);
        if (((word & HighBits) | HasByte(word, '\r') | HasByte(word, '\n')) != 0)
            break;
        p += 8;
    }
    while (p != end && IsPlainAscii(*p))
        ++p;
    return static_cast<std::size_t>(p - begin);
}

// Every conversion runs twice, first into a counter and then into the result allocated at its
// exact size: files reach a gigabyte, and growing or over-reserving would cost copies or memory.
class SizeCounter {
public:
    void Append(const char*, std::size_t length) { size_ += length; }
    void Put(char) { ++size_; }
    std::size_t Size() const { return size_; }

private:
    std::size_t size_ = 0;
};

class Writer {
public:
    explicit Writer(char* out) : out_(out) {}
    void Append(const char* bytes, std::size_t length)
    {
        std::memcpy(out_, bytes, length);
        out_ += length;
    }
    void Put(char c) { *out_++ = c; }
    char* End() const { return out_; }

private:
    char* out_;
};

template <typename Convert>
std::string ConvertAtExactSize(std::string_view input, Convert convert)
{
    SizeCounter counter;
    convert(input, counter);
    std::string result(counter.Size(), '\0');
    Writer writer(result.data());
    convert(input, writer);
    return result;
}

struct Utf8Char {
    std::array<char, 3> bytes;
    std::size_t length;
};

// The UTF-8 form of each high byte, so loading copies bytes instead of encoding characters.
// Every character of the code page lies in the Basic Multilingual Plane: two or three bytes.
constexpr std::array<Utf8Char, 128> BuildHighByteUtf8()
{
    std::array<Utf8Char, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t c = Cp1251ToUnicode(static_cast<unsigned char>(0x80 + i));
        if (c < 0x800)
            table[i] = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
        else
            table[i] = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (c & 0x3F))},
                        3};
    }
    return table;
}

constexpr std::array<Utf8Char, 128> kHighByteUtf8 = BuildHighByteUtf8();

template <typename Sink>
void Decode(std::string_view fileBytes, Sink& sink)
{
    const char* p = fileBytes.data();
    const char* const end = p + fileBytes.size();
    while (p != end) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x80) {
            const Utf8Char& utf8 = kHighByteUtf8[byte - 0x80];
            // Fixed lengths let the copies inline.
            if (utf8.length == 2)
                sink.Append(utf8.bytes.data(), 2);
            else
                sink.Append(utf8.bytes.data(), 3);
            ++p;
        } else if (byte == '\r' || byte == '\n') {
            p += byte == '\r' && end - p >= 2 && p[1] == '\n' ? 2 : 1;
            sink.Append("\r\n", 2);
        } else {
            const std::size_t run = PlainAsciiRun(p, end);
            sink.Append(p, run);
            p += run;
        }
    }
}

// Beyond Unicode, so the code page never holds it.
constexpr char32_t kIllFormed = 0xFFFFFFFF;

struct Utf8Step {
    char32_t codePoint;  // kIllFormed for an ill-formed subsequence
    std::size_t length;
};

// The character that starts at a non-ASCII byte, or the maximal ill-formed subsequence there
// (the longest start of a well-formed sequence, or one byte), checked as Unicode's Table 3-7 says.
Utf8Step ReadNonAscii(const char* p, const char* end)
{
    const auto lead = static_cast<unsigned char>(*p);
    std::size_t length;
    char32_t codePoint;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0xC2 || lead > 0xF4)
        return {kIllFormed, 1};  // a continuation byte, an overlong lead C0/C1, or beyond U+10FFFF
    // Cyrillic takes two bytes: the common case first.
    if (lead < 0xE0 && end - p >= 2 && IsContinuationByte(static_cast<unsigned char>(p[1])))
        return {(char32_t{lead} & 0x1F) << 6 | (static_cast<unsigned char>(p[1]) & 0x3F), 2};
    if (lead < 0xE0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // overlong
        else if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;  // overlong
        else if (lead == 0xF4)
            high = 0x8F;  // beyond U+10FFFF
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (p + i == end)
            return {kIllFormed, i};
        const auto byte = static_cast<unsigned char>(p[i]);
        if (byte < low || byte > high)
            return {kIllFormed, i};
        codePoint = (codePoint << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {codePoint, length};
}

// Runs ASCII text through as it is and hands every other character or ill-formed
// subsequence to `other`.
template <typename Sink, typename Other>
void ForEachNonAscii(std::string_view utf8Text, Sink& sink, Other other)
{
    const char* p = utf8Text.data();
    const char* const end = p + utf8Text.size();
    while (p != end) {
        if (IsAscii(*p)) {
            const std::size_t run = AsciiRun(p, end);
            sink.Append(p, run);
            p += run;
        } else {
            const Utf8Step step = ReadNonAscii(p, end);
            other(p, step);
            p += step.length;
        }
    }
}

template <typename Sink>
void Encode(std::string_view utf8Text, Sink& sink)
{
    ForEachNonAscii(utf8Text, sink, [&sink](const char*, Utf8Step step) {
        const int byte = UnicodeToCp1251(step.codePoint);
        sink.Put(byte < 0 ? '?' : static_cast<char>(byte));
    });
}

} // namespace

std::string DecodeDocument(std::string_view fileBytes)
{
    return ConvertAtExactSize(fileBytes, [](std::string_view input, auto& sink) { Decode(input, sink); });
}

std::size_t DecodedSize(std::string_view fileBytes)
{
    SizeCounter counter;
    Decode(fileBytes, counter);
    return counter.Size();
}

std::size_t DecodeDocumentInto(std::string_view fileBytes, char* text)
{
    Writer writer(text);
    Decode(fileBytes, writer);
    return static_cast<std::size_t>(writer.End() - text);
}

std::string EncodeDocument(std::string_view utf8Text)
{
    return ConvertAtExactSize(utf8Text, [](std::string_view input, auto& sink) { Encode(input, sink); });
}

std::size_t EncodeDocumentInto(std::string_view utf8Text, char* bytes)
{
    Writer writer(bytes);
    Encode(utf8Text, writer);
    return static_cast<std::size_t>(writer.End() - bytes);
}

std::string ReplaceUnencodable(std::string_view utf8Text)
{
    return ConvertAtExactSize(utf8Text, [](std::string_view input, auto& sink) {
        ForEachNonAscii(input, sink, [&sink](const char* character, Utf8Step step) {
            if (UnicodeToCp1251(step.codePoint) < 0)
                sink.Put('?');
            else if (step.length == 2)
                sink.Append(character, 2);  // Cyrillic; a fixed length lets the copy inline
            else
                sink.Append(character, step.length);
        });
    });
}

std::size_t CountCharacters(std::string_view utf8Text)
{
    // Eight bytes at a time: a column on a line of megabytes is counted on every caret move.
    // A continuation byte has its top bit set and the one below it clear; each byte of the sum
    // counts those of its lane, for up to 255 words, then the lanes are added up.
    constexpr std::uint64_t EveryOtherByte = 0x00FF00FF00FF00FF;
    std::size_t continuations = 0;
    std::size_t i = 0;
    while (i + 8 <= utf8Text.size()) {
        std::uint64_t lanes = 0;
        for (int word = 0; word < 255 && i + 8 <= utf8Text.size(); ++word, i += 8) {
            const std::uint64_t bytes = Load(utf8Text.data() + i);
            lanes += (bytes & ~(bytes << 1) & HighBits) >> 7;
        }
        const std::uint64_t pairs = (lanes & EveryOtherByte) + ((lanes >> 8) & EveryOtherByte);
        continuations += static_cast<std::size_t>((pairs * 0x0001000100010001) >> 48);
    }
    for (; i < utf8Text.size(); ++i)
        continuations += IsContinuationByte(static_cast<unsigned char>(utf8Text[i])) ? 1 : 0;
    return utf8Text.size() - continuations;
}
