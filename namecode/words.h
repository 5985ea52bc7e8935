// The portable kernels, a word at a time in plain C++, for every machine
// without a vector path; NEON's table takes its kernels for long names.
#pragma once

#include "kernels.h"

#include <string_view>

extern const kernels words_kernels;

// The first whitespace byte in [p, end), or end; a word at a time.
const char *find_space_words(const char *p, const char *end);

// feed_code, passing over eight bytes at a time where they hold no digit.
void feed_code_words(coder &c, std::string_view piece);
