#pragma once

// A UTF-8 continuation byte has its top bit set and the one below it clear; every other byte
// starts a character, so stepping back over these finds a character's start.
constexpr bool IsContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
