#include "BKOJRFStepBlocks.h"

#include "BKOJRFBlockFactory.h"
#include "BKOJRFWords.h"
#include "BKOObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace
{
// Ids of one word: a plain integer (first = last) or a range first-last.
void ParseIDWord(const char16_t* begin, const char16_t* end, int64_t& first, int64_t& last)
{
    const char16_t* dash = begin;
    while (dash < end && *dash != u'-')
        ++dash;
    if (dash == end)
    {
        first = last = JRFWordToInt(begin, static_cast<int>(end - begin));
        return;
    }
    const char16_t* upperEnd = dash + 1;
    while (upperEnd < end && *upperEnd != u'-')
        ++upperEnd;
    first = JRFWordToInt(begin, static_cast<int>(dash - begin));
    last = JRFWordToInt(dash + 1, static_cast<int>(upperEnd - dash - 1));
}

// Calls f(first, last) for every word of an id line.
template <class F> bool ForEachIDWord(const BKString& line, F f)
{
    JRFLineWords words(line);
    const char16_t* word = nullptr;
    int length = 0;
    while (words.Next(word, length))
    {
        int64_t first = 0;
        int64_t last = 0;
        ParseIDWord(word, word + length, first, last);
        if (!f(first, last))
            return false;
    }
    return true;
}

// Whether one more range of n ids fits a list that holds count ids; tooMany gets the bound it
// would pass. The budget takes the ids beyond its backed count.
bool FitsIDList(int64_t count, int64_t n, JRFBlock::IDBudget* budget, int64_t& tooMany)
{
    const int64_t need = count + n;
    if (need > JRFBlock::kMaxIDListLength)
    {
        tooMany = JRFBlock::kMaxIDListLength;
        return false;
    }
    if (!budget)
        return true;
    const int64_t unbacked =
        std::max<int64_t>(0, need - budget->backed) - std::max<int64_t>(0, count - budget->backed);
    if (budget->used + unbacked > budget->limit)
    {
        tooMany = std::min<int64_t>(budget->backed + budget->limit, JRFBlock::kMaxIDListLength);
        return false;
    }
    budget->used += unbacked;
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------
// Id lists of text blocks

template <class LIST, class ADD> bool JRFBlock::ReadIDLines(LIST& out, IDBudget* budget, ADD add)
{
    if (!m_pParser)
        return false;
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*') && !JRFStartsWith(line, u'%'))
    {
        int64_t tooMany = 0;
        const bool ok = ForEachIDWord(line,
                                      [&](int64_t first, int64_t last)
                                      {
                                          if (last < first)
                                              return true;
                                          return FitsIDList(out.GetCount(), last - first + 1,
                                                            budget, tooMany) &&
                                                 add(first, last);
                                      });
        if (tooMany > 0)
            return FileError(BKString::Formatted(u"Too many ids in list (more than %d).",
                                                 static_cast<int>(tooMany)));
        if (!ok)
            return SetAllocError(BK_LOCATION("JRFBlock::ReadIDList()"));
        line = m_pParser->ReadLine();
    }
    m_pParser->UnreadLine();
    return true;
}

bool JRFBlock::ReadIDList(JRFIDList& out, IDBudget* budget)
{
    return ReadIDLines(out, budget,
                       [&](int64_t first, int64_t last)
                       { return out.AddRange(static_cast<int>(first), static_cast<int>(last)); });
}

bool JRFBlock::ReadIDList(BKIntArray& out)
{
    return ReadIDLines(out, nullptr,
                       [&](int64_t first, int64_t last)
                       {
                           const int64_t n = last - first + 1;
                           if (!out.ReserveMore(static_cast<int>(n)))
                               return false;
                           int* values = out.GetData() + out.GetCount();
                           for (int64_t v = first; v <= last; ++v)
                               *values++ = static_cast<int>(v);
                           out.SetCount(static_cast<int>(out.GetCount() + n));
                           return true;
                       });
}

JRFBlock::IDBudget JRFBlock::GetBackedIDBudget(std::initializer_list<int> typeIndices) const
{
    IDBudget budget;
    for (int type : typeIndices)
        budget.backed += m_pParser ? m_pParser->GetNumBlocks(type) : 0;
    return budget;
}

int JRFBlock::CountIDs(const BKString& line)
{
    int64_t count = 0;
    ForEachIDWord(line,
                  [&](int64_t first, int64_t last)
                  {
                      if (last >= first)
                          count += last - first + 1;
                      return true;
                  });
    return count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
}

BKString JRFBlock::GetIDListText(const JRFIDList& ids)
{
    std::u16string text;
    char digits[16];
    for (int k = 0; k < ids.GetCount(); ++k)
    {
        const int n = std::snprintf(digits, sizeof digits, "%d, ", ids[k]);
        text.append(digits, digits + (n > 0 ? n : 0));
    }
    BKString out;
    out.Set(text.data(), static_cast<int>(text.size()));
    return out;
}

template <class LIST> void JRFBlock::WriteIDLines(const LIST& ids)
{
    if (!m_pParser)
        return;
    const int n = ids.GetCount();
    BKString text;
    for (int i = 0; i < n; ++i)
    {
        // The first line holds 9 ids, every further one 10.
        if (i % 10 == 9)
        {
            m_pParser->WriteLine(text);
            text = BKString();
        }
        text += ids[i];
        if (i + 1 < n)
            text += u", ";
    }
    if (!text.IsEmpty())
        m_pParser->WriteLine(text);
}

void JRFBlock::WriteIDList(const BKIntArray& ids)
{
    WriteIDLines(ids);
}

void JRFBlock::WriteIDList(const JRFIDList& ids)
{
    WriteIDLines(ids);
}

bool JRFBlock::ReadCommaSeparatedData(int* buffer, int count)
{
    BKIntArray ids;
    if (!ReadIDList(ids))
        return false;
    if (ids.GetCount() != count)
        return FileError(u"ReadCommaSeparatedData: Internal error. To many values found.");
    if (count > 0)
        std::memcpy(buffer, ids.GetData(), static_cast<size_t>(count) * sizeof(int));
    return true;
}

// ---------------------------------------------------------------------------------------
// Step block base

int JRFStepBlockBase::GetStepIndex(int n) const
{
    const int count = GetNumSteps();
    if (count <= 0)
        return -1;
    // Steps numbered 1, 2, 3 ... are found without a scan. The scan does not stop at the
    // last number: binary files may list their steps out of order.
    if (n >= 1 && n - 1 < count && GetStep(n - 1)->m_iStepNumber == n)
        return n - 1;
    for (int i = 0; i < count; ++i)
        if (GetStep(i)->m_iStepNumber == n)
            return i;
    return -1;
}

JRFStep* JRFStepBlockBase::GetStepByNumber(int n) const
{
    const int i = GetStepIndex(n);
    return i < 0 ? nullptr : GetStep(i);
}

int JRFStepBlockBase::GetStepInsertIndex(int n) const
{
    const int count = GetNumSteps();
    if (count <= 0)
        return 0;
    if (GetStep(count - 1)->m_iStepNumber < n)
        return count;
    for (int i = 0; i < count; ++i)
        if (GetStep(i)->m_iStepNumber > n)
            return i;
    return count;
}

int JRFStepBlockBase::GetLastStepNumber() const
{
    const int count = GetNumSteps();
    return count <= 0 ? -1 : GetStep(count - 1)->m_iStepNumber;
}

bool JRFStepBlockBase::GetStepNumbers(BKIntArray& out) const
{
    const int count = GetNumSteps();
    for (int i = 0; i < count; ++i)
        if (!out.Add(GetStep(i)->m_iStepNumber))
            return BKReportAllocError("JRFStepBlockBase::GetStepNumbers()", __FILE__, __LINE__);
    return true;
}

BKString JRFStepBlockBase::GetName() const
{
    const BKString& name = GetNameText();
    return name.IsEmpty() ? GetDescriptionText() : name;
}

void JRFStepBlockBase::RefuseRepeatedStep()
{
    SetError(BK_LOCATION("JRFStepBlockBase::AddStep()"), 1200, u"%s\nBlock Type: %s. ID: %d",
             u"Step already defined", JRFBlockTypeToKeyword(m_iBlockType), m_iBlockID);
}

bool JRFStepBlockBase::CheckStepNumber(int n)
{
    if (n <= kMaxStepNumber)
        return true;
    return FileError(
        BKString::Formatted(u"Step number %d too large (at most %d).", n, kMaxStepNumber));
}

int JRFStepBlockBase::LowerBoundStep(int n) const
{
    int low = 0;
    int high = GetNumSteps();
    while (low < high)
    {
        const int mid = low + (high - low) / 2;
        if (GetStep(mid)->m_iStepNumber < n)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int JRFStepBlockBase::FindSortedNumber(int n) const
{
    const int at = LowerBoundStep(n);
    return at < GetNumSteps() && GetStep(at)->m_iStepNumber == n ? at : -1;
}

int JRFStepBlockBase::FindSortedStepIndex(int i) const
{
    const int count = GetNumSteps();
    if (i < 0 || count <= 0)
        return -1;
    if (!m_stepIndex.IsBuilt() || m_stepIndex.GetCount() != count)
    {
        BKIntArray numbers;
        if (!numbers.Alloc(count, -1, true))
        {
            BKReportAllocError("JRFStepBlockBase::FindSortedStepIndex()", __FILE__, __LINE__);
            return -1;
        }
        for (int k = 0; k < count; ++k)
            numbers[k] = GetStep(k)->m_iStepNumber;
        if (!m_stepIndex.Build(numbers.GetData(), count))
        {
            BKReportAllocError("JRFStepBlockBase::FindSortedStepIndex()", __FILE__, __LINE__);
            return -1;
        }
    }
    return m_stepIndex.Find(i);
}

// ---------------------------------------------------------------------------------------
// Result block

namespace
{
const char16_t* const kMappingDirectives[JRF_NUM_RESULT_MAPPINGS] = {
    u"%PER_NODE",         u"%PER_ELEMENT",      u"%PER_FACE",
    u"%PER_ELEMENT_NODE", u"%PER_ELEMENT_FACE", u"%PER_ELEMENT_FACE_NODE"};
} // namespace

JRFResultBlock::JRFResultBlock(JRFParser* parser, int blockID) : JRFBlock(parser, blockID)
{
    SetClassName("JRFResultBlock");
    m_iBlockType = JRF_RESULTS;
}

JRFResultBlock::~JRFResultBlock()
{
    delete m_pIDIndex;
}

BKString JRFResultBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text +=
        BKString::Formatted(u"\nNum dim: %d\nNum results: %d\nMap to block: #%d\nMapping type: %d",
                            m_iDimension, GetNumValues(), m_iMapToBlockID, m_iMappingType);
    return text;
}

bool JRFResultBlock::HasIDs() const
{
    if (m_bParsed && !m_bDataRead)
        return m_bWithIDs;
    return m_aIDs.GetCount() > 0 || m_aIDs.GetCapacity() > 0;
}

const BKIntArray* JRFResultBlock::GetIDArray()
{
    return ReadBlock() && HasIDs() ? &m_aIDs : nullptr;
}

const BKFloatArray* JRFResultBlock::GetScalarArray()
{
    return ReadBlock() && m_iDimension == 1 ? &m_aScalarValues : nullptr;
}

const BKVectorArray* JRFResultBlock::GetVectorArray()
{
    return ReadBlock() && m_iDimension == 3 ? &m_aVectorValues : nullptr;
}

int JRFResultBlock::GetIndexOfID(int id) const
{
    if (HasIDs())
    {
        if (m_pIDIndex)
            return m_pIDIndex->Find(id);
        return m_aIDs.Find(id);
    }
    return (id >= 1 && id <= GetNumValues()) ? id - 1 : -1;
}

bool JRFResultBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            FreeValues();
            m_bDataRead = false;
            m_iNumValues = 0;
            return m_pParser->IsBinary() ? ParseBinary() : ParseText();
        });
}

