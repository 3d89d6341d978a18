// JRFxElementBlock: the element groups of an "Elements" block, read from and written to the
// block document and its data entries, and turned into the data model's element set.
#include "BKOJRFxBlocksElements.h"

#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOJRFxDatabase.h"
#include "BKOParallel.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace
{
constexpr int kIllegalParameters = 1004;
constexpr int kInconsistentData = 1007;
constexpr int kFileWriteError = 1106;
constexpr int kInvalidXml = 1256;
constexpr int kNoData = 1006;
// Most elements of types without nodes in one block: nothing in the entries backs their
// count, and each costs the element set a start and a type.
constexpr int64_t kMaxElementsWithoutNodes = int64_t(1) << 24;

// Big connectivities are converted and counted in pieces of at least this many entries on
// several threads.
constexpr int64_t kParallelPiece = int64_t(1) << 16;

// The stored 1-based node numbers become 0-based indices, in passes over blocks of a fixed
// length, which the compiler turns into vector code, in pieces on several threads. False
// when a value has no 0-based form (INT_MIN).
bool ToZeroBased(BKIntArray& values)
{
    // The fixed inner length gives the compiler a loop with a known trip count; the second loop
    // takes the rest. A piece of 35 values runs two blocks of 16 and then 3 single values.
    constexpr int kBlock = 16;
    int* p = values.GetData();
    std::atomic<bool> bad{false};
    BKParallelFor(values.GetCount(), kParallelPiece,
                  [p, &bad](int64_t begin, int64_t end)
                  {
                      int found = 0;
                      int64_t i = begin;
                      for (; i + kBlock <= end; i += kBlock)
                          for (int k = 0; k < kBlock; ++k)
                          {
                              const int v = p[i + k];
                              // The finding is gathered with OR instead of leaving the loop, which
                              // keeps the body free of branches. All values are therefore
                              // converted even when the result is false, and the caller must
                              // discard the array.
                              found |= v == INT_MIN;
                              // Subtracted as unsigned because INT_MIN - 1 would be signed
                              // overflow, which is undefined. A stored 1 becomes 0 and a stored 0
                              // becomes -1.
                              p[i + k] = int(unsigned(v) - 1u);
                          }
                      for (; i < end; ++i)
                      {
                          const int v = p[i];
                          found |= v == INT_MIN;
                          p[i] = int(unsigned(v) - 1u);
                      }
                      // Each piece has its own finding and touches the shared flag at most once,
                      // so the threads do not contend for it inside the loop.
                      if (found)
                          bad.store(true, std::memory_order_relaxed);
                  });
    return !bad.load();
}

// values[k] = first + k * step for k below n, in blocks of a fixed length (vector code), in
// pieces on several threads.
void CountUp(int* values, int n, int first, int step)
{
    constexpr int kBlock = 16;
    BKParallelFor(n, kParallelPiece,
                  [=](int64_t begin, int64_t end)
                  {
                      int k = int(begin);
                      for (; k + kBlock <= int(end); k += kBlock)
                      {
                          // Each block starts from its own product instead of the previous value,
                          // so pieces do not depend on each other. In GetFEMElements the totals
                          // are known to fit an int before this runs, which keeps the products in
                          // range.
                          const int base = first + k * step;
                          for (int i = 0; i < kBlock; ++i)
                              values[k + i] = base + i * step;
                      }
                      for (; k < int(end); ++k)
                          values[k] = first + k * step;
                  });
}

// Tests 64-bit sums and products before they are narrowed: 2147483647 passes, 2147483648 and every
// negative value fail.
bool FitsInt(int64_t value)
{
    return value >= 0 && value <= INT_MAX;
}
} // namespace

int JRFxElementGroup::GetNumNodesPerElement() const
{
    // A type outside the table has 0 nodes. In ReadGroup such a group has no connectivity to read
    // and its elements count towards the limit for elements without nodes.
    if (m_iElementType < 0 || m_iElementType >= BK_NUM_ELEMENT_TYPES)
        return 0;
    return BKElementTypeTable[m_iElementType].m_iNumNodes;
}

