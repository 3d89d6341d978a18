// GL display lists and texture objects kept per frame set in a view's draw context:
// BKDisplayListArray (names with a validity stamp each), BKFrameSetDisplayLists (the material
// lists, fringe textures and image textures of one frame set), and BKFrameSetDisplayListsArray,
// the draw context's owned list of them with the current entry and the record of the texture
// bound last.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"

#include <cstdint>

// The GL entry points of display lists and textures, as one table of function pointers (the
// real GL 1.1 entry points by default, a recorder in tests).
struct BKGLListCallTable
{
    unsigned int (*genLists)(int range);
    void (*deleteLists)(unsigned int list, int range);
    void (*callList)(unsigned int list);
    void (*genTextures)(int n, unsigned int* textures);
    void (*deleteTextures)(int n, const unsigned int* textures);
    void (*bindTexture)(unsigned int target, unsigned int texture);
    void (*texParameterf)(unsigned int target, unsigned int pname, float param);
    void (*texCoord2f)(float s, float t);
};

const BKGLListCallTable& BKGetDefaultGLListCallTable();

class BKDisplayListArray : public BKObject
{
public:
    BKDisplayListArray();
    ~BKDisplayListArray() override;
    BKDisplayListArray(const BKDisplayListArray&) = delete;
    BKDisplayListArray& operator=(const BKDisplayListArray&) = delete;

    // Null restores the real entry points; the table must outlive its use.
    void SetGLCallTable(const BKGLListCallTable* table);

    // true: the entries are display lists; false: texture objects.
    void SetListMode(bool listMode) { m_bListMode = listMode; }
    bool IsListMode() const { return m_bListMode; }

    // The same count keeps names and validity values; another count clears both (names 0,
    // validity -1) without deleting GL objects, so callers run DeleteAll first. A negative
    // count empties the array and gives false.
    bool SetNumLists(int n);
    int GetNumLists() const { return m_aiValidity.GetCount(); }
    bool GenerateNames();
    void DeleteAll();

    // glCallList in list mode, glBindTexture(GL_TEXTURE_2D) in texture mode. The index
    // accessors do not check: callers stay below GetNumLists.
    void Use(int i) const;
    uint32_t GetListName(int i) const { return m_puNames[i]; }
    void SetListValidity(int i, int value) { m_aiValidity.SetAt(i, value); }
    int GetListValidity(int i) const { return m_aiValidity.GetAt(i); }

    // Free for the user: the image textures keep the image registry's count of their build.
    void SetSourceCount(int count) { m_iSourceCount = count; }
    int GetSourceCount() const { return m_iSourceCount; }

private:
    void Release();

    const BKGLListCallTable* m_pGL;
    bool m_bListMode;
    uint32_t* m_puNames;
    BKIntArray m_aiValidity;
    int32_t m_iSourceCount;
};

class BKFrameSetDisplayLists : public BKObject
{
public:
    explicit BKFrameSetDisplayLists(int frameSetID);
    BKFrameSetDisplayLists(const BKFrameSetDisplayLists&) = delete;
    BKFrameSetDisplayLists& operator=(const BKFrameSetDisplayLists&) = delete;

    int GetFrameSetID() const { return m_iFrameSetID; }
    void DeleteAll();
    void SetGLCallTable(const BKGLListCallTable* table);

    BKDisplayListArray m_MaterialLists;
    BKDisplayListArray m_FringeTextures;
    BKDisplayListArray m_ImageTextures;

private:
    int32_t m_iFrameSetID;
};

// The draw context's frame-set display lists in order of creation, the index of the current
// one (0 while empty) and the record of the texture bound last, which every change of the
// current entry forgets.
class BKFrameSetDisplayListsArray
{
public:
    BKFrameSetDisplayListsArray() = default;
    BKFrameSetDisplayListsArray(const BKFrameSetDisplayListsArray&) = delete;
    BKFrameSetDisplayListsArray& operator=(const BKFrameSetDisplayListsArray&) = delete;

    // Handed to every entry made from now on; null restores the real entry points.
    void SetGLCallTable(const BKGLListCallTable* table);
    const BKGLListCallTable* GetGLCallTable() const { return m_pGL; }

    // False when lists for the id exist already or the allocation fails.
    bool AddFrameSetDisplayLists(int frameSetID);
    BKFrameSetDisplayLists* FindFrameSetDisplayLists(int frameSetID) const;
    // False, the current index kept, when the id has no lists; the bound-texture record is
    // forgotten on false and whenever the index changes.
    bool SetCurrentFrameSetDisplayLists(int frameSetID);
    BKFrameSetDisplayLists* GetCurrentFrameSetDisplayLists() const;
    int GetCurrentIndex() const { return m_iCurrent; }
    int GetCount() const { return m_apLists.GetCount(); }
    // Deletes the GL objects first when deleteGL is true (the render context must be current).
    bool RemoveAllFrameSetDisplayLists(bool deleteGL);

    void ResetBoundTexture()
    {
        m_bBoundTextureRecorded = false;
        m_uBoundTexture = 0;
        m_bBoundTextureListMode = true;
    }
    void SetBoundTexture(uint32_t name, bool listMode)
    {
        m_bBoundTextureRecorded = true;
        m_uBoundTexture = name;
        m_bBoundTextureListMode = listMode;
    }
    bool IsTextureBindNeeded(uint32_t name, bool listMode) const
    {
        return !m_bBoundTextureRecorded || m_bBoundTextureListMode != listMode ||
               m_uBoundTexture != name;
    }

private:
    const BKGLListCallTable* m_pGL = nullptr;
    BKAEX<BKFrameSetDisplayLists, BKANRC, BKADP, BKANP> m_apLists;
    int32_t m_iCurrent = 0;
    bool m_bBoundTextureRecorded = false;
    uint32_t m_uBoundTexture = 0;
    bool m_bBoundTextureListMode = true;
};
