/*
 * Reads the typed digits in one pass, stepping over spaces, and only then checks the number
 * against the document's line count.
 */
#include "core/LineNumber.h"

#include <array>
#include <limits>

namespace {

// The spaces that may group digits, as UTF-8: space, no-break space, thin space, narrow no-break space.
constexpr std::array<std::string_view, 4> kSpaces = {" ", "\xC2\xA0", "\xE2\x80\x89", "\xE2\x80\xAF"};

// The byte length of the space at i, for the caller to step over it whole; 0 when none.
std::size_t SpaceAt(std::string_view text, std::size_t i)
{
    for (std::string_view space : kSpaces) {
        if (text.substr(i).starts_with(space))
            return space.size();
    }
    return 0;
}

}  // namespace

TLineNumber ParseLineNumber(std::string_view text, std::size_t lineCount)
{
    TLineNumber result;
    bool anyDigit = false;
    bool tooLarge = false;
    std::size_t value = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t space = SpaceAt(text, i)) {
            i += space;
            continue;
        }
        const char c = text[i];
        if (c < '0' || c > '9')
            return result;
        const std::size_t digit = static_cast<std::size_t>(c - '0');
        // Tested first, as the sum would wrap round to a small, seemingly valid line; the scan
        // goes on, so a later letter still gives NotANumber.
        if (value > (std::numeric_limits<std::size_t>::max() - digit) / 10)
            tooLarge = true;
        else
            value = value * 10 + digit;
        anyDigit = true;
        ++i;
    }
    // Empty text or spaces alone stay NotANumber.
    if (!anyDigit)
        return result;
    if (tooLarge || value < 1 || value > lineCount) {
        result.verdict = TLineNumber::Verdict::OutOfRange;
        return result;
    }
    result.verdict = TLineNumber::Verdict::Valid;
    result.line = value;
    return result;
}
