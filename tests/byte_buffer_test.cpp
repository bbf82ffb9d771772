#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "shell/byte_buffer.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
// The room the runner asks for before each read.
constexpr std::size_t window = std::size_t{1} << 20;

std::size_t residentPages(const char* from, std::size_t length) {
    std::vector<unsigned char> pages((length + page - 1) / page);
    if (mincore(const_cast<char*>(from), length, pages.data()) != 0) {
        ADD_FAILURE() << "mincore: " << std::strerror(errno);
        return 0;
    }
    std::size_t resident = 0;
    for (const unsigned char state : pages) {
        resident += state & 1U;
    }
    return resident;
}

// A fresh mapping of a window's size with `bytes` written at its start: how
// many pages the kernel itself faults in for them.
std::size_t residentInPlainMapping(std::size_t bytes) {
    void* mapped = mmap(nullptr, window, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        ADD_FAILURE() << "mmap: " << std::strerror(errno);
        return 0;
    }
    std::memset(mapped, 'x', bytes);
    const std::size_t resident = residentPages(static_cast<char*>(mapped), window);
    munmap(mapped, window);
    return resident;
}

TEST(ByteBuffer, SmallOutputsTouchOnlyTheirOwnPages) {
    for (const std::size_t bytes : {std::size_t{1}, 5 * page + 1, window / 4}) {
        SCOPED_TRACE(std::to_string(bytes) + " bytes");
        const std::size_t own = (bytes + page - 1) / page;
        const std::size_t plain = residentInPlainMapping(bytes);
        if (plain != own) {
            // Large folios for anonymous memory (multi-size THP) blur the count.
            GTEST_SKIP() << "the kernel faults in " << plain << " pages for " << own;
        }
        zolvo::ByteBuffer buffer;
        char* room = buffer.spare(window);
        ASSERT_NE(room, nullptr);
        std::memset(room, 'x', bytes);
        buffer.commit(bytes);
        const auto resident = [&buffer] {
            return residentPages(buffer.view().data(), buffer.size() + buffer.spareSize());
        };
        EXPECT_EQ(resident(), own);
        // The room asked for before the read that finds end of file.
        ASSERT_NE(buffer.spare(window), nullptr);
        EXPECT_EQ(resident(), own);
    }
}

TEST(ByteBuffer, PastTheFirstWindowTheNextIsFaultedInAhead) {
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool canPopulate = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    munmap(probe, page);
    if (!canPopulate) {
        GTEST_SKIP() << "the kernel cannot fault memory in ahead (Linux 5.14)";
    }
    // Twice only: further on, a transparent huge page taken by a write can
    // bring the next window in by itself.
    zolvo::ByteBuffer buffer;
    for (int full = 1; full <= 2; ++full) {
        SCOPED_TRACE("after window " + std::to_string(full));
        char* room = buffer.spare(window);
        ASSERT_NE(room, nullptr);
        std::memset(room, 'x', window);
        buffer.commit(window);
        room = buffer.spare(window);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(residentPages(room, window), window / page);
    }
}

}  // namespace
