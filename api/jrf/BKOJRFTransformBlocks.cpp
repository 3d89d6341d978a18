/*
 * Parses, loads, checks and writes the JRF blocks that hold transformation matrices, positioned
 * scalar or vector results, and the per-step lists naming such blocks. A factory creates a block
 * by type index; the parse then scans and bounds the file data, storing counts but no bulk values,
 * and the read allocates by those counts and fills the arrays, so a parse has to come first.
 * ResolveReferences looks up the block ids in the parser after that. Text and binary files take
 * separate paths, chosen by the parser's IsBinary. Freeing a block drops the loaded values but
 * keeps the parsed counts, so it can be read again.
 */
#include "BKOJRFTransformBlocks.h"

#include "BKOJRFBlockFactory.h"
#include "BKOJRFWords.h"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Matrix from four groups of three floats: columns 0, 1, 2 and the translation.
void SetMatrixFromGroups(BKMatrix4& matrix, const float* groups)
{
    // BKMatrix4 is filled column by column: group k lands in m[4k] to m[4k + 2], and the fourth
    // element of the column is 0, or 1 for the translation. For k = 3, groups[9], [10] and [11] go
    // to m[12], m[13] and m[14], and m[15] becomes 1. The file never carries that bottom row, so
    // the readers depend on it being set here.
    for (int k = 0; k < 4; ++k)
    {
        matrix.m[4 * k] = groups[3 * k];
        matrix.m[4 * k + 1] = groups[3 * k + 1];
        matrix.m[4 * k + 2] = groups[3 * k + 2];
        matrix.m[4 * k + 3] = k == 3 ? 1.0f : 0.0f;
    }
}

// Joins directive and text with one space and quotes: %NAME and abc give %NAME "abc", the form
// that the parsers take apart again with GetQuotedString.
BKString QuotedLine(const char16_t* directive, const BKString& text)
{
    return BKString(directive) + BKString(u" \"") + text + BKString(u"\"");
}
} // namespace

// Null stands for two cases that the caller cannot tell apart: a type index not handled here, and
// a failed allocation, since new (std::nothrow) gives null instead of throwing. Blocks start with
// id 0. A new block type of this group needs its case in the switch.
JRFBlock* JRFCreateTransformBlock(int typeIndex, JRFParser* parser)
{
    switch (typeIndex)
    {
    case JRF_TRANSFORMATIONS:
        return new (std::nothrow) JRFTransformationBlock(parser, 0);
    case JRF_POSITIONRESULTS:
        return new (std::nothrow) JRFPositionResultBlock(parser, 0);
    case JRF_KAVRIOPOSITIONRESULT:
        return new (std::nothrow) JRFKavrioPositionResultBlock(parser, 0);
    case JRF_TRANSFORMATIONRESULT:
        return new (std::nothrow) JRFTransformationResultBlock(parser, 0);
    case JRF_KAVRIOTRANSFORMATION:
        return new (std::nothrow) JRFKavrioTransformationBlock(parser, 0);
    case JRF_SET:
        return new (std::nothrow) JRFSetBlock(parser, 0);
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// Transformation block

namespace
{
// Header sizes count their own two leading ints: header size 4, data size 4, name 80, id flag 4
// and number of steps 4 make 96.
constexpr int kTransformationHeaderSize = 96;
// Step number, name, time and the two matrix counts.
constexpr int kTransformationStepBytes = 96;
} // namespace

JRFTransformationBlock::JRFTransformationBlock(JRFParser* parser, int blockID)
    : JRFBlock(parser, blockID)
{
    SetClassName("JRFTransformationBlock");
    m_iBlockType = JRF_TRANSFORMATIONS;
}

JRFTransformationBlock::~JRFTransformationBlock()
{
    FreeSteps();
}

// s is the zero-based position of the step in the file, not its step number. The result is null
// before ReadBlock and for an index out of range. The pointer is valid only until the next parse
// or FreeBlock, which delete the arrays.
const JRFTransformationMatrixArray* JRFTransformationBlock::GetElementMatrices(int s) const
{
    if (!m_paElementMatrices || s < 0 || s >= m_iNumSteps)
        return nullptr;
    return &m_paElementMatrices[s];
}

// Face set matrices are kept apart from the element matrices of the same step, so an empty list
// here says nothing about the other one. The index and lifetime rules are the same.
const JRFTransformationMatrixArray* JRFTransformationBlock::GetFaceSetMatrices(int s) const
{
    if (!m_paFaceSetMatrices || s < 0 || s >= m_iNumSteps)
        return nullptr;
    return &m_paFaceSetMatrices[s];
}

// A repeated parse may find another number of steps, so the arrays sized by the old one go first.
// m_bDataRead has to be cleared with them: ResolveReferences indexes the arrays whenever the flag
// is set and steps are counted.
bool JRFTransformationBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            FreeSteps();
            m_bDataRead = false;
            return m_pParser->IsBinary() ? ParseBinary() : ParseText();
        });
}

// Steps are counted as the read assigns them: one per "%STEP" line, and one more when matrix
// lines come before the first "%STEP" (they form the first step).
bool JRFTransformationBlock::ParseText()
{
    // Counts the words of the matrix lines since the last "%STEP". Its remainder by the group size
    // tells which line of a matrix comes next, and 64 bits keep a very long step from overflowing
    // it.
    int64_t values = 0;
    int numSteps = 0;
    bool stepSeen = false;
    // Matrices carry no ids until a "%WITH_ID" line says so. The reset keeps a repeated parse from
    // starting with the mode in which the last one ended.
    m_bWithIDs = false;
    BKString line;
    while (ReadBlockLine(line))
    {
        // Words per matrix in the current mode: four lines of three values make 12, and an id line
        // before them makes 13.
        const int group = m_bWithIDs ? 13 : 12;
        if (JRFStartsWith(line, u'%'))
        {
            const BKString word = JRFLineWord(line, 0);
            // The face set, element, step name and step time directives are only accepted here.
            // They take effect in ReadText, which walks the same lines again, so a directive added
            // to one loop has to be added to the other.
            const bool known = word == u"%NAME" || word == u"%WITH_ID" || word == u"%NO_ID" ||
                               word == u"%STEP" || word == u"%INDEXEDFACESET" ||
                               word == u"%ELEMENTS" || word == u"%STEPNAME" || word == u"%STEPTIME";
            // An unknown directive fails this block, whereas the transformation result block only
            // warns about one.
            if (!known)
                return FileError(u"Illegal directive found.");
            // A directive inside a matrix would be read as one of its lines.
            if (values % group != 0)
                return FileError(u"12 or 13 values must be specified for matrix in each step.");
            if (word == u"%NAME")
                m_sName = GetQuotedString(line);
            else if (word == u"%WITH_ID")
                m_bWithIDs = true;
            else if (word == u"%NO_ID")
                m_bWithIDs = false;
            else if (word == u"%STEP")
            {
                // Tested before the increment, so numSteps never passes kMaxStepNumber and the
                // arrays that AllocSteps creates stay bounded.
                if (numSteps >= JRFStepBlockBase::kMaxStepNumber)
                    return FileError(u"Too many steps in block.");
                ++numSteps;
                stepSeen = true;
                // The check above has made sure that the last matrix of the previous step is
                // complete, so nothing is lost by starting the count anew.
                values = 0;
            }
            continue;
        }
        // Matrix lines ahead of any "%STEP" open a step of their own. A block with one matrix,
        // then "%STEP 5" and a second matrix therefore counts two steps, and ReadText assigns them
        // the same way.
        if (!stepSeen && numSteps == 0)
            numSteps = 1;
        const int words = JRFLineWords(line).CountRest();
        // With ids a matrix starts at a multiple of 13. The id line brings the count from 0 to 1,
        // and the four value lines bring it to 4, 7, 10 and 13, where the next id line is due.
        if (m_bWithIDs && values % 13 == 0)
        {
            if (words != 1)
                return FileError(u"The block ID must be specifed on a separate line.");
        }
        else if (words != 3)
            return FileError(u"3 values must be specified on each line.");
        values += words;
    }
    // Catches a last matrix cut off by the end of the block, for which no directive line follows
    // to trigger the check in the loop.
    if (values % (m_bWithIDs ? 13 : 12) != 0)
        return FileError(u"12 or 13 values must be specified for each step.");
    // Stored only after the whole block has passed, so a failed text parse leaves the former count
    // in place.
    m_iNumSteps = numSteps;
    return true;
}

