// The JRF blocks of finite elements: "*ELEMENTS" (element groups of one element type each,
// over the nodes of one node block) and "*ELEMENTPROPERTIES" (one integer property per
// element of an element block).
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFWords.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKDataFEMElements;

// Node reference kinds of the face-set and element blocks.
enum JRFNodeReferenceKind : uint8_t
{
    JRF_MAP_NODE_INDICES = 0,
    JRF_MAP_NODE_IDS = 1,
    JRF_MAP_NODE_UNSTATED = 255
};

// Binary element type codes <-> element type numbers; an unlisted code is type 20
// ("%UNKNOWN"), which is written as 999.
int JRFElementTypeFromCode(int code);
int JRFElementTypeToCode(int type);

class JRFElementGroup
{
public:
    JRFElementGroup() = default;
    JRFElementGroup(const JRFElementGroup&) = delete;
    JRFElementGroup& operator=(const JRFElementGroup&) = delete;

    int GetElementType() const { return m_iElementType; }
    void SetElementType(int type) { m_iElementType = type; }
    int GetNumElements() const { return m_iNumElements; }
    void SetNumElements(int n) { m_iNumElements = n; }
    // Node references per element: the node count of the element type.
    int GetNumNodesPerElement() const;
    BKIntArray& GetConnectivity() { return m_aiConnectivity; }
    const BKIntArray& GetConnectivity() const { return m_aiConnectivity; }
    BKIntArray& GetElementIDs() { return m_aiElementIDs; }
    const BKIntArray& GetElementIDs() const { return m_aiElementIDs; }
    int GetCrossSectionBlockID() const { return m_iCrossSectionBlockID; }
    void SetCrossSectionBlockID(int id) { m_iCrossSectionBlockID = id; }
    int GetDirectionBlockID() const { return m_iDirectionBlockID; }
    void SetDirectionBlockID(int id) { m_iDirectionBlockID = id; }

    int32_t m_iElementType = 21;
    int32_t m_iNumElements = 0;
    BKIntArray m_aiConnectivity;
    BKIntArray m_aiElementIDs;
    int32_t m_iCrossSectionBlockID = -1;
    int32_t m_iDirectionBlockID = -1;
};

// The common part of the element and the indexed face set block: a part over the nodes of
// one node block, with name, description, colour and part id, and the kind of its node
// references.
class JRFPartBlock : public JRFBlock
{
public:
    JRFPartBlock(JRFParser* parser, int blockID, int nodeBlockID)
        : JRFBlock(parser, blockID), m_iNodeBlockID(nodeBlockID)
    {
    }
    ~JRFPartBlock() override;

    // The name, or the description when the name is empty.
    BKString GetName() const;
    const BKString& GetDescriptionText() const { return m_strDescription; }
    // Red, green, blue, or null when the block gives no colour.
    const float* GetColor() const { return m_pfColor; }
    int GetPartID() const { return m_iPartID; }
    int GetNodeBlockID() const { return m_iNodeBlockID; }
    uint8_t GetMapNodeIDs() const { return m_uMapNodeIDs; }
    // True once read when the references held are node IDs (kind 1, or kind 255 over a
    // node block with IDs), false when they are node indices counted from 0.
    bool HoldsNodeIDs() const { return m_bHoldsNodeIDs; }

protected:
    // The fields of a binary header record the two kinds share.
    struct PartHeader
    {
        int nodeBlockID = -1;
        BKString text;
        float color[3] = {0.0f, 0.0f, 0.0f};
        int withIDs = 0;
        int partID = -1;
        int kind = JRF_MAP_NODE_UNSTATED;
    };

    // A text header directive of both kinds ("%NO_ID", "%WITH_ID", "%NAME", "%COLORS",
    // "%PART_ID", "%MAP_NODE_IDS", "%MAP_NODE_INDICES"): 1 applied, 0 none of them, -1
    // failed (error recorded).
    int ApplyPartDirective(const BKString& line);
    // Binary: the node block id, the text, the colour and the id flag behind the sizes; and
    // the part id and the reference kind the record holds at its end when it is long enough.
    void ReadPartHeader(PartHeader& header);
    void ReadPartHeaderEnd(int headerSize, PartHeader& header);
    // Takes the fields over; a colour only when its red is not negative.
    bool TakePartHeader(const PartHeader& header);
    // Whether the references are written as node IDs: as held once read from a file,
    // else as the reference kind says.
    bool WritesNodeIDs() const
    {
        return m_bParsed ? m_bHoldsNodeIDs : m_uMapNodeIDs == JRF_MAP_NODE_IDS;
    }
    // Text: the id flag, the reference kind and the part id.
    void WritePartDirectives(bool withIDs, bool holdsIDs);
    // Binary: ends the data section and writes the 124-byte header record (the two counts
    // of the kind at 108 and 112), then the section.
    bool WritePartHeaderAndData(bool withIDs, bool holdsIDs, int count1, int count2);

