#include "shell/byte_buffer.h"

#include <sys/mman.h>

#include <cerrno>
#include <utility>

namespace zolvo {

namespace {
constexpr std::size_t initialCapacity = std::size_t{64} * 1024;
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

ByteBuffer::~ByteBuffer() { release(); }

void ByteBuffer::release() {
    if (data_ != nullptr) {
        munmap(data_, capacity_);
    }
    data_ = nullptr;
    size_ = capacity_ = 0;
}

char* ByteBuffer::spare(std::size_t minimum) {
    if (capacity_ - size_ >= minimum) {
        return data_ + size_;
    }
    std::size_t wanted = capacity_ == 0 ? initialCapacity : capacity_;
    while (wanted - size_ < minimum) {
        if (wanted > static_cast<std::size_t>(-1) / 2) {
            errno = ENOMEM;
            return nullptr;
        }
        wanted *= 2;
    }
    void* grown = capacity_ == 0
                      ? mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                      : mremap(data_, capacity_, wanted, MREMAP_MAYMOVE);
    if (grown == MAP_FAILED) {
        return nullptr;
    }
    data_ = static_cast<char*>(grown);
    capacity_ = wanted;
    return data_ + size_;
}

}  // namespace zolvo
