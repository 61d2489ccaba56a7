#pragma once

#include "core/CodePage.h"

#include <cstddef>
#include <cstring>

// Where converted bytes go. Every whole conversion runs twice, first into a counter and then
// into its result allocated at the exact size: files reach a gigabyte, and growing or
// over-reserving would cost copies or memory.

class TByteCounter {
public:
    void Append(const char*, std::size_t length) { size_ += length; }
    void Put(char) { ++size_; }
    void Character(const code_page_detail::Utf8Form& form) { size_ += form.length; }
    void Replacement() { size_ += 3; }
    void ReplaceHighBytes(const char*, std::size_t length, std::size_t highBytes) { size_ += length + 2 * highBytes; }
    std::size_t Size() const { return size_; }

private:
    std::size_t size_ = 0;
};

// For a reading that only judges whether the bytes are text.
class TNoText {
public:
    void Append(const char*, std::size_t) {}
    void Put(char) {}
    void Character(const code_page_detail::Utf8Form&) {}
    void Replacement() {}
    void ReplaceHighBytes(const char*, std::size_t, std::size_t) {}
};

class TByteWriter {
public:
    explicit TByteWriter(char* out) : out_(out) {}
    void Append(const char* bytes, std::size_t length)
    {
        std::memcpy(out_, bytes, length);
        out_ += length;
    }
    void Put(char c) { *out_++ = c; }
    // Four bytes whatever the length: one fixed copy instead of a branch per byte. The room of
    // three bytes for each file byte and four more holds the rest.
    void Character(const code_page_detail::Utf8Form& form)
    {
        std::memcpy(out_, &form, sizeof form);
        out_ += form.length;
    }
    // U+FFFD REPLACEMENT CHARACTER for bytes that are no text in their encoding.
    void Replacement() { Append("\xEF\xBF\xBD", 3); }
    // ASCII bytes as they are and high bytes, each no text on its own, as U+FFFD.
    void ReplaceHighBytes(const char* bytes, std::size_t length, std::size_t)
    {
        for (std::size_t i = 0; i < length; ++i) {
            if (static_cast<unsigned char>(bytes[i]) < 0x80)
                Put(bytes[i]);
            else
                Replacement();
        }
    }
    char* End() const { return out_; }

private:
    char* out_;
};
