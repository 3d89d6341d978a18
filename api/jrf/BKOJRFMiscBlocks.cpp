/*
 * Parses, reads and writes the smaller block types of the format: colours, material, description,
 * user data, internal string, viewpoints, commands and textures. Work runs in two passes.
 * ParseBlock checks the block and records counts, sizes or short values; ReadBlock later returns
 * to the data and fills arrays sized by those results, so a parse has to come first. Material and
 * description already hold their values after the parse. Text blocks share the word and number
 * scanners of JRFMiscText, while binary ones go through the parser's data-section calls.
 * JRFCreateOtherBlock makes the block object for a type index.
 */
#include "BKOJRFMiscBlocks.h"

#include "BKOJRFBlockFactory.h"
#include "BKOJRFPlotBlocks.h"
#include "BKOJRFPropertyBlocks.h"
#include "BKOJRFWords.h"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <new>

// ---- text helpers

namespace
{
// Commas count as blanks, so "1, 2,3" and "1 2 3" scan alike. Several gaps in a row are one gap:
// "1,,3" gives two numbers, not an empty middle one.
bool IsScanGap(char16_t c)
{
    return JRFIsScanSpace(c) || c == ',';
}

// Numbers of these blocks stay inside the float range.
bool ScanClampedFloat(const char16_t*& p, const char16_t* end, float& out)
{
    float value = 0.0f;
    if (!JRFScanFloat(p, end, value))
        return false;
    out = value > FLT_MAX ? FLT_MAX : (value < -FLT_MAX ? -FLT_MAX : value);
    return true;
}

// Reads count lines of three numbers (after an integer ID when ids is given) into points,
// the rest of a line that does not scan being 0. The lines must belong to the block.
bool Read3DData(JRFBlock& block, int* ids, BKVector* points, int count)
{
    // The checks come before any line is taken from the parser. A count of 0 is an error here, so
    // a caller that accepts empty data has to test for it beforehand.
    if (!block.IsParsed())
        return block.Error(u"Block not parsed");
    if (count == 0)
        return block.Error(u"No data lines to read");
    JRFParser* parser = block.GetParser();
    for (int i = 0; i < count; ++i)
    {
        const BKString line = parser->ReadLine();
        if (line.IsEmpty() || JRFMiscText::IsBlockStart(line))
        {
            // The line belongs to the next block and goes back to the parser, so that whoever
            // reads on still finds that block's start.
            if (!line.IsEmpty())
                parser->UnreadLine();
            // Leaves the loop so that the parser's own error is passed on below, instead of a
            // misleading message about missing lines.
            if (parser->HasError())
                break;
            return block.Error(u"Fewer data lines than expected");
        }
        // Set anew for each line, so nothing carries over from the line before: a line "0.5" gives
        // the point (0.5, 0, 0).
        float v[3] = {0.0f, 0.0f, 0.0f};
        int id = 0;
        JRFMiscText::ScanNumbers(line, ids ? &id : nullptr, v, 3);
        if (ids)
            ids[i] = id;
        points[i].Set(v[0], v[1], v[2]);
    }
    if (parser->HasError())
        return block.PropagateError(BK_LOCATION("JRFBlock::Read3DData()"), parser,
                                    u"Error reading data lines");
    return true;
}

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

bool JRFMiscText::IsBlockStart(const BKString& line)
{
    // Looks at the very first character, without skipping blanks, so an indented '*' does not
    // start a block.
    return !line.IsEmpty() && line.GetText()[0] == u'*';
}

bool JRFMiscText::IsDirective(const BKString& line)
{
    return !line.IsEmpty() && line.GetText()[0] == u'%';
}

// Returns the number of words in the line, even beyond maxWords, while storing at most maxWords of
// them. Callers use this to detect surplus words, or pass a null array with 0 just to count.
// Entries past the last word keep their old content.
int JRFMiscText::SplitWords(const BKString& line, BKString* words, int maxWords)
{
    JRFLineWords scanner(line);
    const char16_t* word = nullptr;
    int length = 0;
    int count = 0;
    while (scanner.Next(word, length))
    {
        if (count < maxWords)
            words[count].Set(word, length);
        ++count;
    }
    return count;
}

BKString JRFMiscText::FirstWord(const BKString& line)
{
    // Stays empty when the line has no word, so comparing the result with a keyword simply fails.
    BKString word;
    SplitWords(line, &word, 1);
    return word;
}

// Scans the optional integer ID and then up to n floats, stopping at the first one that fails. The
// result counts the ID too: "7 0.1 0.2" with an ID and n = 3 returns 3 and leaves values[2]
// untouched, so callers preset their defaults.
int JRFMiscText::ScanNumbers(const BKString& line, int* id, float* values, int n)
{
    const char16_t *p, *end;
    JRFLineBounds(line, p, end);
    int scanned = 0;
    auto skipGap = [&]()
    {
        while (p < end && IsScanGap(*p))
            ++p;
    };
    if (id)
    {
        skipGap();
        // Without a readable ID the floats are not tried, since their place in the line would be
        // unknown.
        if (!JRFScanInt(p, end, *id))
            return 0;
        ++scanned;
    }
    for (int i = 0; i < n; ++i)
    {
        skipGap();
        if (!ScanClampedFloat(p, end, values[i]))
            break;
        ++scanned;
    }
    return scanned;
}

// The word has to be a number from start to end, apart from gap characters around it.
float JRFMiscText::WordToFloat(const BKString& word, float def)
{
    const char16_t *p, *end;
    JRFLineBounds(word, p, end);
    while (p < end && IsScanGap(*p))
        ++p;
    float value = def;
    if (!ScanClampedFloat(p, end, value))
        return def;
    // Anything other than a gap behind the number makes the word invalid, so the default is
    // returned rather than a partly read value.
    for (; p < end; ++p)
        if (!IsScanGap(*p))
            return def;
    return value;
}

int JRFMiscText::WordToInt(const BKString& word, int def)
{
    const char16_t *p, *end;
    JRFLineBounds(word, p, end);
    while (p < end && IsScanGap(*p))
        ++p;
    int value = def;
    // Unlike WordToFloat, this does not look at what follows the scanned number.
    return JRFScanInt(p, end, value) ? value : def;
}

// Cuts the text so that its UTF-8 form takes at most maxBytes, and does so between whole
// characters. For "aé€" the characters need 1, 2 and 3 bytes; with maxBytes 5 the third would make
// 6, so the first two remain.
BKString JRFMiscText::FitUTF8(const BKString& text, int maxBytes)
{
    const char16_t* s = text.GetText();
    const int length = text.GetLength();
    int64_t bytes = 0;
    int i = 0;
    while (i < length)
    {
        const char16_t c = s[i];
        int units = 1;
        int need = c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
        // A surrogate pair is one character of four bytes and is kept or dropped as a whole. A
        // surrogate without its partner counts as three bytes.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
        {
            units = 2;
            need = 4;
        }
        if (bytes + need > maxBytes)
            break;
        bytes += need;
        i += units;
    }
    return i >= length ? text : text.Left(i);
}

const char16_t* JRFMiscText::Text(const BKString& text)
{
    // Gives formatting calls with %s a valid pointer when the string has no buffer.
    return text.GetText() ? text.GetText() : u"";
}

// ---- creation of the blocks of this group

JRFBlock* JRFCreateOtherBlock(int typeIndex, JRFParser* parser)
{
    // The new block belongs to the caller. Null means either a type index not handled here or a
    // failed allocation; the two cannot be told apart from the result.
    switch (typeIndex)
    {
    case JRF_COLORS:
        return new (std::nothrow) JRFColorBlock(parser, 0);
    case JRF_MATERIALS:
        return new (std::nothrow) JRFMaterialBlock(parser, 0);
    case JRF_DESCRIPTION:
        return new (std::nothrow) JRFDescriptionBlock(parser, 0);
    case JRF_VIEWPOINTS:
        return new (std::nothrow) JRFViewpointBlock(parser, 0);
    case JRF_KAVRIOCOMMANDS:
        return new (std::nothrow) JRFKavrioCommandBlock(parser, 0);
    case JRF_2DPLOTSERIES:
        return new (std::nothrow) JRF2DPlotSeriesBlock(parser, 0);
    case JRF_TEXTURES:
        return new (std::nothrow) JRFTextureBlock(parser, 0);
    case JRF_USER:
        return new (std::nothrow) JRFUserBlock(parser, 0);
    case JRF_INTERNALSTRING:
        return new (std::nothrow) JRFInternalStringBlock(parser, 0);
    // Both property types share one class.
    case JRF_PROPERTIES:
    case JRF_PROPERTIES_NEW:
        return new (std::nothrow) JRFPropertiesBlock(parser, 0);
    case JRF_2DPLOTDATA:
        return new (std::nothrow) JRF2DPlotDataBlock(parser, 0);
    default:
        return nullptr;
    }
}

// ---- colours

JRFColorBlock::JRFColorBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFColorBlock");
    m_iBlockType = JRF_COLORS;
}