bool JRFResultBlock::ParseText()
{
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (JRFStartsWith(line, u'%'))
        {
            // Values are read as one run of lines right after the directives.
            if (m_iNumValues > 0)
                return FileError(u"Directive found between the result values.");
            const BKString word = JRFLineWord(line, 0);
            if (word == u"%DIMENSION")
            {
                const int dimension = JRFLineIntWord(line, 1);
                if (dimension != 1 && dimension != 3)
                    return FileError(u"Wrong number of dimensions. Only 1 and 3 accepted");
                m_iDimension = dimension;
            }
            else if (word == u"%NO_ID")
                m_bWithIDs = false;
            else if (word == u"%WITH_ID")
                m_bWithIDs = true;
            else
            {
                int kind = -1;
                for (int k = 0; k < JRF_NUM_RESULT_MAPPINGS; ++k)
                    if (word == kMappingDirectives[k])
                        kind = k;
                const bool polygonNode = word == u"%PER_POLYGON_NODE";
                if (kind < 0 && !polygonNode)
                    return FileError(u"Unknown Identifier found in block.");
                if (line.Find(u'#') < 0)
                    return FileError(BKString::Formatted(
                        u"No node block ID specified in %s. Missing #ID.", word.GetText()));
                if (polygonNode)
                    return FileError(u"Resultsmapping %PER_POLYGON_NODE is not implemented.");
                m_iMappingType = kind;
                m_iMapToBlockID = GetReferenceID(line);
            }
        }
        else
        {
            if (m_iNumValues == INT32_MAX)
                return FileError(u"Too many result values.");
            ++m_iNumValues;
        }
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    return true;
}

