#pragma once

#include <cstddef>
#include <string_view>

// A line number as the user types it into the go-to-line dialog: decimal digits, which may be
// grouped by spaces as the status bar shows them ("18 204", also with a no-break or thin space),
// with spaces around. Lines count from 1.
struct TLineNumber {
    enum class Verdict { Valid, NotANumber, OutOfRange };
    Verdict verdict = Verdict::NotANumber;
    // The 1-based line when valid.
    std::size_t line = 0;
};

// The line the UTF-8 text names in a document of lineCount lines.
TLineNumber ParseLineNumber(std::string_view text, std::size_t lineCount);