JRFColorBlock::~JRFColorBlock() = default;

void JRFColorBlock::ReleaseArrays()
{
    m_aColors.Free();
    m_aIDs.Free();
}

bool JRFColorBlock::ParseBlock()
{
    // Counting starts over with each parse. The count later sizes the arrays, so it has to match
    // the number of data lines that ReadColors fetches.
    m_iCount = 0;
    return ParseTextHere(
        [this]
        {
            BKString line;
            while (ReadBlockLine(line))
            {
                if (!JRFMiscText::IsDirective(line))
                {
                    // Tested before the increment, because overflowing a signed int is undefined.
                    if (m_iCount == INT_MAX)
                        return Error(u"Too many colour lines");
                    ++m_iCount;
                    continue;
                }
                // The directives set flags for the whole block, not just for the lines after them,
                // as the colours are converted in the later read. If two contradict each other,
                // the last one wins.
                const BKString word = JRFMiscText::FirstWord(line);
                if (word == u"%NO_ID")
                    m_bWithIDs = false;
                else if (word == u"%WITH_ID")
                    m_bWithIDs = true;
                else if (word == u"%BYTE_COLORS")
                    m_bByteColors = true;
                else if (word == u"%FLOAT_COLORS")
                    m_bByteColors = false;
                else
                    return FileError(u"Unknown Identifier found in block.");
            }
            return true;
        });
}

bool JRFColorBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (ReadColors())
                return true;
            // A failed read leaves no half-filled arrays behind.
            ReleaseArrays();
            return false;
        });
}