bool JRFResultBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(28, headerSize, dataSize))
        return false;
    m_iDimension = m_pParser->ReadOneInt();
    m_iMapToBlockID = m_pParser->ReadOneInt();
    m_iMappingType = m_pParser->ReadOneInt();
    m_bWithIDs = m_pParser->ReadOneInt() == 1;
    m_iNumValues = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    const int64_t valueBytes = (m_iDimension == 1 ? 4 : 12) + (m_bWithIDs ? 4 : 0);
    if (m_iNumValues < 0 ||
        static_cast<int64_t>(m_iNumValues) * valueBytes > GetPayloadLimit(dataSize))
        return FileError(BKString::Formatted(
            u"Number of result values (%d) does not fit the data section.", m_iNumValues));
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFResultBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (!SkipToData())
                return false;
            if (m_iNumValues <= 0 || ReadValues())
                return true;
            FreeValues();
            return false;
        });
}

bool JRFResultBlock::ReadValues()
{
    const int n = m_iNumValues;
    const int64_t valueBytes = (m_iDimension == 1 ? 4 : 12) + (m_bWithIDs ? 4 : 0);
    if (!LoadDataSection(nullptr, static_cast<int64_t>(n) * valueBytes))
        return false;
    JRFDataSectionGuard guard(m_pParser);
    // A compressed section may hold less than the header announced.
    if (m_pParser->IsBinary() &&
        static_cast<int64_t>(n) * valueBytes > m_pParser->GetAvailableBytes())
        return FileError(u"Result values reach past the end of the data section.");
    const bool allocated = (m_iDimension == 1 ? m_aScalarValues.Alloc(n, -1, true)
                                              : m_aVectorValues.Alloc(n, -1, true)) &&
                           (!m_bWithIDs || m_aIDs.Alloc(n, -1, true));
    if (!allocated)
        return SetAllocError(BK_LOCATION("JRFResultBlock::ReadBlock()"));
    BKIntArray* ids = m_bWithIDs ? &m_aIDs : nullptr;
    const bool read = m_iDimension == 1 ? ReadData(m_aScalarValues, 1, n, ids)
                                        : ReadData(m_aVectorValues, n, ids);
    if (!read)
        return FileError(m_iDimension == 1 ? u"Error reading 1D results from JRF file"
                                           : u"Error reading 3D results from JRF file");
    if (m_bWithIDs)
    {
        m_pIDIndex = new (std::nothrow) BKIntSortedLookup(m_aIDs);
        if (!m_pIDIndex || !m_pIDIndex->Build())
            return SetAllocError(BK_LOCATION("JRFResultBlock::ReadBlock()"));
    }
    return true;
}

void JRFResultBlock::FreeValues()
{
    m_aIDs.Free();
    m_aScalarValues.Free();
    m_aVectorValues.Free();
    delete m_pIDIndex;
    m_pIDIndex = nullptr;
}

bool JRFResultBlock::FreeBlock()
{
    FreeValues();
    m_bDataRead = false;
    return true;
}

bool JRFResultBlock::WriteBlock()
{
    if (!m_pParser)
        return false;
    if (m_iDimension != 1 && m_iDimension != 3)
        return Error(u"Result has illegal dimension.");
    if (GetMapToBlockID(-1) < 0)
        return Error(u"No map to block ID (node or element) specified.");
    // A mapping line without its directive would read back as a value line.
    if (m_iMappingType < 0 || m_iMappingType >= JRF_NUM_RESULT_MAPPINGS)
        return Error(u"Result has illegal mapping type.");
    const int n = GetNumValues();
    const bool withIDs = m_aIDs.GetCount() > 0;
    // Checked before anything is written, so a refused block leaves no partial output.
    if (withIDs && m_aIDs.GetCount() != n)
        return Error(u"Num IDs differs from num. results");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    const float* scalars = m_aScalarValues.GetData();
    const BKVector* vectors = m_aVectorValues.GetData();
    if (!m_pParser->IsBinary())
    {
        m_pParser->WriteLine(BKString(withIDs ? u"%WITH_ID" : u"%NO_ID"));
        m_pParser->WriteLine(BKString(m_iDimension == 1 ? u"%DIMENSION 1" : u"%DIMENSION 3"));
        m_pParser->WriteLine(u"%s #%d", kMappingDirectives[m_iMappingType], m_iMapToBlockID);
        for (int i = 0; i < n; ++i)
        {
            if (m_iDimension == 1)
            {
                if (withIDs)
                    m_pParser->WriteLine(u"%d %g", m_aIDs[i], static_cast<double>(scalars[i]));
                else
                    m_pParser->WriteLine(u"%g", static_cast<double>(scalars[i]));
            }
            else if (withIDs)
                m_pParser->WriteLine(u"%d %g %g %g", m_aIDs[i], static_cast<double>(vectors[i].x),
                                     static_cast<double>(vectors[i].y),
                                     static_cast<double>(vectors[i].z));
            else
                m_pParser->WriteLine(u"%g %g %g", static_cast<double>(vectors[i].x),
                                     static_cast<double>(vectors[i].y),
                                     static_cast<double>(vectors[i].z));
        }
        if (!WriteBlockEnd())
            return FileError(u"Error writing data block to file");
        return true;
    }
    const int64_t size =
        static_cast<int64_t>(n) * ((m_iDimension == 1 ? 4 : 12) + (withIDs ? 4 : 0));
    if (size > INT32_MAX)
        return Error(u"Result block too large to write.");
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(size)))
        return SetAllocError(BK_LOCATION("JRFResultBlock::WriteBlock()"));
    for (int i = 0; i < n; ++i)
    {
        if (withIDs)
            m_pParser->Write(m_aIDs[i]);
        if (m_iDimension == 1)
            m_pParser->Write(scalars[i]);
        else
            m_pParser->Write(vectors[i]);
    }
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(dataSize))
        return FileError(u"Error writing data block to file");
    const int header[7] = {
        28, dataSize, m_iDimension, GetMapToBlockID(-1), m_iMappingType, withIDs ? 1 : 0, n};
    for (int v : header)
        m_pParser->Write(v);
    if (m_pParser->HasError() || !m_pParser->WriteDataBlock() || !WriteBlockEnd())
        return FileError(u"Error writing data block to file");
    return true;
}