int64_t JRFxElementGroup::GetExpectedConnectivitySize() const
{
    // Widened before the multiplication: 300000000 elements of 8 nodes make 2400000000 references,
    // more than an int holds. Callers check the result before they narrow it.
    return int64_t(m_iNumElements) * GetNumNodesPerElement();
}

JRFxElementBlock::JRFxElementBlock(JRFxDatabase* database, int id) : JRFxBlock(database, id)
{
    SetClassName("JRFxElementBlock");
    SetType(JRFX_BT_ELEMENTS);
}

JRFxElementBlock::~JRFxElementBlock()
{
    // The qualified name states which version runs, since a virtual call in a destructor does not
    // reach a derived class.
    JRFxElementBlock::FreeBlock();
}

bool JRFxElementBlock::ReadBlock()
{
    if (IsDataRead())
        return true;
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxElementBlock::ReadBlock()");
    // What a failed read left behind goes first, so that groups are never read twice.
    FreeBlock();
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return SetErrorChained(location, kInvalidXml, BKString());
    // The block's own attributes must be in place before the first group: ReadGroup uses the ID,
    // mapping and cross-section settings to decide which entries to read and whether to convert
    // the node numbers.
    m_iNodeBlockID = BKXmlElement::GetAttributeInt(root, "NodeBlock", -1);
    m_bMapToNodeIDs = BKXmlElement::GetAttributeBool(root, "MapToNodeIDs", false);
    m_bWithID = BKXmlElement::GetAttributeBool(root, "WithID", false);
    m_iCrossSectionsID = BKXmlElement::GetAttributeInt(root, "CrossSectionsID", -1);
    m_iNumEccPerElement = BKXmlElement::GetAttributeInt(root, "NumEccPerElement", -1);

    // Running totals over all groups read so far, in 64 bits, so that each group can be checked
    // against the whole block before its data is loaded.
    int64_t elements = 0;
    int64_t connectivity = 0;
    int64_t withoutNodes = 0;
    int position = 0;
    // The position is raised before the call and is thus 1-based in the messages. A failure leaves
    // the earlier groups in the list with the data-read flag clear; the next ReadBlock frees them.
    for (const TiXmlElement* group = BKXmlElement::FirstChildElement(root, "ElementGroup"); group;
         group = BKXmlElement::NextSiblingElement(group, "ElementGroup"))
        if (!ReadGroup(group, ++position, elements, connectivity, withoutNodes))
            return false;
    for (const TiXmlElement* properties = BKXmlElement::FirstChildElement(root, "Properties");
         properties; properties = BKXmlElement::NextSiblingElement(properties, "Properties"))
        if (!ReadProperties(properties))
            return false;
    // Set last, so that a failed read is repeated by the next call instead of being answered with
    // true.
    SetDataRead(true);
    return true;
}