// The header fields go to locals first and reach the members only after the size check. That check
// also refuses a negative data size, even for zero steps, because 0 > -1 holds. Ten steps need at
// least 960 bytes; their matrices come on top and are checked by ReadBinary.
bool JRFTransformationBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kTransformationHeaderSize, headerSize, dataSize))
        return false;
    BKString name = m_pParser->ReadC80AsString();
    const int withIDs = m_pParser->ReadOneInt();
    const int numSteps = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    // Every step record takes at least 96 bytes of the (always raw) data.
    if (numSteps < 0 || numSteps > JRFStepBlockBase::kMaxStepNumber ||
        static_cast<int64_t>(numSteps) * kTransformationStepBytes > dataSize)
        return FileError(
            BKString::Formatted(u"Number of steps (%d) does not fit the data section.", numSteps));
    name.Trim();
    m_sName = name;
    m_bWithIDs = withIDs != 0;
    m_iNumSteps = numSteps;
    return SkipDataAndCheckEnd(dataSize);
}

// Sizes everything by the m_iNumSteps of the parse. Zero steps succeed and leave the matrix arrays
// null. On failure some arrays may already exist; ReadBlock clears them with FreeSteps.
bool JRFTransformationBlock::AllocSteps()
{
    FreeSteps();
    const int n = m_iNumSteps;
    if (n <= 0)
        return true;
    if (!m_aStepNames.Alloc(n, -1, true) || !m_aStepTimes.Alloc(n, -1, true) ||
        !m_aStepNumbers.Alloc(n, -1, true))
        return false;
    m_paElementMatrices = new (std::nothrow) JRFTransformationMatrixArray[n];
    m_paFaceSetMatrices = new (std::nothrow) JRFTransformationMatrixArray[n];
    if (!m_paElementMatrices || !m_paFaceSetMatrices)
        return false;
    // Defaults for a step without a "%STEP" line: the step at index 0 gets number 1, time 0 and no
    // name. In a text file only that first step can keep them, as each later one is opened by a
    // "%STEP" line that sets all three; the binary read overwrites them for every step.
    for (int s = 0; s < n; ++s)
    {
        m_aStepNames[s] = BKString(u"");
        m_aStepTimes[s] = static_cast<float>(s);
        m_aStepNumbers[s] = s + 1;
    }
    return true;
}

// Can be called repeatedly and after a partial allocation, since delete[] accepts null and the
// pointers are reset. m_iNumSteps stays, because a later ReadBlock allocates by it.
void JRFTransformationBlock::FreeSteps()
{
    delete[] m_paElementMatrices;
    delete[] m_paFaceSetMatrices;
    m_paElementMatrices = nullptr;
    m_paFaceSetMatrices = nullptr;
    m_aStepNames.Free();
    m_aStepTimes.Free();
    m_aStepNumbers.Free();
}

// A failed load leaves no half-filled steps: whatever AllocSteps or the reader created is freed
// before returning false, so the accessors give null again.
bool JRFTransformationBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (!AllocSteps())
            {
                FreeSteps();
                return Error(u"Error allocating memory");
            }
            if (m_pParser->IsBinary() ? ReadBinary() : ReadText())
                return true;
            FreeSteps();
            return false;
        });
}

// The steps follow the rule of the parse: matrices before the first "%STEP" form step 0,
// every "%STEP" line starts the next step.
bool JRFTransformationBlock::ReadText()
{
    // -1 means that no step is open yet, so the first "%STEP" moves to index 0 and the first
    // matrix line without one does the same.
    int step = -1;
    bool withIDs = false;
    bool faceSets = false;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFStartsWith(line, u'%'))
        {
            const BKString word = JRFLineWord(line, 0);
            // A name or time given before any step belongs to index 0. It lasts only if matrix
            // lines come next, as a "%STEP" line resets both. The comparisons with m_iNumSteps
            // below cover a block that has such lines but no step at all, whose arrays are empty.
            const int target = step < 0 ? 0 : step;
            if (word == u"%WITH_ID")
                withIDs = true;
            else if (word == u"%NO_ID")
                withIDs = false;
            else if (word == u"%INDEXEDFACESET")
                faceSets = true;
            else if (word == u"%ELEMENTS")
                faceSets = false;
            else if (word == u"%STEP")
            {
                // The arrays hold exactly the steps that the parse counted, so one step more would
                // be written past their end.
                if (++step >= m_iNumSteps)
                    return Error(u"More steps than found when the file was parsed.");
                m_aStepNumbers[step] = JRFLineIntWord(line, 1);
                m_aStepNames[step] = BKString(u"");
                // FLT_MAX marks the time as not given, which JRFStep::HasStepTime tests with its
                // limit of 2.99e38. A "%STEPTIME" line of the step replaces it.
                m_aStepTimes[step] = FLT_MAX;
            }
            else if (word == u"%STEPNAME" && target < m_iNumSteps)
                m_aStepNames[target] = GetQuotedString(line);
            else if (word == u"%STEPTIME" && target < m_iNumSteps)
                m_aStepTimes[target] = JRFLineWord(line, 1).ToFloat(0.0f);
            continue;
        }
        if (step < 0)
            step = 0;
        // Also reached with step 0 when the parse counted no steps, where there would be no list
        // to add the matrix to.
        if (step >= m_iNumSteps)
            return Error(u"More steps than found when the file was parsed.");
        // The kind chosen by "%INDEXEDFACESET" or "%ELEMENTS" stays in force across "%STEP" lines.
        // Without either directive the matrices belong to element blocks.
        JRFTransformationMatrixArray& list =
            faceSets ? m_paFaceSetMatrices[step] : m_paElementMatrices[step];
        const int index = list.GetCount();
        if (!list.SetSize(index + 1))
            return SetAllocError(BK_LOCATION("JRFTransformationBlock::ReadBlock()"));
        JRFTransformationMatrix& entry = list[index];
        // With ids the line just read holds only the id, and the values start on the next one.
        // Without ids it already holds the first three values, so it is put back for ReadData,
        // which takes all four lines; -1 then marks the matrix as having no block.
        if (withIDs)
            entry.m_iBlockID = JRFLineIntWord(line, 0);
        else
        {
            m_pParser->UnreadLine();
            entry.m_iBlockID = -1;
        }
        float groups[12] = {};
        if (!ReadData(groups, 3, 4, nullptr))
            return false;
        SetMatrixFromGroups(entry.m_Matrix, groups);
    }
    return !m_pParser->HasError() || FileError(u"Error reading the matrices");
}

// Walks the step records with a running count of the bytes left in the block, so the counts stored
// in a record are tested against real space before anything is allocated for them.
bool JRFTransformationBlock::ReadBinary()
{
    if (!SkipToData())
        return false;
    // Twelve floats take 48 bytes; the block id in front of them adds 4.
    const int64_t matrixBytes = m_bWithIDs ? 52 : 48;
    int64_t remaining = m_iDataSize;
    for (int s = 0; s < m_iNumSteps; ++s)
    {
        if (remaining < kTransformationStepBytes)
            return FileError(u"Step record reaches past the data of the block.");
        const int number = m_pParser->ReadOneInt();
        BKString name = m_pParser->ReadC80AsString();
        const float time = m_pParser->ReadOneFloat();
        const int ne = m_pParser->ReadOneInt();
        const int ni = m_pParser->ReadOneInt();
        if (m_pParser->HasError())
            return FileError(u"Error reading a step record");
        remaining -= kTransformationStepBytes;
        // Both counts come from the file, and their sum can exceed an int, hence the 64-bit
        // arithmetic. With ids, ne = 2 and ni = 1 need 3 * 52 = 156 bytes after the 96 of the
        // record.
        if (ne < 0 || ni < 0 || (static_cast<int64_t>(ne) + ni) * matrixBytes > remaining)
            return FileError(BKString::Formatted(
                u"Number of matrices of step %d does not fit the data of the block.", number));
        remaining -= (static_cast<int64_t>(ne) + ni) * matrixBytes;
        m_aStepNumbers[s] = number;
        m_aStepNames[s] = name;
        m_aStepTimes[s] = time;
        // The file stores all element matrices of a step before its face set matrices. The two
        // arrays must stay in the same order, or the counts would go to the wrong kind.
        JRFTransformationMatrixArray* lists[2] = {&m_paElementMatrices[s], &m_paFaceSetMatrices[s]};
        const int counts[2] = {ne, ni};
        for (int kind = 0; kind < 2; ++kind)
        {
            JRFTransformationMatrixArray& list = *lists[kind];
            if (!list.SetSize(counts[kind]))
                return SetAllocError(BK_LOCATION("JRFTransformationBlock::ReadBlock()"));
            for (int k = 0; k < counts[kind]; ++k)
            {
                list[k].m_iBlockID = m_bWithIDs ? m_pParser->ReadOneInt() : -1;
                float groups[12];
                if (!m_pParser->ReadFloats(groups, 12))
                    return FileError(u"Error reading a matrix");
                SetMatrixFromGroups(list[k].m_Matrix, groups);
            }
        }
        // The id reads in the loop are not checked one by one; asking for the error state once per
        // step catches a failure among them.
        if (m_pParser->HasError())
            return FileError(u"Error reading a matrix");
    }
    return true;
}

