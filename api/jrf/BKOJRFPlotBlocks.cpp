/*
 * Parses, reads on demand and writes the two kinds of 2D plot block: series of (x, y) points, and
 * a table with one column of values per variable. Parsing takes names, counts and settings and
 * passes over the data; ReadBlock later returns to the data and allocates with the counts that
 * parsing left. FreeBlock drops the values so that they can be read anew. Writing needs the values
 * in memory, so a parsed block must be read first. For binary output the data section is collected
 * before the header record goes out, because that record holds the section's size.
 */
#include "BKOJRFPlotBlocks.h"

#include "BKOJRFMiscBlocks.h"

#include <cfloat>
#include <climits>
#include <new>

namespace
{
// The position in this table is the index into m_fAxis and m_bAxisNotGiven, and also the place of
// the value among the six floats of the binary header. Reordering the entries would make text and
// binary files disagree.
const char16_t* const kAxisDirectives[JRF2DPlotSeriesBlock::NUM_AXIS_VALUES] = {
    u"%XAXIS_MIN", u"%XAXIS_MAX", u"%XAXIS_UNIT", u"%YAXIS_MIN", u"%YAXIS_MAX", u"%YAXIS_UNIT"};

// Bytes of a series record before its points.
constexpr int kSeriesRecordSize = 96;
// Most characters of a text line the reader takes in one piece.
constexpr int kMaxTextLine = JRFLineReader::kMaxLineChars;

// Ends the data section written so far (ok: whether writing it went well) and begins the
// header record: its size, the data size and the name.
bool StartPlotHeader(JRFBlock& block, JRFParser* p, bool ok, int headerSize, const BKString& name)
{
    int dataSize = 0;
    // FinishWriteDataBlock stands first in the condition so that the section is ended even when
    // writing a value failed. It also supplies the data size, which is not known before this call.
    if (!p->FinishWriteDataBlock(dataSize) || !ok)
        return block.FileError(u"Error writing data block to file");
    p->Write(headerSize);
    p->Write(dataSize);
    // The limit of 79 leaves the last byte of the 80-byte field to the zero fill of WriteC80.
    p->WriteC80(JRFMiscText::FitUTF8(name, 79));
    return true;
}

int AxisDirective(const BKString& word)
{
    for (int k = 0; k < JRF2DPlotSeriesBlock::NUM_AXIS_VALUES; ++k)
        if (word == kAxisDirectives[k])
            return k;
    return -1;
}

BKString SecondWord(const BKString& line)
{
    BKString words[2];
    JRFMiscText::SplitWords(line, words, 2);
    return words[1];
}
} // namespace

// ---- 2D plot series

JRF2DPlotSeriesBlock::JRF2DPlotSeriesBlock(JRFParser* parser, int blockID)
    : JRFBlock(parser, blockID)
{
    SetClassName("JRF2DPlotSeriesBlock");
    m_iBlockType = JRF_2DPLOTSERIES;
}

JRF2DPlotSeriesBlock::~JRF2DPlotSeriesBlock()
{
    ReleaseSeries();
}

// The pointers are set to null because WriteBlock and GetSeries take null as "not read", and
// because a second call, such as the destructor's after FreeBlock, must find nothing to delete.
void JRF2DPlotSeriesBlock::ReleaseSeries()
{
    delete[] m_pX;
    delete[] m_pY;
    m_pX = nullptr;
    m_pY = nullptr;
    m_aColors.Free();
}

// Makes m_iCount empty series, or none: after a failure both point arrays are released again. Old
// points are dropped first, so a repeated read starts from nothing.
bool JRF2DPlotSeriesBlock::AllocSeries()
{
    ReleaseSeries();
    m_pX = new (std::nothrow) BKFloatArray[m_iCount];
    m_pY = new (std::nothrow) BKFloatArray[m_iCount];
    if (!m_pX || !m_pY || !m_aSeriesNames.Alloc(m_iCount, -1, true) ||
        !m_aSeriesUnits.Alloc(m_iCount, -1, true) || !m_aColors.Alloc(m_iCount, -1, true))
    {
        ReleaseSeries();
        return false;
    }
    for (int i = 0; i < m_iCount; ++i)
    {
        m_aSeriesNames[i] = BKString(u"");
        m_aSeriesUnits[i] = BKString(u"");
        // A colour of -1 in each component is what remains for a series whose text has no
        // %SERIES_COLOR line.
        m_aColors[i].Set(-1.0f, -1.0f, -1.0f);
    }
    return true;
}

bool JRF2DPlotSeriesBlock::ParseBlock()
{
    // The names and axis values are reset before either reader runs, so directives absent from the
    // block leave defaults and not the values of an earlier parse.
    return ParseHere(
        [this]
        {
            m_strName = BKString(u"");
            m_strXAxisName = BKString(u"");
            m_strYAxisName = BKString(u"");
            for (int k = 0; k < NUM_AXIS_VALUES; ++k)
            {
                m_fAxis[k] = 0.0f;
                m_bAxisNotGiven[k] = true;
            }
            return m_pParser->IsASCII() ? ParseText() : ParseBinary();
        });
}