bool JRFColorBlock::ReadColors()
{
    ReleaseArrays();
    // The ID array exists just when the block has IDs, so other code must test m_bWithIDs before
    // it touches m_aIDs.
    if (!m_aColors.Alloc(m_iCount, -1, true) || (m_bWithIDs && !m_aIDs.Alloc(m_iCount, -1, true)))
        return Error(u"Error allocating memory for the colours");
    // Read3DData takes the lines it gets as data, so the leading directives have to be passed
    // first.
    if (!SkipHeader())
        return FileError(u"Error skipping directives");
    if (!Read3DData(*this, m_bWithIDs ? m_aIDs.GetData() : nullptr, m_aColors.GetData(), m_iCount))
        return FileError(u"Error reading the colour lines");
    for (int i = 0; i < m_iCount; ++i)
    {
        BKVector& c = m_aColors[i];
        // Colours are kept as 0 to 1 whatever the file uses. Scaling has to come before clamping:
        // a byte value of 128 becomes about 0.502 and 300 becomes 1.18, then 1. Clamped first, 128
        // would turn into 1 and end up near 0.004.
        if (m_bByteColors)
            c.Set(c.x / 255.0f, c.y / 255.0f, c.z / 255.0f);
        c.Set(Clamp01(c.x), Clamp01(c.y), Clamp01(c.z));
    }
    return true;
}

bool JRFColorBlock::WriteBlock()
{
    // A block that came from a file needs its colours loaded before it can be written. One that
    // was not parsed is written from the fields as they are.
    if (m_bParsed && (!m_bDataRead || m_aColors.GetCount() < m_iCount || m_iCount < 1))
        return Error(u"No colours to write: the block was not read");
    if (!WriteTextHeader())
        return false;
    if (m_bWithIDs)
        m_pParser->WriteLine(BKString(u"%WITH_ID"));
    // The reader takes byte colours as 0..255 and colours as bytes unless told otherwise.
    m_pParser->WriteLine(BKString(m_bByteColors ? u"%BYTE_COLORS" : u"%FLOAT_COLORS"));
    // Undoes the division made while reading. The result is not rounded, so a component of 0.5 is
    // written as 127.5 among byte colours.
    const float scale = m_bByteColors ? 255.0f : 1.0f;
    for (int i = 0; i < m_iCount; ++i)
    {
        const BKVector& c = m_aColors[i];
        const double r = c.x * scale, g = c.y * scale, b = c.z * scale;
        if (m_bWithIDs)
            m_pParser->WriteLine(u"%d %g %g %g", m_aIDs[i], r, g, b);
        else
            m_pParser->WriteLine(u"%g %g %g", r, g, b);
    }
    return WriteBlockEnd();
}

int JRFColorBlock::GetNumEntries()
{
    return m_iCount;
}

bool JRFColorBlock::FreeBlock()
{
    ReleaseArrays();
    // With the flag cleared, WriteBlock refuses a parsed block whose colours are gone. The count
    // stays, as it is a result of the parse.
    m_bDataRead = false;
    return true;
}

// ---- material

namespace
{
struct MaterialDirective
{
    const char16_t* keyword;
    // Values after the keyword; the keyword itself is not counted.
    int numValues;
    const char16_t* message;
};

// The row order is shared: ParseBlock's targets follow it entry by entry, and WriteBlock uses rows
// 0 to 3 for the colours, 4 for the shininess and 5 for alpha. A change here needs the same change
// in both.
const MaterialDirective kMaterialDirectives[] = {
    {u"%AMBIENT", 3, u"Not 3 parameters to %AMBIENT section"},
    {u"%DIFFUSE", 3, u"Not 3 parameters to %DIFFUSE section"},
    {u"%SPECULAR", 3, u"Not 3 parameters to %SPECULAR section"},
    {u"%EMISSIVE", 3, u"Not 3 parameters to %EMISSIVE section"},
    {u"%SHININESS", 1, u"Not 1 parameter to %SHININESS section"},
    {u"%ALPHA", 1, u"Not 1 parameter to %ALPHA section"},
};
} // namespace

JRFMaterialBlock::JRFMaterialBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFMaterialBlock");
    m_iBlockType = JRF_MATERIALS;
}

bool JRFMaterialBlock::ParseBlock()
{
    return ParseTextHere(
        [this]
        {
            // Row k of the directive table stores into targets[k]. The two single values are
            // treated as arrays of one element.
            float* const targets[] = {m_fAmbient,  m_fDiffuse,    m_fSpecular,
                                      m_fEmissive, &m_fShininess, &m_fAlpha};
            BKString line;
            while (ReadBlockLine(line))
            {
                // Four words hold the longest directive, a keyword with three values. SplitWords
                // still counts a fifth word, so the test below catches it.
                BKString words[4];
                const int numWords = JRFMiscText::SplitWords(line, words, 4);
                int row = -1;
                // Stops at the first matching row. A line without words matches none and is
                // reported as unknown.
                for (int k = 0; k < 6 && row < 0 && numWords > 0; ++k)
                    if (words[0] == kMaterialDirectives[k].keyword)
                        row = k;
                if (row < 0)
                    return FileError(u"Unknown Identifier found in block.");
                const MaterialDirective& d = kMaterialDirectives[row];
                // The count must match exactly: "%DIFFUSE 0.2 0.4 0.6" has 4 words for 3 values,
                // and "%ALPHA 0.5" has 2 for 1.
                if (numWords != d.numValues + 1)
                    return FileError(d.message);
                // A word that is no number becomes 0 and does not fail the block.
                for (int k = 0; k < d.numValues; ++k)
                    targets[row][k] = JRFMiscText::WordToFloat(words[k + 1], 0.0f);
            }
            return true;
        });
}

bool JRFMaterialBlock::ReadBlock()
{
    // The values are the directives the parse took.
    return ReadDataOnce(
        [this]
        {
            // Just moves the parser past the directives. Nothing is loaded, so the outcome does
            // not matter.
            SkipHeader();
            return true;
        });
}

