// The result values and results blocks, their state records and the result type and
// mapping names.
#include "BKOJRFxBlocksResults.h"

#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <new>
#include <string>

namespace
{
constexpr int kAllocationFailed = 1002;
constexpr int kFileWriteError = 1106;
// Reported when the document can be opened but its content is refused, as with a dimension count
// of 2; kInvalidXml covers a missing root element or missing file information.
constexpr int kInvalidBlockXml = 1251;
constexpr int kInvalidXml = 1256;

// The block classes report as the block family's file.
BKString BlocksLocation(const char* function, int line)
{
    // Only the part after the last slash is replaced, so "api/jrfx/BKOJRFxBlocksResults.cpp" is
    // reported as "api/jrfx/BKOJRFxBlocks.cpp". Without a slash the whole name is replaced.
    std::string file = __FILE__;
    const size_t slash = file.find_last_of('/');
    file.replace(slash == std::string::npos ? 0 : slash + 1, std::string::npos,
                 "BKOJRFxBlocks.cpp");
    return BKMakeLocation(file.c_str(), function, line);
}
// A macro, so that __LINE__ is the line of use and not one inside BlocksLocation. Methods that
// store the location at their top report that one line for all their errors.
#define BK_BLOCKS_LOCATION(function) BlocksLocation(function, __LINE__)

// One row serves both directions: upper is matched when reading, written is what goes into the
// document. The upper text must be the upper-case form of the written one, or a written name would
// not be recognised when read back.
struct NameRow
{
    int number;
    const char16_t* upper;
    const char16_t* written;
};

constexpr NameRow kResultTypes[] = {
    {JRFX_RESULT_SCALAR, u"SCALAR", u"Scalar"},
    {JRFX_RESULT_VECTOR, u"VECTOR", u"Vector"},
    {JRFX_RESULT_DISPLACEMENT, u"DISPLACEMENT", u"Displacement"},
    {JRFX_RESULT_VISIBILITY, u"VISIBILITY", u"Visibility"},
    {JRFX_RESULT_TENSOR, u"TENSOR", u"Tensor"},
    {JRFX_RESULT_ELEMENT, u"ELEMENT", u"Element"},
};

constexpr NameRow kResultMappings[] = {
    {JRFX_MAPPING_NODE, u"NODE", u"Node"},
    {JRFX_MAPPING_ELEMENT, u"ELEMENT", u"Element"},
    {JRFX_MAPPING_ELEMENTNODE, u"ELEMENTNODE", u"ElementNode"},
    {JRFX_MAPPING_SURFACE, u"SURFACE", u"Surface"},
    {JRFX_MAPPING_SURFACENODE, u"SURFACENODE", u"SurfaceNode"},
    {JRFX_MAPPING_POLYGON, u"POLYGON", u"Polygon"},
    {JRFX_MAPPING_POLYGONNODE, u"POLYGONNODE", u"PolygonNode"},
};

// Upper-cases the name once and compares it with each row in turn, so "elementNode" matches
// ELEMENTNODE and gives 3. The whole text must match; blanks are not trimmed here.
template <size_t N> int NumberOf(const NameRow (&rows)[N], const BKString& name, int otherwise)
{
    const BKString upper = name.GetUpper();
    for (const NameRow& row : rows)
        if (upper == BKString(row.upper))
            return row.number;
    return otherwise;
}

template <size_t N> const char16_t* NameOf(const NameRow (&rows)[N], int number)
{
    for (const NameRow& row : rows)
        if (row.number == number)
            return row.written;
    // This text is in neither table, so it reads back as the fallback: mapping 99 is written as
    // "Unknown" and returns as 99, while an unlisted result type returns as SCALAR.
    return u"Unknown";
}
} // namespace

int JRFxResultTypeFromName(const BKString& name)
{
    return NumberOf(kResultTypes, name, JRFX_RESULT_SCALAR);
}

int JRFxResultMappingFromName(const BKString& name)
{
    return NumberOf(kResultMappings, name, JRFX_MAPPING_NONE);
}

const char16_t* JRFxResultTypeToName(int type)
{
    return NameOf(kResultTypes, type);
}

const char16_t* JRFxResultMappingToName(int mapping)
{
    return NameOf(kResultMappings, mapping);
}

