// Pick and selection records: the pick ray of a view, the identity of one picked or
// selected item (BKSelectItem), a hit (BKPickItem: an item with its distance), the list of
// hits of one pick (BKPickResult), and the selection of a frame set (BKSelectionManager),
// which also switches the highlights of the parts it names.
//
// The selection manager reaches its frame set, frames and parts through the three small
// interfaces declared here (BKSelectionFrameSet, BKSelectionFrame, BKSelectionPart); the
// frame set, frame and display part implement them.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <climits>
#include <cstdint>

class BKIntArray;
class BKKavrioAPIInstance;
class BKVectorArray;
class BKView;

// Item types of picks and selections.
enum : int
{
    BK_PICK_ITEM_NONE = 0,
    BK_PICK_ITEM_NODE = 1,
    BK_PICK_ITEM_POLYGON = 2,
    BK_PICK_ITEM_POLYGON_EDGE = 3,
    BK_PICK_ITEM_ELEMENT = 4,
    BK_PICK_ITEM_ELEMENT_NODE = 5,
    BK_PICK_ITEM_ELEMENT_FACE = 6,
    BK_PICK_ITEM_ELEMENT_FACE_NODE = 7,
    BK_PICK_ITEM_ELEMENT_EDGE = 8,
    BK_PICK_ITEM_PART = 9,
    BK_PICK_ITEM_INTERSECTION = 10,
    BK_PICK_ITEM_3D_COORDINATE = 11,
    BK_PICK_ITEM_2D_COORDINATE = 12,
};

// The ray a view shoots through a window point. The view fills it; the tolerance is the
// pick tolerance divided by the zoom factor.
struct BKPickRay
{
    BKPickRay()
        : m_vOrigin(0.0f, 0.0f, 0.0f), m_vDirection(0.0f, 0.0f, 0.0f), m_fTolerance(0.005f),
          m_pView(nullptr), m_aiWindowPoint{INT_MAX, INT_MAX}, m_iPickMode(2)
    {
    }

    BKVector m_vOrigin;
    // Unit length.
    BKVector m_vDirection;
    float m_fTolerance;
    BKView* m_pView;
    // INT_MAX: undefined.
    int32_t m_aiWindowPoint[2];
    int32_t m_iPickMode;
};

// The identity of one item: which part of which frame, and which node, polygon, element or
// point in it. -1 (255 for the byte members) is undefined; a query uses undefined fields as
// wildcards.
class BKSelectItem : public BKObject
{
public:
    BKSelectItem();
    BKSelectItem(const BKSelectItem& other);
    // Copies every identity field; the object's class name stays.
    BKSelectItem& operator=(const BKSelectItem& other);

    // Node for 1, polygon for 2, polygon edge for 3, element for 4 to 7, part for 9, else -1.
    int GetItemIndex(int type) const;
    // Element node for 5, element face for 6, element face node for 7, else -1.
    int GetSubItemIndex(int type) const;
    // Whether the fields that identify an item of the type are defined.
    bool HasItem(int type) const;
    // Whether this stored item is the one the query names, the query's undefined fields
    // matching anything. The FEM model ID and the frame are not compared.
    bool IsSameItem(const BKSelectItem& query, int type) const;
    BKIntPair GetGeometryPartIDs() const { return BKIntPair(m_iGeometryID, m_part.second); }
    // The item's label text for the type ("1001", "3:#17", "42.1", "#2:5", ...).
    BKString FormatItemText(int type) const;
    void Dump() override;

    uint8_t m_ucPartType;
    // For a derived part: its position in the frame's list of that kind and its own number.
    BKIntPair m_partTypeItem;
    int32_t m_iPartItemVersion;
    int32_t m_iGeometryID;
    int32_t m_iFEMModelID;
    // (index in the frame, part ID).
    BKIntPair m_part;
    // (index in the frame set, state ID).
    BKIntPair m_frame;
    // (index in the part, user ID).
    BKIntPair m_element;
    BKIntPair m_node;
    int32_t m_iPolygon;
    int32_t m_iPolygonEdge;
    uint8_t m_ucElementNode;
    uint8_t m_ucElementFace;
    uint8_t m_ucElementFaceNode;
    // The hit point in world coordinates; undefined (FLT_MAX) when none.
    BKVector m_v3DCoordinate;
};

