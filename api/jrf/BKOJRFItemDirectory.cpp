/*
 * Picks apart the text of an item directory: one function matches the first line against a keyword
 * and item ID, another finds the line of a state, and a third turns that line into part entries
 * and an optional grid entry. Callers are expected to go through them in that order, since the
 * state search does not check the keyword again. Lines are split by a cursor over the text, and a
 * state line is split twice over: by words for its two leading numbers, then by blanks alone so
 * that the commas inside an entry survive.
 */
#include "BKOJRFItemDirectory.h"

#include "BKOJRFWords.h"

namespace
{
constexpr int kMaxPartFields = 5;
constexpr int kGridFields = 6;
const char16_t* const kGridWord = u"GRID:";

// A line of the text: [begin, end), without the line feed.
struct TextLine
{
    const char16_t* begin = nullptr;
    const char16_t* end = nullptr;

    BKString ToString() const
    {
        BKString line;
        line.Set(begin, static_cast<int>(end - begin));
        return line;
    }
};

// The lines of a text one after the other.
class LineCursor
{
public:
    explicit LineCursor(const BKString& text)
        : m_pPos(text.GetText()), m_pEnd(m_pPos ? m_pPos + text.GetLength() : nullptr)
    {
    }
    bool Next(TextLine& line)
    {
        // A line feed at the very end of the text opens no further line: "a\n" gives one line,
        // while "a\n\nb" gives three, the middle one empty.
        if (!m_pPos || m_pPos >= m_pEnd)
            return false;
        line.begin = m_pPos;
        while (m_pPos < m_pEnd && *m_pPos != u'\n')
            ++m_pPos;
        line.end = m_pPos;
        if (m_pPos < m_pEnd)
            ++m_pPos;
        return true;
    }

private:
    const char16_t* m_pPos;
    const char16_t* m_pEnd;
};

bool IsBlank(char16_t c)
{
    // Counting the carriage return as blank lets texts with CR LF line ends work, as the line
    // cursor cuts at the line feed only.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The next run of characters other than blanks, tabs and line ends from pos on; false at
// the end.
bool NextEntry(const char16_t*& pos, const char16_t* end, const char16_t*& entry, int& length)
{
    while (pos < end && IsBlank(*pos))
        ++pos;
    if (pos >= end)
        return false;
    entry = pos;
    while (pos < end && !IsBlank(*pos))
        ++pos;
    length = static_cast<int>(pos - entry);
    return true;
}

bool EntryIs(const char16_t* entry, int length, const char16_t* word)
{
    int i = 0;
    for (; i < length && word[i]; ++i)
    {
        if (entry[i] != word[i])
            return false;
    }
    // Both must end together, so neither "GRID" nor "GRID:110" equals "GRID:".
    return i == length && !word[i];
}

// The first max comma-separated integers of the entry (an empty field reads 0); fields the
// entry does not have keep their values.
void ReadFields(const char16_t* entry, int length, int32_t* fields, int max)
{
    int count = 0;
    int start = 0;
    // Running to i == length makes the end of the entry close the last field like a comma.
    // "101,,7" stores 101, 0 and 7; fields past max are passed over.
    for (int i = 0; i <= length; ++i)
    {
        if (i < length && entry[i] != u',')
            continue;
        if (count < max)
            fields[count] = JRFWordToInt(entry + start, i - start);
        ++count;
        start = i + 1;
    }
}
} // namespace

bool JRFItemDirectoryNames(const BKString& text, const char16_t* keyword, int itemID)
{
    LineCursor lines(text);
    TextLine first;
    if (!lines.Next(first))
        return false;
    const BKString line = first.ToString();
    JRFLineWords words(line);
    const char16_t* word = nullptr;
    int length = 0;
    if (!words.Next(word, length) || !EntryIs(word, length, keyword))
        return false;
    return words.Next(word, length) && JRFWordToInt(word, length) == itemID;
}

bool JRFFindItemStateLine(const BKString& text, int stateID, BKString& line)
{
    LineCursor lines(text);
    TextLine current;
    if (!lines.Next(current))
        return false;
    const int numLines = JRFLineIntWord(current.ToString(), 2);
    // Stops at the declared number of lines or at the end of the text, whichever comes first, so
    // lines behind the declared ones are not searched.
    for (int i = 0; i < numLines && lines.Next(current); ++i)
    {
        BKString candidate = current.ToString();
        JRFLineWords words(candidate);
        const char16_t* word = nullptr;
        int length = 0;
        if (words.Next(word, length) && JRFWordToInt(word, length) == stateID)
        {
            line = candidate;
            return true;
        }
    }
    return false;
}

bool JRFReadSurfaceStateLine(const BKString& line, bool cutPlane, JRFPrecomputedSurfaceState& out)
{
    out.m_aParts.SetSize(0);
    // Only the flag is reset; the grid's fields keep older values when out is reused, so they
    // count only while the flag is set.
    out.m_bHasGrid = false;
    JRFLineWords words(line);
    const char16_t* word = nullptr;
    int length = 0;
    out.m_iStateID = words.Next(word, length) ? JRFWordToInt(word, length) : 0;
    out.m_iNumParts = words.Next(word, length) ? JRFWordToInt(word, length) : 0;

    if (!line.GetText())
        return true;
    const char16_t* pos = line.GetText() + words.GetPosition();
    const char16_t* const end = line.GetText() + line.GetLength();
    const char16_t* entry = nullptr;
    // Trails pos by staying behind the last part taken. When "GRID:" ends the loop, pos is already
    // past it, and going back to rest lets the grid step read that word again.
    const char16_t* rest = pos;
    for (int k = 0; k < out.m_iNumParts; ++k)
    {
        if (!NextEntry(pos, end, entry, length) || (cutPlane && EntryIs(entry, length, kGridWord)))
            break;
        rest = pos;
        // The 1 is the mapping left in place when a cut plane's entry has just four fields.
        int32_t fields[kMaxPartFields] = {0, 0, 0, 0, 1};
        ReadFields(entry, length, fields, cutPlane ? kMaxPartFields : kMaxPartFields - 1);
        JRFPrecomputedSurfacePart part;
        part.m_iSurfaceBlockID = fields[0];
        part.m_iFringesBlockID = fields[1];
        part.m_iContourBlockID = fields[2];
        part.m_iVectorBlockID = fields[3];
        part.m_iFringesMapping = cutPlane ? fields[4] : 1;
        if (!out.m_aParts.SetAtGrow(out.m_aParts.GetCount(), part))
            return false;
    }
    if (!cutPlane)
        return true;
    pos = rest;
    // The grid must come directly after the parts taken: if the line declares one part but holds
    // two before "GRID:", the second part is found here and no grid is reported.
    if (!NextEntry(pos, end, entry, length) || !EntryIs(entry, length, kGridWord))
        return true;
    int32_t fields[kGridFields] = {0, 0, 0, 0, 0, 0};
    // A "GRID:" with nothing after it still counts as a grid, with all fields 0.
    if (NextEntry(pos, end, entry, length))
        ReadFields(entry, length, fields, kGridFields);
    out.m_bHasGrid = true;
    out.m_grid.m_iNodeBlockID = fields[0];
    out.m_grid.m_iNumI = fields[1];
    out.m_grid.m_iNumJ = fields[2];
    out.m_grid.m_iFlagBlockID = fields[3];
    out.m_grid.m_iScalarBlockID = fields[4];
    out.m_grid.m_iVectorBlockID = fields[5];
    return true;
}