bool JRFMaterialBlock::WriteBlock()
{
    if (!WriteTextHeader())
        return false;
    // The order must be that of the first four table rows, which supply the keywords. All six
    // directives are written, whether or not the file had them.
    const float* const colours[] = {m_fAmbient, m_fDiffuse, m_fSpecular, m_fEmissive};
    for (int k = 0; k < 4; ++k)
        m_pParser->WriteLine(u"%s %g %g %g", kMaterialDirectives[k].keyword,
                             static_cast<double>(colours[k][0]), static_cast<double>(colours[k][1]),
                             static_cast<double>(colours[k][2]));
    m_pParser->WriteLine(u"%s %g", kMaterialDirectives[4].keyword,
                         static_cast<double>(m_fShininess));
    m_pParser->WriteLine(u"%s %g", kMaterialDirectives[5].keyword, static_cast<double>(m_fAlpha));
    return WriteBlockEnd();
}

int JRFMaterialBlock::GetNumEntries()
{
    return 1;
}

// ---- description

JRFDescriptionBlock::JRFDescriptionBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFDescriptionBlock");
    m_iBlockType = JRF_DESCRIPTION;
}

bool JRFDescriptionBlock::ParseBlock()
{
    return ParseTextHere(
        [this]
        {
            m_strText = BKString(u"");
            // The marker has to be on the line directly after the block header.
            if (JRFMiscText::FirstWord(m_pParser->ReadLine()) != u"%BEGIN")
                return FileError(u"%BEGIN not found in *DESCRIPTION block");
            for (;;)
            {
                const BKString line = m_pParser->ReadLine();
                // A line that starts with '*' counts as the next block, so the description itself
                // cannot contain such a line.
                if (line.IsEmpty() || JRFMiscText::IsBlockStart(line))
                    return FileError(u"No end of description block found. Missing %END");
                if (JRFMiscText::FirstWord(line) == u"%END")
                    return true;
                // The line is added as the parser gave it, line end included, which is what
                // WriteBlock and GetNumEntries expect.
                m_strText += line;
            }
        });
}

bool JRFDescriptionBlock::ReadBlock()
{
    // The text is what the parse took.
    return ReadDataOnce(
        [this]
        {
            BKString line;
            // Consumes the lines up to the end marker, so that the parser stands behind the text;
            // the work is done in the condition.
            while (ReadBlockLine(line) && JRFMiscText::FirstWord(line) != u"%END")
            {
            }
            return true;
        });
}

bool JRFDescriptionBlock::WriteBlock()
{
    if (!WriteTextHeader())
        return false;
    m_pParser->WriteLine(BKString(u"%BEGIN"));
    const int length = m_strText.GetLength();
    if (length > 0)
    {
        m_pParser->WriteText(m_strText);
        // Text without a final line end gets one here, as %END would otherwise be glued to its
        // last line and not be found when read back.
        if (m_strText.GetText()[length - 1] != u'\n')
            m_pParser->WriteLine(BKString(u""));
    }
    m_pParser->WriteLine(BKString(u"%END"));
    return WriteBlockEnd();
}

int JRFDescriptionBlock::GetNumEntries()
{
    const int length = m_strText.GetLength();
    if (length == 0)
        return 0;
    // Counts lines with or without a final line end: "a\nb" has one '\n' and gives 2, while
    // "a\nb\n" has two, gives 3 and drops back to 2.
    int lines = m_strText.CountChar(u'\n') + 1;
    if (m_strText.GetText()[length - 1] == u'\n')
        --lines;
    return lines;
}

// ---- user block

JRFUserBlock::JRFUserBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFUserBlock");
    m_iBlockType = JRF_USER;
}

bool JRFUserBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            int headerSize = 0;
            // The content is passed over without being kept; headerSize is an output that is not
            // used here.
            return SkipBlockContent(headerSize);
        });
}

bool JRFUserBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (!SkipToData())
                return false;
            // In a text file the end of the content is found by going through the lines; a binary
            // one needs no further step here.
            if (m_pParser->IsASCII())
                SkipBlockLines();
            return true;
        });
}

bool JRFUserBlock::WriteBlock()
{
    // Nothing of the content is held by this class, so nothing is written and the call succeeds.
    return true;
}

int JRFUserBlock::GetNumEntries()
{
    return 0;
}

bool JRFUserBlock::FreeBlock()
{
    return true;
}

// ---- internal string

JRFInternalStringBlock::JRFInternalStringBlock(JRFParser* parser, int blockID)
    : JRFBlock(parser, blockID)
{
    SetClassName("JRFInternalStringBlock");
    m_iBlockType = JRF_INTERNALSTRING;
}

BKString JRFInternalStringBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += u"\n";
    text += m_strText;
    return text;
}

bool JRFInternalStringBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            if (m_pParser->IsASCII())
            {
                // The text itself is taken in ReadText; the parse just moves past it.
                SkipBlockLines();
                return true;
            }
            int headerSize = 0;
            int dataSize = 0;
            // The three steps follow the order of the file, and each runs only if the one before
            // succeeded. The 8 is the size of the header that WriteBlock produces: the header size
            // and the data size, 4 bytes each.
            return ReadRecordStart(8, headerSize, dataSize) && SkipRecordRest(headerSize) &&
                   SkipDataAndCheckEnd(dataSize);
        });
}

bool JRFInternalStringBlock::ReadBlock()
{
    return ReadDataOnce([this] { return m_pParser->IsASCII() ? ReadText() : ReadBinary(); });
}

bool JRFInternalStringBlock::ReadText()
{
    BKString text(u"");
    BKString line;
    while (ReadBlockLine(line))
        text += line;
    // Set once the whole text is collected, so the old text is replaced in one step.
    m_strText = text;
    return true;
}

