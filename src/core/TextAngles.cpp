#include "core/TextAngles.h"

#include "core/Exceptions.h"
#include "core/TextRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kDegreeSign = "°";
constexpr std::string_view kPrime = "′";
constexpr std::string_view kDoublePrime = "″";

// The room asked for at a time, as replace-all asks for it.
constexpr std::size_t kPieceSize = 1 << 20;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ';' || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A word counts as meant for an angle when it holds a digit and nothing but what number texts
// and the symbol form are written with; anything else (a point name, a word) is no angle at all.
bool LooksLikeAngle(std::string_view word)
{
    bool digit = false;
    for (std::size_t i = 0; i < word.size();) {
        const char c = word[i];
        if (IsDigit(c)) {
            digit = true;
            ++i;
        } else if (c == '+' || c == '-' || c == ',' || c == '.' || c == 'E' || c == 'e' || c == '/' || c == '\'' ||
                   c == '"' || c == DecimalSeparator()) {
            ++i;
        } else if (word.substr(i).starts_with(kDegreeSign)) {
            i += kDegreeSign.size();
        } else if (word.substr(i).starts_with(kPrime) || word.substr(i).starts_with(kDoublePrime)) {
            i += kPrime.size();
        } else {
            return false;
        }
    }
    return digit;
}

// Whether every character could be one of a number text's, or in D/M/S also the "/" between
// fields. A word with another is one the routine refuses; it is refused here without the
// routine's exception, which costs some microseconds: a column read in the wrong unit has a
// million of them.
bool OnlyNumberCharacters(std::string_view text, bool dms)
{
    for (const char c : text) {
        if (!IsDigit(c) && c != '+' && c != '-' && c != 'E' && c != 'e' && c != DecimalSeparator() &&
            !(dms && c == '/'))
            return false;
    }
    return true;
}

// Cuts the field off the front of the word when the mark follows it.
std::optional<std::string_view> FieldBefore(std::string_view& word, std::initializer_list<std::string_view> marks)
{
    for (const std::string_view mark : marks) {
        const std::size_t at = word.find(mark);
        if (at == std::string_view::npos)
            continue;
        const std::string_view field = word.substr(0, at);
        word.remove_prefix(at + mark.size());
        return field;
    }
    return std::nullopt;
}

// 45°30′15″ as 45/30/15, 45°30′ as 45/30, 45° as 45; nullopt for any other use of the marks.
// A "/" would make a field a D/M/S text of its own, so a word with one is not taken.
std::optional<std::string> SymbolFormAsDms(std::string_view word)
{
    if (word.find('/') != std::string_view::npos)
        return std::nullopt;
    std::string_view rest = word;
    const auto degrees = FieldBefore(rest, {kDegreeSign});
    if (!degrees)
        return std::nullopt;
    std::string dms(*degrees);
    if (!rest.empty()) {
        const auto minutes = FieldBefore(rest, {kPrime, "'"});
        if (!minutes)
            return std::nullopt;
        (dms += '/') += *minutes;
        if (!rest.empty()) {
            const auto seconds = FieldBefore(rest, {kDoublePrime, "\""});
            if (!seconds || !rest.empty())
                return std::nullopt;
            (dms += '/') += *seconds;
        }
    }
    // A mark left inside a field: marks out of order or twice.
    if (dms.find_first_of("'\"\xC2\xE2") != std::string::npos)
        return std::nullopt;
    return dms;
}

// A number text as NumberToText writes it (not negative, below 1E15), in units of
// 10^-decimals, rounded half up on its decimal digits: the seconds the converter shows,
// rounded as shown, not as the binary value under them would round.
std::uint64_t RoundedUnits(const std::string& number, int decimals)
{
    std::string digits;
    int point = -1;
    int exponent = 0;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (IsDigit(c)) {
            digits += c;
        } else if (c == 'E') {
            exponent = std::stoi(number.substr(i + 1));
            break;
        } else {
            point = static_cast<int>(digits.size());
        }
    }
    if (point < 0)
        point = static_cast<int>(digits.size());
    // The digits kept end here, counted in the digits from their first.
    const int kept = point + exponent + decimals;
    std::uint64_t units = 0;
    for (int i = 0; i < kept; ++i)
        units = units * 10 + static_cast<std::uint64_t>(i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0);
    if (kept >= 0 && kept < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5')
        ++units;
    return units;
}

