// Text line reader over a stream opened for binary reading: detects a byte-order mark
// (UTF-16 little-endian, UTF-8, else 8-bit text), accepts LF and CRLF line ends and works
// with exact byte positions, so a reader can return to a line and read it again.
#pragma once

#include <cstdint>
#include <cstdio>

class BKString;

class JRFLineReader
{
public:
    enum Encoding
    {
        // UTF-8 when a line is valid UTF-8, else Windows-1252.
        ENCODING_8BIT = 0,
        ENCODING_UTF8 = 1,
        ENCODING_UTF16LE = 2
    };

    // Characters of one line piece (the parser's 8192-character buffer less its zero).
    static constexpr int kMaxLineChars = 8191;

    JRFLineReader() = default;
    JRFLineReader(const JRFLineReader&) = delete;
    JRFLineReader& operator=(const JRFLineReader&) = delete;

    // Starts reading the stream as text from its beginning: detects the byte-order mark
    // and positions after it. The stream stays the caller's. False for a null stream or
    // when it cannot be positioned.
    bool Start(FILE* file);
    // Forgets the stream.
    void Stop();
    bool IsStarted() const { return m_pFile != nullptr; }

    // Reads the next physical line into line, ending with "\n" when the line end was read
    // (a CR right before the LF is dropped). A line longer than maxChars characters (at
    // most kMaxLineChars) comes in pieces of maxChars characters. False, with an empty
    // line, at the end of the stream or on a read error.
    bool ReadLine(BKString& line, int maxChars = kMaxLineChars);

    // Byte offset of the next unread byte in the stream; -1 when not started.
    int64_t GetPosition() const;
    // Moves to a byte offset that GetPosition gave; false when not started or the seek fails.
    bool SetPosition(int64_t position);
    // True when the last read met the end of the stream (not a read error).
    bool IsAtEnd() const;

    Encoding GetEncoding() const { return m_eEncoding; }
    // Length in bytes of the byte-order mark that was skipped.
    int GetMarkLength() const { return m_iMarkLength; }

private:
    // Longest UTF-8 sequence, so a piece of 8-bit text never ends inside one.
    static constexpr int kMaxSequence = 4;

    FILE* m_pFile = nullptr;
    Encoding m_eEncoding = ENCODING_8BIT;
    int m_iMarkLength = 0;
    // One line piece as read and as decoded.
    char m_acBytes[kMaxLineChars + kMaxSequence];
    char16_t m_acUnits[kMaxLineChars + kMaxSequence];
};