// Reads one group in three stages: the references and counts are checked from the document, then
// the data entries are loaded into a group held locally, and at the end the group is appended and
// the totals are raised. Any failure before the append discards the group and leaves the list and
// the totals unchanged.
bool JRFxElementBlock::ReadGroup(const TiXmlElement* element, int position, int64_t& elements,
                                 int64_t& connectivity, int64_t& withoutNodes)
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxElementBlock::ReadBlock()");
    JRFxDatabase* database = GetDatabase();
    const BKString typeName = BKXmlElement::GetAttributeString(element, "Type", BKString());
    std::unique_ptr<JRFxElementGroup> group(new (std::nothrow) JRFxElementGroup);
    if (!group)
        return SetAllocError(location);
    group->m_iElementType = BKElementTypeFromName(typeName);

    BKString fileName;
    BKString idName;
    int numItems = -1;
    if (!database->GetFile(element, &fileName, &numItems, &idName))
        return SetError(location, kInvalidXml,
                        u"Cannot get element info from Xml (Element block ID %d)", GetID());
    // Counts the totals cannot carry, and groups without a count, are refused before any
    // entry is read.
    bool countGiven = false;
    // Read a second time only to learn whether the attribute is there. The value -1 alone could
    // not tell a missing count from a written -1, and the two get different messages.
    BKXmlElement::GetAttributeInt(BKXmlElement::FirstChildElement(element, "File"), "NumItems", -1,
                                  &countGiven);
    if (!countGiven)
        return SetError(location, kInvalidXml,
                        u"Missing \"NumItems\" in element group %d (Element block ID %d)", position,
                        GetID());
    if (numItems < 0)
        return SetError(location, kInvalidXml,
                        u"Illegal number of elements %d in element group %d (Element block ID %d)",
                        numItems, position, GetID());
    // The product and both sums are formed in 64 bits, so they cannot wrap before FitsInt sees
    // them. A count of INT_MAX is refused although it fits, as it is in GetNumElements and
    // WriteGroup.
    const int64_t expected = int64_t(numItems) * group->GetNumNodesPerElement();
    if (numItems == INT_MAX || !FitsInt(expected) || !FitsInt(elements + numItems) ||
        !FitsInt(connectivity + expected))
        return SetError(location, kInvalidXml,
                        u"Element group %d holds more elements or node references than the "
                        u"block can count (Element block ID %d)",
                        position, GetID());
    // Elements with nodes add nothing here, since their connectivity entry has to supply the data.
    // With 16000000 elements without nodes already read, a group of 1000000 more exceeds the limit
    // of 16777216 and is refused.
    const int64_t nodeless = group->GetNumNodesPerElement() > 0 ? 0 : numItems;
    if (withoutNodes + nodeless > kMaxElementsWithoutNodes)
        return SetError(location, kInvalidXml,
                        u"Element group %d brings the elements without node references beyond %d "
                        u"(Element block ID %d)",
                        position, int(kMaxElementsWithoutNodes), GetID());
    // Checked before any data is read, because GetElementIndex and GetFEMElements rely on one ID
    // per element in a block with IDs.
    if (m_bWithID && BKXmlName(idName).IsBlank())
        return SetError(location, kInvalidXml,
                        u"Missing \"IDs\" in element group %d of a block with element IDs "
                        u"(Element block ID %d)",
                        position, GetID());

    // The cross-section data come as three references, all checked before any is read.
    BKString mappingName;
    BKString directionName;
    BKString eccentricityName;
    int numMapping = -1;
    int numDirections = -1;
    // Handed to the read as it stands. Only the mapping and direction counts are compared with the
    // number of elements below; eccentricities have their own number per element in the block.
    int numEccentricities = -1;
    // Both the block's cross-sections ID and the group's own mapping reference are needed. A group
    // without the reference is read as one without section data, even when the block names a
    // cross-sections block.
    const bool withSections =
        m_iCrossSectionsID >= 0 &&
        database->GetFileInfo(element, "ElementToCrossSectionMapping", &mappingName, &numMapping);
    if (withSections)
    {
        for (const char* name : {"Directions", "Eccentricities"})
        {
            // The first letter tells the two names apart and selects which name and count the
            // lookup fills.
            const bool isDirections = name[0] == 'D';
            if (!database->GetFileInfo(element, name,
                                       isDirections ? &directionName : &eccentricityName,
                                       isDirections ? &numDirections : &numEccentricities))
                return SetError(location, kInvalidXml,
                                "Missing \"%S\" in element group %d (Element block ID %d)", name,
                                position, GetID());
        }
        // The beam expansion takes one section and one direction per element.
        for (const auto& [name, count] :
             {std::pair<const char*, int>{"ElementToCrossSectionMapping", numMapping},
              std::pair<const char*, int>{"Directions", numDirections}})
            if (count != numItems)
                return SetError(location, kInvalidXml,
                                "\"%S\" holds %d items for %d elements in element group %d "
                                "(Element block ID %d)",
                                name, count, numItems, position, GetID());
    }

    // The count requested is node references, not elements: 10 elements of 8 nodes ask for 80
    // values. A group that expects none does not touch its entry.
    if (expected > 0 && !database->ReadDataInt(fileName, &group->m_aiConnectivity, int(expected)))
        return PropagateError(location, database, u"Error reading element data");
    group->m_iNumElements = numItems;
    if (m_bWithID && !database->ReadDataInt(idName, &group->m_aiElementIDs, numItems))
        return PropagateError(location, database, u"Error reading element data");
    if (withSections &&
        (!database->ReadDataInt(mappingName, &group->m_aiCrossSectionMapping, numMapping) ||
         !database->ReadDataVector(directionName, &group->m_avDirections, numDirections) ||
         !database->ReadDataVector(eccentricityName, &group->m_avEccentricities,
                                   numEccentricities)))
        return PropagateError(location, database, u"Error reading element data");
    // With "MapToNodeIDs" the values stay as stored; otherwise they are 1-based and are converted
    // in place. A failed conversion leaves the array changed, which does no harm since the group
    // is dropped on return.
    if (!m_bMapToNodeIDs && !ToZeroBased(group->m_aiConnectivity))
        return SetError(location, kInconsistentData, u"Internal JRF Error!");

    // Setting the element at the current count appends it. The smart pointer gives up the group
    // only after the list has taken it, so a failed append still deletes it.
    if (!m_apGroups.SetAtGrow(m_apGroups.GetCount(), group.get()))
        return SetAllocError(location);
    group.release();
    // Raised only for a group that is now in the list, so the totals keep describing exactly the
    // groups held.
    elements += numItems;
    connectivity += expected;
    withoutNodes += nodeless;
    return true;
}

