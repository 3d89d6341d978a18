// BKDataJRFInterface: opening a JRF file (its blocks parsed) and the state table worked out
// from the step blocks or the state info blocks, which every later request looks states up in.
#include "BKODataInterfaceJRF.h"

#include "BKODataInterfaceJRFInternal.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFStepBlocks.h"
#include "BKOJRFTransformBlocks.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"

#include <algorithm>
#include <climits>
#include <new>
#include <unordered_map>

using namespace jrfinterface;

namespace
{
// Set by Open when it gets no file name or a file that the parser does not recognise.
constexpr int kUnsupportedFormat = 1109;
// Set when a geometry block is asked for and the parser has none of that type.
constexpr int kNoGeometryBlock = 1208;
} // namespace

// The constructor cannot report a failed allocation, so m_pParser may be null afterwards. CanOpen,
// Open, Close and CreateInstance each test for that.
BKDataJRFInterface::BKDataJRFInterface(BKKavrioAPIInstance* instance) : BKDataInterface(1, instance)
{
    SetClassName("BKDataJRFInterface");
    m_pParser =
        new (std::nothrow) JRFParser(instance ? instance->GetInfoHandler() : nullptr, BKString());
}

BKDataJRFInterface::~BKDataJRFInterface()
{
    delete m_pParser;
}

// Takes ownership of the parser and deletes the one held before. Passing the parser already held
// has to return early, or it would be deleted and then kept.
void BKDataJRFInterface::SetParser(JRFParser* parser)
{
    if (parser == m_pParser)
        return;
    delete m_pParser;
    m_pParser = parser;
}

BKDataFileTypeInfo BKDataJRFInterface::GetFileTypeInfo()
{
    BKDataFileTypeInfo info;
    info.m_sTypeName = u"JRF";
    info.m_sDescription = u"JRF File";
    info.m_sFileFilter = u"*.jrf";
    return info;
}

// Only the first name of the list is looked at; an empty list or a reader without a parser gives
// false.
bool BKDataJRFInterface::CanOpen(const BKStringArray& files)
{
    return m_pParser && files.GetCount() > 0 && m_pParser->IsJRFFile(files[0]);
}

// A reader whose parser could not be allocated is deleted here, so the caller gets either null or
// a reader that has a parser.
BKDataInterface* BKDataJRFInterface::CreateInstance(BKKavrioAPIInstance* instance)
{
    auto* reader = new (std::nothrow) BKDataJRFInterface(instance);
    if (reader && !reader->GetParser())
    {
        delete reader;
        return nullptr;
    }
    if (reader)
        reader->InitFromFactory(*this);
    return reader;
}

// Checks the name, parses the blocks and then works out the state table. SetOpen comes last, so a
// failure on the way returns before the interface is marked open.
bool BKDataJRFInterface::Open(const BKStringArray& files, BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::Open");
    if (!m_pParser)
        return SetAllocError(location);
    // An empty list is turned into an empty name, so that both cases end in the same unsupported
    // format error.
    const BKString name = files.GetCount() > 0 ? files[0] : BKString();
    if (name.IsEmpty() || !m_pParser->IsJRFFile(name))
        return SetError(location, kUnsupportedFormat, BKString());
    // The reset has to come before the new name is set and the file is parsed, so that parsing
    // does not start on what an earlier file left.
    m_pParser->Reset();
    m_pParser->SetFileName(name);
    BKProgress::Message(progress, u"Opening JRF file...");
    if (!m_pParser->ParseFile(progress))
        return SetErrorFrom(location, m_pParser, m_pParser->GetErrorCode(),
                            BKString(u"Error parsing JRF file"));
    // A file without a geometry block still opens, but no states are worked out for it.
    if (HasGeometryBlock() && !ComputeStepInfo())
        return false;
    BKProgress::Message(progress, u"JRF file opened");
    return SetOpen();
}

