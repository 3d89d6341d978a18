// JRFxElementBlock: the element groups of an "Elements" block, read and written.
#include "BKOJRFxBlocksElements.h"

#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOJRFxDatabase.h"

#include <new>

int JRFxElementGroup::GetNumNodesPerElement() const
{
    if (m_iElementType < 0 || m_iElementType >= BK_NUM_ELEMENT_TYPES)
        return 0;
    return BKElementTypeTable[m_iElementType].m_iNumNodes;
}

int64_t JRFxElementGroup::GetExpectedConnectivitySize() const
{
    return int64_t(m_iNumElements) * GetNumNodesPerElement();
}

JRFxElementBlock::JRFxElementBlock(JRFxDatabase* database, int id) : JRFxBlock(database, id)
{
    SetClassName("JRFxElementBlock");
    SetType(JRFX_BT_ELEMENTS);
}

JRFxElementBlock::~JRFxElementBlock()
{
    JRFxElementBlock::FreeBlock();
}

bool JRFxElementBlock::ReadBlock() { return false; }
bool JRFxElementBlock::WriteBlock() { return false; }
void JRFxElementBlock::FreeBlock() { SetDataRead(false); }
int JRFxElementBlock::ReadNodeBlockID() { return -1; }
JRFxElementGroup* JRFxElementBlock::GetElementGroup(int) const { return nullptr; }
int JRFxElementBlock::GetNumElements() { return 0; }
int JRFxElementBlock::GetConnectivitySize() const { return 0; }
int JRFxElementBlock::GetElementIndex(int) const { return -1; }
bool JRFxElementBlock::GetCombinedElementIDArray(BKIntArray&) { return false; }
BKIntArray* JRFxElementBlock::GetPropertyArray(int) const { return nullptr; }
bool JRFxElementBlock::AddPropertyArray(const BKIntArray&) { return false; }
BKDataFEMElements* JRFxElementBlock::GetFEMElements() { return nullptr; }
JRFxElementGroup* JRFxElementBlock::AddElementGroup(int, int) { return nullptr; }
bool JRFxElementBlock::ReadGroup(const TiXmlElement*, int) { return false; }
bool JRFxElementBlock::ReadProperties(const TiXmlElement*) { return false; }
bool JRFxElementBlock::WriteGroup(TiXmlElement*, const JRFxElementGroup&, int) { return false; }
void JRFxElementBlock::GetTotals(int64_t& elements, int64_t& connectivity) const
{
    elements = connectivity = 0;
}

JRFxBlock* JRFxMakeElementBlock(JRFxDatabase* database, int id)
{
    return new (std::nothrow) JRFxElementBlock(database, id);
}