bool JRFxReadStateResults(const TiXmlElement* element, JRFxStateResultArray* list)
{
    if (!list)
        return false;
    for (const TiXmlElement* state = BKXmlElement::FirstChildElement(element, "State"); state;
         state = BKXmlElement::NextSiblingElement(state, "State"))
    {
        // The record belongs to this loop until Add succeeds; from then on the list owns it.
        JRFxStateResult* record = new (std::nothrow) JRFxStateResult;
        if (!record)
            return false;
        record->SetStateID(BKXmlElement::GetAttributeInt(state, "ID", -1));
        const TiXmlElement* values = BKXmlElement::FirstChildElement(state, "ResultValues");
        // The order matters: Add runs only once the block IDs are complete, so a failure of either
        // step leaves the record outside the list and it has to be deleted here. A state without
        // "ResultValues" is still added, with an empty ID list.
        if ((values && !BKXmlElement::ReadIntList(values, record->GetBlockIDs())) ||
            !list->Add(record))
        {
            delete record;
            return false;
        }
    }
    return true;
}

bool JRFxWriteStateResults(TiXmlElement* element, const JRFxStateResultArray& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const JRFxStateResult* record = list.Get(i);
        // Empty slots are skipped, so the document can hold fewer states than the list has
        // entries.
        if (!record)
            continue;
        TiXmlElement* state = BKXmlElement::AddTextElement(element, "State", BKString());
        if (!state)
            return false;
        BKXmlElement::SetAttributeInt(state, "ID", record->GetStateID());
        // A record without block IDs gets no "ResultValues" child, which the reader turns back
        // into an empty list.
        if (record->GetBlockIDs().IsEmpty())
            continue;
        TiXmlElement* values = BKXmlElement::AddChildElement(state, "ResultValues");
        if (!values || !BKXmlElement::WriteIntList(values, record->GetBlockIDs()))
            return false;
    }
    return true;
}

// ---- JRFxResultValuesBlock

JRFxResultValuesBlock::JRFxResultValuesBlock(JRFxDatabase* database, int id)
    : JRFxBlock(database, id)
{
    SetClassName("JRFxResultValuesBlock");
    SetType(JRFX_BT_RESULT_VALUES);
}

JRFxResultValuesBlock::~JRFxResultValuesBlock()
{
    FreeIDs();
}

// Drops the IDs together with everything derived from them. The order array holds indices into
// exactly these IDs, so the two must go together, or a later search would use positions of the old
// array.
void JRFxResultValuesBlock::FreeIDs()
{
    delete[] m_piIDOrder;
    m_piIDOrder = nullptr;
    m_iIDOrderCount = 0;
    m_bIDsAscending = false;
    m_bIDOrderBuilt = false;
    delete m_paIDs;
    m_paIDs = nullptr;
}

// Prepares the search used by GetIndexOfID. It first clears any earlier order, then either notes
// that the IDs already ascend or sorts an array of indices, leaving the IDs themselves in place
// because their positions are the value indices. False means that there are no IDs or that the
// index array could not be allocated.
bool JRFxResultValuesBlock::BuildIDOrder()
{
    delete[] m_piIDOrder;
    m_piIDOrder = nullptr;
    m_iIDOrderCount = 0;
    m_bIDsAscending = false;
    m_bIDOrderBuilt = false;
    if (!m_paIDs)
        return false;
    const int count = m_paIDs->GetCount();
    const int* ids = m_paIDs->GetData();
    m_iIDOrderCount = count;
    // IDs written in ascending order are searched as they are.
    if (count == 0 || std::is_sorted(ids, ids + count))
    {
        m_bIDsAscending = true;
        m_bIDOrderBuilt = true;
        return true;
    }
    m_piIDOrder = new (std::nothrow) int[static_cast<size_t>(count)];
    if (!m_piIDOrder)
    {
        // The built flag is still false here, so the next lookup tries again instead of searching
        // without an order.
        m_iIDOrderCount = 0;
        return false;
    }
    for (int i = 0; i < count; ++i)
        m_piIDOrder[i] = i;
    // Equal IDs by index, so that the search meets the first index of an ID.
    std::sort(m_piIDOrder, m_piIDOrder + count,
              [ids](int a, int b) { return ids[a] < ids[b] || (ids[a] == ids[b] && a < b); });
    m_bIDOrderBuilt = true;
    return true;
}

