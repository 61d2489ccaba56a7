#include "platform/MemoryPrefault.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace {

// The writer fills the block from the front while the thread backs it ahead: every byte written
// stays, whether the thread has been there before, after or not at all.
TEST(MemoryPrefault, KeepsWhatTheWriterWrites)
{
    constexpr std::size_t size = 64 << 20;
    const std::unique_ptr<char[]> block(new char[size]);
    TMemoryPrefault prefault;
    prefault.Start(block.get(), size);
    for (std::size_t i = 0; i < size; ++i)
        block[i] = static_cast<char>(i % 251 + 1);
    prefault.Stop();
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < size; ++i)
        wrong += block[i] != static_cast<char>(i % 251 + 1);
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