// A hit: an item and its distance along the pick ray.
class BKPickItem : public BKSelectItem
{
public:
    BKPickItem();
    BKPickItem(const BKPickItem& other);
    BKPickItem& operator=(const BKPickItem& other);

    // 1e30 when there is no hit.
    float m_fDistance;
};

using BKPickItemArray = BKAEX<BKPickItem, BKANRC, BKADP, BKANP>;

// The hits of one pick, in the order added. With keep all every hit is kept, otherwise one
// item that each addition overwrites.
class BKPickResult : public BKObject
{
public:
    BKPickResult();
    BKPickResult(const BKPickResult&) = delete;
    BKPickResult& operator=(const BKPickResult&) = delete;

    void SetKeepAll(bool keepAll) { m_bKeepAll = keepAll; }
    bool GetKeepAll() const { return m_bKeepAll; }

    int GetNumItems() const { return m_apItems.GetCount(); }
    // Null outside 0..count-1.
    BKPickItem* GetItem(int i) const;
    BKPickItem* GetFirstItem() const { return GetItem(0); }

    // Appends a copy (keep all, or an empty list) or overwrites the single item. False,
    // the list unchanged, when memory runs out.
    bool Add(const BKPickItem& item);
    // Keeps only the nearest hits: a nearer item clears the list first, a farther one (or
    // one that does not compare) is dropped; an equally near one is added.
    bool AddNearest(const BKPickItem& item);
    // Add of every item of the other result (only its first without keep all).
    bool AddAll(const BKPickResult& other);
    // Keeps whichever of the two results is nearer; equally near results are joined.
    bool MergeNearest(const BKPickResult& other);
    void Clear();

    // Each stores one value into every item.
    void SetPart(const BKIntPair& part);
    void SetFrameIndex(int index);
    void SetFrameID(int id);
    void SetGeometryID(int id);
    void SetFEMModelID(int id);
    void SetPartTypeItem(const BKIntPair& item);
    void SetPartItemVersion(int version);

private:
    BKPickItemArray m_apItems;
    bool m_bKeepAll;
};

// A display part as the selection sees it: its identity, its item lookups and its
// highlight record.
class BKSelectionPart
{
public:
    virtual ~BKSelectionPart() = default;
    // Position in the frame.
    virtual int GetIndex() const = 0;
    virtual int GetPartID() const = 0;
    // The part key: geometry ID, part ID, state ID, FEM model ID.
    virtual void GetIDs(BKPartKey& key) const = 0;
    virtual int GetDataGeometryID() const = 0;
    virtual int GetNumDataElements() const = 0;
    // -1 when no element has the ID.
    virtual int FindElementIndex(int id) const = 0;
    // -1 without IDs (i + 1 with indexFallback).
    virtual int GetElementID(int i, bool indexFallback) const = 0;
    virtual int GetNumNodes() const = 0;
    virtual int FindNodeIndex(int id) const = 0;
    virtual int GetNodeID(int i, bool indexFallback) const = 0;
    virtual void SetHighlighted(bool on) = 0;
    // The number of items accepted.
    virtual int AddHighlightItems(int type, const BKIntArray& items,
                                  const BKIntArray& subItems) = 0;
    virtual bool RemoveHighlightItems(int type, const BKIntArray& items,
                                      const BKIntArray& subItems) = 0;
    virtual int AddHighlight3DCoordinates(const BKVectorArray& points) = 0;
    virtual bool RemoveHighlight3DCoordinates(const BKVectorArray& points) = 0;
    virtual void ClearHighlights() = 0;
};

using BKSelectionPartArray = BKOArray<BKSelectionPart*, BKSelectionPart*>;

// A frame as the selection sees it: its parts and its state.
class BKSelectionFrame
{
public:
    virtual ~BKSelectionFrame() = default;
    virtual int GetNumParts() const = 0;
    // Null for an empty slot or outside the range.
    virtual BKSelectionPart* GetPart(int i) const = 0;
    virtual int GetStateID() const = 0;
};

// The frame set as its selection manager sees it.
class BKSelectionFrameSet
{
public:
    virtual ~BKSelectionFrameSet() = default;
    // The frame set's drawing is stale.
    virtual void UpdateStamp() = 0;
    // Empties parts, then adds the part at the index in every frame whose geometry and part
    // IDs match (-1 matches anything; index -1: every part of every frame).
    virtual bool GetParts(int partIndex, int geometryID, int partID,
                          BKSelectionPartArray& parts) const = 0;
    // -1 when no frame shows the state.
    virtual int FindFrameIndexByStateID(int stateID) const = 0;
};