// ---------------------------------------------------------------------------------------
// Scalar, vector and displacement step blocks

JRFKavrioResultStepBlock::JRFKavrioResultStepBlock(JRFParser* parser, int blockID)
    : JRFStepBlockBase(parser, blockID)
{
}

JRFKavrioResultStepBlock::~JRFKavrioResultStepBlock()
{
    DeleteSteps();
}

void JRFKavrioResultStepBlock::DeleteSteps()
{
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
        delete m_apSteps[i];
    m_apSteps.SetSize(0);
}

void JRFKavrioResultStepBlock::FreeBlockIDs()
{
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
        m_apSteps[i]->m_aBlockIDs.Free();
}

void JRFKavrioResultStepBlock::AddStep(JRFResultStep* step)
{
    if (step && InsertStep(m_apSteps, step) == 0)
        RefuseRepeatedStep();
}

int JRFKavrioResultStepBlock::GetNumResultBlockIDs(int i) const
{
    const int index = FindStepIndex(i);
    return index < 0 ? -1 : m_apSteps[index]->m_aBlockIDs.GetCount();
}

int JRFKavrioResultStepBlock::GetResultBlockID(int i, int j) const
{
    const int index = FindStepIndex(i);
    if (index < 0)
        return -1;
    const JRFIDList& ids = m_apSteps[index]->m_aBlockIDs;
    return (j < 0 || j >= ids.GetCount()) ? -1 : ids[j];
}

bool JRFKavrioResultStepBlock::HasResultMapping(int k, int s) const
{
    if (!m_pParser)
        return false;
    const auto stepHasMapping = [&](int index)
    {
        const JRFIDList& ids = m_apSteps[index]->m_aBlockIDs;
        for (int j = 0; j < ids.GetCount(); ++j)
        {
            const auto* result =
                dynamic_cast<const JRFResultBlock*>(m_pParser->FindBlock(JRF_RESULTS, ids[j]));
            if (result && result->GetMappingType() == k)
                return true;
        }
        return false;
    };
    if (s != -1)
    {
        const int index = FindStepIndex(s);
        return index >= 0 && stepHasMapping(index);
    }
    // Every record, whatever its step number.
    for (int i = 0; i < m_apSteps.GetCount(); ++i)
        if (stepHasMapping(i))
            return true;
    return false;
}

BKString JRFKavrioResultStepBlock::GetDescription()
{
    BKString text = JRFBlock::GetDescription();
    text += BKString::Formatted(u"\nName: %s", m_sName.GetText());
    AppendDescription(text);
    text += BKString::Formatted(u"\nNum Steps: %d", GetNumSteps());
    if (m_bDataRead)
    {
        for (int i = 0; i < GetNumSteps() && i < 3; ++i)
        {
            const JRFResultStep* step = m_apSteps[i];
            text += u"\n";
            text += BKString(u"%STEP");
            text += BKString::Formatted(u" Idx:%d - State:%d, StepNum:%d, Name:%s", i + 1,
                                        step->m_iStateID, step->m_iStepNumber,
                                        step->m_sStepName.GetText());
            text += u"\n";
            text += GetIDListText(step->m_aBlockIDs);
        }
    }
    return text;
}

int JRFKavrioResultStepBlock::ReadOptionalInt(int headerSize, int fallback)
{
    const int read = m_pParser->GetReadCount();
    if (read >= headerSize || read >= GetFullHeaderSize())
        return fallback;
    return m_pParser->ReadOneInt();
}

float JRFKavrioResultStepBlock::ReadOptionalFloat(int headerSize, float fallback)
{
    const int read = m_pParser->GetReadCount();
    if (read >= headerSize || read >= GetFullHeaderSize())
        return fallback;
    return m_pParser->ReadOneFloat();
}

bool JRFKavrioResultStepBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            DeleteSteps();
            m_bDataRead = false;
            m_bStateIDsStored = false;
            if (m_pParser->IsBinary() ? ParseBinary() : ParseText())
                return true;
            DeleteSteps();
            return false;
        });
}

bool JRFKavrioResultStepBlock::ParseText()
{
    JRFResultStep* first = new (std::nothrow) JRFResultStep;
    if (!first)
        return SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::ParseBlock()"));
    first->m_iStepNumber = 1;
    first->m_iStateID = 1;
    // Records are collected in file order and sorted once at the end, so that many steps in
    // any order parse in n log n.
    if (!AppendStep(first))
        return false;
    bool dataSeen = false;
    BKString line;
    while (ReadBlockLine(line))
    {
        if (JRFStartsWith(line, u'%'))
        {
            const BKString word = JRFLineWord(line, 0);
            if (word == u"%STEP")
            {
                const int n = JRFLineIntWord(line, 1);
                if (!CheckStepNumber(n))
                    return false;
                if (dataSeen)
                {
                    JRFResultStep* step = new (std::nothrow) JRFResultStep;
                    if (!step)
                        return SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::ParseBlock()"));
                    step->m_iStepNumber = n;
                    step->m_iStateID = n;
                    if (!AppendStep(step))
                        return false;
                }
                else
                {
                    // Before the first data line only the first record exists.
                    m_apSteps[0]->m_iStepNumber = n;
                    m_apSteps[0]->m_iStateID = n;
                }
            }
            else if (word == u"%NAME")
                m_sName = GetQuotedString(line);
            else if (word == u"%RESULT_ID")
                m_iResultID = GetReferenceID(line);
            else if (word == u"%STEPNAME" || word == u"%STEPTIME")
            {
            }
            else
            {
                const int handled = ParseDirective(word, line);
                if (handled < 0)
                    return false;
                if (handled == 0)
                    return FileError(u"Illegal directive found.");
            }
        }
        else if (!dataSeen)
        {
            dataSeen = true;
            m_iFirstStepNumber = m_apSteps[0]->m_iStepNumber;
        }
    }
    if (!dataSeen)
        m_iFirstStepNumber = m_apSteps[0]->m_iStepNumber;
    SortAndDropRepeatedSteps();
    return true;
}

