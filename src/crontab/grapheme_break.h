#pragma once

#include <cstddef>
#include <string_view>

namespace zolvo {

// Whether the blank at `position` of `text` is a user-perceived character of
// its own (an extended grapheme cluster), rather than joined to a combining
// mark, zero-width joiner or spacing mark after it or a prepended character
// before it. An ill-formed UTF-8 sequence counts as one ordinary character.
bool blankStandsAlone(std::string_view text, std::size_t position);

}  // namespace zolvo
