// Random bytes as a Windows-1251 document file and as editor text:
// - a file loads and saves back to its own bytes, every line break written CR LF;
// - any text saves without harm, ReplaceUnencodable gives valid UTF-8 that the code page holds
//   whole, and saving it gives the same bytes as saving the text it came from;
// - the piecewise conversions give what the whole ones give and stay inside buffers of the
//   sizes they promise to need, which are allocated at exactly that size for AddressSanitizer.

#include "Require.h"

#include "core/DocumentFormat.h"
#include "support/LineBreaks.h"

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

std::string DecodedInto(std::string_view bytes)
{
    const auto buffer = std::make_unique<char[]>(MaxDecodedBytesPerByte * bytes.size());
    return std::string(buffer.get(), DecodeDocumentInto(bytes, buffer.get()));
}

std::string EncodedInto(std::string_view text)
{
    const auto buffer = std::make_unique<char[]>(text.size());
    return std::string(buffer.get(), EncodeDocumentInto(text, buffer.get()));
}

void CheckFileBytes(const std::string& bytes)
{
    const std::string text = DecodeDocument(bytes);
    Require(DecodedSize(bytes) == text.size(), "DecodedSize(" + Shown(bytes) + ") is not the loaded length");
    Require(DecodedInto(bytes) == text, "DecodeDocumentInto(" + Shown(bytes) + ") = " + Shown(DecodedInto(bytes)));
    Require(EncodedInto(text) == EncodeDocument(text), "EncodeDocumentInto of the loaded " + Shown(bytes));
    Require(IsValidUtf8(text), "the loaded text of " + Shown(bytes) + " is not valid UTF-8");
    Require(ReplaceUnencodable(text) == text, "the loaded text of " + Shown(bytes) + " holds characters the code page lacks");
    Require(EncodeDocument(text) == WithCrLfBreaks(bytes), Shown(bytes) + " saves back as " + Shown(EncodeDocument(text)));
}

void CheckEditorText(const std::string& text)
{
    const std::string encodable = ReplaceUnencodable(text);
    const std::string context = "ReplaceUnencodable(" + Shown(text) + ") = " + Shown(encodable);
    Require(IsValidUtf8(encodable), context + " is not valid UTF-8");
    Require(ReplaceUnencodable(encodable) == encodable, context + " changes again");
    const std::string bytes = EncodeDocument(encodable);
    Require(QuestionMarks(bytes) == QuestionMarks(encodable), context + " saves with question marks added");
    Require(EncodeDocument(text) == bytes, context + " saves other bytes than the text it came from");
    Require(EncodedInto(text) == bytes, "EncodeDocumentInto(" + Shown(text) + ") = " + Shown(EncodedInto(text)));
    Require(DecodeDocument(bytes) == WithCrLfBreaks(encodable), context + " does not load back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckFileBytes(input);
    CheckEditorText(input);
    return 0;
}