// Reads the attributes, then the values, then the optional IDs, and marks the block as read only
// when all of it has succeeded. A block already read returns at once, so its arrays are not
// replaced until FreeBlock clears the mark.
bool JRFxResultValuesBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_BLOCKS_LOCATION("JRFxResultValuesBlock::ReadBlock()");
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, kInvalidXml, BKString());

    m_iMapToBlockID = BKXmlElement::GetAttributeInt(root, "MapToBlockID", -1);
    m_iMapToBlockType =
        JRFxBlockTypeFromName(BKXmlElement::GetAttributeString(root, "MapToBlockType", BKString()));
    // A document without this attribute is taken as scalar.
    m_iNumDimensions = BKXmlElement::GetAttributeInt(root, "NumDimensions", 1);
    const bool withIDs = BKXmlElement::GetAttributeBool(root, "WithID", false);

    JRFxDatabase* database = GetDatabase();
    BKString fileName;
    BKString idsName;
    int numItems = -1;
    // Supplies the entry names for values and IDs as well as the item count; both arrays are then
    // read with the same numItems.
    if (!database->GetFile(root, &fileName, &numItems, &idsName))
        return SetError(location, kInvalidXml,
                        u"Cannot get info from Xml (Result values block ID %d)", GetID());

    // The dimension count picks the array to fill. Anything but 1 or 3 is refused before a data
    // entry is read.
    if (m_iNumDimensions == 1)
    {
        if (!database->ReadDataFloat(fileName, &m_aScalarValues, numItems))
            return PropagateError(location, database, "Error reading node data");
    }
    else if (m_iNumDimensions == 3)
    {
        if (!database->ReadDataVector(fileName, &m_aVectorValues, numItems))
            return PropagateError(location, database, "Error reading node data");
    }
    else
        return SetError(location, kInvalidBlockXml,
                        "Illegal number of dimensions for result values");

    // Earlier IDs go first, so a document without IDs leaves none behind and lookups fall back to
    // the implicit numbering.
    FreeIDs();
    // Both the flag and a non-blank entry name are needed; with either missing, the block is read
    // as one without IDs.
    if (withIDs && !idsName.IsBlank())
    {
        m_paIDs = new (std::nothrow) BKIntArray;
        if (!m_paIDs)
            return SetError(location, kAllocationFailed, BKString());
        if (!database->ReadDataInt(idsName, m_paIDs, numItems))
        {
            PropagateError(location, database, "Error reading result IDs");
            FreeIDs();
            return false;
        }
        // Building the order now means later lookups need not allocate. The ID array exists at
        // this point, so a false result can only be a failed allocation.
        if (!BuildIDOrder())
        {
            FreeIDs();
            return SetError(location, kAllocationFailed, BKString());
        }
    }
    // Set last, so that after a failure the next ReadBlock call starts again.
    SetDataRead(true);
    return true;
}

// Writes the data entries first and the XML that refers to them last, so a failed data write ends
// the method before WriteBlockXml. The dimension count decides which array is written, whatever
// the other one holds.
bool JRFxResultValuesBlock::WriteBlock()
{
    const BKString location = BK_BLOCKS_LOCATION("JRFxResultValuesBlock::WriteBlock()");
    JRFxDatabase* database = GetDatabase();
    if (!database)
        return SetError(location, 1004, u"Block without database");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetError(location, kAllocationFailed, BKString());
    BKXmlElement::SetAttributeInt(root, "MapToBlockID", m_iMapToBlockID);
    BKXmlElement::SetAttributeString(root, "MapToBlockType",
                                     BKString(JRFxBlockTypeToName(m_iMapToBlockType)));
    BKXmlElement::SetAttributeInt(root, "NumDimensions", m_iNumDimensions);
    BKXmlElement::SetAttributeBool(root, "WithID", HasIDs());

    const BKString base = GetXmlFileName();
    if (m_iNumDimensions == 1 && !database->WriteDataFloat(base, m_aScalarValues))
        return PropagateError(location, database, BKString());
    if (m_iNumDimensions == 3 && !database->WriteDataVector(base, m_aVectorValues))
        return PropagateError(location, database, BKString());
    // The ID entry is named after the value entry with "-IDs" appended. Without IDs the name stays
    // empty, in line with the "WithID" attribute set above.
    const BKString idBase = HasIDs() ? base + BKString(u"-IDs") : BKString();
    if (HasIDs() && !database->WriteDataInt(idBase, *m_paIDs, 1))
        return PropagateError(location, database, BKString());
    if (!database->AddFile(root, base, GetNumValues(), idBase))
        return PropagateError(location, database, BKString());
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, BKString());
    return true;
}