bool JRFKavrioResultStepBlock::AppendStep(JRFResultStep* step)
{
    const int count = m_apSteps.GetCount();
    // Grows by doubling.
    if (!m_apSteps.SetSize(count + 1, count < 16 ? 16 : count))
    {
        delete step;
        return SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::ParseBlock()"));
    }
    m_apSteps[count] = step;
    return true;
}

void JRFKavrioResultStepBlock::SortAndDropRepeatedSteps()
{
    JRFResultStep** steps = m_apSteps.GetData();
    const int count = m_apSteps.GetCount();
    std::stable_sort(steps, steps + count,
                     [](const JRFResultStep* a, const JRFResultStep* b)
                     { return a->m_iStepNumber < b->m_iStepNumber; });
    // As AddStep: the first record of a number stays, a later one is refused.
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        if (kept > 0 && steps[kept - 1]->m_iStepNumber == steps[i]->m_iStepNumber)
        {
            delete steps[i];
            RefuseRepeatedStep();
        }
        else
            steps[kept++] = steps[i];
    }
    m_apSteps.SetSize(kept);
}

bool JRFKavrioResultStepBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(92, headerSize, dataSize))
        return false;
    m_sName = m_pParser->ReadC80AsString();
    const int numSteps = m_pParser->ReadOneInt();
    ReadHeaderFields(headerSize);
    if (!SkipRecordRest(headerSize))
        return false;
    m_sName.Trim();
    // Every step record takes at least 92 bytes of the section.
    if (numSteps < 0 || numSteps > kMaxStepNumber ||
        static_cast<int64_t>(numSteps) * 92 > GetPayloadLimit(dataSize))
        return FileError(
            BKString::Formatted(u"Number of steps (%d) does not fit the data section.", numSteps));
    if (numSteps > 0 && !m_apSteps.SetSize(numSteps))
        return SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::ParseBlock()"));
    for (int i = 0; i < numSteps; ++i)
    {
        m_apSteps[i] = new (std::nothrow) JRFResultStep;
        if (!m_apSteps[i])
            return SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::ParseBlock()"));
        m_apSteps[i]->m_iStepNumber = i + 1;
    }
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFKavrioResultStepBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            if (GetNumSteps() <= 0)
                return Error(GetNoStepsMessage());
            FreeBlockIDs();
            if (m_pParser->IsBinary() ? ReadBinary() : ReadText())
                return true;
            FreeBlockIDs();
            return false;
        });
}

bool JRFKavrioResultStepBlock::ReadText()
{
    // Groups find their records by the rule the parse made them with: the first group has
    // the first record (whatever "%STEP" lines before the first data line renumbered it to),
    // every "%STEP" after a data line the record of its number. A group whose record the
    // parse refused (a repeated number) is passed over.
    const int count = GetNumSteps();
    BKUbyteArray visited;
    if (!visited.Alloc(count, -1, true))
        return SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::ReadBlock()"));
    visited.SetAll(0);
    JRFResultStep* current = nullptr;
    const int firstIndex = FindSortedNumber(m_iFirstStepNumber);
    if (firstIndex >= 0)
    {
        current = m_apSteps[firstIndex];
        visited[firstIndex] = 1;
    }
    bool dataSeen = false;
    IDBudget budget = GetIDBudget();
    BKString line;
    while (ReadBlockLine(line))
    {
        if (!JRFStartsWith(line, u'%'))
        {
            m_pParser->UnreadLine();
            JRFIDList dropped;
            JRFIDList& ids = current ? current->m_aBlockIDs : dropped;
            if (!ReadIDList(ids, &budget))
                return false;
            dataSeen = true;
            continue;
        }
        const BKString word = JRFLineWord(line, 0);
        if (word == u"%STEP" && dataSeen)
        {
            const int index = FindSortedNumber(JRFLineIntWord(line, 1));
            current = (index < 0 || visited[index]) ? nullptr : m_apSteps[index];
            if (current)
                visited[index] = 1;
        }
        else if (current && word == u"%STEPNAME")
            current->m_sStepName = GetQuotedString(line);
        else if (current && word == u"%STEPTIME")
            current->m_fStepTime = JRFLineWord(line, 1).ToFloat(0.0f);
    }
    return !m_pParser->HasError() || FileError(u"Error reading the block ids");
}

bool JRFKavrioResultStepBlock::ReadBinary()
{
    const int64_t recordBytes = m_bStateIDsStored ? 96 : 92;
    const int64_t numSteps = GetNumSteps();
    if (!SkipToData() ||
        !LoadDataSection(nullptr, RecordsAndIDs(numSteps, recordBytes, GetIDBudget())))
        return false;
    // The ids of a step as the section holds them, before they join its list.
    BKIntArray read;
    bool ok = true;
    for (int i = 0; ok && i < GetNumSteps(); ++i)
    {
        JRFResultStep* step = m_apSteps[i];
        if (m_pParser->GetAvailableBytes() < recordBytes)
        {
            ok = FileError(u"Step records reach past the end of the data section.");
            break;
        }
        const int number = m_pParser->ReadOneInt();
        step->m_sStepName = m_pParser->ReadC80AsString();
        step->m_fStepTime = m_pParser->ReadOneFloat();
        const int n = m_pParser->ReadOneInt();
        const int stateID = m_bStateIDsStored ? m_pParser->ReadOneInt() : number;
        if (m_pParser->HasError())
        {
            ok = FileError(u"Error reading the step records");
            break;
        }
        if (!CheckStepNumber(number))
        {
            ok = false;
            break;
        }
        step->m_iStepNumber = number;
        step->m_iStateID = stateID < 0 ? number : stateID;
        if (n < 0 || static_cast<int64_t>(n) * 4 > m_pParser->GetAvailableBytes())
        {
            ok = FileError(BKString::Formatted(
                u"Number of block ids (%d) of step %d does not fit the data section.", n, number));
            break;
        }
        if (n > 0)
        {
            if (!read.ReserveMore(n))
            {
                ok = SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::ReadBlock()"));
                break;
            }
            if (!m_pParser->ReadInts(read.GetData(), n))
                ok = FileError(u"Error reading the step records");
            else if (!step->m_aBlockIDs.Append(read.GetData(), n))
                ok = SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::ReadBlock()"));
        }
    }
    m_pParser->FinishReadDataBlock();
    return ok;
}

