/*
 * Creates, uses and deletes the GL display lists and texture objects of the frame sets through a
 * replaceable table of GL calls. An array is sized with SetNumLists, filled by GenerateNames, used
 * by index and emptied by DeleteAll while its GL context is current; freeing the array itself
 * makes no GL call. A frame-set entry groups three such arrays, and the container owns the
 * entries, finds them by id and tracks the current one. The container also records the texture
 * bound last and drops that record when the current entry changes, so that the next bind reaches
 * GL.
 */
#include "BKODisplayList.h"

#include <GL/gl.h>

#include <cstdlib>
#include <new>

// The entries are filled by position, so their order must match the members of BKGLListCallTable.
// The table is static because objects keep its address.
const BKGLListCallTable& BKGetDefaultGLListCallTable()
{
    static const BKGLListCallTable table = {
        glGenLists,       glDeleteLists, glCallList,      glGenTextures,
        glDeleteTextures, glBindTexture, glTexParameterf, glTexCoord2f,
    };
    return table;
}

// ---------------------------------------------------------------------------------------
// BKDisplayListArray

BKDisplayListArray::BKDisplayListArray()
    : m_pGL(&BKGetDefaultGLListCallTable()), m_bListMode(true), m_puNames(nullptr),
      m_iSourceCount(0)
{
    SetClassName("BKDisplayListArray");
}

// Frees only the memory. Names still held stay allocated in GL, so DeleteAll has to run first with
// the context current.
BKDisplayListArray::~BKDisplayListArray()
{
    Release();
}

void BKDisplayListArray::SetGLCallTable(const BKGLListCallTable* table)
{
    m_pGL = table ? table : &BKGetDefaultGLListCallTable();
}

void BKDisplayListArray::Release()
{
    std::free(m_puNames);
    m_puNames = nullptr;
    m_aiValidity.Free();
}

// GetNumLists reads the length of the validity array, so the names buffer must have the same
// length; a failure of either allocation therefore releases both.
bool BKDisplayListArray::SetNumLists(int n)
{
    if (n == GetNumLists())
        return true;
    Release();
    if (n <= 0)
        return n == 0; // a negative count leaves the array empty and is refused
    m_puNames = static_cast<uint32_t*>(BKMalloc(static_cast<size_t>(n) * sizeof(uint32_t)));
    if (!m_puNames || !m_aiValidity.Alloc(n, -1, true) || m_aiValidity.GetCount() != n)
    {
        Release();
        return BKReportAllocError("BKDisplayListArray::SetNumLists()", "BKODrawContext", 521);
    }
    for (int i = 0; i < n; ++i)
    {
        m_puNames[i] = 0;
        m_aiValidity.SetAt(i, -1);
    }
    return true;
}

// One glGenLists call reserves a consecutive block: first = 5 with n = 3 gives the names 5, 6 and
// 7. A result of 0 means failure and leaves the old names as they were. Names already held are
// overwritten, not deleted, so DeleteAll belongs before a second call.
bool BKDisplayListArray::GenerateNames()
{
    const int n = GetNumLists();
    if (n == 0)
        return true;
    if (m_bListMode)
    {
        const unsigned int first = m_pGL->genLists(n);
        if (first == 0)
            return false;
        for (int i = 0; i < n; ++i)
            m_puNames[i] = first + static_cast<uint32_t>(i);
        return true;
    }
    m_pGL->genTextures(n, m_puNames);
    // glGenTextures returns no status, so a zero name counts as failure. Names that were made stay
    // in the array, where DeleteAll finds them.
    for (int i = 0; i < n; ++i)
    {
        if (m_puNames[i] == 0)
            return false;
    }
    return true;
}

void BKDisplayListArray::DeleteAll()
{
    const int n = GetNumLists();
    if (n == 0)
        return;
    // glDeleteTextures ignores zeros, so the whole array goes in one call.
    if (!m_bListMode)
        m_pGL->deleteTextures(n, m_puNames);
    else
    {
        for (int i = 0; i < n; ++i)
        {
            if (m_puNames[i] != 0)
                m_pGL->deleteLists(m_puNames[i], 1);
        }
    }
    for (int i = 0; i < n; ++i)
    {
        m_puNames[i] = 0;
        m_aiValidity.SetAt(i, -1);
    }
}