    BKString m_strName;
    BKString m_strDescription;
    int32_t m_iNodeBlockID;
    float* m_pfColor = nullptr;
    bool m_bWithIDs = false;
    int32_t m_iPartID = -1;
    uint8_t m_uMapNodeIDs = JRF_MAP_NODE_INDICES;
    bool m_bHoldsNodeIDs = false;

private:
    bool SetColor(const float* rgb);
};

class JRFElementBlock : public JRFPartBlock
{
public:
    JRFElementBlock(JRFParser* parser, int blockID);
    ~JRFElementBlock() override;

    BKString GetDescription() override;
    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of elements.
    int GetNumEntries() override;
    bool FreeBlock() override;

    int GetNumElementGroups() const { return m_apGroups.GetCount(); }
    // No range check.
    JRFElementGroup* GetElementGroup(int i) const { return m_apGroups[i]; }
    // Takes ownership; the group array grows to i + 1 entries when needed (new entries
    // empty). A group held at i before is deleted.
    bool SetElementGroup(int i, JRFElementGroup* group);
    int GetNumElements() const;
    int GetNumElementNodes() const;
    bool HasElementIDs() const;

    int GetDescriptionBlockID() const { return m_iDescriptionBlockID; }
    bool UsesSections() const { return m_bUsesSections; }
    bool HasExtendedGroupHeaders() const { return m_bExtendedGroupHeaders; }

    // Binary: allocates and reads one group's elements from the loaded data section, then
    // resolves its node references.
    bool ReadElements(JRFElementGroup* group);

    // The elements of all groups in group order as one element structure (new, the
    // caller's), after checking the connectivity; null after recording an error. The data
    // must be read. With takeData, a block read from the file releases its data (read again
    // on its next use), and the arrays of a single group are handed over, not copied.
    BKDataFEMElements* GetFEMElements(bool takeData = false);
    // The element IDs of all groups in group order; empty without IDs.
    bool GetCombinedElementIDArray(BKIntArray& out);
    // Element number over all groups of the first element with the ID, -1 when none.
    int FindElementIndex(int elementID) const;

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    bool WriteText(bool holdsIDs);
    bool WriteBinary(bool holdsIDs);
    // Applies a header directive; false when the line is none (the element part begins).
    bool ApplyHeaderDirective(const BKString& line, bool& failed);
    // Applies the header directives from the next line on; line ends as the first line
    // that is none. False when a directive failed.
    bool ApplyHeaderDirectives(BKString& line);
    bool AppendGroup(int type);
    // zeroFill presets the values (text lines may leave some unwritten).
    bool AllocateGroup(JRFElementGroup& group, bool zeroFill);
    // Node references of a read group: kept as IDs or turned into indices counted from 0.
    bool ResolveGroupReferences(JRFElementGroup& group);
    void FreeGroups();

    int32_t m_iDescriptionBlockID = 0;
    bool m_bExtendedGroupHeaders = false;
    bool m_bUsesSections = false;
    BKOArray<JRFElementGroup*, JRFElementGroup*> m_apGroups;
    // Binary: the number of groups the header announces; the groups are made when the data
    // section is first read, so that a header cannot make the parse allocate at will.
    int32_t m_iAnnouncedGroups = 0;
    // Binary: length of the data section being read.
    int m_iSectionLength = 0;
};

class JRFElementPropertiesBlock : public JRFBlock
{
public:
    JRFElementPropertiesBlock(JRFParser* parser, int blockID);
    ~JRFElementPropertiesBlock() override;

    bool ResolveReferences() override;
    bool ParseBlock() override;
    bool ReadBlock() override;
    bool WriteBlock() override;
    // The number of property IDs the parse found.
    int GetNumEntries() override;
    bool FreeBlock() override;

    const BKIntArray& GetPropertyIDs() const { return m_aiPropertyIDs; }
    int GetNumPropertyIDs() const { return m_iNumPropertyIDs; }
    int GetElementBlockID() const { return m_iElementBlockID; }
    const BKString& GetName() const { return m_strName; }

private:
    bool ParseText();
    bool ParseBinary();
    bool ReadText();
    bool ReadBinary();
    // Text: applies a directive; the property ID of a data line (false when the line does
    // not begin with an integer).
    void ApplyDirective(const BKString& line);
    static bool GetLineValue(const BKString& line, int& value);

    BKIntArray m_aiPropertyIDs;
    int32_t m_iNumPropertyIDs = 0;
    BKString m_strName;
    int32_t m_iElementBlockID = -1;
};