bool JRFxElementBlock::ReadProperties(const TiXmlElement* element)
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxElementBlock::ReadBlock()");
    JRFxDatabase* database = GetDatabase();
    BKString fileName;
    int numItems = -1;
    // An element without a usable file reference is skipped, not treated as an error. The index in
    // GetPropertyArray therefore counts only the "Properties" elements that gave data.
    if (!database->GetFile(element, &fileName, &numItems, nullptr))
        return true;
    BKIntArray values;
    if (!database->ReadDataInt(fileName, &values, numItems))
        return PropagateError(location, database, u"Error reading element data");
    if (!AddPropertyArray(values))
        return SetAllocError(location);
    return true;
}

// Writes the data entries first and the block document last, so the document is stored only once
// every entry it refers to has been written. A failure on the way can leave data entries behind
// without a new document.
bool JRFxElementBlock::WriteBlock()
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxElementBlock::WriteBlock()");
    JRFxDatabase* database = GetDatabase();
    if (!database)
        return SetError(location, kIllegalParameters, u"Block without database");
    JRFxXmlDocument document(true);
    TiXmlElement* root = CreateRootElement(document);
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeInt(root, "NodeBlock", m_iNodeBlockID);
    BKXmlElement::SetAttributeBool(root, "MapToNodeIDs", m_bMapToNodeIDs);
    BKXmlElement::SetAttributeBool(root, "WithID", m_bWithID);
    // Left out when there is no cross-sections block; the reader then falls back to -1 for both
    // values, which turns off the section data of all groups.
    if (m_iCrossSectionsID >= 0)
    {
        BKXmlElement::SetAttributeInt(root, "CrossSectionsID", m_iCrossSectionsID);
        BKXmlElement::SetAttributeInt(root, "NumEccPerElement", m_iNumEccPerElement);
    }
    const BKString base = GetXmlFileName();
    // WriteGroup records its own error under this method's name, so nothing is added here.
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
        if (!WriteGroup(root, base, *m_apGroups[g], g + 1))
            return false;
    for (int k = 0; k < m_apPropertyArrays.GetCount(); ++k)
    {
        const BKIntArray& values = *m_apPropertyArrays[k];
        // An empty array gets no element, but the number in the entry name still follows its
        // index. With the second of three arrays empty, the names carry 0001 and 0003, and after
        // reading back the arrays have indices 0 and 1.
        if (values.IsEmpty())
            continue;
        TiXmlElement* properties = BKXmlElement::AddChildElement(root, "Properties");
        if (!properties)
            return SetAllocError(location);
        const BKString name = BKString::Formatted(u"%s-%.4d-Properties", base.GetText(), k + 1);
        if (!database->WriteDataInt(name, values, 1))
            return PropagateError(location, database, BKString());
        if (!database->AddFile(properties, name, values.GetCount(), BKString()))
            return SetErrorFrom(location, database, kFileWriteError,
                                u"Error adding '%s' to database.", name.GetText());
    }
    if (!WriteBlockXml(document))
        return SetErrorChained(location, kFileWriteError, BKString());
    return true;
}