// Succeeds without looking anything up when the matrices have no ids or the data is not loaded, so
// true means checked only after ReadBlock. The first id without a matching block ends the search
// with an error that names it.
bool JRFTransformationBlock::ResolveReferences()
{
    if (!m_bParsed)
        return Error(u"Block not parsed.");
    if (!m_bWithIDs || !m_bDataRead || !m_pParser)
        return true;
    for (int s = 0; s < m_iNumSteps; ++s)
    {
        const JRFTransformationMatrixArray& faceSets = m_paFaceSetMatrices[s];
        for (int k = 0; k < faceSets.GetCount(); ++k)
            if (!m_pParser->FindBlock(JRF_INDEXEDFACESET, faceSets[k].m_iBlockID))
                return Error(BKString::Formatted(
                    u"Indexed face set block (*INDEXEDFACESET) with ID = %d not found in file.",
                    faceSets[k].m_iBlockID));
        const JRFTransformationMatrixArray& elements = m_paElementMatrices[s];
        for (int k = 0; k < elements.GetCount(); ++k)
            if (!m_pParser->FindBlock(JRF_ELEMENTS, elements[k].m_iBlockID))
                return Error(BKString::Formatted(
                    u"Element block (*ELEMENTS) with ID = %d not found in file.",
                    elements[k].m_iBlockID));
    }
    return true;
}

bool JRFTransformationBlock::WriteBlock()
{
    return Error(u"JRFTransformationBlock::WriteBlock, not implemented yet");
}

// The name, the id flag and the number of steps survive, and these are what another ReadBlock
// needs.
bool JRFTransformationBlock::FreeBlock()
{
    FreeSteps();
    m_bDataRead = false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Transformation result block

namespace
{
// Two size ints and the two block ids, 4 bytes each. The data that follows is 12 floats, or 48
// bytes.
constexpr int kTransformationResultHeaderSize = 16;
constexpr int kTransformationResultDataSize = 48;
} // namespace

JRFTransformationResultBlock::JRFTransformationResultBlock(JRFParser* parser, int blockID)
    : JRFBlock(parser, blockID)
{
    SetClassName("JRFTransformationResultBlock");
    m_iBlockType = JRF_TRANSFORMATIONRESULT;
}

JRFTransformationResultBlock::~JRFTransformationResultBlock()
{
    delete m_pMatrix;
}

// The matrix is listed only while one is held, so before a read the text ends with the two ids.
BKString JRFTransformationResultBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += BKString::Formatted(u"\nIFS block ID: %d", m_iIFSBlockID);
    text += BKString::Formatted(u"\nElement block ID: %d", m_iElementBlockID);
    if (m_pMatrix)
    {
        const float* m = m_pMatrix->m;
        for (int r = 0; r < 4; ++r)
        {
            // The first row starts on a new line and the last one ends without a line break.
            // Columns are stored one after the other, so row r is made of m[r], m[4 + r], m[8 + r]
            // and m[12 + r], and the translation shows as the last column.
            const char16_t* format = r == 0   ? u"\n %8.6f  %8.6f  %8.6f  %8.6f\n"
                                     : r == 3 ? u" %8.6f  %8.6f  %8.6f  %8.6f"
                                              : u" %8.6f  %8.6f  %8.6f  %8.6f\n";
            text += BKString::Formatted(
                format, static_cast<double>(m[r]), static_cast<double>(m[4 + r]),
                static_cast<double>(m[8 + r]), static_cast<double>(m[12 + r]));
        }
    }
    return text;
}

bool JRFTransformationResultBlock::ParseBlock()
{
    return ParseHere([this] { return m_pParser->IsBinary() ? ParseBinary() : ParseText(); });
}

bool JRFTransformationResultBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kTransformationResultHeaderSize, headerSize, dataSize))
        return false;
    const int ifsID = m_pParser->ReadOneInt();
    const int elementID = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    // The read takes the 12 floats straight from the file.
    if (dataSize < kTransformationResultDataSize)
        return FileError(u"Illegal data size found.");
    m_iIFSBlockID = ifsID;
    m_iElementBlockID = elementID;
    return SkipDataAndCheckEnd(dataSize);
}

// Only the directives are evaluated. The matrix lines pass without a check here; ReadMatrixText
// requires four of them when the data is read.
bool JRFTransformationResultBlock::ParseText()
{
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFStartsWith(line, u'%'))
            continue;
        const BKString word = JRFLineWord(line, 0);
        if (word == u"%IFS_BLOCK_ID")
            m_iIFSBlockID = GetReferenceID(line);
        else if (word == u"%ELEMENT_BLOCK_ID")
            m_iElementBlockID = GetReferenceID(line);
        else
            m_pParser->Warning(u"Unknown Identifier found in transformation result block.");
    }
    return true;
}

bool JRFTransformationResultBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (!SkipToData())
                return false;
            // A matrix that exists already is reused and overwritten, so pointers to it stay valid
            // across such a read.
            if (!m_pMatrix)
            {
                m_pMatrix = new (std::nothrow) BKMatrix4;
                if (!m_pMatrix)
                    return SetAllocError(BK_LOCATION("JRFTransformationResultBlock::ReadBlock()"));
            }
            float groups[12] = {};
            if (!(m_pParser->IsBinary() ? ReadMatrixBinary(groups) : ReadMatrixText(groups)))
            {
                // Removes the matrix together with the failed read. Otherwise one without file
                // values would remain, and WriteBlock takes any non-null matrix as ready to be
                // written.
                FreeBlock();
                return false;
            }
            SetMatrixFromGroups(*m_pMatrix, groups);
            return true;
        });
}

bool JRFTransformationResultBlock::ReadMatrixBinary(float* groups)
{
    return m_pParser->ReadFloats(groups, 12) || FileError(u"Error reading the matrix");
}

// Line k fills groups[3k] to groups[3k + 2], so the fourth line supplies the translation in
// groups[9] to groups[11].
bool JRFTransformationResultBlock::ReadMatrixText(float* groups)
{
    for (int k = 0; k < 4; ++k)
    {
        const BKString line = m_pParser->ReadLine();
        // A block that ends before its four lines would read the next block's lines.
        if (line.IsEmpty() || JRFStartsWith(line, u'*') || JRFStartsWith(line, u'%'))
        {
            // The line belongs to a directive or to the next block, so it goes back for whoever
            // reads on.
            if (!line.IsEmpty())
                m_pParser->UnreadLine();
            return FileError(u"The matrix needs four lines of three values.");
        }
        for (int c = 0; c < 3; ++c)
            groups[3 * k + c] = JRFLineWord(line, c).ToFloat(0.0f);
    }
    return true;
}

// The conditions are tested before the header goes out, so a refused block leaves nothing in the
// file.
bool JRFTransformationResultBlock::WriteBlock()
{
    if (!m_pParser)
        return false;
    // A text block has room for one of the two directives, as the branch below shows. A negative
    // id counts as not given, and both may be negative; the text then names neither.
    if (m_iIFSBlockID >= 0 && m_iElementBlockID >= 0)
        return Error(u"A transformation result names both an indexed face set block and an "
                     u"element block.");
    if (!m_pMatrix)
        return Error(u"No matrix in block");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    const float* m = m_pMatrix->m;
    if (m_pParser->IsBinary())
    {
        m_pParser->Write(kTransformationResultHeaderSize);
        m_pParser->Write(kTransformationResultDataSize);
        m_pParser->Write(m_iIFSBlockID);
        m_pParser->Write(m_iElementBlockID);
        // Writes the first three elements of each column and leaves out the fourth. Reading sets
        // those to 0, 0, 0 and 1, so any other bottom row does not survive being saved.
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c)
                m_pParser->Write(m[4 * k + c]);
    }
    else
    {
        if (m_iIFSBlockID >= 0)
            m_pParser->WriteLine(BKString(u"%IFS_BLOCK_ID #") + m_iIFSBlockID);
        else if (m_iElementBlockID >= 0)
            m_pParser->WriteLine(BKString(u"%ELEMENT_BLOCK_ID #") + m_iElementBlockID);
        // "%g" keeps six significant digits: 0.12345678 is written as 0.123457. The binary form
        // keeps the floats exactly.
        for (int k = 0; k < 4; ++k)
            m_pParser->WriteLine(u"%g %g %g", static_cast<double>(m[4 * k]),
                                 static_cast<double>(m[4 * k + 1]),
                                 static_cast<double>(m[4 * k + 2]));
    }
    // The results of the single writes are ignored above, so this one test stands for all of them.
    if (m_pParser->HasError())
        return FileError(u"Error writing data block to file");
    return WriteBlockEnd() || FileError(u"Error writing the block end");
}

