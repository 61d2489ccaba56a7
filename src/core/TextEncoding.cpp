/*
 * Encodes UTF-8 text into a file's encoding, and finds or replaces what that encoding cannot hold.
 * ForEachRun splits the text into ASCII runs and single steps of other characters or ill-formed
 * subsequences, and the encoders turn these into bytes in a sink, with "?" for what has no form.
 * EncodeText runs the same encoder twice, first to count and then to write. FindUnencodable and
 * ReplaceUnencodable share one test of whether a character is held, which agrees with what the
 * encoders would turn into "?".
 */
#include "core/TextEncoding.h"

#include "core/ByteWords.h"
#include "core/CodePages.h"
#include "core/TextSinks.h"
#include "core/Utf8.h"

#include <algorithm>

namespace {

// Runs ASCII through `ascii` and hands every other character, and every ill-formed
// subsequence, to `other`. The text is whole, so a sequence cut by its end is ill-formed.
template <typename Ascii, typename Other>
void ForEachRun(std::string_view utf8Text, Ascii ascii, Other other)
{
    // Each turn must move p forward by at least one byte and not beyond end, as the loop stops
    // only when the two are equal.
    const char* p = utf8Text.data();
    const char* const end = p + utf8Text.size();
    while (p != end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            const std::size_t run = byte_words::AsciiRun(p, end);
            ascii(p, run);
            p += run;
        } else {
            const TUtf8Step step = ReadUtf8NonAscii(p, end);
            other(p, step.kind == TUtf8Step::Character, step);
            p += step.length;
        }
    }
}

// Calls `check` with a test of whether the encoding holds a character, chosen once per text;
// UTF-8 and UTF-16 hold every one.
template <typename Check>
decltype(auto) WithCharacterSet(TEncoding encoding, Check check)
{
    // Check is called with a different lambda type in each case but has to return the same type
    // for all of them, because the result type is deduced once.
    if (!IsCodePage(encoding))
        return check([](char32_t) { return true; });
    return WithCodePage(encoding, [&check](auto codePage) {
        return check([](char32_t c) { return decltype(codePage)::FromUnicode(c) >= 0; });
    });
}

template <typename CodePage, typename Sink>
void EncodeCodePage(std::string_view utf8Text, Sink& sink)
{
    ForEachRun(
        utf8Text, [&sink](const char* p, std::size_t n) { sink.Append(p, n); },
        [&sink](const char*, bool character, const TUtf8Step& step) {
            // An ill-formed subsequence takes the same -1 as a character the page lacks, so either
            // gives exactly one "?", however many bytes it had.
            const int byte = character ? CodePage::FromUnicode(step.codePoint) : -1;
            sink.Put(byte < 0 ? '?' : static_cast<char>(byte));
        });
}

template <typename Sink>
void EncodeUtf8(std::string_view utf8Text, Sink& sink)
{
    ForEachRun(
        utf8Text, [&sink](const char* p, std::size_t n) { sink.Append(p, n); },
        [&sink](const char* p, bool character, const TUtf8Step& step) {
            if (character)
                sink.Append(p, step.length);
            else
                sink.Put('?');
        });
}

template <bool BigEndian, typename Sink>
void PutUnit(char16_t unit, Sink& sink)
{
    // U+0416 goes out as 04 16 in big-endian order and as 16 04 in little-endian.
    sink.Put(static_cast<char>(BigEndian ? unit >> 8 : unit & 0xFF));
    sink.Put(static_cast<char>(BigEndian ? unit & 0xFF : unit >> 8));
}

template <bool BigEndian, typename Sink>
void EncodeUtf16(std::string_view utf8Text, Sink& sink)
{
    ForEachRun(
        utf8Text,
        [&sink](const char* p, std::size_t n) {
            // ASCII cannot be copied as a block here: each byte widens to a two-byte unit.
            for (std::size_t i = 0; i < n; ++i)
                PutUnit<BigEndian>(static_cast<char16_t>(p[i]), sink);
        },
        [&sink](const char*, bool character, const TUtf8Step& step) {
            if (!character) {
                PutUnit<BigEndian>(u'?', sink);
            } else if (step.codePoint < 0x10000) {
                PutUnit<BigEndian>(static_cast<char16_t>(step.codePoint), sink);
            } else {
                // Characters beyond U+FFFF become a surrogate pair holding ten bits each. For
                // U+1F600 the offset is 0xF600, whose upper bits 0x3D give D83D and lower bits
                // 0x200 give DE00.
                const char32_t offset = step.codePoint - 0x10000;
                PutUnit<BigEndian>(static_cast<char16_t>(0xD800 + (offset >> 10)), sink);
                PutUnit<BigEndian>(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)), sink);
            }
        });
}

