// Random bytes as a document file in every encoding and as editor text:
// - a file decodes to valid UTF-8 that its encoding holds whole, and encodes back to its own
//   bytes, line breaks as they are, whenever every byte was text (always in a code page);
// - any text encodes without harm, ReplaceUnencodable gives valid UTF-8 that the encoding holds
//   whole (FindUnencodable agrees), and encoding it gives the same bytes as encoding the text it
//   came from, which decode back to it;
// - the piecewise encoding gives what the whole one gives and stays inside a buffer of the
//   size it promises to need, which is allocated at exactly that size for AddressSanitizer.

#include "Require.h"

#include "core/TextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Well-formed UTF-8 as Unicode's table of byte sequences has it.
bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const auto inRange = [&](std::size_t at, unsigned char low, unsigned char high) {
        return at < text.size() && byte(at) >= low && byte(at) <= high;
    };
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead <= 0x7F) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (!inRange(i + k, k == 1 ? low : 0x80, k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

std::size_t QuestionMarks(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += c == '?';
    return count;
}

bool IsCodePage(TEncoding encoding)
{
    return encoding == TEncoding::Windows1251 || encoding == TEncoding::Koi8R || encoding == TEncoding::Cp866;
}

std::string EncodedInto(std::string_view text, TEncoding encoding)
{
    const std::size_t room = MaxEncodedBytesPerByte * text.size();
    const auto buffer = std::make_unique<char[]>(room);
    return std::string(buffer.get(), EncodeInto(text, encoding, buffer.get()));
}

void CheckFileBytes(const std::string& bytes, TEncoding encoding)
{
    const std::string name(EncodingName(encoding));
    const TFileEncoding file{encoding, false};
    const std::string text = DecodeText(bytes, file);
    const std::string context = Shown(bytes) + " read as " + name;
    Require(IsValidUtf8(text), context + " is not valid UTF-8");
    Require(!FindUnencodable(text, encoding), context + " holds characters the encoding lacks");
    Require(ReplaceUnencodable(text, encoding) == text, context + " changes on entry");
    TTextDecoder decoder(file);
    const auto buffer = std::make_unique<char[]>(TTextDecoder::Room(bytes.size()));
    decoder.Decode(bytes, buffer.get());
    decoder.Finish(buffer.get());
    if (decoder.Valid())
        Require(EncodeText(text, file) == bytes, context + " saves back as " + Shown(EncodeText(text, file)));
    Require(decoder.Valid() || !IsCodePage(encoding), context + " has bytes that are no text in a code page");
}

void CheckEditorText(const std::string& text, TEncoding encoding)
{
    const std::string encodable = ReplaceUnencodable(text, encoding);
    const std::string context =
        "ReplaceUnencodable(" + Shown(text) + ", " + std::string(EncodingName(encoding)) + ") = " + Shown(encodable);
    Require(IsValidUtf8(encodable), context + " is not valid UTF-8");
    Require(ReplaceUnencodable(encodable, encoding) == encodable, context + " changes again");
    Require(!FindUnencodable(encodable, encoding), context + " still holds what the encoding lacks");
    Require(FindUnencodable(text, encoding).has_value() == (encodable != text),
            context + " disagrees with FindUnencodable");
    const std::string bytes = EncodeText(encodable, {encoding, false});
    if (encoding != TEncoding::Utf16LE && encoding != TEncoding::Utf16BE)
        Require(QuestionMarks(bytes) == QuestionMarks(encodable), context + " saves with question marks added");
    Require(EncodeText(text, {encoding, false}) == bytes, context + " saves other bytes than the text it came from");
    Require(EncodedInto(text, encoding) == bytes,
            "EncodeInto(" + Shown(text) + ") = " + Shown(EncodedInto(text, encoding)));
    Require(DecodeText(bytes, {encoding, false}) == encodable, context + " does not load back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (const TEncoding encoding : Encodings) {
        CheckFileBytes(input, encoding);
        CheckEditorText(input, encoding);
    }
    return 0;
}
