// JRFxDatabase and JRFxBlockDB: the database folder, its table of contents and the block
// lists.
#include "BKOJRFxDatabase.h"

#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOProgress.h"
#include "BKOXmlDocument.h"

#include <tinyxml.h>

#include <cstring>
#include <new>

// Loads a JRFx database from its archive and keeps its blocks in one list per type, sorted by ID.
// Parse reads the database document first, because the ID and folder found there are needed to
// start the table of contents and to build entry names. Blocks then come either from the stored
// table of contents or, if the archive has none, from a scan of the folder. Both paths end in
// AddParsedBlock, which fills the block lists and the in-memory table of contents together.
// WriteBlock later extends that table, and StoreTOC writes it back to the archive.
const char* const JRFX_NAMESPACE_URI = "urn:kavprim:jrfx:database";

namespace
{
// The position in this table is the block type number, so the order has to match the JRFX_BT_
// constants. The strings are also the XML element names of block files and table of contents
// entries; a changed spelling makes existing data unreadable. A type added without a name here
// would leave a null pointer at the end.
const char16_t* const kBlockTypeNames[JRFX_NUM_BLOCK_TYPES] = {u"Nodes",
                                                               u"IndexedFaceSet",
                                                               u"Elements",
                                                               u"Geometry",
                                                               u"ResultValues",
                                                               u"Results",
                                                               u"Texture",
                                                               u"User",
                                                               u"CrossSections",
                                                               u"Directions",
                                                               u"StateInfo",
                                                               u"Set",
                                                               u"Plot2D",
                                                               u"PerElementProperties",
                                                               u"TransformationResultValues",
                                                               u"TransformationResults",
                                                               u"PrecomputedItem",
                                                               u"PositionResultValues"};

const char16_t* const kDatabaseDocumentName = u"Database.xml";
const char16_t* const kTOCDocumentName = u"Database-TOC.xml";

bool IsBlockType(int type)
{
    // Guards each use of a type as an index, into the name table as well as into the array of
    // block lists.
    return type >= 0 && type < JRFX_NUM_BLOCK_TYPES;
}

BKString ElementName(const TiXmlElement* element)
{
    // A null value yields an empty name, which matches no block type. The conversion is needed
    // because TinyXML hands out UTF-8 bytes.
    BKString name;
    const char* value = element->Value();
    if (value)
        name.SetUTF8(value, int(std::strlen(value)));
    return name;
}

// Takes the new block's first reference and drops it again, which deletes a block that
// nothing else holds.
void DiscardBlock(JRFxBlock* block)
{
    // A block fresh from the factory is held by no one yet, so a lone Release would have no
    // reference to give back.
    BKRefCountClass::AddRef(block);
    BKRefCountClass::Release(block);
}
} // namespace

int JRFxBlockTypeFromName(const BKString& name)
{
    // Inverse of JRFxBlockTypeToName: the index of the matching name is the type. "Elements"
    // stands at index 2 and so gives type 2.
    for (int type = 0; type < JRFX_NUM_BLOCK_TYPES; ++type)
        if (name == kBlockTypeNames[type])
            return type;
    return JRFX_INVALID_BLOCK_TYPE;
}

const char16_t* JRFxBlockTypeToName(int type)
{
    return IsBlockType(type) ? kBlockTypeNames[type] : u"INVALID_BLOCK";
}

// ---- JRFxBlockDB

JRFxBlockDB::JRFxBlockDB()
{
    SetClassName("JRFxBlockDB");
}

JRFxBlockDB::~JRFxBlockDB()
{
    // Gives back the references this object holds. A block that is also referenced elsewhere
    // outlives the lists.
    DeleteAllBlocks();
}

int JRFxBlockDB::GetNumBlocks(int type) const
{
    return IsBlockType(type) ? m_aBlocks[type].GetCount() : 0;
}

JRFxBlock* JRFxBlockDB::GetBlock(int type, int index) const
{
    if (!IsBlockType(type) || index < 0 || index >= m_aBlocks[type].GetCount())
        return nullptr;
    return m_aBlocks[type][index];
}

