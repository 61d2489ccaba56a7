#include "platform/MemoryPrefault.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>

namespace {

// Below this, starting a thread costs about what it saves.
constexpr std::size_t SmallestBlock = 16 << 20;
// A step of the thread: eight huge pages, so that a stop is seen soon.
constexpr std::size_t Step = 16 << 20;

}  // namespace

TMemoryPrefault::~TMemoryPrefault()
{
    Stop();
}

void TMemoryPrefault::Start(char* begin, std::size_t size)
{
    Stop();
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    if (size < SmallestBlock)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + size) & ~(page - 1);
    stop_ = false;
    // The writer backs the first third itself on its way: two threads each on pages of their
    // own go faster than a writer that catches up with the thread and waits on the same pages.
    const std::uintptr_t third = (first + (end - first) / 3) & ~(page - 1);
    thread_ = std::thread([this, first, third, end] {
        const auto populate = [this](std::uintptr_t from, std::uintptr_t to) {
            for (std::uintptr_t at = from; at < to && !stop_.load(std::memory_order_relaxed); at += Step) {
                // Populating maps the pages without changing a byte; a kernel without it (before
                // 5.14) refuses, and the writer touches the pages itself.
                if (madvise(reinterpret_cast<void*>(at), std::min<std::uintptr_t>(Step, to - at), MADV_POPULATE_WRITE) != 0)
                    return false;
            }
            return true;
        };
        // Back at the start, what the writer has already touched costs only a look.
        if (populate(third, end))
            populate(first, third);
    });
#else
    (void)begin;
    (void)size;
#endif
}

void TMemoryPrefault::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}