bool JRFxElementBlock::WriteGroup(TiXmlElement* root, const BKString& base,
                                  const JRFxElementGroup& group, int position)
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxElementBlock::WriteBlock()");
    JRFxDatabase* database = GetDatabase();
    // A group that the reader would refuse is not written.
    const int count = group.m_iNumElements;
    const int64_t expected = group.GetExpectedConnectivitySize();
    // The same decision as in the reader, made from the data in memory: a group with an empty
    // mapping is written without its three section references.
    const bool withSections = m_iCrossSectionsID >= 0 && !group.m_aiCrossSectionMapping.IsEmpty();
    // The type must be in the table because the file stores its name. For a type without nodes the
    // expected size is 0, so its connectivity has to be empty.
    if (group.m_iElementType < 0 || group.m_iElementType >= BK_NUM_ELEMENT_TYPES || count < 0 ||
        count == INT_MAX || group.m_aiConnectivity.GetCount() != (expected > 0 ? expected : 0) ||
        (m_bWithID && group.m_aiElementIDs.GetCount() != count) ||
        (withSections && (group.m_aiCrossSectionMapping.GetCount() != count ||
                          group.m_avDirections.GetCount() != count)))
        return SetError(location, kIllegalParameters,
                        u"Element group %d of type %d does not hold the data of its %d elements",
                        position, group.m_iElementType, count);

    TiXmlElement* element = BKXmlElement::AddChildElement(root, "ElementGroup");
    if (!element)
        return SetAllocError(location);
    BKXmlElement::SetAttributeString(element, "Type", BKElementTypeGetName(group.m_iElementType));
    // The base of all entries of this group. For block 1 and group 2 it ends in
    // "Elements0001-0002", and the other entries append "-IDs", "-ExpansionMapping", "-Directions"
    // and "-Eccentricities".
    const BKString name = BKString::Formatted(u"%s-%.4d", base.GetText(), position);
    BKString idName;
    if (m_bWithID)
    {
        idName = name + BKString(u"-IDs");
        if (!database->WriteDataInt(idName, group.m_aiElementIDs, 1))
            return PropagateError(location, database, BKString());
    }
    // These values need no conversion, so they are written straight from the group without a
    // second copy in memory.
    if (m_bMapToNodeIDs || group.m_aiConnectivity.IsEmpty())
    {
        if (!database->WriteDataInt(name, group.m_aiConnectivity, 1))
            return PropagateError(location, database, BKString());
    }
    else
    {
        // Stored 1-based; an index without a 1-based form would not read back.
        BKIntArray stored;
        // The conversion goes into a separate array because the group stays in use after writing
        // and must keep its 0-based indices.
        const int n = group.m_aiConnectivity.GetCount();
        if (!stored.Alloc(n, -1, true))
            return SetAllocError(location);
        const int* from = group.m_aiConnectivity.GetData();
        int* to = stored.GetData();
        int bad = 0;
        for (int i = 0; i < n; ++i)
        {
            // Noted instead of leaving the loop, as in ToZeroBased. The addition is unsigned
            // because INT_MAX + 1 would be undefined: index 7 is stored as 8, and -1 as 0.
            bad |= from[i] == INT_MAX;
            to[i] = int(unsigned(from[i]) + 1u);
        }
        // Tested before the entry is written, so connectivity with a wrapped value does not reach
        // the archive.
        if (bad)
            return SetError(location, kIllegalParameters,
                            u"Element group %d holds a node index without a 1-based form",
                            position);
        if (!database->WriteDataInt(name, stored, 1))
            return PropagateError(location, database, BKString());
    }
    // The count recorded is the number of elements, not of node references; the reader multiplies
    // it by the nodes per element again. The ID name is empty for a block without IDs.
    if (!database->AddFile(element, name, count, idName))
        return SetErrorFrom(location, database, kFileWriteError, u"Error adding '%s' to database.",
                            name.GetText());
    if (!withSections)
        return true;
    const BKString mappingName = name + BKString(u"-ExpansionMapping");
    const BKString directionName = name + BKString(u"-Directions");
    const BKString eccentricityName = name + BKString(u"-Eccentricities");
    if (!database->WriteDataInt(mappingName, group.m_aiCrossSectionMapping, 1) ||
        !database->WriteDataVector(directionName, group.m_avDirections) ||
        !database->WriteDataVector(eccentricityName, group.m_avEccentricities))
        return PropagateError(location, database, BKString());
    // The rows hold references to the three names above, which live until the method returns. The
    // element names must match those that ReadGroup looks up, or the section data would not be
    // found again.
    const struct
    {
        const char* element;
        const BKString& name;
        int count;
    } references[] = {
        {"ElementToCrossSectionMapping", mappingName, group.m_aiCrossSectionMapping.GetCount()},
        {"Directions", directionName, group.m_avDirections.GetCount()},
        {"Eccentricities", eccentricityName, group.m_avEccentricities.GetCount()},
    };
    for (const auto& reference : references)
        if (!database->AddFileInfo(element, reference.element, reference.name, reference.count))
            return SetErrorFrom(location, database, kFileWriteError,
                                u"Error adding '%s' to database.", reference.name.GetText());
    return true;
}

