#include "crontab/grapheme_break.h"

#include <dlfcn.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <string>

#include <cstdio>
#include <cstdlib>

#define ZOLVO_STRINGIFY2(x) #x
#define ZOLVO_STRINGIFY(x) ZOLVO_STRINGIFY2(x)

namespace zolvo {

namespace {

using GetIntPropertyValue = int32_t (*)(UChar32, UProperty);

// ICU is loaded on first use only: most crontabs are ASCII, and loading it at
// every start would cost more than the rest of a short run.
GetIntPropertyValue loadIcu() {
    const char* const library = "libicuuc.so." ZOLVO_STRINGIFY(U_ICU_VERSION_MAJOR_NUM);
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    void* symbol = handle == nullptr ? nullptr : dlsym(handle, ZOLVO_STRINGIFY(u_getIntPropertyValue));
    if (symbol == nullptr) {
        const char* reason = dlerror();
        std::fprintf(stderr, "zolvo: cannot load %s: %s\n", library, reason != nullptr ? reason : "symbol not found");
        std::exit(1);
    }
    return reinterpret_cast<GetIntPropertyValue>(symbol);
}

int32_t graphemeClusterBreak(UChar32 codePoint) {
    static const GetIntPropertyValue getIntPropertyValue = loadIcu();
    return getIntPropertyValue(codePoint, UCHAR_GRAPHEME_CLUSTER_BREAK);
}

bool isTrailByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
bool isAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// Decodes the code point that starts at `start` and is at most `length`
// bytes long; negative when the bytes are ill-formed.
UChar32 decodeAt(std::string_view text, std::size_t start, std::size_t length, int32_t& consumed) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + start);
    const auto limit = static_cast<int32_t>(std::min<std::size_t>(length, U8_MAX_LENGTH));
    int32_t offset = 0;
    UChar32 codePoint = 0;
    U8_NEXT(bytes, offset, limit, codePoint);
    consumed = offset;
    return codePoint;
}

// The code point that ends right before `end`, or negative when the bytes
// there are not a well-formed sequence. A lead byte always starts a
// character in forward decoding, so looking back to it finds the same one.
UChar32 codePointBefore(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && end - start <= U8_MAX_LENGTH - 1 && isTrailByte(text[start])) {
        --start;
    }
    int32_t consumed = 0;
    const UChar32 codePoint = decodeAt(text, start, end - start, consumed);
    return static_cast<std::size_t>(consumed) == end - start ? codePoint : -1;
}

}  // namespace

bool blankStandsAlone(std::string_view text, std::size_t position) {
    // ASCII neighbours never join a blank, so pure-ASCII text needs no lookup.
    const std::size_t next = position + 1;
    if (next < text.size() && !isAscii(text[next])) {
        int32_t consumed = 0;
        const UChar32 after = decodeAt(text, next, text.size() - next, consumed);
        if (after >= 0) {
            const int32_t kind = graphemeClusterBreak(after);
            if (kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK) {
                return false;
            }
        }
    }
    if (position > 0 && !isAscii(text[position - 1])) {
        const UChar32 before = codePointBefore(text, position);
        if (before >= 0 && graphemeClusterBreak(before) == U_GCB_PREPEND) {
            return false;
        }
    }
    return true;
}

}  // namespace zolvo
