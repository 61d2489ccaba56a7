#include "core/TextEncoding.h"

#include "core/ByteWords.h"
#include "core/CodePages.h"
#include "core/RussianCodePages.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Enough for the letter statistics of many pages of text; the rest of a large file adds
// nothing but time.
constexpr std::size_t SampleHighBytes = 65536;

bool BeginsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

// Characters that text of our users' files holds in UTF-8: Latin-1's signs and letters, Latin
// with diacritics, Greek letters, the Cyrillic of Russian, Ukrainian and Belarusian, and every
// character of three bytes or more. Windows-1251 text is valid UTF-8 only where a capital
// letter stands before a sign or Ё, which reads as a rare Latin, IPA or Semitic character.
bool IsLikelyInText(char32_t c)
{
    return (c >= 0xA0 && c <= 0x17F) || (c >= 0x391 && c <= 0x3C9) || (c >= 0x400 && c <= 0x45F) || c == 0x490 ||
        c == 0x491 || c >= 0x800;
}

// Whether the high bytes sampled, valid UTF-8, read as text rather than as Windows-1251 that
// happens to be valid: at least as many of its characters are likely as not.
bool ReadsAsUtf8Text(std::string_view sample)
{
    std::ptrdiff_t balance = 0;
    const char* p = sample.data();
    const char* const end = p + sample.size();
    while (p != end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;  // the space between two runs
            continue;
        }
        const TUtf8Step step = ReadUtf8NonAscii(p, end);
        // The sample may end inside a character.
        if (step.kind != TUtf8Step::Character)
            break;
        balance += IsLikelyInText(step.codePoint) ? 1 : -1;
        p += step.length;
    }
    return balance >= 0;
}

}  // namespace

void TEncodingDetector::Feed(std::string_view bytes)
{
    // Bytes that are not UTF-8 cannot become so.
    if (utf8_.Valid()) {
        TNoText judged;
        utf8_.Read(bytes, judged);
    }
    FeedLeavingUtf8(bytes);
}

void TEncodingDetector::FeedLeavingUtf8(std::string_view bytes)
{
    FeedStart(bytes);
    Sample(bytes);
    size_ += bytes.size();
}

// Keeps the first bytes, and once a UTF-16 byte-order mark is seen counts the text after it.
void TEncodingDetector::FeedStart(std::string_view bytes)
{
    const std::size_t kept = std::min(size_, start_.size());
    std::copy_n(bytes.begin(), std::min(start_.size() - kept, bytes.size()), start_.begin() + kept);
    TNoText judged;
    if (utf16_) {
        utf16_->Read(bytes, judged);
        return;
    }
    constexpr std::size_t MarkSize = 2;
    if (size_ >= MarkSize || size_ + bytes.size() < MarkSize)
        return;
    const std::string_view start(start_.data(), MarkSize);
    for (const TEncoding encoding : {TEncoding::Utf16LE, TEncoding::Utf16BE}) {
        if (start == ByteOrderMark(encoding)) {
            utf16_.emplace(encoding == TEncoding::Utf16BE);
            utf16_->Read(bytes.substr(MarkSize - size_), judged);
        }
    }
}

// The first high bytes, for the letter statistics.
void TEncodingDetector::Sample(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end && sampledHighBytes_ < SampleHighBytes) {
        const std::size_t run = byte_words::AsciiRun(p, end);
        if (run != 0) {
            p += run;
            lastWasHigh_ = false;
            continue;
        }
        if (sample_.empty())
            sample_.reserve(2 * SampleHighBytes);
        if (!lastWasHigh_ && !sample_.empty())
            sample_ += ' ';
        sample_ += *p++;
        ++sampledHighBytes_;
        lastWasHigh_ = true;
    }
}

std::optional<TEncoding> TEncodingDetector::MarkedEncoding() const
{
    const std::string_view start(start_.data(), std::min(size_, start_.size()));
    for (const TEncoding encoding : {TEncoding::Utf8, TEncoding::Utf16LE, TEncoding::Utf16BE}) {
        if (BeginsWith(start, ByteOrderMark(encoding)))
            return encoding;
    }
    return std::nullopt;
}

TFileEncoding TEncodingDetector::Result() const
{
    return Decide(utf8Checked_.value_or(utf8_.Valid() && !utf8_.Holding()), utf16_ && utf16_->Valid() && !utf16_->Holding());
}

TFileEncoding TEncodingDetector::SoFar() const
{
    return Decide(utf8Checked_.value_or(utf8_.Valid()), utf16_ && utf16_->Valid());
}

TFileEncoding TEncodingDetector::Decide(bool utf8, bool utf16) const
{
    const std::optional<TEncoding> marked = MarkedEncoding();
    if (marked == TEncoding::Utf8 && utf8)
        return {TEncoding::Utf8, true};
    if (utf16)
        return {*marked, true};
    if (utf8 && !sample_.empty() && ReadsAsUtf8Text(sample_))
        return {TEncoding::Utf8, false};
    return {LikeliestCodePage(sample_), false};
}

TFileEncoding TEncodingDetector::As(TEncoding encoding) const
{
    return {encoding, MarkedEncoding() == encoding};
}
