// Field values as the reference pages compare them: a value's text ends at its first NUL byte,
// as a zero-terminated text does, while the controls show the value whole.
#pragma once

#include "text.h"

inline Text compared_text(const Text& value) {
    const qsizetype nul = value.indexOf('\0');
    return nul < 0 ? value : value.first(nul);
}