bool JRFInternalStringBlock::ReadBinary()
{
    if (!SkipToData())
        return false;
    int length = 0;
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &length))
        return SetAllocError(BK_LOCATION("JRFInternalStringBlock::ReadBlock()"));
    JRFDataSectionGuard guard(m_pParser);
    // Sized by the length that the data section reported, not by m_iDataSize. The extra byte holds
    // the terminating zero, which WriteBlock leaves out of the file: 5 bytes of text need 6 here.
    char* bytes = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!bytes)
    {
        BKReportAllocError("JRFInternalStringBlock::ReadBlock()", __FILE__, __LINE__);
        return SetAllocError(BK_LOCATION("JRFInternalStringBlock::ReadBlock()"));
    }
    // An empty section skips the read and gives an empty string, not an error.
    const bool ok = length == 0 || m_pParser->ReadBytes(bytes, length);
    if (ok)
    {
        bytes[length] = 0;
        m_strText = BKString(bytes);
    }
    std::free(bytes);
    return ok || FileError(u"Error reading the text");
}

bool JRFInternalStringBlock::WriteBlock()
{
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    if (m_pParser->IsASCII())
    {
        // Text read from a text file ends with its line end, which the line adds again.
        const int length = m_strText.GetLength();
        if (length > 0 && m_strText.GetText()[length - 1] == u'\n')
            m_pParser->WriteLine(m_strText.Left(length - 1));
        else
            m_pParser->WriteLine(m_strText);
        return WriteBlockEnd();
    }
    int length = 0;
    // The array belongs to this function and is released with delete[] on both paths below, unlike
    // the malloc buffer used for reading.
    char* bytes = m_strText.ToUTF8(&length);
    if (!bytes)
        return SetAllocError(BK_LOCATION("JRFInternalStringBlock::WriteBlock()"));
    --length; // without the terminating zero
    if (!m_pParser->StartWriteDataBlock(length))
    {
        delete[] bytes;
        return SetAllocError(BK_LOCATION("JRFInternalStringBlock::WriteBlock()"));
    }
    bool ok = length == 0 || m_pParser->Write(bytes, length);
    delete[] bytes;
    int dataSize = 0;
    // The call stands first in the condition so that the data section is finished even after a
    // failed write.
    ok = m_pParser->FinishWriteDataBlock(dataSize) && ok;
    if (!ok)
        return FileError(u"Error writing data block to file");
    // The header record follows the finishing step because the stored data size is not known
    // earlier. WriteDataBlock then comes after the header, which keeps the order that ParseBlock
    // expects.
    m_pParser->Write(8);
    m_pParser->Write(dataSize);
    if (!m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return WriteBlockEnd();
}

int JRFInternalStringBlock::GetNumEntries()
{
    return m_strText.GetLength();
}

bool JRFInternalStringBlock::FreeBlock()
{
    // The text is kept and m_bDataRead stays as it is, so the block can still be written
    // afterwards.
    return true;
}

// ---- viewpoints

namespace
{
// The step that the step-wise text rule keeps open while a block's lines are read: the
// first step exists from the start; a "%STEP" line opens the next one once a data line
// has been read, and before that describes the first.
struct TextStep
{
    // Slot in the step arrays, counted from 0 and independent of the number given in the file.
    int index = 0;
    // Number, time and name as they hold for a first step that has no directives.
    int number = 1;
    float time = 0.0f;
    BKString name = BKString(u"");
    // Set by the caller after the first data and not reset by later steps. From then on each
    // "%STEP" moves to a new slot, even when the step before it had no data.
    bool dataSeen = false;

    // Applies a "%STEP", "%STEPNAME" or "%STEPTIME" line; false for any other line.
    // opened tells that the line opened a new step.
    bool Apply(const BKString& line, bool& opened)
    {
        opened = false;
        const BKString word = JRFMiscText::FirstWord(line);
        if (word == u"%STEP")
        {
            if (dataSeen)
            {
                ++index;
                opened = true;
            }
            BKString words[2];
            JRFMiscText::SplitWords(line, words, 2);
            // A missing or unreadable number becomes 0. Name and time are reset as well, so that a
            // step does not inherit them from the one before; FLT_MAX stands for a step without a
            // "%STEPTIME" line.
            number = JRFMiscText::WordToInt(words[1], 0);
            name = BKString(u"");
            time = FLT_MAX;
            return true;
        }
        if (word == u"%STEPNAME")
        {
            name = JRFBlock::GetQuotedString(line);
            return true;
        }
        if (word == u"%STEPTIME")
        {
            BKString words[2];
            JRFMiscText::SplitWords(line, words, 2);
            time = JRFMiscText::WordToFloat(words[1], 0.0f);
            return true;
        }
        return false;
    }

    // Stores the step at its index.
    void Store(BKIntArray& numbers, BKStringArray& names, BKFloatArray& times) const
    {
        // The index is not checked here, so callers compare it with the step count before storing.
        numbers[index] = number;
        names[index] = name;
        times[index] = time;
    }
};

// Bytes of one binary viewpoint step record.
constexpr int kViewpointRecordSize = 124;
// Two sizes of 4 bytes, the 80-byte name and the 4-byte step count. The step record above adds up
// likewise: number 4, name 80, time 4 and three vectors of 12 bytes.
constexpr int kViewpointHeaderSize = 92;
} // namespace

bool JRFStepTableBlock::AllocStepTable()
{
    // Stops at the first failure and may leave earlier arrays allocated; the callers then release
    // the whole table.
    return m_aStepNumbers.Alloc(m_iCount, -1, true) && m_aStepNames.Alloc(m_iCount, -1, true) &&
           m_aStepTimes.Alloc(m_iCount, -1, true);
}

void JRFStepTableBlock::FreeStepTable()
{
    m_aStepNumbers.Free();
    m_aStepNames.Free();
    m_aStepTimes.Free();
}

JRFViewpointBlock::JRFViewpointBlock(JRFParser* parser, int blockID)
    : JRFStepTableBlock(parser, blockID)
{
    SetClassName("JRFViewpointBlock");
    m_iBlockType = JRF_VIEWPOINTS;
}

JRFViewpointBlock::~JRFViewpointBlock() = default;

bool JRFViewpointBlock::ParseBlock()
{
    return ParseHere([this] { return m_pParser->IsASCII() ? ParseText() : ParseBinary(); });
}

bool JRFViewpointBlock::ParseText()
{
    const BKString nineValues(u"9 values (3 vectors) must be specified for each step.");
    int64_t count = 0;
    // Numbers seen since the last "%STEP" line; a complete step has exactly 9.
    int values = 0;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFMiscText::IsDirective(line))
        {
            if (JRFMiscText::SplitWords(line, nullptr, 0) != 3)
                return FileError(u"3 values must be specified on each line.");
            // Data ahead of any "%STEP" line belongs to a first step that is implied.
            if (count == 0)
                count = 1;
            values += 3;
            if (values > 9)
                return FileError(nineValues);
            continue;
        }
        const BKString word = JRFMiscText::FirstWord(line);
        if (word == u"%STEP")
        {
            // A new step closes the one before, which must be complete. Three data lines, "%STEP"
            // and three more lines take count from 1 to 2, with values reaching 9 both times.
            if (count > 0 && values != 9)
                return FileError(nineValues);
            // Keeps the count small enough that the size in record bytes, and with it three
            // vectors per step, still fits an int.
            if (count >= INT_MAX / kViewpointRecordSize)
                return Error(u"Too many steps");
            ++count;
            values = 0;
        }
        else if (word != u"%STEPNAME" && word != u"%STEPTIME")
            return FileError(u"Illegal directive found.");
    }
    // No directive follows the last step, so it is checked here. A block without steps is refused
    // too.
    if (count == 0 || values != 9)
        return FileError(nineValues);
    m_iCount = static_cast<int>(count);
    return true;
}