bool JRFTransformationResultBlock::FreeBlock()
{
    delete m_pMatrix;
    m_pMatrix = nullptr;
    m_bDataRead = false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Transformation step block

JRFKavrioTransformationBlock::JRFKavrioTransformationBlock(JRFParser* parser, int blockID)
    : JRFKavrioResultStepBlock(parser, blockID)
{
    SetClassName("JRFKavrioTransformationBlock");
    m_iBlockType = JRF_KAVRIOTRANSFORMATION;
}

// Lists at most the first three steps, and only while the data is read, because the block ids of
// the steps are loaded by ReadBlock.
BKString JRFKavrioTransformationBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += BKString::Formatted(u"\nName: %s", m_sName.GetText());
    text += BKString::Formatted(u"\nNum Steps: %d", GetNumSteps());
    text += BKString::Formatted(u"\nResult ID: %d", m_iResultID);
    if (m_bDataRead)
    {
        const int shown = GetNumSteps() < 3 ? GetNumSteps() : 3;
        for (int i = 0; i < shown; ++i)
        {
            const JRFResultStep* step = m_apSteps[i];
            // The index shown counts from 1, unlike the index that GetStep takes.
            text += BKString::Formatted(u"\nSTEP Idx:%d, State:%d, StepNum:%d, Name:%s\n", i + 1,
                                        step->m_iStateID, step->m_iStepNumber,
                                        step->m_sStepName.GetText());
            text += GetIDListText(step->m_aBlockIDs);
        }
    }
    return text;
}

// Handles the one directive that this block adds to the common ones. Returning 0 reports any other
// word to the caller as unknown; nothing here can fail, so -1 is not used.
int JRFKavrioTransformationBlock::ParseDirective(const BKString& word, const BKString& line)
{
    if (word != u"%DESCRIPTION")
        return 0;
    m_sDescription = GetQuotedString(line);
    return 1;
}

// The order of the two calls is the order in the file, since each takes the next int if the header
// still has one. After the 92 bytes of the minimum header, a size of 96 holds only the result id
// and a size of 100 holds both fields; absent ones become -1 and false.
void JRFKavrioTransformationBlock::ReadHeaderFields(int headerSize)
{
    m_iResultID = ReadOptionalInt(headerSize, -1);
    m_bStateIDsStored = ReadOptionalInt(headerSize, 0) != 0;
}

// Must match the order of ReadHeaderFields. The second field is 1 whatever m_bStateIDsStored
// holds, so the file always announces stored state ids.
bool JRFKavrioTransformationBlock::WriteHeaderFields()
{
    return m_pParser->Write(m_iResultID) && m_pParser->Write(1);
}

// Blank texts and a negative result id get no line. GetResultID falls back to the block id when
// the result id is negative, so nothing has to be written for it.
void JRFKavrioTransformationBlock::WriteTextDirectives()
{
    if (!m_sName.IsBlank())
        m_pParser->WriteLine(QuotedLine(u"%NAME", m_sName));
    if (!m_sDescription.IsBlank())
        m_pParser->WriteLine(QuotedLine(u"%DESCRIPTION", m_sDescription));
    if (m_iResultID >= 0)
        m_pParser->WriteLine(BKString(u"%RESULT_ID #") + m_iResultID);
}

// The steps of this block list *TRANSFORMATIONRESULT blocks, where the scalar and vector step
// blocks list *RESULTS. Steps whose data is not loaded are passed over with true.
bool JRFKavrioTransformationBlock::ResolveReferences()
{
    if (!m_bParsed)
        return Error(u"Block not parsed.");
    if (!m_bDataRead || !m_pParser)
        return true;
    for (int i = 0; i < GetNumSteps(); ++i)
    {
        const JRFResultStep* step = m_apSteps[i];
        for (int k = 0; k < step->m_aBlockIDs.GetCount(); ++k)
            if (!m_pParser->FindBlock(JRF_TRANSFORMATIONRESULT, step->m_aBlockIDs[k]))
                return Error(BKString::Formatted(
                    u"Transformation results block (*TRANSFORMATIONRESULT) with ID = %d not found "
                    u"in file. Referenced in step %d",
                    step->m_aBlockIDs[k], step->m_iStepNumber));
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Position result block

namespace
{
// Two size ints, ten int fields and the scaling factor: 8 + 40 + 4 = 52.
constexpr int kPositionResultHeaderSize = 52;

// A position takes 12 bytes. A scalar adds 4, giving 16; a vector with its arrow type adds 16,
// giving 28; an item reference adds 4 to either. The 64-bit result makes the callers multiply in
// 64 bits: 200000000 scalar results need 3200000000 bytes, more than an int can hold.
int64_t PositionRecordBytes(int dimension, bool withReferences)
{
    return (dimension == 1 ? 16 : 28) + (withReferences ? 4 : 0);
}
} // namespace

// Returns a string literal, never null, so the caller has nothing to free. Files carry the number
// of the arrow type and not this text.
const char16_t* JRFArrowTypeToText(int code)
{
    switch (code)
    {
    case JRF_NORMAL_ARROW:
        return u"NORMAL_ARROW";
    case JRF_REVERSE_ARROW:
        return u"REVERSE_ARROW";
    case JRF_DOUBLE_ARROW:
        return u"DOUBLE_ARROW";
    case JRF_NORMAL_ARROW_OUTLINE:
        return u"NORMAL_ARROW_OUTLINE";
    case JRF_SYMMETRIC_ARROW:
        return u"SYMMERRIC_ARROW";
    case JRF_SYMMETRIC_REVERSE_ARROW:
        return u"SYMMETRICREVERSE_ARROW";
    case JRF_SYMMETRIC_DOUBLE_ARROW:
        return u"SYMMETRIC_DOUBLE_ARROW";
    case JRF_SYMMETRIC_LINE:
        return u"SYMMETRIC_LINE";
    case JRF_SYMMETRIC_BARRED_LINE:
        return u"SYMMETRIC_BARRED_LINE";
    default:
        return u"UNKNOWN";
    }
}

JRFPositionResultBlock::JRFPositionResultBlock(JRFParser* parser, int blockID)
    : JRFBlock(parser, blockID)
{
    SetClassName("JRFPositionResultBlock");
    m_iBlockType = JRF_POSITIONRESULTS;
}

JRFPositionResultBlock::~JRFPositionResultBlock() = default;

// Leaves m_iNumResults alone: it is the count of the parse, and the next read allocates by it.
void JRFPositionResultBlock::FreeResults()
{
    m_aItemReferences.Free();
    m_aPositions.Free();
    m_aScalarValues.Free();
    m_aVectorValues.Free();
    m_aArrowTypes.Free();
}

// m_iDimension must be set before the call, because it decides which arrays exist: scalars for 1,
// vectors and arrow types otherwise. The count is stored only when all allocations have succeeded;
// after a failure the caller has to free what was created.
bool JRFPositionResultBlock::AllocResults(int n, bool withItemReferences)
{
    FreeResults();
    if (n <= 0)
    {
        m_iNumResults = 0;
        return true;
    }
    if (m_iDimension == 1)
    {
        if (!m_aScalarValues.Alloc(n, -1, true))
            return false;
        m_aScalarValues.SetAll(0.0f);
    }
    else
    {
        if (!m_aVectorValues.Alloc(n, -1, true) || !m_aArrowTypes.Alloc(n, -1, true))
            return false;
        for (int i = 0; i < n; ++i)
            m_aVectorValues[i] = BKVector();
        m_aArrowTypes.SetAll(JRF_NORMAL_ARROW);
    }
    if (withItemReferences)
    {
        if (!m_aItemReferences.Alloc(n, -1, true))
            return false;
        // -1 marks an entry without an item, which matters for text entries that no usable line
        // fills.
        m_aItemReferences.SetAll(-1);
    }
    if (!m_aPositions.Alloc(n, -1, true))
        return false;
    for (int i = 0; i < n; ++i)
        m_aPositions[i] = BKVector();
    m_iNumResults = n;
    return true;
}

bool JRFPositionResultBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            FreeResults();
            m_bDataRead = false;
            return m_pParser->IsBinary() ? ParseBinary() : ParseText();
        });
}

