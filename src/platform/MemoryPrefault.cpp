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
    thread_ = std::thread([this, first, end] {
        for (std::uintptr_t at = first; at < end && !stop_.load(std::memory_order_relaxed); at += Step) {
            // Populating maps the pages without changing a byte; a kernel without it (before 5.14)
            // refuses, and the writer touches the pages itself.
            if (madvise(reinterpret_cast<void*>(at), std::min<std::uintptr_t>(Step, end - at), MADV_POPULATE_WRITE) != 0)
                return;
        }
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