bool JRFViewpointBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kViewpointHeaderSize, headerSize, dataSize))
        return false;
    BKString name = m_pParser->ReadC80AsString();
    const int count = m_pParser->ReadOneInt();
    if (m_pParser->HasError())
        return FileError(u"Error reading the header record");
    // Just the sign is tested here; ReadBinary compares the count with the real length of the data
    // section.
    if (count < 0)
        return Error(BKString::Formatted(u"Illegal number of steps: %d", count));
    // A header may be longer than the known fields, and the surplus is skipped.
    if (!m_pParser->SkipBytes(headerSize - kViewpointHeaderSize))
        return FileError(u"Error skipping header");
    if (!SkipDataAndCheckEnd(dataSize))
        return false;
    name.Trim();
    // Stored after all checks, so that a failed parse leaves the previous name and count in place.
    m_strName = name;
    m_iCount = count;
    return true;
}

bool JRFViewpointBlock::AllocSteps()
{
    ReleaseSteps();
    // Step i owns the vectors 3 * i to 3 * i + 2. The product fits an int because the text parse
    // limits the count and ReadBinary checks it against the section length first.
    return AllocStepTable() && m_aVectors.Alloc(3 * m_iCount, -1, true);
}

void JRFViewpointBlock::ReleaseSteps()
{
    FreeStepTable();
    m_aVectors.Free();
}

bool JRFViewpointBlock::ReadBlock()
{
    return ReadDataOnce([this] { return m_pParser->IsASCII() ? ReadText() : ReadBinary(); });
}

bool JRFViewpointBlock::ReadText()
{
    if (!AllocSteps())
    {
        ReleaseSteps();
        return Error(u"Error allocating memory");
    }
    TextStep step;
    auto store = [&]() { step.Store(m_aStepNumbers, m_aStepNames, m_aStepTimes); };
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFMiscText::IsDirective(line))
        {
            bool opened = false;
            if (step.Apply(line, opened))
            {
                // The arrays were sized by the parse. If the file now has more steps, storing
                // would run past their end.
                if (step.index >= m_iCount)
                    return Error(u"More steps than found when the file was parsed");
                // Stored after each step directive, so a "%STEPNAME" or "%STEPTIME" line that
                // follows "%STEP" updates the same slot.
                store();
            }
            continue;
        }
        // The loop has already taken the first of the three lines; it goes back so that Read3DData
        // gets the step as a whole.
        m_pParser->UnreadLine();
        if (!Read3DData(*this, nullptr, &m_aVectors[3 * step.index], 3))
            return false;
        step.dataSeen = true;
        // Needed for a first step without directives, which nothing else would record: it gets
        // number 1, an empty name and time 0.
        store();
    }
    return true;
}

