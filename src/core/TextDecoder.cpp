/*
 * Turns a file's bytes into UTF-8 text, whole or piece by piece, dropping the byte order mark when
 * one is expected. Read settles the mark first, then hands the bytes to the UTF-8 reader, the
 * UTF-16 reader or a code page; FinishInto has to follow the last piece, since a mark may still be
 * half matched. The same templates run over a counting sink and a writing one, so DecodeText can
 * size its string first.
 */
#include "core/TextEncoding.h"

#include "core/ByteWords.h"
#include "core/CodePages.h"
#include "core/TextSinks.h"

namespace {

// Words of ASCII are copied whole; every other byte is one fixed copy of its character.
template <typename CodePage, typename Sink>
void DecodeCodePage(std::string_view bytes, Sink& sink)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end) {
        // The length test goes first so that the load stays within the bytes. A high byte among
        // the eight sends only the byte at p to the other branch.
        if (end - p >= 8 && (byte_words::Load(p) & byte_words::HighBits) == 0) {
            sink.Append(p, 8);
            p += 8;
        } else {
            sink.Character(CodePage::Utf8(static_cast<unsigned char>(*p++)));
        }
    }
}

}  // namespace

TTextDecoder::TTextDecoder(const TFileEncoding& encoding)
    : encoding_(encoding),
      markDecided_(!encoding.byteOrderMark || ByteOrderMark(encoding.encoding).empty()),
      utf16_(encoding.encoding == TEncoding::Utf16BE)
{
}

std::size_t TTextDecoder::Decode(std::string_view bytes, char* text)
{
    TByteWriter writer(text);
    Read(bytes, writer);
    return static_cast<std::size_t>(writer.End() - text);
}

std::size_t TTextDecoder::Finish(char* text)
{
    TByteWriter writer(text);
    FinishInto(writer);
    return static_cast<std::size_t>(writer.End() - text);
}

bool TTextDecoder::Valid() const
{
    return utf8_.Valid() && utf16_.Valid();
}

bool TTextDecoder::SkippedMark() const
{
    // An encoding without a mark has an empty one, which zero bytes seen would otherwise match.
    return markSeen_ != 0 && markSeen_ == ByteOrderMark(encoding_.encoding).size();
}

template <typename Sink>
void TTextDecoder::Read(std::string_view bytes, Sink& sink)
{
    if (!markDecided_) {
        const std::string_view mark = ByteOrderMark(encoding_.encoding);
        while (!bytes.empty() && markSeen_ < mark.size() && bytes.front() == mark[markSeen_]) {
            ++markSeen_;
            bytes.remove_prefix(1);
        }
        // The mark may be split between calls, so the count of matched bytes is kept and nothing
        // is written yet. With UTF-8, EF BB then 41 stops at two: those two are read as text, then
        // 41.
        if (markSeen_ < mark.size() && bytes.empty())
            return;
        markDecided_ = true;
        // Bytes that only began like the mark are text.
        if (markSeen_ < mark.size())
            Read(mark.substr(0, markSeen_), sink);
    }
    switch (encoding_.encoding) {
    case TEncoding::Utf8:
        utf8_.Read(bytes, sink);
        break;
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE:
        utf16_.Read(bytes, sink);
        break;
    default:
        WithCodePage(encoding_.encoding, [&](auto codePage) { DecodeCodePage<decltype(codePage)>(bytes, sink); });
    }
}

template <typename Sink>
void TTextDecoder::FinishInto(Sink& sink)
{
    if (!markDecided_) {
        markDecided_ = true;
        Read(ByteOrderMark(encoding_.encoding).substr(0, markSeen_), sink);
    }
    utf8_.Finish(sink);
    utf16_.Finish(sink);
}

std::string DecodeText(std::string_view fileBytes, const TFileEncoding& encoding)
{
    TTextDecoder counting(encoding);
    TByteCounter counter;
    counting.Read(fileBytes, counter);
    counting.FinishInto(counter);
    // Room for a code page's fixed copies of four bytes.
    std::string text(counter.Size() + 3, '\0');
    // The counting decoder has already used up its mark state, so the second pass needs a fresh
    // one.
    TTextDecoder decoder(encoding);
    TByteWriter writer(text.data());
    decoder.Read(fileBytes, writer);
    decoder.FinishInto(writer);
    text.resize(counter.Size());
    return text;
}
