#pragma once

#include <cstdint>
#include <string>

// A count as the status bar shows it: digits in groups of three from the right, separated by a
// space, once the number has five digits or more ("18 204", "6 312 004"); a number of four
// digits or fewer stays whole ("7", "2024"), as Russian typesetting writes them.
std::string GroupDigits(std::uint64_t value);