void BKDisplayListArray::Use(int i) const
{
    if (m_bListMode)
        m_pGL->callList(m_puNames[i]);
    else
        m_pGL->bindTexture(GL_TEXTURE_2D, m_puNames[i]);
}

// ---------------------------------------------------------------------------------------
// BKFrameSetDisplayLists

BKFrameSetDisplayLists::BKFrameSetDisplayLists(int frameSetID) : m_iFrameSetID(frameSetID)
{
    SetClassName("BKFrameSetDisplayLists");
}

void BKFrameSetDisplayLists::DeleteAll()
{
    m_MaterialLists.DeleteAll();
    m_FringeTextures.DeleteAll();
    m_ImageTextures.DeleteAll();
}

void BKFrameSetDisplayLists::SetGLCallTable(const BKGLListCallTable* table)
{
    m_MaterialLists.SetGLCallTable(table);
    m_FringeTextures.SetGLCallTable(table);
    m_ImageTextures.SetGLCallTable(table);
}

// ---------------------------------------------------------------------------------------
// BKFrameSetDisplayListsArray

void BKFrameSetDisplayListsArray::SetGLCallTable(const BKGLListCallTable* table)
{
    m_pGL = table;
}

bool BKFrameSetDisplayListsArray::AddFrameSetDisplayLists(int frameSetID)
{
    if (FindFrameSetDisplayLists(frameSetID))
        return false;
    BKFrameSetDisplayLists* lists = new (std::nothrow) BKFrameSetDisplayLists(frameSetID);
    if (!lists)
        return BKReportAllocError("BKDrawContext::AddFrameSetDisplayLists()", "BKODrawContext",
                                  4092);
    // A new array starts in list mode, so only the two texture arrays are switched. The mode must
    // be right before names are generated, since it decides how they are made, used and deleted.
    lists->SetGLCallTable(m_pGL);
    lists->m_FringeTextures.SetListMode(false);
    lists->m_ImageTextures.SetListMode(false);
    if (!m_apLists.Add(lists))
    {
        // The container owns the entry only after a successful Add; until then it is freed here.
        delete lists;
        return BKReportAllocError("BKDrawContext::AddFrameSetDisplayLists()", "BKODrawContext",
                                  4092);
    }
    return true;
}

BKFrameSetDisplayLists* BKFrameSetDisplayListsArray::FindFrameSetDisplayLists(int frameSetID) const
{
    const int n = m_apLists.GetCount();
    for (int i = 0; i < n; ++i)
    {
        BKFrameSetDisplayLists* lists = m_apLists.Get(i);
        if (lists && lists->GetFrameSetID() == frameSetID)
            return lists;
    }
    return nullptr;
}

bool BKFrameSetDisplayListsArray::SetCurrentFrameSetDisplayLists(int frameSetID)
{
    const int n = m_apLists.GetCount();
    for (int i = 0; i < n; ++i)
    {
        const BKFrameSetDisplayLists* lists = m_apLists.Get(i);
        if (lists && lists->GetFrameSetID() == frameSetID)
        {
            if (i != m_iCurrent)
            {
                m_iCurrent = i;
                ResetBoundTexture();
            }
            return true;
        }
    }
    ResetBoundTexture();
    return false;
}

BKFrameSetDisplayLists* BKFrameSetDisplayListsArray::GetCurrentFrameSetDisplayLists() const
{
    // Index 0 is also the value while the container is empty, so the range check is what yields
    // null then.
    if (m_iCurrent < 0 || m_iCurrent >= m_apLists.GetCount())
        return nullptr;
    return m_apLists.Get(m_iCurrent);
}

bool BKFrameSetDisplayListsArray::RemoveAllFrameSetDisplayLists(bool deleteGL)
{
    // The GL objects go before the entries, whose destructors would lose the names.
    if (deleteGL)
    {
        const int n = m_apLists.GetCount();
        for (int i = 0; i < n; ++i)
        {
            if (BKFrameSetDisplayLists* lists = m_apLists.Get(i))
                lists->DeleteAll();
        }
    }
    const bool result = m_apLists.DeleteItemsFrom(0, -1);
    m_iCurrent = 0;
    ResetBoundTexture();
    return result;
}
