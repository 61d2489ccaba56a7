#include "core/TextReplace.h"

#include "core/TextSearch.h"

TReplacement ReplaceAll(std::string_view text, const TSearchPattern& pattern, std::string_view with,
                        std::size_t position)
{
    TReplacement result;
    result.position = position;
    std::ptrdiff_t found = pattern.FindForward(text, 0);
    if (found < 0)
        return result;
    const std::size_t length = pattern.Length();
    result.start = static_cast<std::size_t>(found);
    // Exact when the replacement is not longer, as when a decimal point becomes a comma.
    result.replaced.reserve(text.size() - result.start);
    std::size_t copied = result.start;
    while (found >= 0) {
        const auto at = static_cast<std::size_t>(found);
        result.replaced.append(text.data() + copied, at - copied);
        result.replaced.append(with);
        copied = at + length;
        ++result.count;
        if (position > at) {
            const std::size_t oldEnd = at + length;
            result.position = position >= oldEnd ? position - oldEnd + (result.start + result.replaced.size())
                                                 : result.start + result.replaced.size();
        }
        found = pattern.FindForward(text, copied);
    }
    result.end = copied;
    return result;
}