// Returns the position in the type's list, or -1 for an unknown type, a negative ID or a missing
// block. It relies on AddBlock keeping each list in ascending ID order.
int JRFxBlockDB::FindBlockIndex(int type, int id) const
{
    if (!IsBlockType(type) || id < 0)
        return -1;
    const BKOArray<JRFxBlock*>& list = m_aBlocks[type];
    const int count = list.GetCount();
    // IDs numbered from 0 or from 1 without gaps stand at index id or id - 1.
    if (id < count && list[id]->GetID() == id)
        return id;
    // With IDs 1, 2, 3 and a search for 2, list[2] holds ID 3, so the first test misses; list[1]
    // holds ID 2 and index 1 is returned without a search.
    if (id >= 1 && id - 1 < count && list[id - 1]->GetID() == id)
        return id - 1;
    int low = 0;
    int high = count - 1;
    // Binary search over the closed range low to high. For ID 9 in 2, 5, 9, 14, the middle is
    // first index 1 (ID 5), so low becomes 2; the next middle is index 2, which matches.
    while (low <= high)
    {
        const int middle = low + (high - low) / 2;
        const int middleID = list[middle]->GetID();
        if (middleID == id)
            return middle;
        if (middleID < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

JRFxBlock* JRFxBlockDB::FindBlock(int type, int id) const
{
    // A failed search passes -1 on to GetBlock, whose range check turns it into null.
    return GetBlock(type, FindBlockIndex(type, id));
}

// Finds the index at which a new ID keeps the list ascending. The result is -1 when the type is
// unknown or the ID is already present, so a caller has to rule out the first to read it as the
// second.
int JRFxBlockDB::GetInsertPosition(int type, int id) const
{
    if (!IsBlockType(type))
        return -1;
    const BKOArray<JRFxBlock*>& list = m_aBlocks[type];
    // Blocks mostly come in ascending order: appending is the common case.
    const int count = list.GetCount();
    if (count == 0 || list[count - 1]->GetID() < id)
        return count;
    int low = 0;
    int high = count;
    // Finds the first entry whose ID is not below the new one; high is exclusive here. For ID 7 in
    // 2, 5, 9, low moves to 2 after ID 5, then high drops to 2 at ID 9, so 7 goes in at index 2.
    // ID 5 ends at index 1, where the check below finds the duplicate.
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (list[middle]->GetID() < id)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < count && list[low]->GetID() == id)
        return -1;
    return low;
}

// Adds the block at its sorted place and takes one reference to it. A different block with the
// same type and ID is swapped out, and only then is replaced set to true. On false no reference
// was taken, so the caller still has to dispose of the block.
bool JRFxBlockDB::AddBlock(JRFxBlock* block, bool* replaced)
{
    if (replaced)
        *replaced = false;
    if (!block || !IsBlockType(block->GetType()))
        return false;
    BKOArray<JRFxBlock*>& list = m_aBlocks[block->GetType()];
    const int position = GetInsertPosition(block->GetType(), block->GetID());
    // The type was checked above, so a negative position can only mean that the ID is already in
    // the list.
    if (position < 0)
    {
        const int index = FindBlockIndex(block->GetType(), block->GetID());
        JRFxBlock* old = list[index];
        // Adding the same block twice changes nothing: the list already holds its one reference,
        // and a second would never be given back.
        if (old == block)
            return true;
        // The new block is referenced and stored before the old one is released, so the list never
        // holds a pointer to a block that Release may have deleted.
        BKRefCountClass::AddRef(block);
        list[index] = block;
        BKRefCountClass::Release(old);
        if (replaced)
            *replaced = true;
        return true;
    }
    if (!list.InsertAt(position, block))
        return false;
    // Follows the insertion so that a failed InsertAt leaves the reference count untouched.
    BKRefCountClass::AddRef(block);
    return true;
}

void JRFxBlockDB::DeleteAllBlocks()
{
    for (BKOArray<JRFxBlock*>& list : m_aBlocks)
    {
        for (int i = 0; i < list.GetCount(); ++i)
            BKRefCountClass::Release(list[i]);
        // Emptying the list after the releases keeps stale pointers from being found or released a
        // second time.
        list.SetSize(0);
    }
}

// ---- JRFxDatabase

JRFxDatabase::JRFxDatabase(JRFxAccess* archive) : m_pArchive(archive)
{
    SetClassName("JRFxDatabase");
}

JRFxDatabase::~JRFxDatabase()
{
    delete m_pBlockDB;
    delete m_pTOCDocument;
}

// Builds the full archive entry name from a name relative to the database folder. With folder
// "DB1", the file "Database-TOC.xml" lies directly below DB1.
BKString JRFxDatabase::GetEntryName(const BKString& fileName) const
{
    return m_sFolder + BKZipArchive::GetPathSeparator() + fileName;
}

// Reads the database document, then replaces the block lists and the table of contents and loads
// the blocks. A failure can come after the old content is gone, so false does not mean that the
// earlier state was kept.
bool JRFxDatabase::Parse(const BKString& databaseDocument, BKProgress* progress)
{
    const BKString location = BK_LOCATION("JRFxDatabase::Parse()");
    BKProgress::Message(progress, u"Parsing JRFx file...");
    if (!m_pArchive)
        return SetError(location, 1004, u"No archive");

    JRFxXmlDocument document(false);
    if (!m_pArchive->ReadXmlFile(databaseDocument, &document))
        return PropagateError(location, m_pArchive, u"Database Xml file not found");
    const TiXmlElement* root = document.FindRootElement("Database");
    if (!root)
        return SetError(location, 1250, u"Illegal root element in database.xml file");

    m_iID = BKXmlElement::GetAttributeInt(root, "ID", -1);
    m_sName = BKXmlElement::GetAttributeString(root, "Name", BKString());
    m_sFolder = BKXmlElement::GetAttributeString(root, "Folder", BKString());
    m_sSourceName = BKXmlElement::GetAttributeString(root, "SourceName", BKString());
    // -1 is the default for a missing ID attribute, so this catches a missing ID as well as a
    // negative one.
    if (m_iID < 0)
        return SetError(location, 1251, u"Invalid Database ID %d specified", m_iID);
    if (m_sFolder.IsEmpty())
        return SetError(location, 1251, u"Invalid Database Folder, is blank");

    // The old lists go first, so a repeated Parse doesn't mix blocks of two runs. If the
    // allocation fails, the pointer is null and the query methods report no blocks.
    delete m_pBlockDB;
    m_pBlockDB = new (std::nothrow) JRFxBlockDB();
    if (!m_pBlockDB)
        return SetAllocError(location);
    // Needs m_iID, which is written into the new root element, and so has to come after the
    // attributes are read.
    if (!CreateTOC())
        return false;

    const BKString tocPath = GetEntryName(kTOCDocumentName);
    // The stored table of contents is optional. Without one, the scan finds the blocks by opening
    // each candidate XML file in the folder.
    if (m_pArchive->FindFile(tocPath) < 0)
        return ParseArchive();
    return ParseTOC(tocPath);
}

// Starts an empty table of contents that carries only the database ID, dropping any earlier one.
// ParseTOC compares this ID when the stored file is read again.
bool JRFxDatabase::CreateTOC()
{
    const BKString location = BK_LOCATION("JRFxDatabase::CreateTOC()");
    delete m_pTOCDocument;
    m_pTOCDocument = new (std::nothrow) JRFxXmlDocument(true);
    if (!m_pTOCDocument)
        return SetAllocError(location);
    TiXmlElement* root = BKXmlElement::AddChildElement(m_pTOCDocument, "DatabaseTOC", -1,
                                                       BKString(JRFX_NAMESPACE_URI));
    if (!root)
        return SetAllocError(location);
    BKXmlElement::SetAttributeInt(root, "DatabaseID", m_iID);
    return true;
}

// Shared last step of both loading paths: reads the metadata, files the block in the lists and
// records it in the table of contents. It takes charge of the new block, so callers must not touch
// it after a false result. The scanning flag only selects the error text.
bool JRFxDatabase::AddParsedBlock(JRFxBlock* block, const char16_t* typeName, const BKString& file,
                                  TiXmlElement* tocRoot, const BKString& location, bool scanning)
{
    const int id = block->GetID();
    // The file name has to be set before the metadata is read, so that the block knows its file by
    // then.
    block->SetXmlFileName(file);
    if (!block->ReadMetaData())
    {
        if (scanning)
            SetErrorFrom(location, block, 1251, u"Error reading block meta data (type '%s', ID %d)",
                         typeName, id);
        else
            SetErrorFrom(location, block, 1251, u"Error reading block meta data");
        // The error is taken over from the block above, so the block can be discarded only after
        // that.
        DiscardBlock(block);
        return false;
    }
    if (!m_pBlockDB->AddBlock(block, nullptr))
    {
        DiscardBlock(block);
        return SetError(location, 1250, u"Error adding block (type '%s', ID %d)", typeName, id);
    }
    TiXmlElement* element = BKXmlElement::AddChildElement(tocRoot, typeName);
    if (!element)
        return SetAllocError(location);
    BKXmlElement::SetAttributeInt(element, "ID", id);
    BKXmlElement::SetAttributeString(element, "File", file);
    return true;
}

// Creates one block per entry of the stored table of contents. The first bad entry ends loading
// with an error, while blocks added before it stay in the lists.
bool JRFxDatabase::ParseTOC(const BKString& tocPath)
{
    const BKString location = BK_LOCATION("JRFxDatabase::ParseTOC()");
    if (!m_pArchive)
        return SetError(location, 1004, u"No archive");
    JRFxXmlDocument document(false);
    if (!m_pArchive->ReadXmlFile(tocPath, &document))
        return PropagateError(location, m_pArchive, u"Cannot find database TOC file");
    const TiXmlElement* root = document.FindRootElement("DatabaseTOC");
    if (!root)
        return SetError(location, 1250, u"Illegal root element in database TOC file");
    // A table of contents with another database's ID, or with none, is rejected before any block
    // is created.
    if (BKXmlElement::GetAttributeInt(root, "DatabaseID", -1) != m_iID)
        return SetError(location, 1250, u"Illegal database ID in TOC file");
    if (!m_pBlockDB && !(m_pBlockDB = new (std::nothrow) JRFxBlockDB()))
        return SetAllocError(location);
    if (!m_pTOCDocument && !CreateTOC())
        return false;
    // New entries go into the in-memory document, not into the one just read, so the table in
    // memory is built up from blocks that loaded successfully.
    TiXmlElement* tocRoot = m_pTOCDocument->FindRootElement("DatabaseTOC");

    for (const TiXmlElement* element = BKXmlElement::FirstChildElement(root); element;
         element = BKXmlElement::NextSiblingElement(element))
    {
        const int id = BKXmlElement::GetAttributeInt(element, "ID", -1);
        const BKString file = BKXmlElement::GetAttributeString(element, "File", BKString());
        const BKString name = ElementName(element);
        const int type = JRFxBlockTypeFromName(name);
        if (file.IsEmpty())
            return SetError(location, 1250, u"No filename specified for block");
        if (id < 0)
            return SetError(location, 1250, u"Invalid ID %d specified for block", id);
        // An unknown type is an error here, whereas the folder scan just skips files whose root
        // element is no block type.
        if (type == JRFX_INVALID_BLOCK_TYPE)
            return SetError(location, 1250, u"Invalid block type '%s' specified", name.GetText());
        const char16_t* typeName = JRFxBlockTypeToName(type);
        JRFxBlock* block = JRFxBlockFactory(type, this, id);
        if (!block)
            return SetError(location, 1250, u"Error create block (type '%s', ID %d)", typeName, id);
        if (!AddParsedBlock(block, typeName, file, tocRoot, location, false))
            return false;
    }
    return true;
}

// Finds blocks without a stored table of contents by opening the XML files in the folder and
// judging them by their root element. The table it builds stays in memory until StoreTOC runs.
bool JRFxDatabase::ParseArchive()
{
    const BKString location = BK_LOCATION("JRFxDatabase::ParseArchive()");
    if (!m_pArchive)
        return SetError(location, 1004, u"No archive");
    BKStringArray entries;
    if (!m_pArchive->FindFiles(m_sFolder, true, &entries))
        return PropagateError(location, m_pArchive, u"");
    if (!m_pBlockDB && !(m_pBlockDB = new (std::nothrow) JRFxBlockDB()))
        return SetAllocError(location);
    if (!m_pTOCDocument && !CreateTOC())
        return false;
    TiXmlElement* tocRoot = m_pTOCDocument->FindRootElement("DatabaseTOC");
    const BKString prefix = m_sFolder + BKZipArchive::GetPathSeparator();

    for (int i = 0; i < entries.GetCount(); ++i)
    {
        const BKString& entry = entries[i];
        BKString extension = BKString::GetExtension(entry).GetTrimmed();
        // Lower-casing lets names such as "N1.XML" count as XML files too.
        extension.MakeLower();
        if (extension != u".xml")
            continue;
        BKString fileName = BKString::GetFileName(entry, true).GetTrimmed();
        fileName.MakeLower();
        // The database's own documents describe no block. Only the bare file name is compared, so
        // files with these names in sub-folders are passed over as well.
        if (fileName == u"database.xml" || fileName == u"database-toc.xml")
            continue;
        JRFxXmlDocument document(false);
        if (!m_pArchive->ReadXmlFile(entry, &document))
            return PropagateError(location, m_pArchive, u"");
        const TiXmlElement* root = document.RootElement();
        if (!root)
            continue;
        const int type = JRFxBlockTypeFromName(ElementName(root));
        if (type == JRFX_INVALID_BLOCK_TYPE)
            continue;
        const char16_t* typeName = JRFxBlockTypeToName(type);
        const int id = BKXmlElement::GetAttributeInt(root, "ID", -1);
        // Once the root names a block type, a missing or negative ID is an error that ends the
        // scan.
        if (id < 0)
            return SetError(location, 1250, u"Invalid ID specified for block (type '%s', ID %d)",
                            typeName, id);
        JRFxBlock* block = JRFxBlockFactory(type, this, id);
        if (!block)
            return SetError(location, 1250, u"Error create block (type '%s', ID %d)", typeName, id);
        // The name relative to the folder: exactly the folder and one separator come off,
        // so that nested folders ("Models\DB1") keep the block's own sub-folder.
        BKString relative = entry;
        // With folder "DB1", the entry "DB1\Nodes\N1.xml" loses its first four characters and
        // becomes "Nodes\N1.xml". GetEntryName puts the prefix back for reading, so a name that
        // kept it would get the folder twice.
        if (entry.GetLength() > prefix.GetLength() &&
            entry.CompareNoCase(prefix, prefix.GetLength()) == 0)
            relative = entry.Mid(prefix.GetLength());
        if (!AddParsedBlock(block, typeName, relative, tocRoot, location, true))
            return false;
    }
    return true;
}

bool JRFxDatabase::StoreTOC()
{
    const BKString location = BK_LOCATION("JRFxDatabase::StoreTOC()");
    // With no table of contents in memory there is nothing to write, which counts as success.
    if (!m_pTOCDocument)
        return true;
    // Overwriting is always allowed here, because the file is written anew as a whole each time
    // the table is stored.
    if (!WriteXml(kTOCDocumentName, *m_pTOCDocument, true))
        return PropagateError(location, m_pArchive, u"Error writing database TOC file");
    return true;
}

// Writes the block's file first and then records it in the table of contents, so a failed write
// leaves no entry behind. It doesn't add a block to the lists; FindBlock won't find one because of
// this call.
bool JRFxDatabase::WriteBlock(const BKString& typeName, int id, const BKString& fileName,
                              const BKXmlDocument& document, bool overwrite)
{
    const BKString location = BK_LOCATION("JRFxDatabase::WriteBlock()");
    if (!WriteXml(fileName, document, overwrite))
        return PropagateError(location, m_pArchive,
                              u"Error writing block xml file (type '%s' ID %d)", typeName.GetText(),
                              id);
    if (!m_pTOCDocument)
        return true;
    TiXmlElement* element =
        BKXmlElement::AddChildElement(m_pTOCDocument->FindRootElement("DatabaseTOC"), typeName);
    if (!element)
        return SetAllocError(location);
    BKXmlElement::SetAttributeInt(element, "ID", id);
    BKXmlElement::SetAttributeString(element, "File", fileName);
    // With m_bStoreTOC set, the table is written after every block. Otherwise the new entry exists
    // only in memory until StoreTOC is called.
    return !m_bStoreTOC || StoreTOC();
}

// Takes a name relative to the database folder, as stored in the File attributes, not a full
// archive entry name.
bool JRFxDatabase::ReadXml(const BKString& fileName, BKXmlDocument* document)
{
    return m_pArchive && m_pArchive->ReadXmlFile(GetEntryName(fileName), document);
}

bool JRFxDatabase::WriteXml(const BKString& fileName, const BKXmlDocument& document, bool overwrite)
{
    return m_pArchive && m_pArchive->WriteXmlFile(GetEntryName(fileName), document, overwrite);
}

int JRFxDatabase::GetNumBlocks(int type) const
{
    // Without block lists, as after a failed allocation, the query methods answer as if the
    // database were empty.
    return m_pBlockDB ? m_pBlockDB->GetNumBlocks(type) : 0;
}

JRFxBlock* JRFxDatabase::GetBlock(int type, int index) const
{
    return m_pBlockDB ? m_pBlockDB->GetBlock(type, index) : nullptr;
}

JRFxBlock* JRFxDatabase::FindBlock(int type, int id) const
{
    return m_pBlockDB ? m_pBlockDB->FindBlock(type, id) : nullptr;
}

int JRFxDatabase::FindBlockIndex(int type, int id) const
{
    return m_pBlockDB ? m_pBlockDB->FindBlockIndex(type, id) : -1;
}

JRFxBlock* JRFxDatabase::GetGeometryBlock() const
{
    // Index 0 is the geometry block with the lowest ID, since the lists are sorted; the result is
    // null if there is none.
    return GetBlock(JRFX_BT_GEOMETRY, 0);
}

JRFxBlock* JRFxDatabase::GetStateInfoBlock() const
{
    return GetBlock(JRFX_BT_STATE_INFO, 0);
}