using BKSelectItemArray = BKAEX<BKSelectItem, BKANRC, BKADP, BKANP>;

// The selected items of one frame set, all of one item type, and the options of selecting
// and of drawing their highlights.
class BKSelectionManager : public BKObject
{
public:
    BKSelectionManager();
    // Clears the selection, removing its highlights.
    ~BKSelectionManager() override;
    BKSelectionManager(const BKSelectionManager&) = delete;
    BKSelectionManager& operator=(const BKSelectionManager&) = delete;

    void SetFrameSet(BKSelectionFrameSet* frameSet);
    BKSelectionFrameSet* GetFrameSet() const { return m_pFrameSet; }
    void UpdateStamp();

    // A change of type empties the selection. Always true.
    bool SetItemType(int type);
    int GetItemType() const { return m_iItemType; }
    int GetNumItems() const { return m_apItems.GetCount(); }
    // Null outside 0..count-1.
    BKSelectItem* GetItem(int i) const;

    void SetAppend(bool append) { m_bAppend = append; }
    bool GetAppend() const { return m_bAppend; }
    void SetToggle(bool toggle) { m_bToggle = toggle; }
    bool GetToggle() const { return m_bToggle; }
    void SetHighlight(bool highlight) { m_bHighlight = highlight; }
    bool GetHighlight() const { return m_bHighlight; }
    void SetShowHighlights(bool show) { m_bShowHighlights = show; }
    bool GetShowHighlights() const { return m_bShowHighlights; }
    void SetHighlightColor(const BKRGBColor& color) { m_highlightColor = color; }
    const BKRGBColor& GetHighlightColor() const { return m_highlightColor; }
    void SetHighlightLineWidth(int width) { m_iHighlightLineWidth = width; }
    int GetHighlightLineWidth() const { return m_iHighlightLineWidth; }
    void SetLabelMode(int mode);
    int GetLabelMode() const { return m_iLabelMode; }
    void SetLabelVariant(int variant) { m_iLabelVariant = variant; }
    int GetLabelVariant() const { return m_iLabelVariant; }
    void SetLabelPrefix(const BKString& prefix);
    const BKString& GetLabelPrefix() const { return m_sLabelPrefix; }

    // Selects the item: a new one joins (append) or replaces the selection, one already
    // selected is removed (toggle) or refreshed. False for an item without the selection's
    // type or when memory runs out.
    bool Add(const BKSelectItem& item);
    // Every hit of the pick; an empty result clears the selection unless append is on.
    bool AddPickResult(const BKPickResult& result);
    void Remove(int index);
    void Clear();
    // The first index from start on whose item is the one the query names, or -1.
    int FindItem(const BKSelectItem& query, int type, int start) const;

    bool HighlightItem(int index, bool on);
    bool HighlightAll();
    bool ClearHighlights();

    // Selects element (or node) element[0] of the matching parts of the frame, or finds it
    // by its ID element[1] when the index is negative; a missing ID is written back.
    bool SelectElement(BKSelectionFrame* frame, int element[2], const int part[2], int femModelID);
    bool SelectNode(BKSelectionFrame* frame, int node[2], const int part[2], int femModelID);

    void Dump() override;

private:
    bool SelectByNumber(int type, BKSelectionFrame* frame, int item[2], const int part[2],
                        int femModelID);

    int32_t m_iItemType;
    BKSelectItemArray m_apItems;
    BKSelectionFrameSet* m_pFrameSet;
    bool m_bAppend;
    bool m_bToggle;
    bool m_bHighlight;
    bool m_bShowHighlights;
    BKRGBColor m_highlightColor;
    int32_t m_iHighlightLineWidth;
    int32_t m_iLabelMode;
    int32_t m_iLabelVariant;
    BKString m_sLabelPrefix;
};

// "None", "Node", ... "A 2D coordinate"; "Unknown" for other codes.
BKString BKGetPickItemTypeName(int type);
// The ID in decimal when it is not negative, else "part:#index" counted from 1.
BKString BKFormatNodeID(int id, int index, int partIndex);
BKString BKFormatElementID(int id, int index, int partIndex);
// The current library instance.
BKKavrioAPIInstance* BKGetAPIInstance();