// Counts each line that is not a directive as one result, whatever it contains. ReadText later
// drops lines with too few values, so the count is an upper limit for text files.
bool JRFPositionResultBlock::ParseText()
{
    int numResults = 0;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFStartsWith(line, u'%'))
        {
            // Tested before the increment, since going past INT_MAX would be undefined behaviour.
            if (numResults == INT_MAX)
                return FileError(u"Too many results in block.");
            ++numResults;
            continue;
        }
        int wordEnd = 0;
        // wordEnd is where the directive word stops; the scaling factor and the color are taken
        // from the rest of the line after it.
        const BKString word = JRFLineWord(line, 0, &wordEnd);
        if (word == u"%DIMENSION")
        {
            const int dimension = JRFLineIntWord(line, 1);
            if (dimension != 1 && dimension != 3)
                return FileError(u"Wrong number of dimensions. Only 1 and 3 accepted");
            m_iDimension = dimension;
        }
        else if (word == u"%MAPTO_ELEMENTS")
        {
            if (line.Find(u'#') < 0)
                return FileError(u"No element block ID specified in %MAPTO_ELEMENTS. Missing #ID.");
            // Type 1 is the element mapping, the value for which ResolveReferences searches the
            // *ELEMENTS blocks.
            m_iMapToBlockID = GetReferenceID(line);
            m_iMapToType = 1;
        }
        else if (word == u"%MAP_NONE")
            m_iIDMapping = MAP_NONE;
        else if (word == u"%MAP_ID")
            m_iIDMapping = MAP_ID;
        else if (word == u"%MAP_INDEX")
            m_iIDMapping = MAP_INDEX;
        else if (word == u"%GLOBAL_POSITIONS")
            m_bGlobalPositions = true;
        else if (word == u"%LOCAL_POSITIONS")
            m_bGlobalPositions = false;
        else if (word == u"%GLOBAL_RESULTS")
            m_bGlobalResults = true;
        else if (word == u"%LOCAL_RESULTS")
            m_bGlobalResults = false;
        else if (word == u"%SCALINGFACTOR")
            m_fScalingFactor = line.Mid(wordEnd).ToFloat(0.0f);
        else if (word == u"%VECTORCOLOR")
        {
            // Takes up to three ints and stops at the first that cannot be read, keeping the
            // former value of the components not reached. "%VECTORCOLOR 10 20" sets the first two
            // and leaves the third as it was.
            const char16_t* p = line.GetText() + wordEnd;
            const char16_t* end = line.GetText() + line.GetLength();
            for (int c = 0; c < 3; ++c)
            {
                int value = 0;
                if (!JRFScanInt(p, end, value))
                    break;
                // Only the low eight bits remain, so 300 becomes 44. ParseBinary gets the same
                // result with its mask.
                m_aucVectorColor[c] = static_cast<uint8_t>(value);
            }
        }
        else
            m_pParser->Warning(u"Unknown identifier found in block.");
    }
    m_iNumResults = numResults;
    return true;
}

bool JRFPositionResultBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kPositionResultHeaderSize, headerSize, dataSize))
        return false;
    // Dimension, map-to type and block, id mapping, the two global flags, the number of
    // results and the vector color.
    int fields[10];
    // Reads all ten ints in file order; further down, fields[0] to fields[6] become the dimension,
    // mapping, flags and count, and fields[7] to fields[9] the color. Nothing reaches the members
    // until the values have passed the checks.
    for (int& field : fields)
        field = m_pParser->ReadOneInt();
    const float scalingFactor = m_pParser->ReadOneFloat();
    if (!SkipRecordRest(headerSize))
        return false;
    const int dimension = fields[0];
    if (dimension != 1 && dimension != 3)
        return FileError(u"Wrong number of dimensions. Only 1 and 3 accepted");
    const int idMapping = fields[3];
    const int numResults = fields[6];
    // Worked out from the value just read, because m_iIDMapping still holds its former value at
    // this point. It decides the record size: ten vector results take 320 bytes with references
    // and 280 without.
    const bool references = idMapping == MAP_ID || idMapping == MAP_INDEX;
    if (numResults < 0 || dataSize < 0 ||
        numResults * PositionRecordBytes(dimension, references) > GetPayloadLimit(dataSize))
        return FileError(BKString::Formatted(
            u"Number of results (%d) does not fit the data section.", numResults));
    m_iDimension = dimension;
    m_iMapToType = fields[1];
    m_iMapToBlockID = fields[2];
    m_iIDMapping = idMapping;
    // Only 1 means global; any other number in the file counts as local.
    m_bGlobalPositions = fields[4] == 1;
    m_bGlobalResults = fields[5] == 1;
    m_iNumResults = numResults;
    for (int c = 0; c < 3; ++c)
        m_aucVectorColor[c] = static_cast<uint8_t>(fields[7 + c] & 0xFF);
    m_fScalingFactor = scalingFactor;
    return SkipDataAndCheckEnd(dataSize);
}

// Either reader may stop halfway, so a failure empties all result arrays and keeps the parsed
// count.
bool JRFPositionResultBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (SkipToData() && (m_pParser->IsBinary() ? ReadBinary() : ReadText()))
                return true;
            FreeResults();
            return false;
        });
}

// Result lines are taken as the parse counted them (directive lines among them are passed
// over); a line with too few values fills no entry.
bool JRFPositionResultBlock::ReadText()
{
    const int n = m_iNumResults;
    if (n <= 0)
        return true;
    const bool references = HasItemReferences();
    if (!AllocResults(n, references))
        return Error(u"Error allocating memory for results");
    // The least number of values that makes a line usable: position and scalar are 4, position and
    // vector are 6, and a reference adds one. The arrow type is left out, because it is optional.
    const int required = (m_iDimension == 1 ? 4 : 6) + (references ? 1 : 0);
    int filled = 0;
    while (filled < n)
    {
        BKString line = m_pParser->ReadLine();
        if (line.IsEmpty())
            break;
        // The next block begins here, so its first line is put back. Running out of lines this way
        // is no error; the entries not reached keep the values from AllocResults.
        if (JRFStartsWith(line, u'*'))
        {
            m_pParser->UnreadLine();
            break;
        }
        if (JRFStartsWith(line, u'%'))
            continue;
        const char16_t* p = line.GetText();
        const char16_t* end = p + line.GetLength();
        int reference = -1;
        float v[7] = {};
        int arrow = JRF_NORMAL_ARROW;
        int scanned = 0;
        // If the reference cannot be read, scanned stays 0 and the line is dropped below, instead
        // of its values being taken from the wrong positions.
        if (!references || JRFScanInt(p, end, reference))
        {
            scanned = references ? 1 : 0;
            const int floats = m_iDimension == 1 ? 4 : 6;
            int k = 0;
            while (k < floats && JRFScanFloat(p, end, v[k]))
                ++k;
            scanned += k;
            // An arrow type is looked for only after all six floats. In "0 0 0 1 0 0 2" the first
            // three are the position, the next three the vector, and the last 2 the arrow type.
            // The writer omits a normal arrow, so a line without a seventh value means that one.
            if (k == floats && m_iDimension == 3 && JRFScanInt(p, end, arrow))
                ++scanned;
        }
        // filled does not advance for a skipped line, so the usable results stay together at the
        // start of the arrays.
        if (scanned < required)
            continue;
        if (references)
            m_aItemReferences[filled] = reference;
        m_aPositions[filled].Set(v[0], v[1], v[2]);
        if (m_iDimension == 1)
            m_aScalarValues[filled] = v[3];
        else
        {
            m_aVectorValues[filled].Set(v[3], v[4], v[5]);
            m_aArrowTypes[filled] = arrow;
        }
        ++filled;
    }
    return !m_pParser->HasError() || FileError(u"Error reading the results");
}

// The parse could test the count only against a limit derived from the data size. Here it is
// tested again, against the bytes really available after loading, before memory is allocated for
// it.
bool JRFPositionResultBlock::ReadBinary()
{
    const int n = m_iNumResults;
    int sectionLength = 0;
    if (!LoadDataSection(&sectionLength,
                         n * PositionRecordBytes(m_iDimension, HasItemReferences())))
        return false;
    // Created only once the section is loaded, so it covers each return from here on, the early
    // one for zero results included.
    JRFDataSectionGuard guard(m_pParser);
    if (n <= 0)
        return true;
    const bool references = HasItemReferences();
    if (n * PositionRecordBytes(m_iDimension, references) > m_pParser->GetAvailableBytes())
        return FileError(
            BKString::Formatted(u"Number of results (%d) does not fit the data section.", n));
    if (!AllocResults(n, references))
        return Error(u"Error allocating memory for results");
    for (int i = 0; i < n; ++i)
    {
        if (references)
            m_aItemReferences[i] = m_pParser->ReadOneInt();
        m_pParser->ReadOneVector(m_aPositions[i]);
        if (m_iDimension == 1)
            m_aScalarValues[i] = m_pParser->ReadOneFloat();
        else
        {
            m_pParser->ReadOneVector(m_aVectorValues[i]);
            m_aArrowTypes[i] = m_pParser->ReadOneInt();
        }
        // Asked after each record, so a damaged section stops the loop at once instead of filling
        // the remaining entries from failed reads.
        if (m_pParser->HasError())
            return FileError(u"Error reading the results");
    }
    return true;
}

