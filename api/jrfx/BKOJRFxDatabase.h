// JRFxDatabase: one database folder of a JRFx archive. It reads "Database.xml" (the identity
// of the database), then the table of contents "Database-TOC.xml" or, without one, every
// block XML document found in the folder, creates one block per entry, lets it read its
// metadata and keeps the blocks in a JRFxBlockDB, one ID-sorted list per block type. The
// same object reads and writes the blocks' data entries and writes block XML documents into
// the folder, recording each in a table of contents kept in memory.
#pragma once

#include <vector>

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

class BKFloatArray;
class BKIntArray;
class BKProgress;
class BKVectorArray;
class BKXmlDocument;
class BKXmlName;
class JRFxAccess;
class JRFxBlock;
class JRFxXmlDocument;
class TiXmlElement;

// Block types: the ids 0 to 17 and their names (element names in the table of contents,
// root names of the block documents, folder and file-name stems of their entries).
constexpr int JRFX_BT_NODES = 0;
constexpr int JRFX_BT_INDEXED_FACE_SET = 1;
constexpr int JRFX_BT_ELEMENTS = 2;
constexpr int JRFX_BT_GEOMETRY = 3;
constexpr int JRFX_BT_RESULT_VALUES = 4;
constexpr int JRFX_BT_RESULTS = 5;
constexpr int JRFX_BT_TEXTURE = 6;
constexpr int JRFX_BT_USER = 7;
constexpr int JRFX_BT_CROSS_SECTIONS = 8;
constexpr int JRFX_BT_DIRECTIONS = 9;
constexpr int JRFX_BT_STATE_INFO = 10;
constexpr int JRFX_BT_SET = 11;
constexpr int JRFX_BT_PLOT_2D = 12;
constexpr int JRFX_BT_PER_ELEMENT_PROPERTIES = 13;
constexpr int JRFX_BT_TRANSFORMATION_RESULT_VALUES = 14;
constexpr int JRFX_BT_TRANSFORMATION_RESULTS = 15;
constexpr int JRFX_BT_PRECOMPUTED_ITEM = 16;
constexpr int JRFX_BT_POSITION_RESULT_VALUES = 17;
constexpr int JRFX_NUM_BLOCK_TYPES = 18;
constexpr int JRFX_INVALID_BLOCK_TYPE = 999999;

// The namespace URI written as "xmlns" on the table of contents and on every block
// document; never examined when read.
extern const char* const JRFX_NAMESPACE_URI;

// The id of the first type whose name equals the text exactly (case-sensitive, whole text),
// or JRFX_INVALID_BLOCK_TYPE.
int JRFxBlockTypeFromName(const BKString& name);
// The name of ids 0 to 17, "INVALID_BLOCK" for every other value.
const char16_t* JRFxBlockTypeToName(int type);

// The blocks of one database: 18 lists, one per type, each strictly ascending by block ID.
// Every listed block holds one reference taken by AddBlock and released when it leaves the
// list. Type arguments must be 0 to 17.
class JRFxBlockDB : public BKObject
{
public:
    JRFxBlockDB();
    // Releases every block.
    ~JRFxBlockDB() override;

    JRFxBlockDB(const JRFxBlockDB&) = delete;
    JRFxBlockDB& operator=(const JRFxBlockDB&) = delete;

    int GetNumBlocks(int type) const;
    // Null when the index lies outside 0 to count-1.
    JRFxBlock* GetBlock(int type, int index) const;
    // One comparison when the IDs of the type run from 0 or 1 without gaps, a binary search
    // otherwise; -1 when the ID is not listed.
    int FindBlockIndex(int type, int id) const;
    JRFxBlock* FindBlock(int type, int id) const;
    // The index at which a block with the ID keeps the list ascending; -1 when the ID is
    // already listed.
    int GetInsertPosition(int type, int id) const;