// Pointers handed out by GetElementGroup and GetPropertyArray are invalid afterwards. The
// attributes of the block, such as the node block ID and the ID flag, keep their values.
void JRFxElementBlock::FreeBlock()
{
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
        delete m_apGroups[g];
    m_apGroups.SetSize(0);
    for (int k = 0; k < m_apPropertyArrays.GetCount(); ++k)
        delete m_apPropertyArrays[k];
    m_apPropertyArrays.SetSize(0);
    SetDataRead(false);
}

// Lets a caller find the node block without loading any element data. While the block is unread
// each call parses the document again and stores nothing in the block. The result is -1 both for a
// missing attribute and for a document that cannot be read.
int JRFxElementBlock::ReadNodeBlockID()
{
    if (IsDataRead())
        return m_iNodeBlockID;
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    return root ? BKXmlElement::GetAttributeInt(root, "NodeBlock", -1) : -1;
}

JRFxElementGroup* JRFxElementBlock::GetElementGroup(int index) const
{
    return index >= 0 && index < m_apGroups.GetCount() ? m_apGroups[index] : nullptr;
}

// Sums over the groups in memory in 64 bits and leaves the range check to the callers, which
// answer an excess in different ways.
void JRFxElementBlock::GetTotals(int64_t& elements, int64_t& connectivity) const
{
    elements = 0;
    connectivity = 0;
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        elements += m_apGroups[g]->m_iNumElements;
        connectivity += m_apGroups[g]->GetExpectedConnectivitySize();
    }
}

int JRFxElementBlock::GetNumElements()
{
    int64_t elements = 0;
    int64_t connectivity = 0;
    // Groups added by a writer count too, although the data-read flag is not set for them. A total
    // beyond an int gives -1 here, whereas a failure on the document path below gives 0.
    if (IsDataRead() || m_apGroups.GetCount() > 0)
    {
        GetTotals(elements, connectivity);
        return FitsInt(elements) ? int(elements) : -1;
    }
    // Unread: the document alone, without the data.
    JRFxXmlDocument document(false);
    const TiXmlElement* root = GetRootElement(document);
    if (!root)
        return 0;
    // These three members are refreshed as a side effect, so they are known after a count even
    // though no group has been read.
    m_iNodeBlockID = BKXmlElement::GetAttributeInt(root, "NodeBlock", -1);
    m_bMapToNodeIDs = BKXmlElement::GetAttributeBool(root, "MapToNodeIDs", false);
    m_bWithID = BKXmlElement::GetAttributeBool(root, "WithID", false);
    for (const TiXmlElement* group = BKXmlElement::FirstChildElement(root, "ElementGroup"); group;
         group = BKXmlElement::NextSiblingElement(group, "ElementGroup"))
    {
        const TiXmlElement* file = BKXmlElement::FirstChildElement(group, "File");
        // A group without "File" or without a positive count adds nothing to the sum. ReadGroup is
        // stricter and refuses a missing or negative count, so a number returned here does not
        // prove that the block can be read.
        const int count = BKXmlElement::GetAttributeInt(file, "NumItems", 0);
        if (file && count > 0)
            elements += count;
        // Tested after each group, so the sum exceeds an int by one group at most before the loop
        // ends.
        if (count == INT_MAX || !FitsInt(elements))
        {
            SetError(BK_JRFX_BLOCKS_LOCATION("JRFxElementBlock::GetNumElements()"), kInvalidXml,
                     u"The element groups hold more elements than the block can count "
                     u"(Element block ID %d)",
                     GetID());
            return 0;
        }
    }
    return int(elements);
}

