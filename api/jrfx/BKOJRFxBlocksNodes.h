// The geometry blocks of a JRFx database: JRFxNodeBlock ("Nodes", node coordinates with
// optional node IDs) and JRFxIndexedFaceSetBlock ("IndexedFaceSet", polygons as references
// into one node block, for surface-only parts). Each reads its block document and data
// entries on demand, frees them again and writes them back.
#pragma once

#include "BKOArray.h"
#include "BKOJRFxBlocks.h"

class BKPartIFS;

class JRFxNodeBlock : public JRFxBlock
{
public:
    JRFxNodeBlock(JRFxDatabase* database, int id);
    ~JRFxNodeBlock() override;

    // Document, coordinates and (with "WithID") node IDs, once; a document without "File" or
    // with a blank "Filename" is a block without nodes.
    bool ReadBlock() override;
    // Coordinates under GetXmlFileName(), the IDs under that name + "-IDs", then the document.
    bool WriteBlock() override;
    // Drops the IDs and their lookup, frees the coordinates, clears the data-read flag.
    void FreeBlock() override;

    // Empty before reading. Writers fill it before WriteBlock.
    BKVectorArray& GetNodes() { return m_aNodes; }
    const BKVectorArray& GetNodes() const { return m_aNodes; }
    // Null when the block has no node IDs.
    BKIntArray* GetNodeIDs() const { return m_pNodeIDs; }
    bool HasNodeIDs() const { return m_pNodeIDs != nullptr; }
    // With node IDs the index of the first node carrying the ID, else the ID itself when it
    // is a node index (0 to count-1); -1 when not found.
    int GetIndexOfID(int id);

    // For writers: the block's node IDs, one per node (copied; the lookup is rebuilt on
    // use). Null removes them. False on a failed allocation.
    bool SetNodeIDs(const BKIntArray* ids);

private:
    void DeleteNodeIDs();
    // The ID lookup: nothing when the IDs are already ascending, else the node positions in
    // ascending order of (ID, position), so that the first of equal IDs is found. False when
    // it cannot be allocated.
    bool BuildIDLookup();

    BKVectorArray m_aNodes;
    BKIntArray* m_pNodeIDs = nullptr;
    BKIntArray* m_pIDLookup = nullptr;
    bool m_bIDLookupBuilt = false;
};

class JRFxIndexedFaceSetBlock : public JRFxBlock
{
public:
    JRFxIndexedFaceSetBlock(JRFxDatabase* database, int id);
    ~JRFxIndexedFaceSetBlock() override;

    // Document and connects entry (and with "WithID" the IDs entry), once. The stored
    // 1-based connects with negated polygon ends become 0-based references and polygon
    // starts; connects that do not end exactly "NumPolygons" polygons of 1 to 255 nodes
    // are refused (1256).
    bool ReadBlock() override;
    // The stored form of connects under GetXmlFileName(), IDs under that name + "-IDs".
    bool WriteBlock() override;
    // Empties connects and polygon starts, drops the IDs, clears the data-read flag.
    void FreeBlock() override;

    // -1 until read (or set).
    int GetNodeBlockID() const { return m_iNodeBlockID; }
    // The member once read; otherwise the document's "NodeBlock" without reading data or
    // storing it: -1 when absent or when the document cannot be read (error recorded).
    int ReadNodeBlockID();
    bool IsMappedToNodeIDs() const { return m_bMapToNodeIDs; }

    // 0-based node references (node IDs when mapped) of all polygons, one after the other.
    BKIntArray& GetConnects() { return m_aConnects; }
    const BKIntArray& GetConnects() const { return m_aConnects; }
    // Index into connects of each polygon's first node, ascending.
    BKIntArray& GetPolygonStarts() { return m_aPolygonStarts; }
    const BKIntArray& GetPolygonStarts() const { return m_aPolygonStarts; }
    int GetNumPolygons() const { return m_aPolygonStarts.GetCount(); }
    // One value per connects value, or null.
    BKIntArray* GetIDs() const { return m_pIDs; }

    // Reads the block and makes a new face set (the caller's) of its polygons; null on
    // failure, with the error recorded. The block keeps its data.
    BKPartIFS* GetIFS();

    // For writers.
    void SetNodeBlockID(int id) { m_iNodeBlockID = id; }
    void SetMappedToNodeIDs(bool mapped) { m_bMapToNodeIDs = mapped; }
    // Appends one polygon of 1 to 255 references; false for another size or a failed
    // allocation.
    bool AddPolygon(const int* nodes, int count);
    // Copied; null removes them. False on a failed allocation.
    bool SetIDs(const BKIntArray* ids);

private:
    // Turns the stored connects into references and polygon starts; false (1256 recorded)
    // when they do not form numPolygons polygons.
    bool DecodeConnects(int numPolygons);
    void DeleteIDs();

    int m_iNodeBlockID = -1;
    BKIntArray m_aConnects;
    BKIntArray m_aPolygonStarts;
    BKIntArray* m_pIDs = nullptr;
    bool m_bMapToNodeIDs = false;
};

// Factory makers of the two classes (std::nothrow; null on a failed allocation).
JRFxBlock* JRFxMakeNodeBlock(JRFxDatabase* database, int id);
JRFxBlock* JRFxMakeIndexedFaceSetBlock(JRFxDatabase* database, int id);
