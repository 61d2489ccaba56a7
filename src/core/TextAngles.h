#pragma once

#include "core/AngleConversions.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TTextRoom;

// How the angles of a text are converted: from one of the converter's units to another, and,
// into D/M/S, optionally in the symbol form 45°30′15″ with the seconds rounded to so many
// decimals (0 to 3).
struct TAngleForm {
    TAngleUnit from = TAngleUnit::Dms;
    TAngleUnit to = TAngleUnit::Degrees;
    std::optional<int> symbolSecondsDecimals;
};

// What one word of a text comes to. Words lie between the separators: space, tab, ";" and
// the line breaks.
struct TAngleWord {
    enum class Verdict {
        // Not written as a number at all: a point name, a word; left alone and not counted.
        NotAnAngle,
        // Written with the characters of a number or an angle, but the source unit's routine
        // refuses it (not a number in that unit, or beyond the range); left alone and counted.
        Refused,
        Converted,
    };
    Verdict verdict;
    std::string text;
};

// One word converted. In D/M/S, 45°30′15″ and 45°30'15" (and their shorter forms 45°30′ and
// 45°) read as the D/M/S text 45/30/15; every other word goes to the routine as it stands. The
// result is the text the converter window shows for it, written with symbols when the form asks.
TAngleWord ConvertAngleWord(std::string_view word, const TAngleForm& form);

// A part of a text, [start, end) in bytes.
struct TTextRange {
    std::size_t start;
    std::size_t end;
};

// What converting the angles of a text came to. Offsets are UTF-8 byte offsets of the new text.
struct TAnglesConverted {
    std::size_t converted = 0;
    std::size_t refused = 0;
    // Where the first refused word starts.
    std::size_t firstRefused = 0;
    // Where the given position of the old text stands.
    std::size_t position = 0;
};

// Every word inside the ranges (in order, not overlapping) converted, in one pass that writes
// the whole new text into room; the text outside the ranges, and the words that are no angles
// or are refused, are copied as they are. A range's ends separate words as well.
// position: a position of the old text to carry over; inside a converted word it moves to the
// end of that word's new text.
TAnglesConverted ConvertAngles(std::string_view text, std::span<const TTextRange> ranges, const TAngleForm& form,
                               std::size_t position, TTextRoom& room);