// Releases the arrays but keeps the mapping and the dimension count. Clearing the read mark lets
// the next ReadBlock load the data again.
void JRFxResultValuesBlock::FreeBlock()
{
    m_aScalarValues.Free();
    m_aVectorValues.Free();
    FreeIDs();
    SetDataRead(false);
}

int JRFxResultValuesBlock::GetNumValues() const
{
    if (m_iNumDimensions == 1)
        return m_aScalarValues.GetCount();
    if (m_iNumDimensions == 3)
        return m_aVectorValues.GetCount();
    return 0;
}

// The dimension count decides, not the content: with 3 dimensions this is null even if scalar
// values were set.
BKFloatArray* JRFxResultValuesBlock::GetScalarValues()
{
    return m_iNumDimensions == 1 ? &m_aScalarValues : nullptr;
}

const BKFloatArray* JRFxResultValuesBlock::GetScalarValues() const
{
    return m_iNumDimensions == 1 ? &m_aScalarValues : nullptr;
}

BKVectorArray* JRFxResultValuesBlock::GetVectorValues()
{
    return m_iNumDimensions == 3 ? &m_aVectorValues : nullptr;
}

const BKVectorArray* JRFxResultValuesBlock::GetVectorValues() const
{
    return m_iNumDimensions == 3 ? &m_aVectorValues : nullptr;
}

// Finds an item by binary search, directly in the IDs when they ascend, otherwise through the
// index array. It is not const because it may first have to build that array.
int JRFxResultValuesBlock::GetIndexOfID(int itemID)
{
    // With 5 values, ID 1 gives index 0 and ID 5 gives 4, while 0 and 6 give -1.
    if (!m_paIDs)
        return itemID >= 1 && itemID <= GetNumValues() ? itemID - 1 : -1;
    // SetIDs leaves the order unbuilt, so the first lookup makes it; a changed count also forces a
    // rebuild. If that fails, the result is -1, the same as for an unknown ID.
    if ((!m_bIDOrderBuilt || m_iIDOrderCount != m_paIDs->GetCount()) && !BuildIDOrder())
        return -1;
    const int* ids = m_paIDs->GetData();
    if (m_bIDsAscending)
    {
        const int* end = ids + m_iIDOrderCount;
        const int* found = std::lower_bound(ids, end, itemID);
        // lower_bound stops at the first ID not below the one sought, which may be a larger one,
        // so equality has to be checked after the end test.
        return found != end && *found == itemID ? static_cast<int>(found - ids) : -1;
    }
    const int* order = m_piIDOrder;
    const int* end = order + m_iIDOrderCount;
    // The elements searched are indices, so the comparison looks up their IDs. With IDs 30, 10,
    // 20, 10 and order 1, 3, 2, 0, a search for 10 stops at the first entry and returns 1; one for
    // 25 stops at the entry for 30 and returns -1.
    const int* found =
        std::lower_bound(order, end, itemID, [ids](int index, int id) { return ids[index] < id; });
    return found != end && ids[*found] == itemID ? *found : -1;
}

// Leaves the dimension count alone: a writer must also have it at 1, or WriteBlock passes these
// values over. Comparing the counts detects a copy that came out short.
bool JRFxResultValuesBlock::SetScalarValues(const BKFloatArray& values)
{
    m_aScalarValues = values;
    return m_aScalarValues.GetCount() == values.GetCount();
}

// Needs a dimension count of 3 to take effect, which has to be set separately.
bool JRFxResultValuesBlock::SetVectorValues(const BKVectorArray& values)
{
    m_aVectorValues = values;
    return m_aVectorValues.GetCount() == values.GetCount();
}

bool JRFxResultValuesBlock::SetIDs(const BKIntArray* ids)
{
    FreeIDs();
    if (!ids)
        return true;
    m_paIDs = new (std::nothrow) BKIntArray(*ids);
    // A copy with fewer entries counts as a failure. The block is then left without IDs, not with
    // its former ones.
    if (!m_paIDs || m_paIDs->GetCount() != ids->GetCount())
    {
        FreeIDs();
        return false;
    }
    return true;
}

// ---- JRFxResultBlock

JRFxResultBlock::JRFxResultBlock(JRFxDatabase* database, int id) : JRFxBlock(database, id)
{
    SetClassName("JRFxResultBlock");
    SetType(JRFX_BT_RESULTS);
}

JRFxResultBlock::~JRFxResultBlock() = default;