template <typename Sink>
void Encode(std::string_view utf8Text, TEncoding encoding, Sink& sink)
{
    switch (encoding) {
    case TEncoding::Utf8:
        EncodeUtf8(utf8Text, sink);
        break;
    case TEncoding::Utf16LE:
        EncodeUtf16<false>(utf8Text, sink);
        break;
    case TEncoding::Utf16BE:
        EncodeUtf16<true>(utf8Text, sink);
        break;
    default:
        WithCodePage(encoding, [&](auto codePage) { EncodeCodePage<decltype(codePage)>(utf8Text, sink); });
    }
}

}  // namespace

std::string_view EncodingName(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Windows1251:
        return "Windows-1251";
    case TEncoding::Utf8:
        return "UTF-8";
    case TEncoding::Utf16LE:
        return "UTF-16 LE";
    case TEncoding::Utf16BE:
        return "UTF-16 BE";
    case TEncoding::Koi8R:
        return "KOI8-R";
    case TEncoding::Cp866:
        return "CP866";
    }
    return {};
}

std::string_view ByteOrderMark(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8:
        return "\xEF\xBB\xBF";
    case TEncoding::Utf16LE:
        return "\xFF\xFE";
    case TEncoding::Utf16BE:
        return "\xFE\xFF";
    default:
        return {};
    }
}

// Writes no byte order mark and checks no bounds: the caller provides room for the whole encoded
// text. Returns the number of bytes written.
std::size_t EncodeInto(std::string_view utf8Text, TEncoding encoding, char* bytes)
{
    TByteWriter writer(bytes);
    Encode(utf8Text, encoding, writer);
    return static_cast<std::size_t>(writer.End() - bytes);
}

std::string EncodeText(std::string_view utf8Text, const TFileEncoding& encoding)
{
    const std::string_view mark = encoding.byteOrderMark ? ByteOrderMark(encoding.encoding) : std::string_view();
    // The count leaves out the mark, which is added to the size separately and copied in ahead of
    // the text.
    TByteCounter counter;
    Encode(utf8Text, encoding.encoding, counter);
    std::string bytes(mark.size() + counter.Size(), '\0');
    std::copy(mark.begin(), mark.end(), bytes.begin());
    EncodeInto(utf8Text, encoding.encoding, bytes.data() + mark.size());
    return bytes;
}

std::optional<TUnencodable> FindUnencodable(std::string_view utf8Text, TEncoding encoding)
{
    // For UTF-8 and UTF-16 the test accepts every character, so only ill-formed subsequences are
    // reported.
    return WithCharacterSet(encoding, [utf8Text](auto holds) {
        std::optional<TUnencodable> found;
        const char* const begin = utf8Text.data();
        const char* p = begin;
        const char* const end = p + utf8Text.size();
        while (p != end) {
            if (static_cast<unsigned char>(*p) < 0x80) {
                p += byte_words::AsciiRun(p, end);
                continue;
            }
            const TUtf8Step step = ReadUtf8NonAscii(p, end);
            const bool character = step.kind == TUtf8Step::Character;
            if (!character || !holds(step.codePoint)) {
                // Set once, so the offset stays that of the first problem while later ones only
                // add to the list.
                if (!found)
                    found = TUnencodable{static_cast<std::size_t>(p - begin), {}};
                // Ill-formed bytes are listed as U+FFFD, which keeps the list valid UTF-8 and
                // makes all such subsequences share one entry.
                std::string shown = character ? std::string(p, step.length) : std::string("\uFFFD");
                auto& listed = found->characters;
                if (std::find(listed.begin(), listed.end(), shown) == listed.end()) {
                    listed.push_back(std::move(shown));
                    // A full list ends the search, so the rest of a long text is not scanned.
                    if (listed.size() == TUnencodable::MaxListed)
                        break;
                }
            }
            p += step.length;
        }
        return found;
    });
}

std::string ReplaceUnencodable(std::string_view utf8Text, TEncoding encoding)
{
    // The result is still UTF-8, and encoding it gives the same bytes as encoding the original
    // text.
    return WithCharacterSet(encoding, [utf8Text](auto holds) {
        // Never longer than the text: each replaced character or subsequence has a byte or more.
        std::string result;
        result.reserve(utf8Text.size());
        ForEachRun(
            utf8Text, [&result](const char* p, std::size_t n) { result.append(p, n); },
            [&result, &holds](const char* p, bool character, const TUtf8Step& step) {
                if (character && holds(step.codePoint))
                    result.append(p, step.length);
                else
                    result += '?';
            });
        return result;
    });
}