// Counts the series and checks the shape of the lines without storing a point. ReadText goes over
// the same lines again and relies on both the count and the two-value check.
bool JRF2DPlotSeriesBlock::ParseText()
{
    // Starts at 1 because points may come without any %SERIES line before them; they then belong
    // to the first series.
    int count = 1;
    bool dataSeen = false;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFMiscText::IsDirective(line))
        {
            if (JRFMiscText::SplitWords(line, nullptr, 0) != 2)
                return FileError(u"2 values (x y) must be specified on each line.");
            dataSeen = true;
            continue;
        }
        const BKString word = JRFMiscText::FirstWord(line);
        const int axis = AxisDirective(word);
        if (axis >= 0)
        {
            m_fAxis[axis] = JRFMiscText::WordToFloat(SecondWord(line), 0.0f);
            m_bAxisNotGiven[axis] = false;
        }
        else if (word == u"%NAME")
            m_strName = GetQuotedString(line);
        else if (word == u"%XAXIS_NAME")
            m_strXAxisName = GetQuotedString(line);
        else if (word == u"%YAXIS_NAME")
            m_strYAxisName = GetQuotedString(line);
        else if (word == u"%SERIES")
        {
            // Before the first point a %SERIES line only opens series 1; after it, each one adds a
            // series. For example %SERIES, points, %SERIES, points gives 2. ReadText must keep the
            // same rule, or its index would not fit m_iCount.
            if (dataSeen)
            {
                if (count == INT_MAX)
                    return Error(u"Too many series");
                ++count;
            }
        }
        else if (word != u"%SERIES_NAME" && word != u"%SERIES_UNIT" && word != u"%SERIES_COLOR")
            return FileError(u"Illegal directive found.");
    }
    m_iCount = count;
    return true;
}

// Values go to locals first and reach the members only after the header and the end of the block
// were checked, so a failed parse does not leave half a header behind.
bool JRF2DPlotSeriesBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kHeaderSize, headerSize, dataSize))
        return false;
    const BKString name = m_pParser->ReadC80AsString();
    const BKString xName = m_pParser->ReadC80AsString();
    const BKString yName = m_pParser->ReadC80AsString();
    float axis[NUM_AXIS_VALUES];
    for (float& v : axis)
        v = m_pParser->ReadOneFloat();
    const int count = m_pParser->ReadOneInt();
    // One test covers all the reads above, as a short read is recorded as an error in the parser.
    if (m_pParser->HasError())
        return FileError(u"Error reading the header record");
    if (count < 0)
        return Error(BKString::Formatted(u"Illegal number of series: %d", count));
    // A header record longer than the part known here is accepted and its extra bytes are passed
    // over; with equal sizes the skip is 0 and does nothing.
    if (!m_pParser->SkipBytes(headerSize - kHeaderSize))
        return FileError(u"Error skipping header");
    if (!SkipDataAndCheckEnd(dataSize))
        return false;
    m_strName = name;
    m_strXAxisName = xName;
    m_strYAxisName = yName;
    for (int k = 0; k < NUM_AXIS_VALUES; ++k)
        m_fAxis[k] = axis[k];
    m_iCount = count;
    return true;
}

bool JRF2DPlotSeriesBlock::ReadBlock()
{
    return ReadDataOnce([this] { return m_pParser->IsASCII() ? ReadText() : ReadBinary(); });
}

// Second pass over the text lines, now storing. The arrays are sized by the number of series only;
// the points of each series are appended as they come.
bool JRF2DPlotSeriesBlock::ReadText()
{
    if (!AllocSeries())
        return Error(u"Error allocating memory");
    int series = 0;
    bool dataSeen = false;
    BKString line;
    while (ReadBlockLine(line))
    {
        BKString words[4];
        const int numWords = JRFMiscText::SplitWords(line, words, 4);
        if (!JRFMiscText::IsDirective(line))
        {
            // FLT_MAX is the fallback handed to the conversion, and the value stored for y when
            // the line has only one word.
            const float x = JRFMiscText::WordToFloat(words[0], FLT_MAX);
            const float y = numWords > 1 ? JRFMiscText::WordToFloat(words[1], FLT_MAX) : FLT_MAX;
            BKFloatArray& xs = m_pX[series];
            BKFloatArray& ys = m_pY[series];
            if (!xs.SetGrow(xs.GetCount(), x) || !ys.SetGrow(ys.GetCount(), y))
                return Error(u"Error allocating memory");
            dataSeen = true;
            continue;
        }
        if (words[0] == u"%SERIES")
        {
            // The index moves only after points were seen, as in ParseText. Reaching m_iCount
            // means that the lines differ from those parsed, and going on would write past the
            // arrays.
            if (dataSeen && ++series >= m_iCount)
                return Error(u"More series than found when the file was parsed");
        }
        else if (words[0] == u"%SERIES_NAME")
            m_aSeriesNames[series] = GetQuotedString(line);
        else if (words[0] == u"%SERIES_UNIT")
            m_aSeriesUnits[series] = GetQuotedString(line);
        else if (words[0] == u"%SERIES_COLOR")
            m_aColors[series].Set(JRFMiscText::WordToFloat(words[1], 0.0f),
                                  JRFMiscText::WordToFloat(words[2], 0.0f),
                                  JRFMiscText::WordToFloat(words[3], 0.0f));
    }
    return true;
}