// Needs only the parse, as the mapped block is named in the header or the directives and not in
// the values. Type 0 is looked up among the node blocks and type 1 among the element blocks; other
// types are not looked up.
bool JRFPositionResultBlock::ResolveReferences()
{
    if (!m_bParsed)
        return Error(u"Results block not parsed.");
    if (!m_pParser)
        return true;
    if (m_iMapToType == 0 && !m_pParser->FindBlock(JRF_NODES, m_iMapToBlockID))
        return Error(BKString::Formatted(u"Node block (*NODES) with id = %d not found in file",
                                         m_iMapToBlockID));
    if (m_iMapToType == 1 && !m_pParser->FindBlock(JRF_ELEMENTS, m_iMapToBlockID))
        return Error(BKString::Formatted(
            u"Element block (*ELEMENTS) with id = %d not found in file", m_iMapToBlockID));
    return true;
}

bool JRFPositionResultBlock::WriteBlock()
{
    if (!m_pParser)
        return false;
    const int n = m_iNumResults;
    if (n <= 0)
        return Error(u"No results in block");
    if (m_iDimension != 1 && m_iDimension != 3)
        return Error(u"Result has illegal dimension.");
    if (m_iMapToBlockID < 0)
        return Error(u"No map to block ID (element) specified.");
    // Checked before anything is written, so a refused block leaves no partial block.
    if (HasItemReferences() && m_aItemReferences.GetCount() != n)
        return Error(u"Num IDs differs from num. results");
    // The arrays and the count are separate members, so they may disagree, for instance after
    // FreeBlock, which empties the arrays and keeps the count. Without this test the writers would
    // index past the end.
    const bool valuesMissing = m_iDimension == 1
                                   ? m_aScalarValues.GetCount() < n
                                   : m_aVectorValues.GetCount() < n || m_aArrowTypes.GetCount() < n;
    if (m_aPositions.GetCount() < n || valuesMissing)
        return Error(u"Fewer values than results in block");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    if (!(m_pParser->IsBinary() ? WriteBinary() : WriteText()))
        return false;
    return WriteBlockEnd() || FileError(u"Error writing the block end");
}

bool JRFPositionResultBlock::WriteText()
{
    static const char16_t* const kMappings[] = {u"%MAP_NONE", u"%MAP_ID", u"%MAP_INDEX"};
    m_pParser->WriteLine(BKString(u"%DIMENSION ") + m_iDimension);
    m_pParser->WriteLine(BKString(u"%MAPTO_ELEMENTS #") + m_iMapToBlockID);
    // The mapping serves as the index into kMappings, so the table has to follow the order of the
    // MAP_ constants starting at 0. A mapping outside the range is written as "%MAP_NONE".
    m_pParser->WriteLine(
        BKString(kMappings[m_iIDMapping >= MAP_NONE && m_iIDMapping <= MAP_INDEX ? m_iIDMapping
                                                                                 : MAP_NONE]));
    m_pParser->WriteLine(BKString(m_bGlobalPositions ? u"%GLOBAL_POSITIONS" : u"%LOCAL_POSITIONS"));
    m_pParser->WriteLine(BKString(m_bGlobalResults ? u"%GLOBAL_RESULTS" : u"%LOCAL_RESULTS"));
    // Color and scaling factor are written for vector results only, and a factor of 1 is left out.
    if (m_iDimension == 3)
    {
        m_pParser->WriteLine(BKString::Formatted(u"%s %d %d %d", u"%VECTORCOLOR",
                                                 m_aucVectorColor[0], m_aucVectorColor[1],
                                                 m_aucVectorColor[2]));
        if (m_fScalingFactor != 1.0f)
            m_pParser->WriteLine(BKString::Formatted(u"%s %g", u"%SCALINGFACTOR",
                                                     static_cast<double>(m_fScalingFactor)));
    }
    const bool references = HasItemReferences();
    for (int i = 0; i < m_iNumResults; ++i)
    {
        BKString line;
        if (references)
            line = BKString::Formatted(u"%d ", m_aItemReferences[i]);
        const BKVector& p = m_aPositions[i];
        line += BKString::Formatted(u"%g %g %g", static_cast<double>(p.x), static_cast<double>(p.y),
                                    static_cast<double>(p.z));
        if (m_iDimension == 1)
            line += BKString::Formatted(u" %g", static_cast<double>(m_aScalarValues[i]));
        else
        {
            const BKVector& v = m_aVectorValues[i];
            line += BKString::Formatted(u" %g %g %g", static_cast<double>(v.x),
                                        static_cast<double>(v.y), static_cast<double>(v.z));
            // The code itself, which is what the reader takes after the vector.
            if (m_aArrowTypes[i] != JRF_NORMAL_ARROW)
                line += BKString::Formatted(u" %d", m_aArrowTypes[i]);
        }
        m_pParser->WriteLine(line);
    }
    return !m_pParser->HasError() || FileError(u"Error writing data block to file");
}

// The data section is built first, because the header in front of it must state its size, which is
// known only after FinishWriteDataBlock. The header ints follow, and WriteDataBlock puts the
// section behind them.
bool JRFPositionResultBlock::WriteBinary()
{
    const bool references = HasItemReferences();
    const int64_t length = m_iNumResults * PositionRecordBytes(m_iDimension, references);
    // The section length is passed on as an int, so the 64-bit product has to be limited before
    // the cast.
    if (length > INT_MAX)
        return Error(u"Too many results to write");
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(length)))
        return SetAllocError(BK_LOCATION("JRFPositionResultBlock::WriteBlock()"));
    for (int i = 0; i < m_iNumResults; ++i)
    {
        if (references)
            m_pParser->Write(m_aItemReferences[i]);
        m_pParser->Write(m_aPositions[i]);
        if (m_iDimension == 1)
            m_pParser->Write(m_aScalarValues[i]);
        else
        {
            m_pParser->Write(m_aVectorValues[i]);
            m_pParser->Write(m_aArrowTypes[i]);
        }
    }
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(dataSize))
        return FileError(u"Error writing data block to file");
    // The fields have to follow the order in which ParseBinary reads them. Their sizes add up to
    // kPositionResultHeaderSize, so a new field means changing that constant and the reader too.
    m_pParser->Write(kPositionResultHeaderSize);
    m_pParser->Write(dataSize);
    m_pParser->Write(m_iDimension);
    m_pParser->Write(m_iMapToType);
    m_pParser->Write(m_iMapToBlockID);
    m_pParser->Write(m_iIDMapping);
    m_pParser->Write(m_bGlobalPositions ? 1 : 0);
    m_pParser->Write(m_bGlobalResults ? 1 : 0);
    m_pParser->Write(m_iNumResults);
    // Each color byte is widened to an int, because the header stores the three components in four
    // bytes each.
    for (int c = 0; c < 3; ++c)
        m_pParser->Write(static_cast<int>(m_aucVectorColor[c]));
    m_pParser->Write(m_fScalingFactor);
    if (m_pParser->HasError() || !m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return true;
}

