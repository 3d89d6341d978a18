/*
 * Splits a binary stream into decoded line pieces. Start picks the encoding from the first bytes,
 * and ReadLine then works on raw byte pairs or on 8-bit text that it decodes piece by piece. Bytes
 * read too far are given back to the stream, so GetPosition matches the text already delivered.
 * The stream and both buffers are shared state without locking, so one thread at a time may use a
 * reader.
 */
#include "BKOJRFLineReader.h"

#include "BKOString.h"
#include "BKOTextCodec.h"

#include <sys/types.h>

bool JRFLineReader::Start(FILE* file)
{
    // Reset first, so that a failed Start leaves the reader not started even if it was reading
    // another stream before.
    m_pFile = nullptr;
    m_eEncoding = ENCODING_8BIT;
    m_iMarkLength = 0;
    if (!file || fseeko(file, 0, SEEK_SET) != 0)
        return false;
    unsigned char mark[3] = {0, 0, 0};
    const size_t n = fread(mark, 1, 3, file);
    if (n >= 2 && mark[0] == 0xFF && mark[1] == 0xFE)
    {
        m_eEncoding = ENCODING_UTF16LE;
        m_iMarkLength = 2;
    }
    else if (n == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
    {
        m_eEncoding = ENCODING_UTF8;
        m_iMarkLength = 3;
    }
    // A file shorter than three bytes has met its end during the mark test; the flags must not
    // carry over to the first line.
    clearerr(file);
    if (fseeko(file, m_iMarkLength, SEEK_SET) != 0)
        return false;
    m_pFile = file;
    return true;
}

void JRFLineReader::Stop()
{
    m_pFile = nullptr;
}

bool JRFLineReader::ReadLine(BKString& line, int maxChars)
{
    line = BKString();
    if (!m_pFile || maxChars < 1)
        return false;
    if (maxChars > kMaxLineChars)
        maxChars = kMaxLineChars;
    FILE* f = m_pFile;
    if (m_eEncoding == ENCODING_UTF16LE)
    {
        char16_t* units = m_acUnits;
        int n = 0;
        while (n < maxChars)
        {
            const int lo = getc_unlocked(f);
            if (lo == EOF)
                break;
            const int hi = getc_unlocked(f);
            // An odd last byte is no full character and is dropped.
            if (hi == EOF)
                break;
            const char16_t c = static_cast<char16_t>(lo | (hi << 8));
            if (c == u'\r')
            {
                // CR LF becomes LF; a lone CR stays.
                const int lo2 = getc_unlocked(f);
                const int hi2 = lo2 == EOF ? EOF : getc_unlocked(f);
                if (lo2 == '\n' && hi2 == 0)
                {
                    units[n++] = u'\n';
                    break;
                }
                // A whole unit was read ahead, so two bytes go back by seeking; ungetc guarantees
                // just one.
                if (hi2 != EOF)
                    fseeko(f, -2, SEEK_CUR);
                else if (lo2 != EOF)
                    fseeko(f, -1, SEEK_CUR);
                units[n++] = c;
                continue;
            }
            units[n++] = c;
            if (c == u'\n')
                break;
        }
        if (n > 0)
            line.Set(units, n);
        return n > 0;
    }

    char* bytes = m_acBytes;
    int n = 0;
    bool lineEnd = false;
    while (n < maxChars)
    {
        const int c = getc_unlocked(f);
        if (c == EOF)
            break;
        if (c == '\r')
        {
            const int next = getc_unlocked(f);
            if (next == '\n')
            {
                bytes[n++] = '\n';
                lineEnd = true;
                break;
            }
            // A lone CR stays in the text as an ordinary character, and the byte after it is read
            // again.
            if (next != EOF)
                ungetc(next, f);
        }
        bytes[n++] = static_cast<char>(c);
        if (c == '\n')
        {
            lineEnd = true;
            break;
        }
    }
    // A full piece that ends inside a UTF-8 sequence gives the started sequence back to the
    // next piece.
    if (!lineEnd && n == maxChars && n > 1)
    {
        // Steps back over continuation bytes to the lead byte. If a piece of 100 bytes ends with
        // E2 82, lead becomes 98 and length 3; 98 + 3 exceeds 100, so two bytes go back and the
        // piece keeps 98.
        int lead = n - 1;
        while (lead > 0 && n - lead < kMaxSequence &&
               (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80)
            --lead;
        const unsigned char b = static_cast<unsigned char>(bytes[lead]);
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // With lead at 0 nothing is given back, as the piece would become empty and look like the
        // end of the stream.
        if (lead > 0 && length > 1 && lead + length > n)
        {
            fseeko(f, -static_cast<off_t>(n - lead), SEEK_CUR);
            n = lead;
        }
    }
    if (n > 0)
    {
        // UTF-8 when valid (files with the UTF-8 mark are), else Windows-1252.
        const size_t count = BKDecode8Bit(bytes, static_cast<size_t>(n), m_acUnits);
        line.Set(m_acUnits, static_cast<int>(count));
    }
    return n > 0;
}

int64_t JRFLineReader::GetPosition() const
{
    if (!m_pFile)
        return -1;
    // On a binary stream a byte pushed back by ungetc lowers the position by one, so the offset is
    // exact after a lone CR too.
    return static_cast<int64_t>(ftello(m_pFile));
}

bool JRFLineReader::SetPosition(int64_t position)
{
    if (!m_pFile || position < 0)
        return false;
    // Drops an old end or error state, so that IsAtEnd speaks of the reads after the move.
    clearerr(m_pFile);
    return fseeko(m_pFile, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool JRFLineReader::IsAtEnd() const
{
    return m_pFile && feof(m_pFile) && !ferror(m_pFile);
}
