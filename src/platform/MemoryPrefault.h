#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

// Has the system back a block of new memory from a second thread, ahead of a writer that
// fills it from the front: where the first touch of a page is dear (a virtual machine whose
// host takes back the memory its guest frees), the writer then meets most pages in place.
// It never writes: the pages keep whatever the writer puts there.
class TMemoryPrefault {
public:
    TMemoryPrefault() = default;
    TMemoryPrefault(const TMemoryPrefault&) = delete;
    TMemoryPrefault& operator=(const TMemoryPrefault&) = delete;
    ~TMemoryPrefault();

    // Stops any block before; a block too small to be worth a thread is left to the writer.
    void Start(char* begin, std::size_t size);
    void Stop();

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
