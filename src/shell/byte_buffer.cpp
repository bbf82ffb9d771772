#include "shell/byte_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

// Linux 5.14; older headers lack it, older kernels refuse it with EINVAL.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace zolvo {

namespace {

constexpr std::size_t initialCapacity = std::size_t{64} * 1024;
constexpr std::size_t hugePageSize = std::size_t{2} << 20;

std::size_t pageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t roundUpToPage(std::size_t bytes) { return (bytes + pageSize() - 1) & ~(pageSize() - 1); }

}  // namespace

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      faulted_(std::exchange(other.faulted_, 0)),
      canPrefault_(std::exchange(other.canPrefault_, true)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        faulted_ = std::exchange(other.faulted_, 0);
        canPrefault_ = std::exchange(other.canPrefault_, true);
    }
    return *this;
}

ByteBuffer::~ByteBuffer() { release(); }

void ByteBuffer::release() {
    if (data_ != nullptr) {
        munmap(data_, capacity_);
    }
    data_ = nullptr;
    size_ = capacity_ = faulted_ = 0;
}

char* ByteBuffer::spare(std::size_t minimum) {
    if (capacity_ - size_ < minimum && !grow(minimum)) {
        return nullptr;
    }
    prefault(minimum);
    return data_ + size_;
}

bool ByteBuffer::grow(std::size_t minimum) {
    constexpr std::size_t largest = static_cast<std::size_t>(-1) / 4;
    if (size_ > largest || minimum > largest - size_) {
        errno = ENOMEM;
        return false;
    }
    const std::size_t needed = roundUpToPage(size_ + minimum);
    std::size_t doubled = capacity_ == 0 ? initialCapacity : capacity_;
    while (doubled < needed) {
        doubled *= 2;
    }
    const auto mapTo = [this](std::size_t capacity) {
        return capacity_ == 0 ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                              : mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
    };
    // Doubling keeps the number of remaps small; near an address-space
    // limit the doubled size may not be had when the size needed still can.
    std::size_t capacity = doubled;
    void* grown = mapTo(capacity);
    if (grown == MAP_FAILED && needed < doubled) {
        capacity = needed;
        grown = mapTo(capacity);
    }
    if (grown == MAP_FAILED) {
        return false;
    }
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
    // Large outputs fill many pages; in 2 MiB pages the kernel faults and
    // maps them with a fraction of the work. A hint only: systems without
    // transparent huge pages refuse it and go on as before.
    if (capacity_ >= hugePageSize) {
        madvise(data_, capacity_, MADV_HUGEPAGE);
    }
    return true;
}

void ByteBuffer::prefault(std::size_t minimum) {
    // A page first touched inside read() is faulted in under the pipe's
    // lock, where the writer waits for it; faulting the next window in
    // ahead, in one call, takes that out of the copy. Done a window at a
    // time, so that the memory held ahead of the content stays small, and
    // only past the first window: most outputs are a few bytes, and should
    // cost only the pages they touch.
    if (!canPrefault_ || size_ < minimum || faulted_ >= size_ + minimum) {
        return;
    }
    const std::size_t from = std::max(faulted_, size_ & ~(pageSize() - 1));
    const std::size_t to = std::min(capacity_, roundUpToPage(size_ + 2 * minimum));
    if (madvise(data_ + from, to - from, MADV_POPULATE_WRITE) != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A kernel without it: reads fault the pages in themselves.
        canPrefault_ = false;
    }
    faulted_ = to;
}

}  // namespace zolvo
