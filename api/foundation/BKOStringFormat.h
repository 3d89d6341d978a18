// The printf-style engine behind BKString's formatting members.
#pragma once

#include <cstdarg>
#include <string>

// Appends the formatted text to out, reading the arguments from args. Numbers follow the
// "C" rules whatever the process locale is. Throws only std::bad_alloc / std::length_error;
// returns false when a numeric item cannot be formatted.
bool BKFormatInto(std::u16string& out, const char16_t* format, va_list* args);

// Whether a number format holds exactly one floating-point conversion (flags, width and
// precision allowed, no '*') besides literal text and "%%": what one double may be printed
// with. Formats come from view settings, which result files carry.
bool BKIsSingleNumberFormat(const char16_t* format);