// Shared by ReadBlock and ReadMetaData, so both give the same values. Every field is assigned, and
// a missing attribute resets its field to the default instead of keeping what a setter stored.
void JRFxResultBlock::ParseRootAttributes(const TiXmlElement* root)
{
    m_sName = BKXmlElement::GetAttributeString(root, "Name", BKString(u""));
    m_sDescription = BKXmlElement::GetAttributeString(root, "Description", BKString(u""));
    m_iResultType =
        JRFxResultTypeFromName(BKXmlElement::GetAttributeString(root, "ResultType", BKString()));
    m_iResultMapping = JRFxResultMappingFromName(
        BKXmlElement::GetAttributeString(root, "ResultMapping", BKString()));
    m_ResultID.first = BKXmlElement::GetAttributeInt(root, "ResultID", -1);
    m_ResultID.second = BKXmlElement::GetAttributeInt(root, "SectionID", -1);
    m_fDefaultScaleFactor = BKXmlElement::GetAttributeFloat(root, "DefaultScaleFactor", 1.0f);
}

// Parses the attributes again even if ReadMetaData has done so, then appends the state records.
bool JRFxResultBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return false;
    ParseRootAttributes(root);
    if (!JRFxReadStateResults(root, &m_apStateResults))
        return SetError(BK_BLOCKS_LOCATION("JRFxResultBlock::ReadBlock()"), kAllocationFailed,
                        BKString());
    SetDataRead(true);
    return true;
}

bool JRFxResultBlock::ReadMetaData()
{
    if (IsMetaDataRead())
        return true;
    // Set before the attempt, so a failed read is not repeated: the first call returns false,
    // later ones return true with the fields unchanged.
    SetMetaDataRead(true);
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return false;
    ParseRootAttributes(root);
    return true;
}

bool JRFxResultBlock::WriteBlock()
{
    const BKString location = BK_BLOCKS_LOCATION("JRFxResultBlock::WriteBlock()");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetError(location, kAllocationFailed, BKString());
    BKXmlElement::SetAttributeString(root, "Name", m_sName);
    BKXmlElement::SetAttributeString(root, "Description", m_sDescription);
    BKXmlElement::SetAttributeString(root, "ResultType",
                                     BKString(JRFxResultTypeToName(m_iResultType)));
    BKXmlElement::SetAttributeString(root, "ResultMapping",
                                     BKString(JRFxResultMappingToName(m_iResultMapping)));
    BKXmlElement::SetAttributeInt(root, "ResultID", m_ResultID.first);
    BKXmlElement::SetAttributeInt(root, "SectionID", m_ResultID.second);
    BKXmlElement::SetAttributeFloat(root, "DefaultScaleFactor", m_fDefaultScaleFactor);
    if (!JRFxWriteStateResults(root, m_apStateResults))
        return SetError(location, kAllocationFailed, BKString());
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, BKString());
    return true;
}

// Drops the state records but keeps the name, type, mapping and other attributes. Record pointers
// handed out earlier must not be used afterwards.
void JRFxResultBlock::FreeBlock()
{
    m_apStateResults.DeleteItemsFrom(0, -1);
    SetDataRead(false);
}

JRFxStateResult* JRFxResultBlock::FindStateResult(int stateID) const
{
    const int count = m_apStateResults.GetCount();
    // Only a lone record acts as the wildcard. With the single state -1, a request for 7 returns
    // it; with states -1 and 7, a request for 3 returns null.
    if (count == 1 && m_apStateResults.Get(0) && m_apStateResults.Get(0)->GetStateID() == -1)
        return m_apStateResults.Get(0);
    for (int i = 0; i < count; ++i)
    {
        JRFxStateResult* record = m_apStateResults.Get(i);
        if (record && record->GetStateID() == stateID)
            return record;
    }
    return nullptr;
}

JRFxStateResult* JRFxResultBlock::GetStateResult(int index) const
{
    return index >= 0 && index < m_apStateResults.GetCount() ? m_apStateResults.Get(index)
                                                             : nullptr;
}

// A null record is refused before it reaches the list.
bool JRFxResultBlock::AddStateResult(JRFxStateResult* stateResult)
{
    return stateResult && m_apStateResults.Add(stateResult);
}

// Gives null when the allocation fails, so the caller has to check.
JRFxBlock* JRFxNewResultValuesBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxResultValuesBlock(database, id);
}

JRFxBlock* JRFxNewResultBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxResultBlock(database, id);
}