// Covers only the groups in memory, so an unread block gives 0. A total that does not fit an int
// gives -1.
int JRFxElementBlock::GetConnectivitySize() const
{
    int64_t elements = 0;
    int64_t connectivity = 0;
    GetTotals(elements, connectivity);
    return FitsInt(connectivity) ? int(connectivity) : -1;
}

// Returns a 0-based index over all groups. With groups of 10 and 5 elements, an ID found at
// position 2 of the second group gives 12. If groups share an ID, the earliest group wins; a block
// without IDs gives -1.
int JRFxElementBlock::GetElementIndex(int elementID) const
{
    int first = 0;
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        const JRFxElementGroup* group = m_apGroups[g];
        const int index = group->m_aiElementIDs.Find(elementID, 0, true);
        if (index >= 0)
            return first + index;
        // Advances by the number of elements, not of IDs, so the result matches the element order
        // that GetFEMElements builds.
        first += group->m_iNumElements;
    }
    return -1;
}

bool JRFxElementBlock::GetCombinedElementIDArray(BKIntArray& ids)
{
    const BKString location =
        BK_JRFX_BLOCKS_LOCATION("JRFxElementBlock::GetCombinedElementIDArray()");
    // For an unread block this count comes from the document, but the loop below then finds no
    // groups, so no IDs are appended.
    const int count = GetNumElements();
    if (count <= 0)
        ids.Free();
    else if (!ids.Alloc(count))
        return SetAllocError(location);
    // The IDs are joined in group order, so a position in the result agrees with the index from
    // GetElementIndex.
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
        if (!ids.AddGrow(m_apGroups[g]->m_aiElementIDs))
            return SetAllocError(location);
    return true;
}

BKIntArray* JRFxElementBlock::GetPropertyArray(int index) const
{
    return index >= 0 && index < m_apPropertyArrays.GetCount() ? m_apPropertyArrays[index]
                                                               : nullptr;
}

bool JRFxElementBlock::AddPropertyArray(const BKIntArray& values)
{
    BKIntArray* copy = new (std::nothrow) BKIntArray(values);
    // The copy constructor cannot return a failure, so the counts are compared to detect a copy
    // that came out short. In each failing case the copy is deleted, which is harmless for null.
    if (!copy || copy->GetCount() != values.GetCount() ||
        !m_apPropertyArrays.SetAtGrow(m_apPropertyArrays.GetCount(), copy))
    {
        delete copy;
        return false;
    }
    return true;
}

// The block owns the group; the caller gets the pointer to fill in the arrays. Nothing checks the
// type or the count here: WriteGroup and GetFEMElements test them against the arrays when the
// group is used. The data-read flag stays as it was, so a ReadBlock on an unread block would
// delete the group.
JRFxElementGroup* JRFxElementBlock::AddElementGroup(int elementType, int numElements)
{
    JRFxElementGroup* group = new (std::nothrow) JRFxElementGroup;
    if (!group || !m_apGroups.SetAtGrow(m_apGroups.GetCount(), group))
    {
        delete group;
        return nullptr;
    }
    group->m_iElementType = elementType;
    group->m_iNumElements = numElements;
    return group;
}

