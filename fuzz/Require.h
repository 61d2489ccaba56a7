#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A broken property is a finding: aborting makes libFuzzer keep the input and fail the run.
inline void Require(bool holds, const std::string& property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property.c_str());
    std::abort();
}

// Texts in messages with their control and non-ASCII bytes visible.
inline std::string Shown(const std::string& text)
{
    std::string shown = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}
