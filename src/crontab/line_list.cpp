#include "crontab/line_list.h"

#include <sys/mman.h>

#include "crontab/split.h"
#include "shell/shell.h"

namespace zolvo {

namespace {

constexpr std::size_t hugePageSize = std::size_t{2} << 20;

// Whole huge pages, so that the kernel places the mapping on a huge-page
// boundary and every page of it can be a huge one.
std::size_t mappedSize(std::size_t bytes) { return (bytes + hugePageSize - 1) & ~(hugePageSize - 1); }

}  // namespace

void* allocateListStorage(std::size_t bytes) {
    if (bytes < hugePageSize) {
        return ::operator new(bytes);
    }
    if (bytes > static_cast<std::size_t>(-1) - hugePageSize) {
        throw std::bad_alloc();
    }
    void* storage = mmap(nullptr, mappedSize(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (storage == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // A hint: where transparent huge pages are off, it fails and the
    // storage is ordinary pages.
    madvise(storage, mappedSize(bytes), MADV_HUGEPAGE);
    return storage;
}

void releaseListStorage(void* storage, std::size_t bytes) noexcept {
    if (bytes < hugePageSize) {
        ::operator delete(storage);
    } else {
        munmap(storage, mappedSize(bytes));
    }
}

ByteBuffer readCrontab() { return shell("crontab -l"); }

LineList splitLines(std::string_view text) {
    const auto endsLine = [text](std::size_t position) { return position == 0 || text[position - 1] != '\r'; };
    // One pass over the text. Crontab lines are seldom shorter than 32
    // bytes, so this reserve is mostly enough and the list is rarely moved;
    // what it holds beyond the lines is never touched, so costs no memory.
    LineList lines;
    lines.reserve(text.size() / 32 + 1);
    forEachPiece(text, '\n', endsLine, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

}  // namespace zolvo