// Joins all groups into one new element set, with the groups' elements in list order. The groups
// are checked first, then the totals, and only then is memory allocated, so a failure returns null
// without changing the block. With take set, a single group's connectivity may be moved into the
// set instead of copied.
BKDataFEMElements* JRFxElementBlock::GetFEMElements(bool take)
{
    const BKString location = BK_JRFX_BLOCKS_LOCATION("JRFxElementBlock::GetFEMElements()");
    // Groups made by a writer are accepted without the flag, while a block that was read and has
    // no groups yields an empty set.
    if (!IsDataRead() && m_apGroups.GetCount() == 0)
    {
        SetError(location, kNoData, u"Element block ID %d is not read", GetID());
        return nullptr;
    }
    int64_t totalElements = 0;
    int64_t totalConnectivity = 0;
    GetTotals(totalElements, totalConnectivity);
    // A read block always holds its data; groups made by a writer may not.
    for (int g = 0; g < m_apGroups.GetCount(); ++g)
    {
        const JRFxElementGroup& group = *m_apGroups[g];
        const int64_t expected = group.GetExpectedConnectivitySize();
        // Negative counts are refused before the totals are tested, since a negative group could
        // otherwise hide an excess in another. The size checks are also what makes the copies
        // below stay inside the source arrays.
        if (group.m_iNumElements < 0 ||
            group.m_aiConnectivity.GetCount() != (expected > 0 ? expected : 0) ||
            (m_bWithID && group.m_aiElementIDs.GetCount() != group.m_iNumElements))
        {
            SetError(location, kInconsistentData,
                     u"Element group %d does not hold the data of its %d elements (Element "
                     u"block ID %d)",
                     g + 1, group.m_iNumElements, GetID());
            return nullptr;
        }
    }
    // From here on the element and reference counts can be narrowed to int, and the running
    // offsets below cannot overflow.
    if (!FitsInt(totalElements) || !FitsInt(totalConnectivity))
    {
        SetError(location, kInconsistentData,
                 u"The element groups hold more elements or node references than an element "
                 u"set can count (Element block ID %d)",
                 GetID());
        return nullptr;
    }
    const int numGroups = m_apGroups.GetCount();
    const int numElements = int(totalElements);
    // A big model's connectivity is the biggest array it has: moved, it is never held twice.
    const bool move = take && numGroups == 1 && totalConnectivity > 0 &&
                      m_apGroups[0]->m_aiConnectivity.IsOwner();
    BKDataFEMElements* elements = new (std::nothrow) BKDataFEMElements;
    // No connectivity is allocated when the group's array is to be moved in. The memory comes
    // before the move, so a failed allocation leaves the group intact.
    if (!elements || !elements->Allocate(numElements, move ? 0 : int(totalConnectivity),
                                         numGroups > 1, m_bWithID, false, 0, true))
    {
        delete elements;
        SetAllocError(location);
        return nullptr;
    }
    // The group gives up its connectivity here but keeps its element count, and the data-read flag
    // stays set. To use the group's connectivity again, the block has to be freed and read anew.
    if (move)
        elements->m_aiConnectivity.Attach(m_apGroups[0]->m_aiConnectivity.Detach(),
                                          int(totalConnectivity));
    // One group means one type for the whole set; with several groups the type is filled in per
    // element in the loop below.
    if (numGroups == 1)
        elements->SetElementType(m_apGroups[0]->m_iElementType);
    // Fetched only after the move, because attaching gives the array a different buffer.
    int* connectivity = elements->m_aiConnectivity.GetData();
    int* starts = elements->m_aiElementStart.GetData();
    int32_t* types = elements->m_piElementTypes;
    int* ids = elements->m_paiElementIDs ? elements->m_paiElementIDs->GetData() : nullptr;
    // The write position counted in elements, for starts, types and IDs; the offset counts node
    // references.
    int j = 0;
    int offset = 0;
    for (int g = 0; g < numGroups; ++g)
    {
        const JRFxElementGroup& group = *m_apGroups[g];
        const int count = group.m_iNumElements;
        const int m = group.GetNumNodesPerElement();
        // Skipped for empty groups, whose data pointer may be null, and for the moved array, which
        // is already in place.
        if (!move && m > 0 && count > 0)
            std::memcpy(connectivity + offset, group.m_aiConnectivity.GetData(),
                        size_t(count) * size_t(m) * sizeof(int));
        // Each start is the position of the element's first node reference. Three elements of 8
        // nodes followed by two of 4 give 0, 8, 16 and then 24, 28. Elements without nodes all get
        // the current offset.
        CountUp(starts + j, count, offset, m);
        if (types)
            std::fill_n(types + j, count, group.m_iElementType);
        if (ids && count > 0)
            std::memcpy(ids + j, group.m_aiElementIDs.GetData(), size_t(count) * sizeof(int));
        j += count;
        offset += count * m;
    }
    elements->SetNumElements(numElements);
    return elements;
}

// Returns null when the allocation fails, which the factory passes on without recording an error.
JRFxBlock* JRFxMakeElementBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxElementBlock(database, id);
}