bool JRF2DPlotSeriesBlock::ReadBinary()
{
    if (!SkipToData())
        return false;
    int length = 0;
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &length))
        return SetAllocError(BK_LOCATION("JRF2DPlotSeriesBlock::ReadBlock()"));
    JRFDataSectionGuard guard(m_pParser);
    // Each series takes at least its 96-byte record (80 name, 12 colour, 4 point count), so the
    // count from the header is tested against the section before memory is taken for it. 10 series
    // need 960 bytes; a section of 900 is refused. The product is formed in 64 bits because the
    // count can be any int from 0 up.
    if (static_cast<int64_t>(m_iCount) * kSeriesRecordSize > length)
        return Error(BKString::Formatted(u"%d series do not fit into a data section of %d bytes",
                                         m_iCount, length));
    // Sized only now that the section is known to hold the series records.
    if (!AllocSeries())
        return Error(BKString(u"Error allocating memory"));
    // The record has no unit, so the units keep the empty text given by AllocSeries.
    for (int i = 0; i < m_iCount; ++i)
    {
        m_aSeriesNames[i] = m_pParser->ReadC80AsString();
        BKVector colour;
        m_pParser->ReadOneVector(colour);
        m_aColors[i] = colour;
        const int n = m_pParser->ReadOneInt();
        if (m_pParser->HasError())
            return FileError(u"Error reading the series");
        // A point takes 8 bytes, and the points must fit into what is left of the section. As a
        // section's length is an int, this also keeps 2 * n below within int range.
        if (n < 0 || static_cast<int64_t>(n) * 8 > m_pParser->GetAvailableBytes())
            return Error(
                BKString::Formatted(u"Illegal number of points in series %d: %d", i + 1, n));
        BKFloatArray& xs = m_pX[i];
        BKFloatArray& ys = m_pY[i];
        // The x array gets double size because it first receives the x and y values together;
        // SetCount cuts it back to n at the end.
        if (!xs.Alloc(2 * n, -1, true) || !ys.Alloc(n, -1, true))
            return Error(BKString(u"Error allocating memory"));
        if (n > 0 && !m_pParser->ReadFloats(xs.GetData(), 2 * static_cast<int64_t>(n)))
            return FileError(u"Error reading the series");
        // The points come as (x, y) pairs: split them in place.
        for (int k = 0; k < n; ++k)
        {
            // y is taken before x is moved down. The write index k never passes the read index 2k,
            // so pairs not yet split stay intact: for k = 1, ys[1] takes xs[3] and xs[1] takes
            // xs[2].
            ys[k] = xs[2 * k + 1];
            xs[k] = xs[2 * k];
        }
        xs.SetCount(n);
    }
    return true;
}

bool JRF2DPlotSeriesBlock::WriteBlock()
{
    if (m_iCount <= 0)
        return Error(u"No series in block");
    // Writing a block that was not read would drop its points.
    if (!m_pX || !m_pY)
        return Error(u"No series data: the block was not read");
    // The length is summed and checked before WriteBlockHeader, so a block too large for a section
    // fails with nothing written. The sum is 64-bit here; WriteBinary repeats it in int and
    // depends on this check.
    const bool binary = m_pParser->IsBinary();
    int64_t sectionLength = 0;
    if (binary)
    {
        for (int i = 0; i < m_iCount; ++i)
            sectionLength += kSeriesRecordSize + 8 * static_cast<int64_t>(m_pX[i].GetCount());
        if (sectionLength > INT_MAX)
            return Error(u"The series are too large for a data section");
    }
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    return binary ? WriteBinary() : WriteText();
}

