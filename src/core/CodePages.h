#pragma once

#include "core/Cp1251.h"
#include "core/Cp866.h"
#include "core/Encoding.h"
#include "core/Koi8R.h"

// The single-byte encodings share one table-driven path: `convert` is called with the code
// page of the encoding.
constexpr bool IsCodePage(TEncoding encoding)
{
    return encoding == TEncoding::Windows1251 || encoding == TEncoding::Koi8R || encoding == TEncoding::Cp866;
}

template <typename Convert>
decltype(auto) WithCodePage(TEncoding encoding, Convert convert)
{
    switch (encoding) {
    case TEncoding::Koi8R:
        return convert(TKoi8R{});
    case TEncoding::Cp866:
        return convert(TCp866{});
    default:
        return convert(TCp1251{});
    }
}
