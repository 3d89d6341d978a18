// BKString: the library's text type. 16-bit code units (UTF-16) with a cached length, an
// explicit capacity, a token cursor and an 8-bit copy made on demand.
//
// 8-bit text given to the library is read as UTF-8 when it is valid UTF-8, else as
// Windows-1252; 8-bit text the library makes is UTF-8. Numbers are formatted and parsed
// with the "C" rules whatever the process locale is. Formatting is printf-style with our
// own engine: %s and %c take 16-bit text and characters, %S and %C 8-bit ones, in the
// 16-bit and the 8-bit format forms alike.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

class BKString
{
public:
    BKString();
    BKString(const char16_t* text);
    BKString(const char* text);
    BKString(const BKString& other);
    BKString(BKString&& other) noexcept;
    explicit BKString(int value);
    explicit BKString(unsigned value);
    explicit BKString(float value);
    ~BKString();

    BKString& operator=(const BKString& other);
    BKString& operator=(BKString&& other) noexcept;
    BKString& operator=(const char16_t* text);

    // count -1: up to the terminating 0. Allocates exactly count + 1 characters.
    void Set(const char16_t* text, int count = -1);
    const char16_t* GetText() const;
    int GetLength() const;
    char16_t* GetBuffer();
    void ReleaseBuffer();
    int GetCapacity() const;
    bool SetCapacity(int n);
    void SetAt(int index, char16_t c);
    void Truncate(int index);
    bool IsEmpty() const;
    // Overwrites the characters, then empties the text: a secret must not linger in freed
    // memory.
    void Wipe();
    bool IsBlank() const;
    // UTF-8 copy, valid until the next call or the destruction; null for a null text.
    const char* GetAscii();
    bool CopyToAscii(char* buffer, int n) const;

    int Compare(const BKString& other, int count = -1) const;
    int CompareNoCase(const BKString& other, int count = -1) const;
    bool operator<(const BKString& other) const;
    bool operator>(const BKString& other) const;
    bool operator==(const BKString& other) const;
    bool operator!=(const BKString& other) const;
    bool operator==(const char16_t* other) const;
    bool operator!=(const char16_t* other) const;
    int Find(const BKString& sub, int start = 0, bool forward = true,
             bool caseSensitive = true) const;
    int Find(char16_t c, int start = 0, bool forward = true, bool caseSensitive = true) const;
    int CountChar(char16_t c, int start = 0, bool forward = true) const;
    int GetNumLines() const;

    int RemoveChar(char16_t c);
    int ReplaceChar(char16_t from, char16_t to, int max = 0, bool caseSensitive = true);
    int Replace(const BKString& search, const BKString& replacement, int max = 0,
                bool caseSensitive = true);
    void MakeUpper();
    void MakeLower();
    BKString GetUpper() const;
    void TrimLeft(bool control = false);
    void TrimRight(bool control = false);
    void Trim(bool control = false);
    BKString GetTrimmed() const;
    BKString GetSubString(int first, int last = -1) const;
    BKString Mid(int start, int count = -1) const;
    BKString Left(int count) const;

    BKString operator+(const BKString& other) const;
    BKString operator+(char16_t c) const;
    BKString operator+(int value) const;
    BKString operator+(float value) const;
    BKString& operator+=(const BKString& other);
    BKString& operator+=(const char16_t* text);
    BKString& operator+=(char16_t c);
    BKString& operator+=(int value);
    BKString& operator+=(float value);
    BKString& operator+=(char c);

    bool IsNumber(bool allowD = false) const;
    int ToInt(int def = 0) const;
    float ToFloat(float def = 0.0f) const;
    int8_t ToBool(int8_t def = -1) const;

    void FormatV(const char16_t* format, va_list args);
    void Format(const char16_t* format, ...);
    void Format(const char* format, ...);
    static BKString Formatted(const char16_t* format, ...);
    static BKString Formatted(const char* format, ...);
    static BKString FormattedV(const char16_t* format, va_list args);
    static BKString FormattedV(const char* format, va_list args);

    // Token readers; the First forms reset the cursor to 0 and then act as the Next forms.
    BKString GetNextToken(char16_t separator, bool* found = nullptr);
    BKString GetFirstToken(char16_t separator, bool* found = nullptr);
    BKString GetNextToken(const BKString& separator, bool* found = nullptr);
    BKString GetFirstToken(const BKString& separator, bool* found = nullptr);
    BKString GetNextQuotedToken(char16_t separator, char16_t openQuote, char16_t closeQuote,
                                bool* found = nullptr);
    BKString GetFirstQuotedToken(char16_t separator, char16_t openQuote, char16_t closeQuote,
                                 bool* found = nullptr);
    BKString GetNextWord();
    BKString GetFirstWord();
    BKString GetRemainder() const;
    BKString GetWord(int n);
    int GetNumTokens() const;
    int GetNumFields(char16_t separator, char16_t openQuote, char16_t closeQuote) const;

    // Hashing and UTF-8.
    int32_t GetHash() const;
    // New UTF-8 array (release with delete[]); outLength counts the bytes with the NUL, -1 on
    // failure.
    char* ToUTF8(int* outLength) const;
    BKString& SetUTF8(const char* bytes, int n);

    // Paths. '/' is the separator of this platform; '\\' (used in names inside result
    // files) is accepted wherever a path is taken apart.
    FILE* OpenFile(int flags) const;
    static BKString GetDirectory(const BKString& path, bool withSeparator);
    static BKString GetFileName(const BKString& path, bool withExtension);
    static BKString GetExtension(const BKString& path);
    bool RemoveExtension();
    bool ReplaceExtension(const BKString& ext);
    static BKString SetExtension(const BKString& path, const BKString& ext, bool force);
    bool GetFullPath(BKString& out) const;
    static BKString ToBackslashes(const BKString& path);

    // File-type registration and the module path (BKOSystem.h). module: an address inside a
    // loaded module; null names the running executable.
    static bool RegisterFileType(const BKString& key, const BKString& description,
                                 const BKString& programPath, int iconIndex,
                                 const BKString& arguments, const BKString& verb, bool overwrite,
                                 bool user);
    static bool SetRegistryDefault(const BKString& key, const BKString& value, bool overwrite,
                                   bool user);
    static BKString GetModulePath(const void* module, bool directoryOnly, bool withSeparator);

    // Console and trace output.
    void WriteToConsole() const;
    FILE* OpenTraceFile(bool rewrite) const;
    void WriteTrace(bool newline) const;
    void TraceLine() const;

private:
    // Length without storing it (counts when the cache is -1); 0 for a null text.
    int CountLength() const;
    // Counts and stores the length when the cache is -1.
    int SyncLength();
    // Sets the text to a followed by b (either may lie in this buffer); exact size. False and a
    // null text on allocation failure.
    bool SetJoined(const char16_t* a, size_t na, const char16_t* b, size_t nb);
    // The appending rule of operator+=: into spare capacity when the length is known.
    void Append(const char16_t* text, size_t n);
    // Takes over a new buffer of capacity units holding length decoded units.
    void Adopt(char16_t* buffer, size_t length, size_t capacity);

    char16_t* m_pText = nullptr;
    int m_iLength = 0;
    int m_iCapacity = 0;
    int m_iTokenPos = 0;
    char* m_pAscii = nullptr;
};