bool JRF2DPlotSeriesBlock::WriteText()
{
    JRFParser* p = m_pParser;
    // Directive words begin with a percent sign, which a format would take as a conversion. They
    // are therefore passed as %s arguments, or written with a doubled sign as in %%SERIES below.
    const char16_t* const quoted = u"%s \"%s\"";
    if (!m_strName.IsBlank())
        p->WriteLine(quoted, u"%NAME", JRFMiscText::Text(m_strName));
    if (!m_strXAxisName.IsBlank())
        p->WriteLine(quoted, u"%XAXIS_NAME", JRFMiscText::Text(m_strXAxisName));
    if (!m_strYAxisName.IsBlank())
        p->WriteLine(quoted, u"%YAXIS_NAME", JRFMiscText::Text(m_strYAxisName));
    // Axis values not given are left out, so a later parse of the text marks them as not given
    // again. The binary header has no such mark and carries all six.
    for (int k = 0; k < NUM_AXIS_VALUES; ++k)
        if (!m_bAxisNotGiven[k])
            p->WriteLine(u"%s %f", kAxisDirectives[k], static_cast<double>(m_fAxis[k]));
    for (int i = 0; i < m_iCount; ++i)
    {
        // This line comes before the name, unit and colour of its series, because ReadText assigns
        // those to the series that the last %SERIES line selected.
        p->WriteLine(u"%%SERIES %d", i + 1);
        if (!m_aSeriesNames[i].IsBlank())
            p->WriteLine(quoted, u"%SERIES_NAME", JRFMiscText::Text(m_aSeriesNames[i]));
        if (!m_aSeriesUnits[i].IsBlank())
            p->WriteLine(quoted, u"%SERIES_UNIT", JRFMiscText::Text(m_aSeriesUnits[i]));
        const BKVector& c = m_aColors[i];
        p->WriteLine(u"%%SERIES_COLOR %f %f %f", static_cast<double>(c.x), static_cast<double>(c.y),
                     static_cast<double>(c.z));
        const BKFloatArray& xs = m_pX[i];
        const BKFloatArray& ys = m_pY[i];
        for (int k = 0; k < xs.GetCount(); ++k)
            p->WriteLine(u"%f %f", static_cast<double>(xs[k]), static_cast<double>(ys[k]));
    }
    return WriteBlockEnd();
}

// Collects the section first, then writes the header record with the size it came to, then the
// section itself. The order of the fields must match ParseBinary and ReadBinary.
bool JRF2DPlotSeriesBlock::WriteBinary()
{
    JRFParser* p = m_pParser;
    int sectionLength = 0;
    // Must equal the bytes written below. Two series of 10 and 5 points give 96 + 80 + 96 + 40 =
    // 312.
    for (int i = 0; i < m_iCount; ++i)
        sectionLength += kSeriesRecordSize + 8 * m_pX[i].GetCount();
    if (!p->StartWriteDataBlock(sectionLength))
        return SetAllocError(BK_LOCATION("JRF2DPlotSeriesBlock::WriteBlock()"));
    bool ok = true;
    for (int i = 0; i < m_iCount && ok; ++i)
    {
        // The count of x also governs y, so both arrays of a series must have the same length.
        const BKFloatArray& xs = m_pX[i];
        const BKFloatArray& ys = m_pY[i];
        ok = p->WriteC80(JRFMiscText::FitUTF8(m_aSeriesNames[i], 79)) && p->Write(m_aColors[i]) &&
             p->Write(xs.GetCount());
        for (int k = 0; k < xs.GetCount() && ok; ++k)
            ok = p->Write(xs[k]) && p->Write(ys[k]);
    }
    if (!StartPlotHeader(*this, p, ok, kHeaderSize, m_strName))
        return false;
    p->WriteC80(JRFMiscText::FitUTF8(m_strXAxisName, 79));
    p->WriteC80(JRFMiscText::FitUTF8(m_strYAxisName, 79));
    for (float v : m_fAxis)
        p->Write(v);
    p->Write(m_iCount);
    if (!p->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return WriteBlockEnd();
}

int JRF2DPlotSeriesBlock::GetNumEntries()
{
    return m_iCount;
}

// Name, axis values and series count from parsing stay; clearing m_bDataRead lets the next
// ReadBlock fetch the points again.
bool JRF2DPlotSeriesBlock::FreeBlock()
{
    ReleaseSeries();
    m_bDataRead = false;
    return true;
}

// Returns false while the block is not read. The index is not checked: i must lie from 0 to
// GetNumEntries() - 1.
bool JRF2DPlotSeriesBlock::GetSeries(int i, BKFloatArray& x, BKFloatArray& y) const
{
    if (!m_pX || !m_pY)
        return false;
    x = m_pX[i];
    y = m_pY[i];
    // Comparing the counts reports a copy that came out short, as the assignments give no result
    // here.
    return x.GetCount() == m_pX[i].GetCount() && y.GetCount() == m_pY[i].GetCount();
}

// ---- 2D plot data

namespace
{
// Also removes the line end that ReadLine leaves on a line. Text made up of blanks only gives an
// empty string.
BKString TrimBlanks(const BKString& text)
{
    const char16_t* s = text.GetText();
    int first = 0, last = text.GetLength();
    while (first < last &&
           (s[first] == ' ' || s[first] == '\t' || s[first] == '\r' || s[first] == '\n'))
        ++first;
    while (last > first && (s[last - 1] == ' ' || s[last - 1] == '\t' || s[last - 1] == '\r' ||
                            s[last - 1] == '\n'))
        --last;
    return text.Mid(first, last - first);
}

// The fields of a line split at the separator, each trimmed and without its double
// quotes (between which the separator is text), up to the first empty one.
bool SplitFields(const BKString& line, char16_t separator, BKStringArray& fields)
{
    // The caller's array is reused from line to line, so old fields are dropped first. False is
    // returned only when the array cannot grow; an empty line succeeds with no fields.
    fields.SetCount(0);
    const char16_t* s = line.GetText();
    const int length = line.GetLength();
    BKString field(u"");
    bool quoted = false;
    // Runs one step past the last character so that the final field is stored by the same code as
    // the others.
    for (int i = 0; i <= length; ++i)
    {
        const bool atEnd = i == length;
        const char16_t c = atEnd ? u'\0' : s[i];
        if (!atEnd && c == u'"')
        {
            quoted = !quoted;
            continue;
        }
        if (atEnd || (c == separator && !quoted))
        {
            BKString trimmed = TrimBlanks(field);
            // With a space as separator, "1 2 " and a line end gives 1 and 2; the third field
            // holds just the line end, is empty once trimmed, and stops the split.
            if (trimmed.IsEmpty())
                return true;
            if (!fields.SetGrow(fields.GetCount(), trimmed))
                return false;
            field = BKString(u"");
            continue;
        }
        field += c;
    }
    return true;
}

const char16_t* SeparatorName(char16_t separator)
{
    // Null tells the writer to put the character itself. Tab and space need words because
    // ParseText trims blanks from the value and would be left with nothing.
    return separator == u'\t' ? u"TAB" : (separator == u' ' ? u"SPACE" : nullptr);
}

const char16_t* TypeName(int type)
{
    // Numbers other than the two known types, which a binary file may hold, come out as NONE.
    return type == JRF2DPlotDataBlock::TYPE_TIME
               ? u"TIME"
               : (type == JRF2DPlotDataBlock::TYPE_STEP ? u"STEP" : u"NONE");
}
} // namespace

JRF2DPlotDataBlock::JRF2DPlotDataBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRF2DPlotDataBlock");
    m_iBlockType = JRF_2DPLOTDATA;
}