bool JRFViewpointBlock::ReadBinary()
{
    if (!SkipToData())
        return false;
    // Through the data-section protocol, which in files without compression reads the
    // records straight from the file and in compressed ones handles the size word.
    int length = 0;
    if (!LoadDataSection(&length, static_cast<int64_t>(m_iCount) * kViewpointRecordSize))
        return false;
    JRFDataSectionGuard guard(m_pParser);
    // Compared in 64 bits and before allocating, so that a large count from the header fails here.
    // Ten steps, for instance, need 1240 bytes.
    if (static_cast<int64_t>(m_iCount) * kViewpointRecordSize > length)
        return Error(BKString::Formatted(u"%d steps do not fit into a data section of %d bytes",
                                         m_iCount, length));
    if (!AllocSteps())
    {
        ReleaseSteps();
        return Error(u"Error allocating memory");
    }
    // Stops at the first parser error, which the return below turns into the block's own error.
    for (int i = 0; i < m_iCount && !m_pParser->HasError(); ++i)
    {
        m_aStepNumbers[i] = m_pParser->ReadOneInt();
        BKString name = m_pParser->ReadC80AsString();
        name.Trim();
        m_aStepNames[i] = name;
        m_aStepTimes[i] = m_pParser->ReadOneFloat();
        for (int k = 0; k < 3; ++k)
            m_pParser->ReadOneVector(m_aVectors[3 * i + k]);
    }
    return !m_pParser->HasError() || FileError(u"Error reading the viewpoint steps");
}

bool JRFViewpointBlock::WriteBlock()
{
    return Error(u"JRFViewpointBlock::WriteBlock, not implemented yet");
}

int JRFViewpointBlock::GetNumEntries()
{
    return m_iCount;
}

bool JRFViewpointBlock::FreeBlock()
{
    ReleaseSteps();
    m_bDataRead = false;
    return true;
}

// ---- commands

JRFKavrioCommandBlock::JRFKavrioCommandBlock(JRFParser* parser, int blockID)
    : JRFStepTableBlock(parser, blockID)
{
    SetClassName("JRFKavrioCommandBlock");
    m_iBlockType = JRF_KAVRIOCOMMANDS;
}

bool JRFKavrioCommandBlock::ParseBlock()
{
    return ParseTextHere([this] { return ParseText(); });
}

bool JRFKavrioCommandBlock::ParseText()
{
    m_strName = BKString(u"");
    m_bStartup = false;
    // Command counts of the steps already closed; the open step is counted in commands.
    BKIntArray perStep;
    int commands = 0;
    bool commandSeen = false;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFMiscText::IsDirective(line))
        {
            if (commands == INT_MAX)
                return Error(u"Too many commands");
            ++commands;
            commandSeen = true;
            continue;
        }
        const BKString word = JRFMiscText::FirstWord(line);
        if (word == u"%STARTUP")
            m_bStartup = true;
        else if (word == u"%NAME")
            m_strName = GetQuotedString(line);
        else if (word == u"%STEP")
        {
            // Before the first command a "%STEP" line describes the first step. This has to be the
            // same rule as in TextStep, or the read would find other steps than the parse.
            if (!commandSeen)
                continue;
            // The added 1 is the step still open, which is not in the array yet.
            if (perStep.GetCount() + 1 >= kMaxSteps)
                return FileError(
                    BKString::Formatted(u"More than %d steps in the command block", kMaxSteps));
            if (!perStep.Add(commands))
                return Error(u"Error Allocation memory");
            commands = 0;
        }
        else if (word != u"%STEPNAME" && word != u"%STEPTIME")
            return FileError(u"Illegal directive found.");
    }
    // The end of the block closes the last step, so there is at least one, even without commands.
    // Two commands, "%STEP" and three commands give the counts 2 and 3.
    if (!perStep.Add(commands))
        return Error(u"Error Allocation memory");
    // Each count fits an int but their sum may not, and ReadText adds them up in an int.
    int64_t total = 0;
    for (int i = 0; i < perStep.GetCount(); ++i)
        total += perStep[i];
    if (total > INT_MAX)
        return Error(u"Too many commands");
    m_aCommandsPerStep = perStep;
    // The assignment reports no failure, so a differing count is taken as a copy that ran out of
    // memory.
    if (m_aCommandsPerStep.GetCount() != perStep.GetCount())
        return Error(u"Error Allocation memory");
    m_iCount = perStep.GetCount();
    return true;
}

void JRFKavrioCommandBlock::ReleaseSteps()
{
    FreeStepTable();
    m_aCommands.Free();
    m_aFirstCommand.Free();
}

bool JRFKavrioCommandBlock::ReadBlock()
{
    return ReadDataOnce([this] { return ReadText(); });
}

bool JRFKavrioCommandBlock::ReadText()
{
    ReleaseSteps();
    int total = 0;
    bool ok = AllocStepTable() && m_aFirstCommand.Alloc(m_iCount, -1, true);
    for (int i = 0; ok && i < m_iCount; ++i)
    {
        // Running sum of the counts: steps with 2 and 3 commands start at 0 and 2, and total ends
        // at 5.
        m_aFirstCommand[i] = total;
        total += m_aCommandsPerStep[i];
    }
    if (!ok || !m_aCommands.Alloc(total, -1, true))
    {
        ReleaseSteps();
        return Error(u"Error allocating memory");
    }
    TextStep step;
    int next = 0;
    auto store = [&]() { step.Store(m_aStepNumbers, m_aStepNames, m_aStepTimes); };
    // Records the first step up front, as it may have neither directives nor commands. Slot 0
    // exists because the parse finds at least one step.
    store();
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFMiscText::IsDirective(line))
        {
            bool opened = false;
            // "%STARTUP" and "%NAME" end up here; the parse has already taken them.
            if (!step.Apply(line, opened))
                continue;
            // A new step may open only when the one before has received all its commands. With
            // counts 2 and 3, the second step must open at next = 2.
            if (step.index >= m_iCount || (opened && next != m_aFirstCommand[step.index]))
                return Error(u"The steps differ from those found when the file was parsed");
            store();
            continue;
        }
        // The second test keeps a step from running into the commands of the next one, which the
        // total alone would not notice.
        if (next >= total || next >= m_aFirstCommand[step.index] + m_aCommandsPerStep[step.index])
            return Error(u"The commands differ from those found when the file was parsed");
        m_aCommands[next++] = line;
        step.dataSeen = true;
    }
    return true;
}