bool JRFKavrioResultStepBlock::FreeBlock()
{
    FreeBlockIDs();
    m_bDataRead = false;
    return true;
}

bool JRFKavrioResultStepBlock::WriteBlock()
{
    if (!m_pParser)
        return false;
    if (GetNumSteps() <= 0)
        return Error(u"No steps in block");
    if (!WriteBlockHeader())
        return Error(u"Error writing the header");
    return m_pParser->IsBinary() ? WriteBinary() : WriteText();
}

bool JRFKavrioResultStepBlock::WriteText()
{
    WriteTextDirectives();
    for (int i = 0; i < GetNumSteps(); ++i)
    {
        const JRFResultStep* step = m_apSteps[i];
        m_pParser->WriteLine(u"%s %d", u"%STEP", step->m_iStepNumber);
        if (!step->m_sStepName.IsEmpty())
            m_pParser->WriteLine(u"%s \"%s\"", u"%STEPNAME", step->m_sStepName.GetText());
        if (step->HasStepTime())
            m_pParser->WriteLine(u"%s %g", u"%STEPTIME", static_cast<double>(step->m_fStepTime));
        if (step->m_aBlockIDs.GetCount() > 0)
            WriteIDList(step->m_aBlockIDs);
    }
    if (!WriteBlockEnd())
        return FileError(u"Error writing data block to file");
    return true;
}

bool JRFKavrioResultStepBlock::WriteBinary()
{
    int64_t size = 0;
    for (int i = 0; i < GetNumSteps(); ++i)
        size += 96 + 4 * static_cast<int64_t>(m_apSteps[i]->m_aBlockIDs.GetCount());
    if (size > INT32_MAX)
        return Error(u"Step block too large to write.");
    if (!m_pParser->StartWriteDataBlock(static_cast<int>(size)))
        return SetAllocError(BK_LOCATION("JRFKavrioResultStepBlock::WriteBlock()"));
    for (int i = 0; i < GetNumSteps(); ++i)
    {
        const JRFResultStep* step = m_apSteps[i];
        m_pParser->Write(step->m_iStepNumber);
        WriteName80(step->m_sStepName);
        m_pParser->Write(step->m_fStepTime);
        m_pParser->Write(step->m_aBlockIDs.GetCount());
        m_pParser->Write(step->m_iStateID);
        for (int j = 0; j < step->m_aBlockIDs.GetCount(); ++j)
            m_pParser->Write(step->m_aBlockIDs[j]);
    }
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(dataSize))
        return FileError(u"Error writing data block to file");
    m_pParser->Write(GetFullHeaderSize());
    m_pParser->Write(dataSize);
    WriteName80(m_sName);
    m_pParser->Write(GetNumSteps());
    if (!WriteHeaderFields() || m_pParser->HasError() || !m_pParser->WriteDataBlock() ||
        !WriteBlockEnd())
        return FileError(u"Error writing data block to file");
    return true;
}

int JRFKavrioSectionResultBlock::ParseDirective(const BKString& word, const BKString& line)
{
    if (word == u"%DESCRIPTION")
        GetDescriptionOrBlockID(line, m_sDescription, m_iDescriptionBlockID);
    else if (word == u"%SECTION_ID")
        m_iSectionID = GetReferenceID(line);
    else if (word == u"%SCALE_FACTOR")
        m_fScaleFactor = JRFLineWord(line, 1).ToFloat(0.0f);
    else
        return ParseOwnDirective(word, line);
    return 1;
}

void JRFKavrioSectionResultBlock::ReadHeaderFields(int headerSize)
{
    m_iResultID = ReadOptionalInt(headerSize, -1);
    m_iSectionID = ReadOptionalInt(headerSize, -1);
    m_bStateIDsStored = ReadOptionalInt(headerSize, 0) != 0;
}

bool JRFKavrioSectionResultBlock::WriteHeaderFields()
{
    return m_pParser->Write(m_iResultID) && m_pParser->Write(m_iSectionID) && m_pParser->Write(1);
}

void JRFKavrioSectionResultBlock::WriteTextDirectives()
{
    if (m_sName.IsEmpty())
        return;
    if (m_iSectionID >= 0)
        m_pParser->WriteLine(u"%s \"%s (Section %d)\"", u"%NAME", m_sName.GetText(), m_iSectionID);
    else
        m_pParser->WriteLine(u"%s \"%s\"", u"%NAME", m_sName.GetText());
}

void JRFKavrioSectionResultBlock::AppendDescription(BKString& text)
{
    text += BKString::Formatted(u"\nResultID: %d, SectionID: %d", m_iResultID, m_iSectionID);
}

JRFKavrioScalarBlock::JRFKavrioScalarBlock(JRFParser* parser, int blockID)
    : JRFKavrioSectionResultBlock(parser, blockID)
{
    SetClassName("JRFKavrioScalarBlock");
    m_iBlockType = JRF_KAVRIOSCALAR;
}

int JRFKavrioScalarBlock::ParseOwnDirective(const BKString& word, const BKString& line)
{
    if (word != u"%OFFSET")
        return 0;
    m_fOffset = JRFLineWord(line, 1).ToFloat(0.0f);
    return 1;
}

JRFKavrioVectorBlock::JRFKavrioVectorBlock(JRFParser* parser, int blockID)
    : JRFKavrioSectionResultBlock(parser, blockID)
{
    SetClassName("JRFKavrioVectorBlock");
    m_iBlockType = JRF_KAVRIOVECTOR;
}

int JRFKavrioVectorBlock::ParseOwnDirective(const BKString& word, const BKString& line)
{
    if (word == u"%OFFSET")
    {
        for (int k = 0; k < 3; ++k)
            m_afOffset[k] = JRFLineWord(line, k + 1).ToFloat(0.0f);
    }
    else if (word == u"%XVALUES" || word == u"%YVALUES" || word == u"%ZVALUES")
    {
        m_bXValues = word == u"%XVALUES";
        m_bYValues = word == u"%YVALUES";
        m_bZValues = word == u"%ZVALUES";
    }
    else if (word == u"%DEFORMATION")
        m_bDeformation = true;
    else if (word == u"%VECTOR_VALUES")
        m_bDeformation = false;
    else
        return 0;
    return 1;
}