bool JRFPositionResultBlock::FreeBlock()
{
    FreeResults();
    m_bDataRead = false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Position result step block

namespace
{
// Two size ints, the result id, an 80-byte name and the number of steps: 8 + 4 + 80 + 4 = 96.
constexpr int kKavrioPositionHeaderSize = 96;
// Step number, name, time and id count.
constexpr int kKavrioPositionStepBytes = 92;
} // namespace

JRFKavrioPositionResultBlock::JRFKavrioPositionResultBlock(JRFParser* parser, int blockID)
    : JRFStepBlockBase(parser, blockID)
{
    SetClassName("JRFKavrioPositionResultBlock");
    m_iBlockType = JRF_KAVRIOPOSITIONRESULT;
}

// The block owns two independent sets of steps: the arrays loaded from a file, and the records
// handed over through AddStep. Both have to be released.
JRFKavrioPositionResultBlock::~JRFKavrioPositionResultBlock()
{
    FreeSteps();
    DeleteSteps();
}

// Deletes the records added through AddStep. FreeBlock does not call this, so they outlive the
// data loaded from the file.
void JRFKavrioPositionResultBlock::DeleteSteps()
{
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
        delete m_apSteps[i];
    m_apSteps.SetSize(0);
}

// Frees only what a read created. m_aIDCounts is left out on purpose: ReadText needs the counts of
// the parse when the block is read again.
void JRFKavrioPositionResultBlock::FreeSteps()
{
    for (int s = 0; s < m_apStepIDs.GetCount(); ++s)
        delete m_apStepIDs[s];
    m_apStepIDs.SetSize(0);
    m_aStepNames.Free();
    m_aStepTimes.Free();
    m_aStepNumbers.Free();
}

bool JRFKavrioPositionResultBlock::AllocSteps()
{
    FreeSteps();
    const int n = m_iNumSteps;
    if (n <= 0)
        return true;
    if (!m_apStepIDs.SetSize(n) || !m_aStepNames.Alloc(n, -1, true) ||
        !m_aStepTimes.Alloc(n, -1, true) || !m_aStepNumbers.Alloc(n, -1, true))
        return false;
    // A null entry stands for a step without ids, and the readers create lists only where ids
    // exist. The number s + 1 and the time 0 last only for a first text step that has no "%STEP"
    // line.
    for (int s = 0; s < n; ++s)
    {
        m_apStepIDs[s] = nullptr;
        m_aStepNames[s] = BKString(u"");
        m_aStepTimes[s] = 0.0f;
        m_aStepNumbers[s] = s + 1;
    }
    return true;
}

// A null step is ignored. When InsertStep gives 0 it has already deleted the record, so only the
// error remains to be reported; the caller must not touch the step after this call unless it knows
// that the insertion succeeded.
void JRFKavrioPositionResultBlock::AddStep(JRFResultStep* step)
{
    if (step && InsertStep(m_apSteps, step) == 0)
        RefuseRepeatedStep();
}

// Steps loaded from a file take precedence; the added records serve only while none are loaded. A
// step that is found may still give null ids, if it was read without any, so callers have to test
// the index and the pointer separately.
int JRFKavrioPositionResultBlock::FindStep(int i, const JRFIDList** ids) const
{
    *ids = nullptr;
    int k = -1;
    if (m_bDataRead && m_iNumSteps > 0)
    {
        k = JRFFindSortedID(i, m_aStepNumbers.GetData(), m_iNumSteps);
        if (k >= 0)
            *ids = m_apStepIDs[k];
    }
    else
    {
        // With records numbered 1, 3 and 5, state index 3 asks for number 4 and gets the record
        // numbered 3, at index 1.
        k = FindSortedStepIndex(i);
        if (k >= 0)
            *ids = &m_apSteps[k]->m_aBlockIDs;
    }
    return k;
}

// -1 says that no step serves the state, and 0 that a step was found but lists no blocks.
int JRFKavrioPositionResultBlock::GetNumResultBlockIDs(int i) const
{
    const JRFIDList* ids = nullptr;
    if (FindStep(i, &ids) < 0)
        return -1;
    return ids ? ids->GetCount() : 0;
}

int JRFKavrioPositionResultBlock::GetResultBlockID(int i, int j) const
{
    const JRFIDList* ids = nullptr;
    if (FindStep(i, &ids) < 0 || !ids || j < 0 || j >= ids->GetCount())
        return -1;
    return (*ids)[j];
}

bool JRFKavrioPositionResultBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            FreeSteps();
            // The counts belong to the former parse and would no longer fit the new steps. The
            // records from AddStep are not affected by a parse.
            m_aIDCounts.Free();
            m_bDataRead = false;
            return m_pParser->IsBinary() ? ParseBinary() : ParseText();
        });
}

bool JRFKavrioPositionResultBlock::ParseText()
{
    BKIntArray counts;
    // The list starts with one step, so a text block always has at least one, even if it contains
    // no lines.
    if (!counts.Add(0))
        return Error(u"Error Allocation memory");
    // Turns true at the first id line and stays so. Until then "%STEP" lines describe the first
    // step; afterwards each one adds a step, with or without ids. The lines "%STEP 1", "4 5",
    // "%STEP 2", "%STEP 3", "6" give the counts 2, 0 and 1.
    bool idSeen = false;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFStartsWith(line, u'%'))
        {
            idSeen = true;
            int& count = counts[counts.GetCount() - 1];
            // Added in 64 bits and compared with the limit before it is narrowed, so several long
            // lines cannot overflow the count of the step.
            const int64_t sum = static_cast<int64_t>(count) + CountIDs(line);
            if (sum > kMaxIDListLength)
                return FileError(
                    BKString::Formatted(u"Too many ids in list (more than %d).", kMaxIDListLength));
            count = static_cast<int>(sum);
            continue;
        }
        const BKString word = JRFLineWord(line, 0);
        if (word == u"%NAME")
            m_sName = GetQuotedString(line);
        else if (word == u"%DESCRIPTION")
        {
            if (line.Find(u'#') >= 0)
                m_iDescriptionBlockID = GetReferenceID(line);
            else
                m_sDescription = GetQuotedString(line);
        }
        else if (word == u"%STEP")
        {
            if (!idSeen)
                continue;
            if (counts.GetCount() >= kMaxTextSteps)
                return FileError(u"Too many steps in Geometry block");
            if (!counts.Add(0))
                return Error(u"Error Allocation memory");
        }
        else if (word != u"%STEPNAME" && word != u"%STEPTIME")
        {
            m_pParser->Warning(u"Unknown directive found.");
            return FileError(u"Unknown directive found.");
        }
    }
    m_aIDCounts = counts;
    // The assignment gives no result to test, so a different number of entries is how a copy that
    // ran out of memory is noticed.
    if (m_aIDCounts.GetCount() != counts.GetCount())
        return Error(u"Error Allocation memory");
    m_iNumSteps = counts.GetCount();
    return true;
}

// The check gives a lower bound only: three steps need 3 * 92 = 276 bytes before any ids. The ids
// of a step are tested in ReadBinary, where their count is known.
bool JRFKavrioPositionResultBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(kKavrioPositionHeaderSize, headerSize, dataSize))
        return false;
    const int resultID = m_pParser->ReadOneInt();
    BKString name = m_pParser->ReadC80AsString();
    const int numSteps = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    if (numSteps < 0 || numSteps > kMaxStepNumber || dataSize < 0 ||
        static_cast<int64_t>(numSteps) * kKavrioPositionStepBytes > GetPayloadLimit(dataSize))
        return FileError(
            BKString::Formatted(u"Number of steps (%d) does not fit the data section.", numSteps));
    name.Trim();
    m_sName = name;
    m_iResultID = resultID;
    m_iNumSteps = numSteps;
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFKavrioPositionResultBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (m_pParser->IsBinary() ? ReadBinary() : ReadText())
                return true;
            FreeSteps();
            return false;
        });
}

// Steps follow the rule of the parse: "%STEP" lines before the first id line describe the
// first step, every later one starts the next. Each step takes exactly the ids the parse
// counted for it, also when directive lines split them into several runs.
bool JRFKavrioPositionResultBlock::ReadText()
{
    const int n = m_iNumSteps;
    // Everything below indexes the counts by step, so they have to cover exactly the steps to be
    // read.
    if (m_aIDCounts.GetCount() != n)
        return Error(u"Step counts do not match the parsed block.");
    if (!AllocSteps())
        return Error(u"Error allocating memory");
    for (int s = 0; s < n; ++s)
    {
        if (m_aIDCounts[s] <= 0)
            continue;
        m_apStepIDs[s] = new (std::nothrow) JRFIDList;
        if (!m_apStepIDs[s])
            return Error(u"Error allocating memory");
    }
    // One budget for the whole block: the same object goes to each ReadIDList call, so the limit
    // applies to all steps together and not to each alone.
    IDBudget budget = GetBackedIDBudget({JRF_POSITIONRESULTS});
    int step = 0;
    bool idSeen = false;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFStartsWith(line, u'%'))
        {
            const BKString word = JRFLineWord(line, 0);
            if (word == u"%STEP")
            {
                // The short circuit keeps step at 0 until ids have been seen, matching how
                // ParseText counted. Swapping the two conditions would leave the first step empty
                // and shift all others by one.
                if (idSeen && ++step >= n)
                    return Error(u"More steps than found when the file was parsed.");
                m_aStepNumbers[step] = JRFLineIntWord(line, 1);
                m_aStepNames[step] = BKString(u"");
                m_aStepTimes[step] = FLT_MAX;
            }
            else if (word == u"%STEPNAME")
                m_aStepNames[step] = GetQuotedString(line);
            else if (word == u"%STEPTIME")
                m_aStepTimes[step] = JRFLineWord(line, 1).ToFloat(0.0f);
            continue;
        }
        idSeen = true;
        // The line already holds ids, so it is put back for ReadIDList to read from its start.
        m_pParser->UnreadLine();
        // Takes the ids of a step for which the parse counted none and which therefore has no
        // list. The comparison below then reports them as too many, without a null pointer being
        // used.
        JRFIDList none;
        JRFIDList& ids = m_apStepIDs[step] ? *m_apStepIDs[step] : none;
        if (!ReadIDList(ids, &budget))
            return false;
        if (ids.GetCount() > m_aIDCounts[step])
            return FileError(u"More ids in a step than found when the file was parsed.");
    }
    // The loop above refuses a step with too many ids as soon as it sees one. Too few can be
    // recognised only at the end, as directive lines may split the ids of a step into several
    // runs.
    for (int s = 0; s < n; ++s)
    {
        const int have = m_apStepIDs[s] ? m_apStepIDs[s]->GetCount() : 0;
        if (have != m_aIDCounts[s])
            return FileError(u"Fewer ids in a step than found when the file was parsed.");
    }
    return !m_pParser->HasError() || FileError(u"Error reading the block ids");
}

