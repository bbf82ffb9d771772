#pragma once

#include <cstddef>
#include <new>
#include <string_view>
#include <vector>

#include "shell/byte_buffer.h"

namespace zolvo {

// Blocks of 2 MiB and more in mappings of their own, with huge pages asked
// for; smaller ones from the heap. A list of a million lines is filled page
// by page right after it is allocated, and in huge pages that costs a
// fraction of the faults. Failure throws std::bad_alloc, as the heap does.
void* allocateListStorage(std::size_t bytes);
void releaseListStorage(void* storage, std::size_t bytes) noexcept;

template <typename T>
struct ListStorageAllocator {
    using value_type = T;

    ListStorageAllocator() = default;
    template <typename U>
    ListStorageAllocator(const ListStorageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(allocateListStorage(count * sizeof(T)));
    }
    void deallocate(T* storage, std::size_t count) noexcept { releaseListStorage(storage, count * sizeof(T)); }

    template <typename U>
    bool operator==(const ListStorageAllocator<U>&) const noexcept {
        return true;
    }
};

// The user's crontab text: the whole standard output of "crontab -l".
ByteBuffer readCrontab();

// The non-empty lines of the crontab text, as views into it.
using LineList = std::vector<std::string_view, ListStorageAllocator<std::string_view>>;

// A line ends at a line feed, except one that directly follows a carriage
// return: that pair is a single character and stays inside the line.
LineList splitLines(std::string_view text);

}  // namespace zolvo