JRFKavrioDisplacementBlock::JRFKavrioDisplacementBlock(JRFParser* parser, int blockID)
    : JRFKavrioResultStepBlock(parser, blockID)
{
    SetClassName("JRFKavrioDisplacementBlock");
    m_iBlockType = JRF_KAVRIODISPLACEMENT;
}

int JRFKavrioDisplacementBlock::ParseDirective(const BKString& word, const BKString& line)
{
    if (word == u"%DESCRIPTION")
        m_sDescription = GetQuotedString(line);
    else if (word == u"%RELATIVE")
        m_bRelative = true;
    else if (word == u"%ABSOLUTE")
        m_bRelative = false;
    else
        return 0;
    return 1;
}

void JRFKavrioDisplacementBlock::ReadHeaderFields(int headerSize)
{
    m_iResultID = ReadOptionalInt(headerSize, -1);
    m_bStateIDsStored = ReadOptionalInt(headerSize, 0) != 0;
    m_fDefaultScaleFactor = ReadOptionalFloat(headerSize, 1.0f);
    m_bRelative = ReadOptionalInt(headerSize, 0) != 0;
}

bool JRFKavrioDisplacementBlock::WriteHeaderFields()
{
    return m_pParser->Write(m_iResultID) && m_pParser->Write(1) &&
           m_pParser->Write(m_fDefaultScaleFactor) && m_pParser->Write(m_bRelative ? 1 : 0);
}

void JRFKavrioDisplacementBlock::WriteTextDirectives()
{
    if (!m_sName.IsEmpty())
        m_pParser->WriteLine(u"%s \"%s\"", u"%NAME", m_sName.GetText());
    m_pParser->WriteLine(BKString(m_bRelative ? u"%RELATIVE" : u"%ABSOLUTE"));
}