// Drops all that was derived from the file along with the parser's blocks. A new cached member
// filled from a file has to be cleared here too, or the next file would see the old values.
bool BKDataJRFInterface::Close()
{
    if (m_pParser)
        m_pParser->Reset();
    m_aStateTable.SetSize(0);
    m_aiStateOrder.Free();
    m_geometrySteps.Clear();
    m_aiGeometryIDs.Free();
    m_aiCachePartBlockIDs.Free();
    m_aiCacheNodeBlockIDs.Free();
    m_aiScalarResultIDs.Free();
    m_aiVectorResultIDs.Free();
    // -1 stands for no geometry in the cache, which goes with the freed part and node block ids
    // above.
    m_iCacheGeometryID = -1;
    m_bTexturesLoaded = false;
    BKDataInterface::Close();
    return true;
}

bool BKDataJRFInterface::HasGeometryBlock() const
{
    return m_pParser && m_pParser->FindBlock(JRF_KAVRIOGEOMETRY, kGeometryBlockID);
}

int BKDataJRFInterface::GetVendorID()
{
    return m_pParser ? m_pParser->GetVendorID() : -1;
}

// Finds and reads the geometry block, or returns null with the error already set: its own code
// when there is no block, the block's error when reading fails. The block is the parser's, so
// callers must not delete it.
JRFKavrioGeometryBlock* BKDataJRFInterface::ReadGeometryBlock(const BKString& location)
{
    auto* geometry =
        FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
    if (!geometry)
    {
        SetError(location, kNoGeometryBlock, BKString());
        return nullptr;
    }
    if (!geometry->ReadBlock())
    {
        PropagateError(location, geometry, BKString());
        return nullptr;
    }
    return geometry;
}