bool JRFKavrioPositionResultBlock::ReadBinary()
{
    const int n = m_iNumSteps;
    int sectionLength = 0;
    if (!SkipToData() ||
        !LoadDataSection(&sectionLength, RecordsAndIDs(n, kKavrioPositionStepBytes,
                                                       GetBackedIDBudget({JRF_POSITIONRESULTS}))))
        return false;
    JRFDataSectionGuard guard(m_pParser);
    // Tested before AllocSteps, so a count that the loaded section cannot back does not lead to a
    // large allocation.
    if (static_cast<int64_t>(n) * kKavrioPositionStepBytes > m_pParser->GetAvailableBytes())
        return FileError(
            BKString::Formatted(u"Number of steps (%d) does not fit the data section.", n));
    if (!AllocSteps() || (n > 0 && !m_aIDCounts.Alloc(n, -1, true)))
        return Error(u"Error allocating memory");
    // The ids of a step as the section holds them, before they join its list.
    BKIntArray read;
    for (int s = 0; s < n; ++s)
    {
        const int number = m_pParser->ReadOneInt();
        BKString name = m_pParser->ReadC80AsString();
        const float time = m_pParser->ReadOneFloat();
        const int count = m_pParser->ReadOneInt();
        if (m_pParser->HasError())
            return FileError(u"Error reading a step record");
        // Each id takes 4 bytes. The product is formed in 64 bits, because a count near INT_MAX
        // would overflow an int and could pass the test.
        if (count < 0 || static_cast<int64_t>(count) * 4 > m_pParser->GetAvailableBytes())
            return FileError(BKString::Formatted(
                u"Number of ids (%d) of step %d does not fit the data section.", count, number));
        m_aStepNumbers[s] = number;
        m_aStepNames[s] = name;
        m_aStepTimes[s] = time;
        m_aIDCounts[s] = count;
        if (count == 0)
            continue;
        m_apStepIDs[s] = new (std::nothrow) JRFIDList;
        if (!m_apStepIDs[s])
            return Error(u"Error allocating memory");
        // read is a plain int array used again for each step; Append then copies its first count
        // entries into the list that the step keeps.
        if (!ReadData(read, 1, count, nullptr))
            return false;
        if (!m_apStepIDs[s]->Append(read.GetData(), count))
            return Error(u"Error allocating memory");
    }
    return true;
}

// Covers the steps loaded from the file, not the records added through AddStep. Steps without ids
// have a null list and are passed over.
bool JRFKavrioPositionResultBlock::ResolveReferences()
{
    if (!m_bParsed)
        return Error(u"Block not parsed.");
    if (!m_bDataRead || !m_pParser)
        return true;
    for (int s = 0; s < m_iNumSteps; ++s)
    {
        const JRFIDList* ids = m_apStepIDs[s];
        for (int k = 0; ids && k < ids->GetCount(); ++k)
            if (!m_pParser->FindBlock(JRF_POSITIONRESULTS, (*ids)[k]))
                return Error(BKString::Formatted(
                    u"Position results block (*POSITIONRESULTS) with ID = %d not found in file. "
                    u"Referenced in step %d",
                    (*ids)[k], m_aStepNumbers[s]));
    }
    return true;
}

namespace
{
// One step as the writer sees it, from a step record or from the steps read.
struct StepView
{
    int number;
    const BKString* name;
    float time;
    // Null for a step read without ids, so the writers test it first. Like name, it points into
    // the block, and a view is good only while the steps stay unchanged.
    const JRFIDList* ids;
};
} // namespace

bool JRFKavrioPositionResultBlock::WriteBlock()
{
    if (!m_pParser)
        return false;
    // Added records win over loaded steps: if there is at least one record, only records are
    // written. WriteText and WriteBinary repeat this test and have to decide the same way.
    const bool fromRecords = GetNumSteps() > 0;
    if (!fromRecords && !(m_bDataRead && m_iNumSteps > 0))
        return Error(u"No steps in block");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    if (!(m_pParser->IsBinary() ? WriteBinary() : WriteText()))
        return false;
    return WriteBlockEnd() || FileError(u"Error writing the block end");
}

bool JRFKavrioPositionResultBlock::WriteText()
{
    if (!m_sName.IsBlank())
        m_pParser->WriteLine(QuotedLine(u"%NAME", m_sName));
    if (!m_sDescription.IsBlank())
        m_pParser->WriteLine(QuotedLine(u"%DESCRIPTION", m_sDescription));
    const bool fromRecords = GetNumSteps() > 0;
    const int n = fromRecords ? GetNumSteps() : m_iNumSteps;
    for (int s = 0; s < n; ++s)
    {
        const StepView step =
            fromRecords
                ? StepView{m_apSteps[s]->m_iStepNumber, &m_apSteps[s]->m_sStepName,
                           m_apSteps[s]->m_fStepTime, &m_apSteps[s]->m_aBlockIDs}
                : StepView{m_aStepNumbers[s], &m_aStepNames[s], m_aStepTimes[s], m_apStepIDs[s]};
        m_pParser->WriteLine(BKString(u"%STEP ") + step.number);
        if (!step.name->IsBlank())
            m_pParser->WriteLine(QuotedLine(u"%STEPNAME", *step.name));
        // An undefined time gets no line, and reading the step back sets it to FLT_MAX again. The
        // binary form has a fixed field and stores the value as it is.
        if (step.time <= 2.99e38f)
            m_pParser->WriteLine(BKString(u"%STEPTIME ") +
                                 BKString::Formatted(u"%g", static_cast<double>(step.time)));
        if (step.ids && step.ids->GetCount() > 0)
            WriteIDList(*step.ids);
    }
    return !m_pParser->HasError() || FileError(u"Error writing data block to file");
}

bool JRFKavrioPositionResultBlock::WriteBinary()
{
    const bool fromRecords = GetNumSteps() > 0;
    const int n = fromRecords ? GetNumSteps() : m_iNumSteps;
    // Builds the view on demand, so the pass that sums up the length and the pass that writes see
    // the same steps from the same source.
    auto view = [&](int s)
    {
        return fromRecords
                   ? StepView{m_apSteps[s]->m_iStepNumber, &m_apSteps[s]->m_sStepName,
                              m_apSteps[s]->m_fStepTime, &m_apSteps[s]->m_aBlockIDs}
                   : StepView{m_aStepNumbers[s], &m_aStepNames[s], m_aStepTimes[s], m_apStepIDs[s]};
    };
    int64_t length = 0;
    for (int s = 0; s < n; ++s)
    {
        const StepView step = view(s);
        // Two steps with three ids and none take (92 + 12) + 92 = 196 bytes. The sum has to agree
        // with what the second loop writes, as the section is started with this length.
        length += kKavrioPositionStepBytes +
                  4 * static_cast<int64_t>(step.ids ? step.ids->GetCount() : 0);
    }
    if (length > INT_MAX)
        return Error(u"Too many ids to write");
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(length)))
        return SetAllocError(BK_LOCATION("JRFKavrioPositionResultBlock::WriteBlock()"));
    for (int s = 0; s < n; ++s)
    {
        const StepView step = view(s);
        const int count = step.ids ? step.ids->GetCount() : 0;
        m_pParser->Write(step.number);
        WriteName80(*step.name);
        m_pParser->Write(step.time);
        m_pParser->Write(count);
        for (int k = 0; k < count; ++k)
            m_pParser->Write((*step.ids)[k]);
    }
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(dataSize))
        return FileError(u"Error writing data block to file");
    // The header follows once the data size is known. Its order is the one that ParseBinary
    // expects: both sizes, the result id, the name and the number of steps.
    m_pParser->Write(kKavrioPositionHeaderSize);
    m_pParser->Write(dataSize);
    m_pParser->Write(m_iResultID);
    WriteName80(m_sName);
    m_pParser->Write(n);
    if (m_pParser->HasError() || !m_pParser->WriteDataBlock())
        return FileError(u"Error writing data block to file");
    return true;
}

// With m_bDataRead cleared, FindStep falls back to the added records. The parsed counts remain, so
// the block can be loaded again without another parse.
bool JRFKavrioPositionResultBlock::FreeBlock()
{
    FreeSteps();
    m_bDataRead = false;
    return true;
}