void JRFKavrioDisplacementBlock::AppendDescription(BKString& text)
{
    text += BKString::Formatted(u"\nResultID: %d\nDefault Scale Factor: %f\nRelative results: %d",
                                m_iResultID, static_cast<double>(m_fDefaultScaleFactor),
                                m_bRelative ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// Visibility block

JRFKavrioVisibilityBlock::JRFKavrioVisibilityBlock(JRFParser* parser, int blockID)
    : JRFBlock(parser, blockID)
{
    SetClassName("JRFKavrioVisibilityBlock");
    m_iBlockType = JRF_KAVRIOVISIBILITY;
}

JRFKavrioVisibilityBlock::~JRFKavrioVisibilityBlock()
{
    FreeSteps();
}

void JRFKavrioVisibilityBlock::FreeSteps()
{
    for (int i = 0; i < m_apStepIDs.GetCount(); ++i)
        delete m_apStepIDs[i];
    m_apStepIDs.SetSize(0);
    m_aStepNames.Free();
    m_aStepTimes.Free();
    m_aStepNumbers.Free();
    m_bDataRead = false;
}

bool JRFKavrioVisibilityBlock::ParseBlock()
{
    return ParseHere(
        [this]
        {
            FreeSteps();
            m_aIDCounts.Free();
            m_iNumSteps = 0;
            return m_pParser->IsBinary() ? ParseBinary() : ParseText();
        });
}

bool JRFKavrioVisibilityBlock::ParseText()
{
    BKIntArray counts;
    if (!counts.Add(0))
        return Error(u"Error Allocation memory");
    bool dataSeen = false;
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (JRFStartsWith(line, u'%'))
        {
            const BKString word = JRFLineWord(line, 0);
            if (word == u"%STEP")
            {
                if (dataSeen)
                {
                    if (counts.GetCount() >= kMaxSteps)
                        return FileError(BKString::Formatted(
                            u"Too many steps in visibility block (at most %d).", kMaxSteps));
                    if (!counts.Add(0))
                        return Error(u"Error Allocation memory");
                }
            }
            else if (word == u"%NAME")
                m_sName = GetQuotedString(line);
            else if (word == u"%DESCRIPTION")
                GetDescriptionOrBlockID(line, m_sDescription, m_iDescriptionBlockID);
            else if (word == u"%DEFAULTVISIBLE")
                m_bDefaultVisible = true;
            else if (word == u"%DEFAULTINVISIBLE")
                m_bDefaultVisible = false;
            else if (word != u"%STEPNAME" && word != u"%STEPTIME")
                return FileError(u"Illegal directive found.");
        }
        else
        {
            int& count = counts[counts.GetCount() - 1];
            const int64_t sum = static_cast<int64_t>(count) + CountIDs(line);
            if (sum > kMaxIDListLength)
                return FileError(
                    BKString::Formatted(u"Too many ids in list (more than %d).", kMaxIDListLength));
            count = static_cast<int>(sum);
            dataSeen = true;
        }
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    m_aIDCounts = counts;
    if (m_aIDCounts.GetCount() != counts.GetCount())
        return Error(u"Error Allocation memory");
    m_iNumSteps = counts.GetCount();
    return true;
}

bool JRFKavrioVisibilityBlock::ParseBinary()
{
    int headerSize = 0;
    int dataSize = 0;
    if (!ReadRecordStart(96, headerSize, dataSize))
        return false;
    m_sName = m_pParser->ReadC80AsString();
    m_bDefaultVisible = m_pParser->ReadOneInt() != 0;
    const int numSteps = m_pParser->ReadOneInt();
    if (!SkipRecordRest(headerSize))
        return false;
    m_sName.Trim();
    // Every step takes at least 92 bytes of the section.
    if (numSteps < 0 || numSteps > kMaxSteps ||
        static_cast<int64_t>(numSteps) * 92 > GetPayloadLimit(dataSize))
        return FileError(BKString::Formatted(
            u"Number of steps (%d) does not fit the data section (at most %d steps).", numSteps,
            kMaxSteps));
    m_iNumSteps = numSteps;
    return SkipDataAndCheckEnd(dataSize);
}

bool JRFKavrioVisibilityBlock::ReadBlock()
{
    return ReadDataOnce(
        [this]
        {
            const int n = m_iNumSteps;
            if (n > 0 && (!m_apStepIDs.SetSize(n) || !m_aStepNames.Alloc(n, -1, true) ||
                          !m_aStepTimes.Alloc(n, -1, true) || !m_aStepNumbers.Alloc(n, -1, true)))
            {
                FreeSteps();
                return Error(u"Error allocating memory");
            }
            for (int i = 0; i < n; ++i)
            {
                m_aStepTimes[i] = 0.0f;
                m_aStepNumbers[i] = i + 1;
            }
            if (m_pParser->IsBinary() ? ReadBinary() : ReadText())
                return true;
            FreeSteps();
            return false;
        });
}

bool JRFKavrioVisibilityBlock::ReadText()
{
    IDBudget budget = GetBackedIDBudget({JRF_RESULTS});
    // Steps advance by the rule the parse counted them with, never past that count.
    int index = 0;
    bool dataSeen = false;
    BKString line = m_pParser->ReadLine();
    while (!line.IsEmpty() && !JRFStartsWith(line, u'*'))
    {
        if (JRFStartsWith(line, u'%'))
        {
            const BKString word = JRFLineWord(line, 0);
            if (word == u"%STEP")
            {
                if (dataSeen && ++index >= m_iNumSteps)
                    return FileError(u"More steps found than the block was parsed with.");
                m_aStepNumbers[index] = JRFLineIntWord(line, 1);
                m_aStepNames[index] = BKString();
                m_aStepTimes[index] = FLT_MAX;
            }
            else if (word == u"%STEPNAME")
                m_aStepNames[index] = GetQuotedString(line);
            else if (word == u"%STEPTIME")
                m_aStepTimes[index] = JRFLineWord(line, 1).ToFloat(0.0f);
        }
        else
        {
            // Each run of data lines holds exactly the ids the parse counted for its step;
            // a step counted without ids keeps no list.
            m_pParser->UnreadLine();
            JRFIDList none;
            if (m_aIDCounts[index] > 0 && !m_apStepIDs[index])
            {
                m_apStepIDs[index] = new (std::nothrow) JRFIDList;
                if (!m_apStepIDs[index])
                    return Error(u"Error allocating memory");
            }
            JRFIDList& ids = m_apStepIDs[index] ? *m_apStepIDs[index] : none;
            ids.Free();
            if (!ReadIDList(ids, &budget))
                return false;
            if (ids.GetCount() != m_aIDCounts[index])
                return FileError(u"ReadCommaSeparatedData: Internal error. To many values found.");
            dataSeen = true;
        }
        line = m_pParser->ReadLine();
    }
    if (JRFStartsWith(line, u'*'))
        m_pParser->UnreadLine();
    return true;
}

bool JRFKavrioVisibilityBlock::ReadBinary()
{
    // Read through the data section, so that the size word of compressed files is honoured.
    if (!SkipToData() ||
        !LoadDataSection(nullptr, RecordsAndIDs(m_iNumSteps, 92, GetBackedIDBudget({JRF_RESULTS}))))
        return false;
    // The ids of a step as the section holds them, before they join its list.
    BKIntArray read;
    bool ok = true;
    if (!m_aIDCounts.Alloc(m_iNumSteps, -1, true))
        ok = Error(u"Error Allocation memory");
    for (int i = 0; ok && i < m_iNumSteps; ++i)
    {
        if (m_pParser->GetAvailableBytes() < 92)
        {
            ok = FileError(u"Step records reach past the end of the data section.");
            break;
        }
        m_aStepNumbers[i] = m_pParser->ReadOneInt();
        m_aStepNames[i] = m_pParser->ReadC80AsString();
        m_aStepTimes[i] = m_pParser->ReadOneFloat();
        const int n = m_pParser->ReadOneInt();
        if (m_pParser->HasError())
        {
            ok = FileError(u"Error reading the step records");
            break;
        }
        if (n < 0 || static_cast<int64_t>(n) * 4 > m_pParser->GetAvailableBytes())
        {
            ok = FileError(BKString::Formatted(
                u"Number of block ids (%d) of step %d does not fit the data section.", n,
                m_aStepNumbers[i]));
            break;
        }
        m_aIDCounts[i] = n;
        if (n == 0)
            continue;
        m_apStepIDs[i] = new (std::nothrow) JRFIDList;
        if (!m_apStepIDs[i] || !read.ReserveMore(n))
        {
            ok = Error(u"Error allocating memory");
            break;
        }
        if (!m_pParser->ReadInts(read.GetData(), n))
            ok = FileError(u"Error reading the step records");
        else if (!m_apStepIDs[i]->Append(read.GetData(), n))
            ok = Error(u"Error allocating memory");
    }
    m_pParser->FinishReadDataBlock();
    if (!ok)
        m_aIDCounts.Free();
    return ok;
}

bool JRFKavrioVisibilityBlock::FreeBlock()
{
    FreeSteps();
    return true;
}

bool JRFKavrioVisibilityBlock::WriteBlock()
{
    return Error(u"JRFKavrioVisibilityBlock::WriteBlock, not implemented yet");
}

int JRFKavrioVisibilityBlock::FindStep(int i) const
{
    if (!m_bDataRead || m_aStepNumbers.GetCount() < m_iNumSteps)
        return -1;
    return JRFFindSortedID(i, m_aStepNumbers.GetData(), m_iNumSteps);
}

int JRFKavrioVisibilityBlock::GetNumResultBlockIDs(int i) const
{
    const int index = FindStep(i);
    return index < 0 ? -1 : m_aIDCounts[index];
}

int JRFKavrioVisibilityBlock::GetResultBlockID(int i, int j) const
{
    const int index = FindStep(i);
    if (index < 0 || j < 0 || j >= m_aIDCounts[index] || !m_apStepIDs[index])
        return -1;
    return (*m_apStepIDs[index])[j];
}

// ---------------------------------------------------------------------------------------

JRFBlock* JRFCreateStepBlock(int typeIndex, JRFParser* parser)
{
    // The factory sets the block id.
    switch (typeIndex)
    {
    case JRF_RESULTS:
        return new (std::nothrow) JRFResultBlock(parser, 0);
    case JRF_KAVRIOSCALAR:
        return new (std::nothrow) JRFKavrioScalarBlock(parser, 0);
    case JRF_KAVRIOVECTOR:
        return new (std::nothrow) JRFKavrioVectorBlock(parser, 0);
    case JRF_KAVRIOVISIBILITY:
        return new (std::nothrow) JRFKavrioVisibilityBlock(parser, 0);
    case JRF_KAVRIODISPLACEMENT:
        return new (std::nothrow) JRFKavrioDisplacementBlock(parser, 0);
    default:
        return nullptr;
    }
}