// Fills the state table in one of two ways: from the state info blocks if the file has any,
// otherwise with one state for each step number from 1 to the highest one found. The geometry ids
// are prepared first, as both ways need them.
bool BKDataJRFInterface::ComputeStepInfo()
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ComputeStepInfo");
    auto* geometry = ReadGeometryBlock(location);
    if (!geometry)
        return false;
    BKIntArray stepNumbers;
    // Step numbers and geometry ids are parallel lists: the position that m_geometrySteps finds is
    // the index into m_aiGeometryIDs in GetGeometryIDOfState.
    if (!geometry->GetStepNumbers(stepNumbers) || !geometry->GetGeometryIDs(m_aiGeometryIDs) ||
        !m_geometrySteps.Build(stepNumbers.GetData(), stepNumbers.GetCount()))
        return SetAllocError(location);
    // A step that lists the same parts as the step before it is the same geometry: its
    // states take that step's geometry id, so that the database loads the geometry once for
    // all of them and the frames share its surfaces.
    for (int k = 1; k < geometry->GetNumSteps() && k < m_aiGeometryIDs.GetCount(); ++k)
    {
        const JRFKavrioGeometryStep* step = geometry->GetStep(k);
        const JRFKavrioGeometryStep* before = geometry->GetStep(k - 1);
        // Going upwards lets an id run through a whole series: with ids 7, 8, 9 and equal parts in
        // all three steps, step 1 takes 7 and step 2 then takes 7 from step 1.
        if (step->m_aIFSBlockIDs.IsEqual(before->m_aIFSBlockIDs) &&
            step->m_aElementBlockIDs.IsEqual(before->m_aElementBlockIDs))
            m_aiGeometryIDs[k] = m_aiGeometryIDs[k - 1];
    }
    if (ReadStateInfoBlocks())
        return true;
    // ReadStateInfoBlocks also returns false when there are no such blocks. Only the error state
    // tells this from a failure, so it has to be asked before going on with the steps.
    if (HasError())
        return false;

    // The states are the steps; the block with the most steps names them.
    int lastStep = geometry->GetLastStepNumber() > 0 ? geometry->GetLastStepNumber() : 0;
    int mostSteps = geometry->GetNumSteps();
    // The geometry block is the reference until another block has more steps. When a visibility or
    // transformation block wins, reference is null and the two lists below are used in its place.
    JRFStepBlockBase* reference = geometry;
    const BKStringArray* listNames = nullptr;
    const BKFloatArray* listTimes = nullptr;
    // The order decides ties: a later block replaces the reference only with strictly more steps,
    // so of two blocks with 10 steps the one read first names the states.
    const int kinds[] = {JRF_KAVRIOSCALAR,     JRF_KAVRIOVECTOR,    JRF_KAVRIODISPLACEMENT,
                         JRF_KAVRIOVISIBILITY, JRF_TRANSFORMATIONS, JRF_KAVRIOTRANSFORMATION};
    for (int kind : kinds)
    {
        for (int b = 0; b < m_pParser->GetNumBlocks(kind); ++b)
        {
            JRFBlock* block = m_pParser->GetBlock(kind, b);
            if (!block)
                continue;
            // The step counts and numbers used below are taken only after the block has been read.
            if (!block->ReadBlock())
                return PropagateError(location, block, BKString());
            int last = 0;
            int steps = 0;
            const BKStringArray* names = nullptr;
            const BKFloatArray* times = nullptr;
            auto* stepBlock = dynamic_cast<JRFStepBlockBase*>(block);
            if (stepBlock)
            {
                last = stepBlock->GetLastStepNumber();
                steps = stepBlock->GetNumSteps();
            }
            else if (auto* visibility = dynamic_cast<JRFKavrioVisibilityBlock*>(block))
            {
                const BKIntArray& numbers = visibility->m_aStepNumbers;
                // The last entry is taken as the highest step number, which relies on the numbers
                // being in ascending order.
                last = numbers.GetCount() > 0 ? numbers[numbers.GetCount() - 1] : 0;
                steps = visibility->m_iNumSteps;
                names = &visibility->m_aStepNames;
                times = &visibility->m_aStepTimes;
            }
            else if (auto* transformation = dynamic_cast<JRFTransformationBlock*>(block))
            {
                const BKIntArray& numbers = transformation->m_aStepNumbers;
                last = numbers.GetCount() > 0 ? numbers[numbers.GetCount() - 1] : 0;
                steps = transformation->m_iNumSteps;
                names = &transformation->m_aStepNames;
                times = &transformation->m_aStepTimes;
            }
            // The highest number and the largest count are tracked apart, as they can come from
            // different blocks: one with the single step 20 sets the table's length, while one
            // with 10 steps supplies the names.
            if (last > lastStep)
                lastStep = last;
            if (steps > mostSteps)
            {
                mostSteps = steps;
                reference = stepBlock;
                listNames = stepBlock ? nullptr : names;
                listTimes = stepBlock ? nullptr : times;
            }
        }
    }
    if (lastStep <= 0)
        return false;
    // Both limits are tested before or together with sizing the table, so a huge step number read
    // from a file does not lead to a huge allocation.
    if (lastStep > BK_MAX_NUM_FRAMES)
        return TooManyStates(location);
    if (lastStep > JRFStepBlockBase::kMaxStepNumber || !m_aStateTable.SetSize(lastStep))
        return SetAllocError(location);
    // The reference block's step of each number, as JRFStepBlockBase::GetStepByNumber finds
    // it, taken in one pass over its steps rather than by a search per number.
    BKIntArray stepOfNumber;
    if (reference)
    {
        // Indexed by the step number itself, which starts at 1, hence one element more than there
        // are steps; element 0 is not used.
        if (!stepOfNumber.Alloc(lastStep + 1, -1, true))
            return SetAllocError(location);
        stepOfNumber.SetAll(-1);
        for (int k = 0; k < reference->GetNumSteps(); ++k)
        {
            const int number = reference->GetStep(k)->m_iStepNumber;
            // The first step with a number is kept, unless a later one stands at the position its
            // number implies. For the numbers 1, 3, 3, number 3 first gets k = 1 and then k = 2,
            // as 3 == 2 + 1. Numbers outside the table are ignored.
            if (number >= 1 && number <= lastStep && (stepOfNumber[number] < 0 || number == k + 1))
                stepOfNumber[number] = k;
        }
    }
    for (int i = 1; i <= lastStep; ++i)
    {
        JRFStateInfoRecord& record = m_aStateTable[i - 1];
        // Starts from a default record, because a step that the reference block does not describe
        // sets no id below and leaves it to AssignMissingStateIDs.
        record = JRFStateInfoRecord();
        record.m_iStep = i;
        if (reference)
        {
            if (const JRFStep* step =
                    stepOfNumber[i] >= 0 ? reference->GetStep(stepOfNumber[i]) : nullptr)
            {
                record.m_iStateID = step->m_iStateID;
                record.m_fRefValue = step->m_fStepTime;
                record.m_strName = step->m_sStepName;
            }
            else
                record.m_fRefValue = -1.0f;
        }
        else
        {
            // The lists carry no state ids, so the step number becomes the id. Names and times are
            // taken by position, and steps beyond the end of a list get an empty name or the time
            // -1.
            record.m_iStateID = i;
            const bool listed = listNames && i <= listNames->GetCount();
            record.m_strName = listed ? (*listNames)[i - 1] : BKString();
            record.m_fRefValue =
                listTimes && i <= listTimes->GetCount() ? (*listTimes)[i - 1] : -1.0f;
        }
        // A step without a name gets one from its number, such as "Step : 4".
        if (record.m_strName.IsEmpty())
            record.m_strName = BKString::Formatted(u"Step : %d", i);
    }
    return AssignMissingStateIDs();
}

