// The data manager's registry of shared images (textures, logos, snapshots). Every image
// has a unique id and a unique name here; users look them up and keep their own references.
#pragma once

#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKIntArray;
class BKRGBImage;

class BKDataImageManager : public BKObject
{
public:
    BKDataImageManager();
    ~BKDataImageManager() override;
    BKDataImageManager(const BKDataImageManager&) = delete;
    BKDataImageManager& operator=(const BKDataImageManager&) = delete;
    void Dump() override;

    int GetNumImages() const { return m_apImages.GetCount(); }
    // No bounds check.
    BKRGBImage* GetImage(int index) const { return m_apImages[index]; }
    int FindImageIndexByID(int id) const;
    int FindImageIndexByName(const BKString& name) const;
    BKRGBImage* GetImageByName(const BKString& name) const;
    // name, or "name_N" with the lowest free N from 2.
    BKString MakeUniqueName(const BKString& name) const;
    int GetLowestFreeID() const;
    // Gives an image without id the lowest free id and one without name "ID:<id>"; -1 (the
    // image not taken) for a duplicate id or name, else its index.
    int AddImage(BKRGBImage* image);
    bool RemoveImage(int index);
    bool RemoveImageByID(int id);
    // Without ids: every image.
    bool RemoveImages(const BKIntArray* ids = nullptr);
    bool RemoveAllImages() { return RemoveImages(nullptr); }
    int RenumberImages();
    // Rises with every change of the list.
    int GetModificationCounter() const { return m_iModificationCounter; }

private:
    BKOArray<BKRGBImage*, BKRGBImage*> m_apImages;
    int32_t m_iModificationCounter = 0;
};
