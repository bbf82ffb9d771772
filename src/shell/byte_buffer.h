#pragma once

#include <cstddef>
#include <string_view>

namespace zolvo {

// Holds a command's whole output. The storage is an anonymous mapping that
// grows in place (mremap), so collecting even gigabytes costs the output's
// own size and never a second full-size copy.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer();

    // Room for at least `minimum` more bytes after the content, with its
    // memory already faulted in where the system can do that ahead; nullptr
    // with errno set (ENOMEM) when the memory cannot be had.
    char* spare(std::size_t minimum);
    std::size_t spareSize() const { return capacity_ - size_; }
    void commit(std::size_t count) { size_ += count; }

    std::string_view view() const { return {data_, size_}; }
    std::size_t size() const { return size_; }

private:
    bool grow(std::size_t minimum);
    void prefault(std::size_t minimum);
    void release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    // Bytes from the start already faulted in ahead of the content.
    std::size_t faulted_ = 0;
    // Cleared once the kernel turns the prefault down for good.
    bool canPrefault_ = true;
};

}  // namespace zolvo