// Gives an id to each record whose id is negative and leaves the others alone. For steps 1 to 3
// with ids 3, -1, -1, step 2 gets 2; step 3 finds its number taken and gets 4, one above the
// highest.
bool BKDataJRFInterface::AssignMissingStateIDs()
{
    // Steps that no record of the reference block describes still are states of their own:
    // each gets its step number as id, or the next free id when another state holds it.
    // Which step numbers are taken is kept per number, so that a file of a million steps
    // is not searched once per step.
    const int n = m_aStateTable.GetCount();
    // One flag per id from 1 to n, so n + 1 elements; for an empty table nothing is allocated.
    BKUbyteArray taken;
    if (n > 0 && !taken.Alloc(n + 1, -1, true))
        return SetAllocError(BK_LOCATION("BKDataJRFInterface::ComputeStepInfo()"));
    taken.SetAll(0);
    auto take = [&](int id)
    {
        // Ids above n are not recorded, because they can clash neither with a step number of this
        // table nor with the search for the lowest free id.
        if (id >= 1 && id <= n)
            taken[id] = 1;
    };
    int highest = 0;
    // This pass must be complete before any id is given out, since a record further down can
    // already hold the step number of an earlier one.
    for (int i = 0; i < n; ++i)
    {
        highest = m_aStateTable[i].m_iStateID > highest ? m_aStateTable[i].m_iStateID : highest;
        take(m_aStateTable[i].m_iStateID);
    }
    // Once the ids reach INT_MAX, the lowest id not taken: n records leave one of 1 .. n free
    // for each record without an id.
    int lowestFree = 1;
    for (int i = 0; i < n; ++i)
    {
        JRFStateInfoRecord& record = m_aStateTable[i];
        // Zero counts as a valid id; only negative ones are replaced.
        if (record.m_iStateID >= 0)
            continue;
        const bool stepTaken = record.m_iStep >= 1 && record.m_iStep <= n && taken[record.m_iStep];
        if (!stepTaken)
            record.m_iStateID = record.m_iStep;
        else if (highest < INT_MAX)
            record.m_iStateID = ++highest;
        else
        {
            // lowestFree only moves forward over all records, so these searches together take no
            // more than one pass over the flags.
            while (taken[lowestFree])
                ++lowestFree;
            record.m_iStateID = lowestFree;
        }
        // A step number given as id can itself be the new highest, and it has to be counted and
        // marked before the next record is handled.
        highest = record.m_iStateID > highest ? record.m_iStateID : highest;
        take(record.m_iStateID);
    }
    return IndexStates();
}

