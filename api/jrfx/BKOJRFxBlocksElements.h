// JRFxElementBlock: the "Elements" block of a JRFx database, the finite elements of one model
// piece as element groups of one element type each, in file order. Their node references
// point into one node block: 0-based node indices in memory (1-based in the entries), or node
// IDs of that block. Per group, optional element IDs and a beam cross-section assignment
// (section position, direction and eccentricities per element, tied to a cross-sections
// block); per block, int property arrays of one value per element. GetFEMElements turns the
// block into the data model's element set.
#pragma once

#include "BKOArray.h"
#include "BKOJRFxBlocks.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKDataFEMElements;
class JRFxDatabase;

// One element group, owned by its block.
class JRFxElementGroup
{
public:
    JRFxElementGroup() = default;
    JRFxElementGroup(const JRFxElementGroup&) = delete;
    JRFxElementGroup& operator=(const JRFxElementGroup&) = delete;

    // The node count of the group's type in the element-type table; 0 for types 20 and 21
    // and for numbers outside the table.
    int GetNumNodesPerElement() const;
    // Element count x nodes per element.
    int64_t GetExpectedConnectivitySize() const;

    // Index into the element-type table; 21 (none) when made.
    int32_t m_iElementType = 21;
    int32_t m_iNumElements = 0;
    // The nodes of each element in the type's node order, element after element.
    BKIntArray m_aiConnectivity;
    // One ID per element, only when the block carries element IDs.
    BKIntArray m_aiElementIDs;
    // Per element the 0-based position of its section in the cross-sections block.
    BKIntArray m_aiCrossSectionMapping;
    // One orientation direction per element.
    BKVectorArray m_avDirections;
    // NumEccPerElement offset vectors per element, element after element.
    BKVectorArray m_avEccentricities;
};

class JRFxElementBlock : public JRFxBlock
{
public:
    JRFxElementBlock(JRFxDatabase* database, int id);
    ~JRFxElementBlock() override;

    // All groups and property arrays at once; true at once while they are in memory.
    bool ReadBlock() override;
    bool WriteBlock() override;
    void FreeBlock() override;

    // -1 until read.
    int GetNodeBlockID() const { return m_iNodeBlockID; }
    // The member when the block is read; otherwise the document's "NodeBlock" without
    // storing it or reading any data (-1 when absent or when the document cannot be read).
    int ReadNodeBlockID();
    bool IsMappedToNodeIDs() const { return m_bMapToNodeIDs; }
    bool HasElementIDs() const { return m_bWithID; }
    // -1: no cross-sections block.
    int GetCrossSectionsID() const { return m_iCrossSectionsID; }
    int GetNumEccPerElement() const { return m_iNumEccPerElement; }

    int GetNumElementGroups() const { return m_apGroups.GetCount(); }
    // Null outside 0 to count-1.
    JRFxElementGroup* GetElementGroup(int index) const;

    // The sum of the groups' element counts. On a block neither read nor holding groups it
    // reads the document alone (keeping "NodeBlock", "MapToNodeIDs" and "WithID") and sums
    // the groups' "NumItems"; 0 when the document cannot be read or its counts are refused.
    // -1 when the groups' sum does not fit an int (only groups made by a writer can).
    int GetNumElements();
    // The sum over the groups of element count x nodes per element; -1 when it does not fit
    // an int.
    int GetConnectivitySize() const;
    // The block-wide index of the first element with the ID, or -1.
    int GetElementIndex(int elementID) const;
    // The element IDs of all groups in group order (empty without element IDs).
    bool GetCombinedElementIDArray(BKIntArray& ids);

    int GetNumPropertyArrays() const { return m_apPropertyArrays.GetCount(); }
    // Null outside 0 to count-1.
    BKIntArray* GetPropertyArray(int index) const;
    // Appends a copy; false when it cannot be made.
    bool AddPropertyArray(const BKIntArray& values);

    // A new element set owned by the caller (starts, per-element types with more than one
    // group, IDs with element IDs; the connectivity copied unchanged), or null with the
    // error recorded. Works on the loaded groups. With take, the connectivity of a block of
    // one group moves into the set instead of being copied: the block is then to be freed
    // before anything reads its groups' connectivity again.
    BKDataFEMElements* GetFEMElements(bool take = false);

    // For writers and tools: the block's settings and groups before WriteBlock.
    void SetNodeBlockID(int id) { m_iNodeBlockID = id; }
    void SetMappedToNodeIDs(bool on) { m_bMapToNodeIDs = on; }
    void SetHasElementIDs(bool on) { m_bWithID = on; }
    // The cross-section data of the groups are written only with an ID of 0 or more.
    void SetCrossSectionsID(int id) { m_iCrossSectionsID = id; }
    void SetNumEccPerElement(int n) { m_iNumEccPerElement = n; }
    // Appends an empty group of the type with the element count, owned by the block; the
    // caller fills its arrays. Null when it cannot be made.
    JRFxElementGroup* AddElementGroup(int elementType, int numElements);

private:
    // Reads one "ElementGroup" into a new group appended to the list; false with the error
    // recorded (the group discarded).
    // The totals of the groups read before, grown by this one: elements, node references
    // and elements of types without nodes.
    bool ReadGroup(const TiXmlElement* element, int position, int64_t& elements,
                   int64_t& connectivity, int64_t& withoutNodes);
    bool ReadProperties(const TiXmlElement* element);
    bool WriteGroup(TiXmlElement* root, const BKString& base, const JRFxElementGroup& group,
                    int position);
    // Element and connectivity totals of the groups, in 64 bits.
    void GetTotals(int64_t& elements, int64_t& connectivity) const;

    int32_t m_iNodeBlockID = -1;
    int32_t m_iCrossSectionsID = -1;
    int32_t m_iNumEccPerElement = -1;
    bool m_bWithID = false;
    bool m_bMapToNodeIDs = false;
    BKOArray<JRFxElementGroup*> m_apGroups;
    BKOArray<BKIntArray*> m_apPropertyArrays;
};

// The factory's maker of type 2: a new element block, or null when it cannot be made.
JRFxBlock* JRFxMakeElementBlock(JRFxDatabase* database, int id);