JRF2DPlotDataBlock::~JRF2DPlotDataBlock()
{
    ReleaseValues();
}

void JRF2DPlotDataBlock::ReleaseValues()
{
    delete[] m_pValues;
    m_pValues = nullptr;
}

// May fail with part of the arrays made; the callers then call ReleaseValues. The name, unit and
// type lists are emptied as well, since the readers append to them.
bool JRF2DPlotDataBlock::AllocValues()
{
    ReleaseValues();
    m_aNames.Free();
    m_aUnits.Free();
    m_aTypes.Free();
    m_pValues = new (std::nothrow) BKFloatArray[m_iNumVariables];
    if (!m_pValues)
        return false;
    // m_iNumRows only reserves room here. The values are added later with SetGrow, and the count
    // of a column tells how many rows it really has.
    for (int i = 0; i < m_iNumVariables; ++i)
        if (!m_pValues[i].Alloc(m_iNumRows))
            return false;
    return m_aNames.Alloc(m_iNumVariables) && m_aUnits.Alloc(m_iNumVariables) &&
           m_aTypes.Alloc(m_iNumVariables);
}

bool JRF2DPlotDataBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            m_strName = BKString(u"");
            m_cSeparator = u' ';
            return m_pParser->IsASCII() ? ParseText() : ParseBinary();
        });
}

// On an unknown word the section is left as it was. ReadText counts on this when it meets %NAME or
// %SEPARATOR, for which it has no branch of its own.
bool JRF2DPlotDataBlock::SectionFromWord(const BKString& word, Section& section)
{
    if (word == u"%VARIABLE_NAMES")
        section = SECTION_NAMES;
    else if (word == u"%VARIABLE_TYPES")
        section = SECTION_TYPES;
    else if (word == u"%VARIABLE_UNITS")
        section = SECTION_UNITS;
    else if (word == u"%DATA")
        section = SECTION_DATA;
    else
        return false;
    return true;
}

// Finds the size of the table by counting fields, without converting a value. The separator must
// be given before the lines it applies to, as the counts use the one known at that moment.
bool JRF2DPlotDataBlock::ParseText()
{
    Section section = SECTION_NONE;
    int64_t numVariables = 0;
    int64_t numValues = 0;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFMiscText::IsDirective(line))
        {
            // Names may hold the separator between quotes, so they are counted as quoted fields;
            // data lines are taken as plain numbers, their separators plus one: "1 2 3" counts 3.
            if (section == SECTION_NAMES)
                numVariables += line.GetNumFields(m_cSeparator, u'"', u'"');
            else if (section == SECTION_DATA)
                numValues += line.CountChar(m_cSeparator) + 1;
            continue;
        }
        const BKString word = JRFMiscText::FirstWord(line);
        if (word == u"%NAME")
            m_strName = GetQuotedString(line);
        else if (word == u"%SEPARATOR")
        {
            // 10 is the length of "%SEPARATOR". The rest of the line is trimmed, so "%SEPARATOR ;"
            // gives ";", while a literal tab or blank would leave an empty value and be refused.
            const BKString value = TrimBlanks(line.Mid(line.Find(u"%SEPARATOR") + 10));
            if (value == u"TAB")
                m_cSeparator = u'\t';
            else if (value == u"SPACE")
                m_cSeparator = u' ';
            else if (value.GetLength() == 1)
                m_cSeparator = value.GetText()[0];
            else
                return FileError(u"Illegal separator specified");
        }
        else if (!SectionFromWord(word, section))
            m_pParser->Warning(BKString(u"Unknown directive found."));
    }
    if (numVariables > INT_MAX)
        return Error(u"Too many variables");
    m_iNumVariables = static_cast<int>(numVariables);
    // 30 values for 3 variables make 10 rows, with a remainder dropped. In text files this only
    // sets the room to reserve, since ReadText appends what it finds. Without variables the
    // division is avoided.
    const int64_t rows = numVariables > 0 ? numValues / numVariables : 0;
    m_iNumRows = rows > INT_MAX ? INT_MAX : static_cast<int>(rows);
    return true;
}

