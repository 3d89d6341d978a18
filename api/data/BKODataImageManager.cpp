/*
 * Keeps an array of reference-counted images and looks them up by id or name with linear scans.
 * AddImage fills in a missing id and name, refuses duplicates, then takes one reference; the
 * removal methods give that reference back. Adding or removing shifts positions, so RenumberImages
 * writes each image's array index back into the image, and the modification counter rises. The
 * lookups hand out plain pointers without adding a reference.
 */
#include "BKODataImageManager.h"

#include "BKOArray.h"
#include "BKOImage.h"
#include "BKOTrace.h"

BKDataImageManager::BKDataImageManager()
{
    SetClassName("BKDataImageManager");
}

BKDataImageManager::~BKDataImageManager()
{
    RemoveAllImages();
}

int BKDataImageManager::FindImageIndexByID(int id) const
{
    for (int i = 0; i < m_apImages.GetCount(); ++i)
    {
        if (m_apImages[i] && BKRGBImage::GetID(m_apImages[i]) == id)
            return i;
    }
    return -1;
}

int BKDataImageManager::FindImageIndexByName(const BKString& name) const
{
    for (int i = 0; i < m_apImages.GetCount(); ++i)
    {
        if (m_apImages[i] && m_apImages[i]->GetName().Compare(name) == 0)
            return i;
    }
    return -1;
}

BKRGBImage* BKDataImageManager::GetImageByName(const BKString& name) const
{
    const int index = FindImageIndexByName(name);
    return index < 0 ? nullptr : m_apImages[index];
}

// The suffix goes onto the original name, not the last candidate: with "logo" and "logo_2" taken
// the result is "logo_3", not "logo_2_3". Nothing is reserved, so the name stays free until an
// image with it is added.
BKString BKDataImageManager::MakeUniqueName(const BKString& name) const
{
    BKString candidate = name;
    for (int n = 2; FindImageIndexByName(candidate) >= 0; ++n)
        candidate = BKString::Formatted(u"%s_%d", name.GetText(), n);
    return candidate;
}

int BKDataImageManager::GetLowestFreeID() const
{
    const int count = m_apImages.GetCount();
    if (count == 0)
        return 0;
    BKIntArray ids;
    for (int i = 0; i < count; ++i)
        ids.Add(BKRGBImage::GetID(m_apImages[i]));
    // The scan below needs ascending ids: it counts up while they match and stops at the first
    // gap. Ids 0, 1, 3 give 2; ids 1, 2 give 0. Negative ids mean "none" and are passed over.
    ids.Sort(false);
    int candidate = 0;
    for (int i = 0; i < ids.GetCount(); ++i)
    {
        if (ids[i] < 0)
            continue;
        if (ids[i] != candidate)
            break;
        ++candidate;
    }
    return candidate;
}

int BKDataImageManager::AddImage(BKRGBImage* image)
{
    if (!image)
        return -1;
    // The id comes before the name because a default name is built from it: next to ids 0 and 1, a
    // blank image becomes id 2, "ID:2". Both stay on the image even if it is then refused.
    if (BKRGBImage::GetID(image) < 0)
        image->SetID(GetLowestFreeID());
    if (image->GetName().IsBlank())
        image->SetName(BKString::Formatted(u"ID:%d", BKRGBImage::GetID(image)));
    if (FindImageIndexByID(BKRGBImage::GetID(image)) >= 0 ||
        FindImageIndexByName(image->GetName()) >= 0)
        return -1;
    const int index = m_apImages.GetCount();
    if (!m_apImages.SetAtGrow(index, image))
        return -1;
    // The reference is taken only once the image is stored, so a refused image keeps its old
    // count.
    BKRefCountClass::AddRef(image);
    RenumberImages();
    ++m_iModificationCounter;
    return index;
}

bool BKDataImageManager::RemoveImage(int index)
{
    if (index < 0 || index >= m_apImages.GetCount())
        return false;
    BKRGBImage* image = m_apImages[index];
    m_apImages.RemoveAt(index);
    if (image)
    {
        // The index is reset before the release, which may destroy the image.
        image->SetRegistryIndex(-1);
        BKRefCountClass::Release(image);
    }
    RenumberImages();
    ++m_iModificationCounter;
    return true;
}

bool BKDataImageManager::RemoveImageByID(int id)
{
    // An unknown id becomes index -1, which RemoveImage refuses without touching the counter.
    return RemoveImage(FindImageIndexByID(id));
}

bool BKDataImageManager::RemoveImages(const BKIntArray* ids)
{
    if (ids)
    {
        // Ids that are not found are skipped and the result is still true. The counter rises once
        // per image removed here, but only once for a full clear.
        for (int i = 0; i < ids->GetCount(); ++i)
            RemoveImageByID((*ids)[i]);
        return true;
    }
    if (m_apImages.GetCount() == 0)
        return true;
    for (int i = 0; i < m_apImages.GetCount(); ++i)
    {
        BKRGBImage* image = m_apImages[i];
        m_apImages[i] = nullptr;
        if (image)
        {
            image->SetRegistryIndex(-1);
            BKRefCountClass::Release(image);
        }
    }
    m_apImages.SetSize(0);
    ++m_iModificationCounter;
    return true;
}

int BKDataImageManager::RenumberImages()
{
    for (int i = 0; i < m_apImages.GetCount(); ++i)
    {
        if (m_apImages[i])
            m_apImages[i]->SetRegistryIndex(i);
    }
    return m_apImages.GetCount();
}

void BKDataImageManager::Dump()
{
    BKTracePrint(">>>>BKDataImageManager (%d images)", m_apImages.GetCount());
    BKTracePrint(">>>>------------------------------------");
    for (int i = 0; i < m_apImages.GetCount(); ++i)
    {
        const BKRGBImage* image = m_apImages[i];
        if (!image)
        {
            BKTracePrint("#%d: <NULL>", i);
            continue;
        }
        const BKString name = image->GetName();
        BKTracePrint("#%d: id=%d,  name='%s',  size=%dx%d,  refcount=%d", i,
                     BKRGBImage::GetID(image), name.GetText(), image->GetWidth(),
                     image->GetHeight(), BKRefCountClass::GetRefCount(image));
    }
}
