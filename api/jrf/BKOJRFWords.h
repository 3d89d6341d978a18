// Words and numbers of JRF text lines, independent of the locale: the word scanner the text
// forms of every block share, the numbers a word begins with, and scanning with the rules of
// the C library's "%d" and "%f" conversions.
#pragma once

#include "BKOString.h"

// Words end at a blank, a tab, a comma, CR or LF.
bool JRFIsWordSeparator(char16_t c);
// The line's first character is c.
bool JRFStartsWith(const BKString& line, char16_t c);

// Words of a text line: runs of characters other than blank, tab, comma, CR and LF.
class JRFLineWords
{
public:
    explicit JRFLineWords(const BKString& line)
        : m_pText(line.GetText()), m_iLength(m_pText ? line.GetLength() : 0)
    {
    }
    // The next word; false at the end of the line.
    bool Next(const char16_t*& word, int& length);
    // Words left from the current position on (the position does not move).
    int CountRest() const;
    // Offset just after the last word taken (0 before the first).
    int GetPosition() const { return m_iPos; }

private:
    const char16_t* m_pText;
    int m_iLength;
    int m_iPos = 0;
};

// Word n (0 = the first) of a line; empty when the line has fewer words. endOffset (when
// given) receives the offset just after the word, the line's length when it is missing.
BKString JRFLineWord(const BKString& line, int n, int* endOffset = nullptr);

// Numbers of words: the integer or float that the word begins with (as the scan formats
// " %d " and " %f " take it), 0 when it begins with none. Integers beyond the int range are
// clamped, floats beyond the float range saturate at FLT_MAX.
int JRFWordToInt(const char16_t* word, int length);
float JRFWordToFloat(const char16_t* word, int length);
// Word n (0 = the directive itself) of a line as a number; 0 when missing.
int JRFLineIntWord(const BKString& line, int n);
float JRFLineFloatWord(const BKString& line, int n);
// The first word of a line equals the directive exactly.
bool JRFLineIsDirective(const BKString& line, const char16_t* directive);

// Scanning a cursor range: leading white space (blank, tab, CR, LF, VT, FF) is skipped and on
// success the cursor moves past what was converted. Integers saturate at the int range;
// floats take what strtod takes (hexadecimal, inf and nan forms included).
bool JRFIsScanSpace(char16_t c);
bool JRFScanInt(const char16_t*& p, const char16_t* end, int& out);
bool JRFScanFloat(const char16_t*& p, const char16_t* end, float& out);
// The characters of a line as a cursor range (both null for a null string).
void JRFLineBounds(const BKString& line, const char16_t*& begin, const char16_t*& end);
