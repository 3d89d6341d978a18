// Locale-independent text services shared by the library: decoding 8-bit text (UTF-8 when
// valid, else Windows-1252), encoding UTF-16 as UTF-8, and character classes and case
// mapping of 16-bit code units that do not depend on the process locale.
#pragma once

#include <cstddef>
#include <locale.h>
#include <string>

// True when the n bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool BKIsValidUTF8(const char* bytes, size_t n);

// Decodes n bytes into out, which must hold n units (the decoded text is never longer than
// its bytes). UTF-8 when the bytes are valid UTF-8, else Windows-1252; supplementary
// characters become surrogate pairs. Returns the number of units written.
size_t BKDecode8Bit(const char* bytes, size_t n, char16_t* out);

// One 8-bit character on its own: ASCII, or the Windows-1252 character of the byte.
char16_t BKDecodeByte(unsigned char byte);

// Number of UTF-8 bytes of n units; false when the units hold a lone surrogate.
bool BKUTF8Length(const char16_t* text, size_t n, size_t* bytes);

// Writes the UTF-8 form of n units (checked with BKUTF8Length) into out; returns the byte count.
size_t BKEncodeUTF8(const char16_t* text, size_t n, char* out);

// File names are the system's bytes: a byte that begins no well-formed UTF-8 sequence stands
// as the lone surrogate U+DC80 to U+DCFF, so that every name decodes and encodes back to the
// same bytes. out must hold n units; returns the number of units written.
size_t BKDecodeFileName(const char* bytes, size_t n, char16_t* out);
// The bytes of such a name; false when the text holds any other lone surrogate.
bool BKEncodeFileName(const char16_t* text, size_t n, std::string& out);

// Locale-free character classes: the white-space and control tests of the C.UTF-8 tables.
bool BKIsSpace(char16_t c);
bool BKIsControl(char16_t c);

// Locale-free simple case mapping; surrogate units and characters whose mapping leaves the
// 16-bit range map to themselves.
char16_t BKToUpper(char16_t c);
char16_t BKToLower(char16_t c);

// The "C" locale for number formatting and parsing (uselocale, strtod_l).
locale_t BKGetCLocale();