bool JRF2DPlotDataBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kHeaderSize, headerSize, dataSize))
        return false;
    const BKString name = m_pParser->ReadC80AsString();
    const int numVariables = m_pParser->ReadOneInt();
    const int numRows = m_pParser->ReadOneInt();
    if (m_pParser->HasError())
        return FileError(u"Error reading the header record");
    if (numVariables < 0 || numRows < 0)
        return Error(BKString::Formatted(u"Illegal table size: %d variables, %d rows", numVariables,
                                         numRows));
    // Extra bytes of a longer header record are skipped, so that the data starts where
    // SkipDataAndCheckEnd expects it.
    if (!m_pParser->SkipBytes(headerSize - kHeaderSize))
        return FileError(u"Error skipping header");
    if (!SkipDataAndCheckEnd(dataSize))
        return false;
    m_strName = name;
    m_iNumVariables = numVariables;
    m_iNumRows = numRows;
    return true;
}

bool JRF2DPlotDataBlock::ReadBlock()
{
    if (m_bDataRead)
        return true;
    if (!SeekToData())
        return SetError(BK_LOCATION("JRF2DPlotDataBlock::ReadBlock()"), 1105, u"");
    // At least one variable is needed from here on: ReadText wraps its column index with a
    // remainder by this count and uses column 0.
    if (m_iNumVariables < 1)
        return SetError(BK_LOCATION("JRF2DPlotDataBlock::ReadBlock()"), 1006, u"");
    // Text tables are allocated now. For binary ones ReadBinary does it, after ReadSection has
    // compared the counts with the section.
    if (!m_pParser->IsBinary() && !AllocValues())
    {
        ReleaseValues();
        return SetAllocError(BK_LOCATION("JRF2DPlotDataBlock::ReadBlock()"));
    }
    m_bDataRead = m_pParser->IsBinary() ? ReadSection() : ReadText();
    return m_bDataRead;
}

bool JRF2DPlotDataBlock::ReadSection()
{
    // A header can name more values than the file holds: the section is checked before
    // anything is allocated for them.
    if (!SkipToData())
        return false;
    // Names and types, then the rows; counted without overflow, both counts being ints. A
    // table longer than any section bounds no size word: the check below refuses it.
    const int64_t names = 84 * static_cast<int64_t>(m_iNumVariables);
    const int64_t perRow = 4 * static_cast<int64_t>(m_iNumVariables);
    const int64_t need = m_iNumRows > 0 && perRow > (INT_MAX - names) / m_iNumRows
                             ? JRFParser::kUnboundedSection
                             : names + perRow * m_iNumRows;
    // 3 variables of 10 rows need 3 * 84 + 12 * 10 = 372 bytes, where 84 is an 80-byte name and a
    // 4-byte type. This is the bound for a section that has to be inflated.
    int length = 0;
    if (!LoadDataSection(&length, need))
        return false;
    JRFDataSectionGuard guard(m_pParser);
    // The division avoids a product of two ints and 4, which can exceed 64 bits. The names are
    // tested first so that length - names is not negative. With the 372-byte table, a section of
    // 371 bytes gives 119 / 10 = 11, less than the 12 bytes of a row, and is refused.
    if (names > length || (m_iNumRows > 0 && perRow > (length - names) / m_iNumRows))
        return Error(BKString::Formatted(
            u"%d variables of %d rows do not fit into a data section of %d bytes", m_iNumVariables,
            m_iNumRows, length));
    return ReadBinary();
}

