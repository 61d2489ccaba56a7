#pragma once

#include <cstddef>

// Where a new text is written in place, piece by piece: room for up to `size` more bytes at its
// end, then how many of them were written, before anything else is asked of it.
class TTextRoom {
public:
    virtual char* Room(std::size_t size) = 0;
    virtual void Written(std::size_t size) = 0;

protected:
    ~TTextRoom() = default;
};
