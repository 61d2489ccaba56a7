#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a load and a save make of file bytes: CR LF, a lone CR and a lone LF each become
// CR LF. Free of Qt, so that the fuzz targets share it.
inline std::string WithCrLfBreaks(std::string_view bytes)
{
    std::string result;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        if (bytes[i] == '\r' || bytes[i] == '\n')
            result += "\r\n";
        else
            result += bytes[i];
    }
    return result;
}