bool JRF2DPlotDataBlock::ReadText()
{
    Section section = SECTION_NONE;
    BKStringArray fields;
    // Column that takes the next data value; it lives outside the line loop and wraps after the
    // last variable.
    int next = 0;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFMiscText::IsDirective(line))
        {
            SectionFromWord(JRFMiscText::FirstWord(line), section);
            continue;
        }
        // Lines before the first section directive belong to no list and are passed over.
        if (section == SECTION_NONE)
            continue;
        if (!SplitFields(line, m_cSeparator, fields))
            return SetAllocError(BK_LOCATION("JRF2DPlotDataBlock::ReadBlock()"));
        bool ok = true;
        for (int i = 0; i < fields.GetCount() && ok; ++i)
        {
            const BKString& field = fields[i];
            switch (section)
            {
            case SECTION_NAMES:
                ok = m_aNames.SetGrow(m_aNames.GetCount(), field);
                break;
            case SECTION_UNITS:
                ok = m_aUnits.SetGrow(m_aUnits.GetCount(), field);
                break;
            case SECTION_TYPES:
            {
                // Compared without regard to case; other words count as TYPE_NONE and are no
                // error.
                const int type =
                    field.CompareNoCase(BKString(u"TIME")) == 0
                        ? TYPE_TIME
                        : (field.CompareNoCase(BKString(u"STEP")) == 0 ? TYPE_STEP : TYPE_NONE);
                ok = m_aTypes.Add(type);
                break;
            }
            default:
            {
                BKFloatArray& values = m_pValues[next];
                ok = values.SetGrow(values.GetCount(), JRFMiscText::WordToFloat(field, 0.0f));
                next = (next + 1) % m_iNumVariables;
                break;
            }
            }
        }
        if (!ok)
            return SetAllocError(BK_LOCATION("JRF2DPlotDataBlock::ReadBlock()"));
        // Each data line must fill whole rows. With 3 variables, 6 values on a line make two rows,
        // but 4 leave the columns at 2, 1 and 1 and the read fails on that line, which the message
        // can then show.
        if (section == SECTION_DATA && m_iNumVariables > 1)
        {
            for (int k = 1; k < m_iNumVariables; ++k)
                if (m_pValues[k].GetCount() != m_pValues[0].GetCount())
                    return SetError(BK_LOCATION("JRF2DPlotDataBlock::ReadBlock()"), 1252,
                                    u"Illegal 2D plot line:\n%s", line.GetText());
        }
    }
    return true;
}

bool JRF2DPlotDataBlock::ReadBinary()
{
    if (!AllocValues())
    {
        ReleaseValues();
        return SetAllocError(BK_LOCATION("JRF2DPlotDataBlock::ReadBlock()"));
    }
    // The file has all names first, then all types, and then the rows. Units are not part of the
    // section and stay empty.
    for (int i = 0; i < m_iNumVariables; ++i)
        m_aNames.SetGrow(i, m_pParser->ReadC80AsString());
    for (int i = 0; i < m_iNumVariables; ++i)
        m_aTypes.SetGrow(i, m_pParser->ReadOneInt());
    BKFloatArray row;
    if (!row.Alloc(m_iNumVariables, -1, true))
        return SetAllocError(BK_LOCATION("JRF2DPlotDataBlock::ReadBlock()"));
    // The file stores row after row, memory keeps one array per variable: each row is read in one
    // piece and then dealt out, value i going to column i.
    for (int r = 0; r < m_iNumRows && !m_pParser->HasError(); ++r)
    {
        if (!m_pParser->ReadFloats(row.GetData(), m_iNumVariables))
            break;
        for (int i = 0; i < m_iNumVariables; ++i)
            m_pValues[i].SetGrow(r, row[i]);
    }
    // Errors from the name and type reads are caught here too: they keep the row loop from running
    // and are reported at this point.
    if (m_pParser->HasError())
        return FileError(u"Error reading the table");
    return true;
}

bool JRF2DPlotDataBlock::WriteBlock()
{
    if (m_iNumVariables <= 0)
        return Error(u"No series in block");
    if (!m_pValues)
        return Error(u"No data: the block was not read");
    if (m_pParser->IsBinary())
    {
        // Uses the rows really held, not m_iNumRows, and works in 64 bits, so that the int product
        // in WriteBinary is known to fit. The header is written only after this check.
        const int64_t length = 84 * static_cast<int64_t>(m_iNumVariables) +
                               4 * static_cast<int64_t>(m_iNumVariables) * GetNumValues();
        if (length > INT_MAX)
            return Error(u"The table is too large for a data section");
        if (!WriteBlockHeader())
            return Error(u"Error writing the header");
        return WriteBinary();
    }
    return WriteText();
}