std::string TwoDigits(std::uint64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// The D/M/S text written 45°30′15,25″. Its degrees and minutes must be whole, its minutes 0 to
// 59 and its seconds 0 to 60, as DegToDms writes them: other fields have no such form without
// changing the angle, and throw. Seconds that round up to 60 carry into the minutes and on.
std::string DmsWithSymbols(const std::string& dms, int decimals)
{
    std::string fields[3] = {"0", "0", "0"};
    std::size_t start = 0;
    for (int field = 0; field < 3; ++field) {
        const std::size_t slash = field < 2 ? dms.find('/', start) : std::string::npos;
        fields[field] = dms.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    long double degrees = TextToNumber(fields[0]);
    const long double minutesValue = TextToNumber(fields[1]);
    const long double secondsValue = TextToNumber(fields[2]);
    if (degrees != std::floor(degrees) || minutesValue != std::floor(minutesValue) || minutesValue < 0 ||
        minutesValue >= 60 || !(secondsValue >= 0 && secondsValue <= 60))
        throw EConvertError("'" + dms + "' has no form in degrees, minutes and seconds");
    auto minutes = static_cast<std::uint64_t>(minutesValue);
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    std::uint64_t seconds = RoundedUnits(NumberToText(secondsValue), decimals);
    if (seconds >= 60 * scale) {
        seconds -= 60 * scale;
        ++minutes;
    }
    if (minutes == 60) {
        minutes = 0;
        degrees += 1;
    }
    std::string text = NumberToText(degrees);
    text += kDegreeSign;
    text += TwoDigits(minutes);
    text += kPrime;
    text += TwoDigits(seconds / scale);
    if (decimals > 0) {
        const std::string fraction = std::to_string(seconds % scale + scale);
        text += DecimalSeparator();
        text.append(fraction, 1);
    }
    text += kDoublePrime;
    return text;
}

// Writes the new text a piece of room at a time.
class RoomWriter {
public:
    explicit RoomWriter(TTextRoom& room) : room_(room) {}

    void Put(std::string_view piece)
    {
        while (!piece.empty()) {
            if (at_ == end_)
                Refill();
            const std::size_t part = std::min(piece.size(), static_cast<std::size_t>(end_ - at_));
            std::memcpy(at_, piece.data(), part);
            at_ += part;
            written_ += part;
            piece.remove_prefix(part);
        }
    }

    std::size_t Written() const { return written_; }

    void Flush()
    {
        if (at_ != begin_)
            room_.Written(static_cast<std::size_t>(at_ - begin_));
        begin_ = end_ = at_ = nullptr;
    }

private:
    void Refill()
    {
        Flush();
        begin_ = at_ = room_.Room(kPieceSize);
        end_ = begin_ + kPieceSize;
    }

    TTextRoom& room_;
    char* begin_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
    std::size_t written_ = 0;
};

}  // namespace

TAngleWord ConvertAngleWord(std::string_view word, const TAngleForm& form)
{
    using enum TAngleWord::Verdict;
    if (!LooksLikeAngle(word))
        return {NotAnAngle, {}};
    std::string text(word);
    if (form.from == TAngleUnit::Dms && word.find(kDegreeSign) != std::string_view::npos) {
        const std::optional<std::string> dms = SymbolFormAsDms(word);
        if (!dms)
            return {Refused, {}};
        text = *dms;
    }
    if (!OnlyNumberCharacters(text, form.from == TAngleUnit::Dms))
        return {Refused, {}};
    try {
        std::string converted = ConvertAngle(text, form.from, form.to);
        if (form.to == TAngleUnit::Dms && form.symbolSecondsDecimals)
            converted = DmsWithSymbols(converted, *form.symbolSecondsDecimals);
        return {Converted, std::move(converted)};
    } catch (const Exception&) {
        return {Refused, {}};
    }
}

namespace {

// Some of the ranges in order: those before, a part of one, those after. Parts share the
// caller's ranges rather than copy them, as a column holds a range a line.
struct TRangesPart {
    std::span<const TTextRange> before;
    TTextRange parted{0, 0};
    std::span<const TTextRange> after;
};

// Calls visit(start, end) for each word of the part, in order.
template <typename Visit>
void ForEachWord(std::string_view text, const TRangesPart& part, Visit visit)
{
    const auto words = [&](const TTextRange& range) {
        std::size_t at = range.start;
        while (at < range.end) {
            if (IsSeparator(text[at])) {
                ++at;
                continue;
            }
            std::size_t wordEnd = at;
            while (wordEnd < range.end && !IsSeparator(text[wordEnd]))
                ++wordEnd;
            visit(at, wordEnd);
            at = wordEnd;
        }
    };
    for (const TTextRange& range : part.before)
        words(range);
    words(part.parted);
    for (const TTextRange& range : part.after)
        words(range);
}

// Below this many bytes selected a second thread costs more than it saves.
constexpr std::size_t kConvertedAheadFrom = 1 << 20;

// The words of the ranges' second half, converted by a second thread while the writer does the
// first: the routines cost about a microsecond a word, ten times the copying around them. The
// halves part at a separator, so no word is cut.
class TConvertedAhead {
public:
    TConvertedAhead(std::string_view text, std::span<const TTextRange> ranges, const TAngleForm& form)
    {
        std::size_t selected = 0;
        for (const TTextRange& range : ranges)
            selected += range.end - range.start;
        if (selected < kConvertedAheadFrom)
            return;
        std::size_t half = 0;
        std::size_t index = 0;
        while (half + (ranges[index].end - ranges[index].start) < selected / 2) {
            half += ranges[index].end - ranges[index].start;
            ++index;
        }
        const TTextRange parted = ranges[index];
        std::size_t cut = parted.start + (selected / 2 - half);
        while (cut < parted.end && !IsSeparator(text[cut]))
            ++cut;
        first_ = {ranges.first(index), {parted.start, cut}, {}};
        second_ = {{}, {cut, parted.end}, ranges.subspan(index + 1)};
        working_ = true;
        worker_ = std::thread([this, text, form] {
            ForEachWord(text, second_, [&](std::size_t start, std::size_t end) {
                TAngleWord word = ConvertAngleWord(text.substr(start, end - start), form);
                verdicts_.push_back(word.verdict);
                if (word.verdict == TAngleWord::Verdict::Converted) {
                    texts_ += word.text;
                    ends_.push_back(texts_.size());
                }
            });
        });
    }

    ~TConvertedAhead()
    {
        if (worker_.joinable())
            worker_.join();
    }

    // Whether the ranges were parted and the second half is being converted.
    bool Working() const { return working_; }
    const TRangesPart& First() const { return first_; }
    const TRangesPart& Second() const { return second_; }

    // The next word's verdict and text, once the thread is done.
    TAngleWord Next()
    {
        if (worker_.joinable())
            worker_.join();
        const TAngleWord::Verdict verdict = verdicts_[verdict_++];
        if (verdict != TAngleWord::Verdict::Converted)
            return {verdict, {}};
        const std::size_t start = text_ == 0 ? 0 : ends_[text_ - 1];
        return {verdict, texts_.substr(start, ends_[text_++] - start)};
    }

private:
    bool working_ = false;
    TRangesPart first_;
    TRangesPart second_;
    std::vector<TAngleWord::Verdict> verdicts_;
    std::string texts_;
    std::vector<std::size_t> ends_;
    std::size_t verdict_ = 0;
    std::size_t text_ = 0;
    std::thread worker_;
};

}  // namespace

TAnglesConverted ConvertAngles(std::string_view text, std::span<const TTextRange> ranges, const TAngleForm& form,
                               std::size_t position, TTextRoom& room)
{
    TAnglesConverted result;
    result.position = position;
    RoomWriter writer(room);
    std::size_t copied = 0;
    // Everything of the old text up to `end` that is not yet written goes as it is.
    const auto copyTo = [&](std::size_t end) {
        if (position >= copied && position <= end)
            result.position = writer.Written() + (position - copied);
        writer.Put(text.substr(copied, end - copied));
        copied = end;
    };
    const auto write = [&](std::size_t at, std::size_t wordEnd, const TAngleWord& word) {
        if (word.verdict == TAngleWord::Verdict::Converted) {
            copyTo(at);
            writer.Put(word.text);
            copied = wordEnd;
            if (position > at && position <= wordEnd)
                result.position = writer.Written();
            ++result.converted;
        } else if (word.verdict == TAngleWord::Verdict::Refused) {
            if (result.refused++ == 0)
                result.firstRefused = writer.Written() + (at - copied);
        }
    };
    TConvertedAhead ahead(text, ranges, form);
    ForEachWord(text, ahead.Working() ? ahead.First() : TRangesPart{ranges, {0, 0}, {}},
                [&](std::size_t at, std::size_t wordEnd) {
                    write(at, wordEnd, ConvertAngleWord(text.substr(at, wordEnd - at), form));
                });
    if (ahead.Working())
        ForEachWord(text, ahead.Second(),
                    [&](std::size_t at, std::size_t wordEnd) { write(at, wordEnd, ahead.Next()); });
    copyTo(text.size());
    writer.Flush();
    return result;
}