// Returns true when the table was filled from the blocks. False means either that there are none,
// with no error set, or that reading failed with an error; ComputeStepInfo tells the two apart.
bool BKDataJRFInterface::ReadStateInfoBlocks()
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ReadStateInfoBlocks()");
    const int numBlocks = m_pParser->GetNumBlocks(JRF_KAVRIOSTATEINFO);
    if (numBlocks <= 0)
        return false;
    m_aStateTable.SetSize(0);
    // A record of a state id already in the table replaces that entry in place; the table
    // position of each id is kept in a hash map rather than searched for.
    std::unordered_map<int, int> positionOfID;
    for (int b = 0; b < numBlocks; ++b)
    {
        auto* block = GetTyped<JRFKavrioStateInfoBlock>(m_pParser, JRF_KAVRIOSTATEINFO, b);
        if (!block)
            continue;
        if (!block->ReadBlock())
            return PropagateError(location, block, BKString());
        for (int r = 0; r < block->GetNumEntries(); ++r)
        {
            const JRFStateInfoRecord* record = block->GetState(r);
            if (!record)
                continue;
            const int count = m_aStateTable.GetCount();
            // A full table refuses only a new id; a record for an id already present still
            // replaces its entry.
            if (count >= BK_MAX_NUM_FRAMES && !positionOfID.count(record->m_iStateID))
                return TooManyStates(location);
            // The hash map reports lack of memory by an exception, which is turned into this
            // class's error here and does not leave the method.
            try
            {
                // One call both looks the id up and enters it. The position stored is count, which
                // is where the record is appended below.
                const auto [at, added] = positionOfID.try_emplace(record->m_iStateID, count);
                if (!added)
                {
                    // The entry keeps its place: ids 5, 8, 5 give a table of two, with the last
                    // record of 5 at position 0.
                    m_aStateTable[at->second] = *record;
                    continue;
                }
            }
            catch (const std::bad_alloc&)
            {
                return SetAllocError(location);
            }
            if (!m_aStateTable.SetAtGrow(count, *record))
                return SetAllocError(location);
        }
    }
    return IndexStates();
}

bool BKDataJRFInterface::TooManyStates(const BKString& location)
{
    return SetError(location, kJRFError, u"More states than the %d frames a view can show.",
                    BK_MAX_NUM_FRAMES);
}

// Builds the order that FindStateRecord searches; the table itself stays as it is. Ids 30, 10, 20
// give the order 1, 2, 0. It has to run again after any change to the table's ids or length.
bool BKDataJRFInterface::IndexStates()
{
    // Table positions ordered by state id, the first record of an id first.
    const int n = m_aStateTable.GetCount();
    // Freed before anything else, so that an empty table or a failed allocation leaves no order
    // pointing into an older table.
    m_aiStateOrder.Free();
    if (n == 0)
        return true;
    if (!m_aiStateOrder.Alloc(n, -1, true))
        return SetAllocError(BK_LOCATION("BKDataJRFInterface::ComputeStepInfo()"));
    m_aiStateOrder.SetSequence(n, 0);
    int* order = m_aiStateOrder.GetData();
    // The sort has to be stable for records with equal ids to stay in table order, as the
    // positions start out ascending.
    std::stable_sort(order, order + n,
                     [this](int a, int b)
                     { return m_aStateTable[a].m_iStateID < m_aStateTable[b].m_iStateID; });
    return true;
}

// Counts only records with a positive step number, so the result can be smaller than the table.
int BKDataJRFInterface::GetNumStates() const
{
    int n = 0;
    for (int i = 0; i < m_aStateTable.GetCount(); ++i)
        n += m_aStateTable[i].m_iStep > 0 ? 1 : 0;
    return n;
}

// Binary search through m_aiStateOrder, with null for an unknown id or an empty table. The pointer
// goes into m_aStateTable, so it must not be kept across Close or another change of the table.
const JRFStateInfoRecord* BKDataJRFInterface::FindStateRecord(int stateID) const
{
    const int* order = m_aiStateOrder.GetData();
    const int n = m_aiStateOrder.GetCount();
    const int* at =
        std::lower_bound(order, order + n, stateID,
                         [this](int k, int id) { return m_aStateTable[k].m_iStateID < id; });
    // lower_bound gives the first id not less than the one sought, so the end of the range and a
    // larger id both have to be ruled out.
    return at < order + n && m_aStateTable[*at].m_iStateID == stateID ? &m_aStateTable[*at]
                                                                      : nullptr;
}

// Steps count from 1 and indices from 0, so step 3 gives index 2. An unknown state gives -1, as
// does a record with step 0.
int BKDataJRFInterface::GetStateIndex(int stateID) const
{
    const JRFStateInfoRecord* record = FindStateRecord(stateID);
    return record ? record->m_iStep - 1 : -1;
}

// Returns -1 when no geometry step is found for the index or its position lies beyond the list of
// ids. States whose steps list the same parts get the same id here.
int BKDataJRFInterface::GetGeometryIDOfState(int stateIndex) const
{
    const int k = m_geometrySteps.Find(stateIndex);
    return k >= 0 && k < m_aiGeometryIDs.GetCount() ? m_aiGeometryIDs[k] : -1;
}