bool JRF2DPlotDataBlock::WriteText()
{
    // The whole block is made first, so that a line the reader could not take whole
    // fails the write before anything is written.
    BKString text(u"");
    bool tooLong = false;
    auto addLine = [&](const BKString& line)
    {
        // The flag stays set once a line was too long, and the line end is not counted in the
        // length.
        tooLong = tooLong || line.GetLength() > kMaxTextLine;
        text += line;
        text += u'\n';
    };
    const BKString separator(BKString(u"") + m_cSeparator);
    auto join = [&](auto field, int n)
    {
        BKString line(u"");
        for (int i = 0; i < n; ++i)
        {
            if (i > 0)
                line += separator;
            BKString value = field(i);
            // A value that holds the separator is put in quotes so that SplitFields takes it as
            // one field: with a space as separator, the name Max Load becomes "Max Load".
            if (value.Find(m_cSeparator) >= 0)
                line += BKString(u"\"") + value + BKString(u"\"");
            else
                line += value;
        }
        return line;
    };
    if (!m_strName.IsBlank())
        addLine(BKString::Formatted(u"%%NAME \"%s\"", JRFMiscText::Text(m_strName)));
    const char16_t* name = SeparatorName(m_cSeparator);
    addLine(name ? BKString::Formatted(u"%%SEPARATOR %s", name)
                 : BKString(u"%SEPARATOR ") + separator);
    const int numVariables = m_iNumVariables;
    addLine(BKString(u"%VARIABLE_NAMES"));
    addLine(join([&](int i) { return i < m_aNames.GetCount() ? m_aNames[i] : BKString(u""); },
                 numVariables));
    addLine(BKString(u"%VARIABLE_TYPES"));
    addLine(join([&](int i)
                 { return BKString(TypeName(i < m_aTypes.GetCount() ? m_aTypes[i] : 0)); },
                 numVariables));
    // The units section is left out when no unit has text, as after reading a binary file.
    bool anyUnit = false;
    for (int i = 0; i < m_aUnits.GetCount(); ++i)
        anyUnit = anyUnit || !m_aUnits[i].IsBlank();
    if (anyUnit)
    {
        addLine(BKString(u"%VARIABLE_UNITS"));
        addLine(join([&](int i) { return i < m_aUnits.GetCount() ? m_aUnits[i] : BKString(u""); },
                     numVariables));
    }
    addLine(BKString(u"%DATA"));
    const int rows = GetNumValues();
    // Stops at the first line that is too long, as nothing will be written then.
    for (int r = 0; r < rows && !tooLong; ++r)
        addLine(join(
            [&](int i)
            {
                const float v = r < m_pValues[i].GetCount() ? m_pValues[i][r] : 0.0f;
                return BKString::Formatted(u"%f", static_cast<double>(v));
            },
            numVariables));
    if (tooLong)
        return Error(
            BKString::Formatted(u"A line of the table is longer than %d characters", kMaxTextLine));
    // The block header goes out only now, when the whole text is known to be acceptable.
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    // Passed as a string and not as a format, so percent signs in names and directives go out
    // unchanged.
    m_pParser->WriteText(text);
    return WriteBlockEnd();
}

bool JRF2DPlotDataBlock::WriteBinary()
{
    JRFParser* p = m_pParser;
    const int rows = GetNumValues();
    // The announced length, equal to what the three loops below write: 80 bytes per name, 4 per
    // type and 4 per value. WriteBlock has checked that it fits an int.
    const int length = 84 * m_iNumVariables + 4 * m_iNumVariables * rows;
    if (!p->StartWriteDataBlock(length))
        return SetAllocError(BK_LOCATION("JRF2DPlotDataBlock::WriteBlock()"));
    bool ok = true;
    // Missing names are written as empty fields and missing types as 0, so that the section has
    // its full length even when the lists are shorter than the number of variables.
    for (int i = 0; i < m_iNumVariables && ok; ++i)
        ok = p->WriteC80(
            JRFMiscText::FitUTF8(i < m_aNames.GetCount() ? m_aNames[i] : BKString(u""), 79));
    for (int i = 0; i < m_iNumVariables && ok; ++i)
        ok = p->Write(i < m_aTypes.GetCount() ? m_aTypes[i] : 0);
    // Short columns are filled with zeros up to the row count of the first one. The fallback is
    // 0.0f, not 0, to keep the expression a float and so choose the float form of Write.
    for (int r = 0; r < rows && ok; ++r)
        for (int i = 0; i < m_iNumVariables && ok; ++i)
            ok = p->Write(r < m_pValues[i].GetCount() ? m_pValues[i][r] : 0.0f);
    if (!StartPlotHeader(*this, p, ok, kHeaderSize, m_strName))
        return false;
    p->Write(m_iNumVariables);
    // Writes the same row count that sized the section, which ReadSection later checks against the
    // section's length.
    p->Write(rows);
    if (!p->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return WriteBlockEnd();
}

int JRF2DPlotDataBlock::GetNumEntries()
{
    return m_iNumVariables;
}

// Only the values go; the name, the counts and the separator remain, so ReadBlock can load the
// table again without a new parse.
bool JRF2DPlotDataBlock::FreeBlock()
{
    ReleaseValues();
    m_bDataRead = false;
    return true;
}

// Rows held by the first variable, and 0 while the block is not read. This can differ from
// m_iNumRows, which for text is worked out from counted separators.
int JRF2DPlotDataBlock::GetNumValues() const
{
    return m_pValues && m_iNumVariables > 0 ? m_pValues[0].GetCount() : 0;
}

// Gives an empty array while the block is not read. The index is not checked and must be below
// GetNumEntries().
void JRF2DPlotDataBlock::GetVariableValues(int i, BKFloatArray& out) const
{
    if (!m_pValues)
    {
        out.SetCount(0);
        return;
    }
    out = m_pValues[i];
}
