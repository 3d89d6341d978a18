// JRFxBlock: the base of every block of a JRFx database (nodes, elements, results, sets,
// plots, ...): type and ID, the database whose folder holds its entries, the name of its XML
// document, an error holder and whether its metadata and its data are in memory. It fixes
// the frame of every block document (a root named after the block type with "xmlns" and
// "ID"), names the block entries, reads and checks a block's root and writes a block
// document through the database. JRFxBlockFactory creates the block object of a type.
#pragma once

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <new>

class BKXmlDocument;
class JRFxDatabase;
class TiXmlElement;

class JRFxBlock : public BKRefCountClass, public BKErrorBase
{
public:
    // Type JRFX_INVALID_BLOCK_TYPE until the block class's constructor sets its own.
    JRFxBlock(JRFxDatabase* database, int id);
    ~JRFxBlock() override;

    JRFxBlock(const JRFxBlock&) = delete;
    JRFxBlock& operator=(const JRFxBlock&) = delete;

    // Reads the block document and the data entries the block needs; true at once while the
    // data is in memory.
    virtual bool ReadBlock() = 0;
    // Writes the data entries and the block document.
    virtual bool WriteBlock() = 0;
    // Releases what ReadBlock read and clears the data-read flag.
    virtual void FreeBlock() = 0;
    // Sets the metadata-read flag; classes with metadata read it from the block document.
    virtual bool ReadMetaData();

    int GetID() const { return m_iID; }
    int GetType() const { return m_iType; }
    JRFxDatabase* GetDatabase() const { return m_pDatabase; }
    bool IsDataRead() const { return m_bDataRead; }
    bool IsMetaDataRead() const { return m_bMetaDataRead; }

    // The block document's entry relative to the folder, as the table of contents or the
    // folder scan named it.
    void SetXmlFileName(const BKString& fileName) { m_sXmlFileName = fileName; }
    const BKString& GetXmlEntryName() const { return m_sXmlFileName; }
    // The name built from type and ID without ".xml" (Nodes\Nodes0001 for Nodes ID 1): the
    // written document's name and the base of the data entries' names.
    BKString GetXmlFileName() const;

    // Reads the block document into the caller's document and checks its frame (root name,
    // "ID"); null on failure, with the error recorded.
    TiXmlElement* GetRootElement(BKXmlDocument& document);
    // Adds the frame's root to an empty document; null when it cannot be created.
    TiXmlElement* CreateRootElement(BKXmlDocument& document);
    // Writes the finished document as GetXmlFileName() + ".xml" and records it in the table
    // of contents.
    bool WriteBlockXml(const BKXmlDocument& document);

protected:
    void SetType(int type) { m_iType = type; }
    void SetDataRead(bool read) { m_bDataRead = read; }
    void SetMetaDataRead(bool read) { m_bMetaDataRead = read; }

private:
    int m_iID;
    int m_iType;
    JRFxDatabase* m_pDatabase;
    BKString m_sXmlFileName;
    bool m_bDataRead = false;
    bool m_bMetaDataRead = false;
};

// The owned record lists of the block classes (states, parts, groups): a new record appended,
// null when either allocation fails; and every record deleted.
template <class Record> Record* JRFxAppendNewRecord(BKOArray<Record*>& list)
{
    Record* record = new (std::nothrow) Record;
    if (record && !list.SetAtGrow(list.GetCount(), record))
    {
        delete record;
        return nullptr;
    }
    return record;
}

template <class Record> void JRFxDeleteRecords(BKOArray<Record*>& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        delete list[i];
    list.SetSize(0);
}

// The error location of a block operation: it names the block family's source,
// BKOJRFxBlocks.cpp, whichever of the family's files holds the operation.
BKString JRFxBlocksLocation(const char* function, int line);
#define BK_JRFX_BLOCKS_LOCATION(function) JRFxBlocksLocation(function, __LINE__)

// A new block of the class of the type (reference count 0), or null: for types without a
// class, ids outside 0 to 17 and a failed allocation. Nothing is recorded on null.
JRFxBlock* JRFxBlockFactory(int type, JRFxDatabase* database, int id);

// For tests and tools: the factory's maker of a type (0 to 17), replaced; null makes the
// type one without a class. Returns the previous maker (null also for a type outside 0 to
// 17, which changes nothing).
using JRFxBlockMaker = JRFxBlock* (*)(JRFxDatabase* database, int id);
JRFxBlockMaker JRFxSetBlockMaker(int type, JRFxBlockMaker maker);