    // Lists the block under its type and ID, taking one reference; a block already listed
    // with that type and ID is released and replaced (replaced, which may be null, tells).
    // False for a null block, a type outside 0 to 17 or a failed allocation.
    bool AddBlock(JRFxBlock* block, bool* replaced);
    // Releases every block and empties the lists.
    void DeleteAllBlocks();

private:
    BKOArray<JRFxBlock*> m_aBlocks[JRFX_NUM_BLOCK_TYPES];
};

class JRFxDatabase : public BKObject, public BKErrorBase
{
public:
    // The archive stays its caller's and must outlive the database.
    explicit JRFxDatabase(JRFxAccess* archive);
    // Deletes the block database (releasing every block) and the TOC document.
    ~JRFxDatabase() override;

    JRFxDatabase(const JRFxDatabase&) = delete;
    JRFxDatabase& operator=(const JRFxDatabase&) = delete;

    // Opens the database whose "Database.xml" is the entry at the path: identity, a new
    // block database, a new TOC document, then the blocks of the table of contents in the
    // database's folder or, without one, of the folder scan. After a failure the fields
    // read so far and the blocks added before it stay.
    bool Parse(const BKString& databaseDocument, BKProgress* progress);
    // The steps of Parse; on their own only after the ID and the folder are set.
    bool CreateTOC();
    bool ParseTOC(const BKString& tocPath);
    bool ParseArchive();

    // Writes a block document as the entry name (relative to the folder) and records it in
    // the TOC document, when there is one.
    bool WriteBlock(const BKString& typeName, int id, const BKString& fileName,
                    const BKXmlDocument& document, bool overwrite);
    // Parse or write the entry named relative to the folder; the archive holds any error.
    bool ReadXml(const BKString& fileName, BKXmlDocument* document);
    bool WriteXml(const BKString& fileName, const BKXmlDocument& document, bool overwrite);
    // The archive entry of a name relative to the folder: folder, separator, name.
    BKString GetEntryName(const BKString& fileName) const;

    int GetID() const { return m_iID; }
    const BKString& GetName() const { return m_sName; }
    const BKString& GetFolder() const { return m_sFolder; }
    const BKString& GetSourceName() const { return m_sSourceName; }
    JRFxAccess* GetArchive() const { return m_pArchive; }
    bool GetTextDataMode() const { return m_bTextDataMode; }

    // For writers and tools. The identity of a database that is written rather than parsed.
    void SetID(int id) { m_iID = id; }
    void SetName(const BKString& name) { m_sName = name; }
    void SetFolder(const BKString& folder) { m_sFolder = folder; }
    void SetSourceName(const BKString& sourceName) { m_sSourceName = sourceName; }
    // Data entries written as text (".txt") instead of binary (".dat"); off at start.
    void SetTextDataMode(bool on) { m_bTextDataMode = on; }
    // When on, WriteBlock also stores the TOC document as "Database-TOC.xml" after
    // recording each block; off at start.
    void SetStoreTOC(bool on) { m_bStoreTOC = on; }
    bool GetStoreTOC() const { return m_bStoreTOC; }

    // The table of contents kept in memory: every block added, in the order added; null
    // before CreateTOC.
    const JRFxXmlDocument* GetTOCDocument() const { return m_pTOCDocument; }
    // Null before Parse.
    const JRFxBlockDB* GetBlockDB() const { return m_pBlockDB; }

    // Block access; type 0 to 17. Counts 0, blocks null and indices -1 while there is no
    // block database. Returned blocks stay owned by the block database.
    int GetNumBlocks(int type) const;
    JRFxBlock* GetBlock(int type, int index) const;
    JRFxBlock* FindBlock(int type, int id) const;
    int FindBlockIndex(int type, int id) const;
    // The first "Geometry" or "StateInfo" block, or null.
    JRFxBlock* GetGeometryBlock() const;
    JRFxBlock* GetStateInfoBlock() const;

