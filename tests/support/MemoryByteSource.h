#pragma once

#include "core/DocumentReader.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

// A file's bytes in memory. Each read is cut short to the size that `cut` tells, at least one
// byte, as a pipe gives what it has.
class TMemoryByteSource final : public TByteSource {
public:
    explicit TMemoryByteSource(std::string_view bytes, std::function<std::size_t()> cut = {})
        : bytes_(bytes), cut_(std::move(cut))
    {
    }

    std::size_t Read(char* into, std::size_t size) override
    {
        std::size_t given = std::min(size, bytes_.size() - at_);
        if (cut_)
            given = std::min(given, std::max<std::size_t>(cut_(), 1));
        std::copy_n(bytes_.data() + at_, given, into);
        at_ += given;
        return given;
    }

    bool Rewind() override
    {
        at_ = 0;
        ++rewinds_;
        return true;
    }

    int Rewinds() const { return rewinds_; }

private:
    std::string_view bytes_;
    std::function<std::size_t()> cut_;
    std::size_t at_ = 0;
    int rewinds_ = 0;
};
