/*
 * Copies the decimal digits one by one, placing each space by how many digits are still to come.
 */
#include "core/DigitGroups.h"

namespace {

constexpr std::size_t kGroupedFrom = 5;
constexpr std::size_t kGroup = 3;

}  // namespace

std::string GroupDigits(std::uint64_t value)
{
    const std::string digits = std::to_string(value);
    if (digits.size() < kGroupedFrom)
        return digits;
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 18204 only i = 2 leaves three digits, which gives "18 204".
        if (i > 0 && (digits.size() - i) % kGroup == 0)
            grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}
