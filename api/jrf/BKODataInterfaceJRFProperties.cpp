// The stored settings of a file: one property group per "*PROPERTIES" block, completed with
// what only the file gives (its textures in the image registry, the geometry of cut surfaces).
#include "BKODataInterfaceJRF.h"

#include "BKOClassType.h"
#include "BKODataImageManager.h"
#include "BKODataInterfaceJRFInternal.h"
#include "BKODataManager.h"
#include "BKOIFSGeometry.h"
#include "BKOImage.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFMiscBlocks.h"
#include "BKOJRFPropertyBlocks.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONodes.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <new>

using namespace jrfinterface;

namespace
{
constexpr int kFEMModelIDsProperty = 12003;
constexpr int kCutSurfaceIFSProperty = 18007;
constexpr int kCutSurfaceNodesProperty = 18008;
} // namespace

bool BKDataJRFInterface::LoadTexturesIntoImageManager()
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::LoadTexturesIntoImageManager()");
    if (m_bTexturesLoaded)
        return true;
    BKKavrioAPIInstance* instance = GetLibraryInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    BKDataImageManager* images = manager ? manager->GetDataImageManager() : nullptr;
    for (int b = 0; images && b < m_pParser->GetNumBlocks(JRF_TEXTURES); ++b)
    {
        auto* block = GetTyped<JRFTextureBlock>(m_pParser, JRF_TEXTURES, b);
        if (!block || block->GetCategory() != 0 || !block->ReadBlock())
            continue;
        auto* image = new (std::nothrow) BKRGBImage;
        if (!image)
            return SetAllocError(location);
        BKRefCountClass::AddRef(image);
        if (image->SetRGBData(block->GetPixels(), block->GetWidth(), block->GetHeight()))
        {
            image->SetName(block->GetName());
            if (!images->GetImageByName(block->GetName()))
                images->AddImage(image);
        }
        BKRefCountClass::Release(image);
    }
    m_bTexturesLoaded = true;
    return true;
}

bool BKDataJRFInterface::GetProperties(BKPropertyGroupAPI* root)
{
    if (!root || !LoadTexturesIntoImageManager())
        return false;
    const int n = m_pParser->GetNumBlocks(JRF_PROPERTIES);
    if (n < 1)
        return false;
    root->SetID(1);
    root->SetClassType(100);
    for (int b = 0; b < n; ++b)
    {
        auto* block = GetTyped<JRFPropertiesBlock>(m_pParser, JRF_PROPERTIES, b);
        if (!block)
            continue;
        // A group that failed to read would hand over whatever part of it was read.
        if (!block->ReadBlock() || !block->GetGroup())
        {
            m_pParser->Warning(BKString::Formatted(
                u"Properties block %d could not be read and is skipped.", block->GetID()));
            continue;
        }
        BKPropertyGroupAPI* group = block->GetGroup();
        switch (group->GetClassType())
        {
        case BK_CT_PART_ATTRIBUTES:
            if (group->GetNumContexts() > 2)
                group->SetContext(2, 1);
            break;
        case BK_CT_FRAME_GENERATOR_SETTINGS:
            group->AddPropertyInt(kFEMModelIDsProperty, 1, true);
            break;
        case BK_CT_CUT_SURFACE:
            if (!CompleteCutSurface(*group))
            {
                // A cut surface whose face set cannot be read is left out with a warning: the
                // case still opens. Only running out of memory ends the query.
                if (GetErrorCode() == kAllocError)
                    return false;
                BKError error;
                GetError(error, true);
                m_pParser->Warning(error.GetText(false, -1) +
                                   BKString(u"\nThe cut surface is left out."));
                continue;
            }
            break;
        default:
            break;
        }
        root->AddChildGroup(group);
    }
    return true;
}

bool BKDataJRFInterface::CompleteCutSurface(BKPropertyGroupAPI& group)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetProperties");
    // A group handed over before holds the objects already (the case assigned again).
    const BKPropertyValue* heldIFS = group.GetPropertyByID(kCutSurfaceIFSProperty);
    const BKPropertyValue* heldNodes = group.GetPropertyByID(kCutSurfaceNodesProperty);
    if (heldIFS && heldNodes && heldIFS->GetType() == BK_PT_OBJECT &&
        heldNodes->GetType() == BK_PT_OBJECT)
        return true;
    const int context = group.GetNumContexts() > 1 ? group.GetContext(1) : -1;
    const int ifsID = group.GetInt(kCutSurfaceIFSProperty, -1);
    const int nodesID = group.GetInt(kCutSurfaceNodesProperty, -1);
    auto* ifsBlock = FindTyped<JRFIndexedFaceSetBlock>(m_pParser, JRF_INDEXEDFACESET, ifsID);
    if (!ifsBlock)
        return SetError(location, kJRFError, "Not able to read IFS block %d for cut surface %d",
                        ifsID, context);
    auto* nodeBlock = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodesID);
    if (!nodeBlock)
        return SetError(location, kJRFError, "Not able to read Nodes block %d for cut surface %d",
                        nodesID, context);
    if (!ifsBlock->ReadBlock())
        return SetErrorFrom(location, ifsBlock, kFileReadError, BKString());
    if (!nodeBlock->ReadBlock())
        return SetErrorFrom(location, nodeBlock, kFileReadError, BKString());
    auto* nodes = new (std::nothrow) BKNodes;
    if (!nodes || !nodes->CopyCoordinates(nodeBlock->GetNodes()))
    {
        delete nodes;
        return SetAllocError(location);
    }
    BKRefCountClass::AddRef(nodes);
    BKPartIFS* ifs = ifsBlock->GetIFS();
    if (!ifs)
    {
        BKRefCountClass::Release(nodes);
        return PropagateError(location, ifsBlock, BKString(u"Error creating IFS for cut surface"));
    }
    BKRefCountClass::AddRef(ifs);
    BKString message;
    if (!ResolveNodeReferences(*ifsBlock, *nodeBlock, *ifs, message))
    {
        BKRefCountClass::Release(ifs);
        BKRefCountClass::Release(nodes);
        return SetError(location, kInconsistentData, message);
    }
    BKPropertyValue* ifsValue = group.GetPropertyByID(kCutSurfaceIFSProperty);
    BKPropertyValue* nodesValue = group.GetPropertyByID(kCutSurfaceNodesProperty);
    const bool ok =
        ifsValue && nodesValue && ifsValue->SetObject(ifs) && nodesValue->SetObject(nodes);
    BKRefCountClass::Release(ifs);
    BKRefCountClass::Release(nodes);
    return ok || SetAllocError(location);
}