bool JRFKavrioCommandBlock::WriteBlock()
{
    return Error(u"JRFKavrioCommandBlock::WriteBlock, not implemented yet");
}

int JRFKavrioCommandBlock::GetNumEntries()
{
    return m_iCount;
}

bool JRFKavrioCommandBlock::FreeBlock()
{
    ReleaseSteps();
    m_bDataRead = false;
    return true;
}

// ---- textures

JRFTextureBlock::JRFTextureBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFTextureBlock");
    m_iBlockType = JRF_TEXTURES;
}

BKString JRFTextureBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += BKString::Formatted(u"\nName: %s", JRFMiscText::Text(m_strName));
    text += BKString::Formatted(u"\nSize: %d x %d", m_iWidth, m_iHeight);
    // Any category other than 1 is called a texture; the number is shown as well, so unusual
    // values remain visible.
    text += BKString::Formatted(u"\nCategory: %s (%d)", m_iCategory == 1 ? u"Snapshot" : u"Texture",
                                m_iCategory);
    return text;
}

bool JRFTextureBlock::ParseBlock()
{
    return ParseHere([this] { return ParseBinary(); });
}

bool JRFTextureBlock::ParseBinary()
{
    if (m_pParser->IsASCII())
        return Error(u"ASCII version of Textures Block is not implemented yet.");
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kMinHeaderSize, headerSize, dataSize))
        return false;
    BKString name = m_pParser->ReadC80AsString();
    const int width = m_pParser->ReadOneInt();
    const int height = m_pParser->ReadOneInt();
    // Stays 0 when the header ends before this field.
    int category = 0;
    // The category is an optional trailing field.
    if (m_pParser->GetReadCount() + 4 <= headerSize)
        category = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height * 3 > INT_MAX)
        return Error(BKString::Formatted(u"Illegal texture size: %d x %d", width, height));
    if (!SkipDataAndCheckEnd(dataSize))
        return false;
    // Assigned last, so a header or data section that fails a check does not change the block.
    m_strName = name;
    m_iWidth = width;
    m_iHeight = height;
    m_iCategory = category;
    return true;
}

bool JRFTextureBlock::ReadBlock()
{
    return ReadDataOnce([this] { return ReadBinary(); });
}

bool JRFTextureBlock::ReadBinary()
{
    if (!SkipToData())
        return false;
    // Three bytes per pixel: 64 x 32 pixels need 6144 bytes.
    const int size = m_iWidth * m_iHeight * 3;
    int length = 0;
    if (!LoadDataSection(&length, size))
        return false;
    JRFDataSectionGuard guard(m_pParser);
    // Checked before allocating, so that a header cannot make us allocate what the file
    // does not hold.
    if (length < size)
        return Error(BKString::Formatted(
            u"The data section (%d bytes) is shorter than the %d x %d pixels need (%d bytes)",
            length, m_iWidth, m_iHeight, size));
    m_aPixels.Free();
    if (!m_aPixels.Alloc(size, -1, true))
        return Error(u"Error allocating memory texture");
    // A failed read drops the array, so that partly filled pixels are not taken for an image.
    if (size > 0 && !m_pParser->ReadBytes(m_aPixels.GetData(), size))
    {
        m_aPixels.Free();
        return FileError(u"Error reading texture values");
    }
    return true;
}

bool JRFTextureBlock::WriteBlock()
{
    if (m_pParser->IsASCII())
        return Error(u"Cannot write ascii texture values");
    // Checked before the header, so that a failed write leaves no half block in the file.
    if (!m_bDataRead)
        return Error(u"No texture data available");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    const int size = m_iWidth * m_iHeight * 3;
    if (!m_pParser->StartWriteDataBlock(size))
        return SetAllocError(BK_LOCATION("JRFTextureBlock::WriteBlock()"));
    bool ok = size == 0 || m_pParser->Write(m_aPixels.GetData(), size);
    int dataSize = 0;
    // As with the internal string, the section is finished first and the earlier result is
    // combined afterwards.
    ok = m_pParser->FinishWriteDataBlock(dataSize) && ok;
    if (!ok)
        return FileError(u"Error writing data block to file");
    // The fields must be written in the order in which ParseBinary reads them: header size, data
    // size, name, width, height and category.
    m_pParser->Write(kHeaderSize);
    m_pParser->Write(dataSize);
    // 79 bytes leave room for a terminating zero in the 80-byte field, and FitUTF8 makes sure that
    // a long name is not cut inside a character.
    m_pParser->WriteC80(JRFMiscText::FitUTF8(m_strName, 79));
    m_pParser->Write(m_iWidth);
    m_pParser->Write(m_iHeight);
    m_pParser->Write(m_iCategory);
    if (!m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return WriteBlockEnd();
}

int JRFTextureBlock::GetNumEntries()
{
    // Counts pixels, not bytes, and is known from the parse on, before any pixel is loaded.
    return m_iWidth * m_iHeight;
}

bool JRFTextureBlock::FreeBlock()
{
    m_aPixels.Free();
    // Without this, WriteBlock would go on to use the freed pixels. Name, size and category stay,
    // as they come from the parse.
    m_bDataRead = false;
    return true;
}
