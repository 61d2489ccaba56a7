#pragma once

#include "core/Encoding.h"

#include <string_view>

// Which of the Russian code pages a file's high bytes read as Russian text in, from a sample
// of them: the file's first high bytes in order, with a space wherever other bytes came
// between two of them. Windows-1251 unless the sample is clearly Russian text in KOI8-R or
// CP866 and not in Windows-1251.
TEncoding LikeliestCodePage(std::string_view sample);