    // Data entries (names relative to the folder). The base text plus ".txt" in text data
    // mode, else ".dat".
    BKString GetDataFileName(const BKString& base) const;
    // Unpacks at once, on the worker threads, the binary data entries the blocks' next reads
    // ask for: the references ("Filename" and "IDs" with "NumItems") of their documents, and
    // with withNodeBlocks also those of the node blocks their roots name ("NodeBlock"). Blocks
    // whose data is read are passed over; nothing is recorded (a document that cannot be
    // peeked at is left to its block's read). The archive's DropPrefetched releases what the
    // reads left. The data of the blocks ahead (without their node blocks) is what later
    // requests are expected to read (BKZipArchive::Prefetch).
    void PrefetchBlockData(std::vector<JRFxBlock*> blocks, bool withNodeBlocks,
                           const std::vector<JRFxBlock*>& ahead = {});
    // True when a read of the values of the state result at position of the result block
    // (by type and ID) follows a read of the one before it; notes this read for the next.
    bool FollowsLastValuesRead(int resultType, int resultBlockID, int position);
    // Refill the array with the entry's items; true only when their number equals the
    // expected count.
    bool ReadDataInt(const BKString& fileName, BKIntArray* data, int expectedCount);
    bool ReadDataFloat(const BKString& fileName, BKFloatArray* data, int expectedCount);
    bool ReadDataVector(const BKString& fileName, BKVectorArray* data, int expectedCount);
    // Write the whole array as one new entry named GetDataFileName(base). The items per line
    // matter only in the text form.
    bool WriteDataInt(const BKString& base, const BKIntArray& data, int itemsPerLine);
    bool WriteDataFloat(const BKString& base, const BKFloatArray& data);
    bool WriteDataVector(const BKString& base, const BKVectorArray& data);
    // Append a "File" child (or a child of the given name) with "Filename", "NumItems" and,
    // for "File" with a non-empty ID base, "IDs". A null element gives false, nothing
    // recorded.
    bool AddFile(TiXmlElement* element, const BKString& base, int numItems, const BKString& idBase);
    bool AddFileInfo(TiXmlElement* element, const BKXmlName& childName, const BKString& base,
                     int numItems);
    // Read the first "File" child (or the first child of the given name); false without
    // touching the outputs when there is none, else true when "Filename" is not blank.
    // numItems and ids may be null.
    bool GetFile(const TiXmlElement* element, BKString* fileName, int* numItems,
                 BKString* ids) const;
    bool GetFileInfo(const TiXmlElement* element, const BKXmlName& childName, BKString* fileName,
                     int* numItems) const;

private:
    // Lists a created block whose XML name is set: ReadMetaData, AddBlock, the TOC copy
    // element; errors at the location, the metadata one naming the block when scanning.
    bool AddParsedBlock(JRFxBlock* block, const char16_t* typeName, const BKString& file,
                        TiXmlElement* tocRoot, const BKString& location, bool scanning);
    bool StoreTOC();

    int m_iID = -1;
    BKString m_sName;
    BKString m_sFolder;
    BKString m_sSourceName;
    JRFxAccess* m_pArchive;
    JRFxBlockDB* m_pBlockDB = nullptr;
    JRFxXmlDocument* m_pTOCDocument = nullptr;
    bool m_bTextDataMode = false;
    bool m_bStoreTOC = false;
    // The result block type, ID and state position of the last values read.
    int m_aiLastValuesRead[3] = {-1, -1, -1};
};

// The prefetch of one request: the blocks' data unpacked together when it starts, and
// whatever its reads left released when it ends, but for the data of the blocks ahead.
class JRFxBlockPrefetch
{
public:
    JRFxBlockPrefetch(JRFxDatabase* database, std::vector<JRFxBlock*> blocks, bool withNodeBlocks,
                      const std::vector<JRFxBlock*>& ahead = {});
    ~JRFxBlockPrefetch();
    JRFxBlockPrefetch(const JRFxBlockPrefetch&) = delete;
    JRFxBlockPrefetch& operator=(const JRFxBlockPrefetch&) = delete;

private:
    JRFxDatabase* m_pDatabase;
};
