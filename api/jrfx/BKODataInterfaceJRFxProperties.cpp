// The stored settings of a case: its property groups, completed with what only the archive and
// the database give (texture and face images in the image registry, the logo, the geometry of
// cut surfaces).
#include "BKODataInterfaceJRFx.h"

#include "BKOClassType.h"
#include "BKODataImageManager.h"
#include "BKODataManager.h"
#include "BKOIFSGeometry.h"
#include "BKOImage.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxDatabase.h"
#include "BKOJRFxProperties.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONodes.h"
#include "BKOPropertyGroup.h"
#include "BKOXmlDocument.h"

#include <new>

namespace
{
const char* const s_szGetCaseProperties = "BKDataJRFxInterface::GetCaseProperties()";
const char* const s_szImportImage = "BKDataJRFxInterface::ImportRGBImageProperty()";
const char* const s_szLoadTextures = "BKDataJRFxInterface::LoadTexturesIntoImageManager()";

// Property ids of the groups completed here.
constexpr int kLogoShow = 1401;
constexpr int kLogoImage = 1402;
constexpr int kLogoPosition = 1403;
constexpr int kLogoXScale = 1404;
constexpr int kLogoYScale = 1405;
constexpr int kLogoXOffset = 1406;
constexpr int kLogoYOffset = 1407;
constexpr int kFEMModelIDs = 12003;
constexpr int kTextureImageName = 16106;
constexpr int kCutSurfaceIFS = 18007;
constexpr int kCutSurfaceNodes = 18008;
// The six face images of the navigation cube: +X, -X, +Y, -Y, +Z, -Z.
constexpr int kCubeFaces[] = {23021, 23022, 23023, 23024, 23025, 23026};

// Context entries: the model of a part-attribute group, the part of it, the cut surface's ID.
constexpr int kPartModelContext = 2;
constexpr int kPartIDContext = 3;
constexpr int kCutSurfaceIDContext = 1;

// The context entry, -1 when the group has no context list or it is too short.
int ContextOf(const BKPropertyGroup* group, int index)
{
    const auto* api = dynamic_cast<const BKPropertyGroupAPI*>(group);
    return api && index < api->GetNumContexts() ? api->GetContext(index) : -1;
}

// A new image with one reference held by the caller; null when it cannot be made.
BKRGBImage* NewImage()
{
    auto* image = new (std::nothrow) BKRGBImage;
    BKRefCountClass::AddRef(image);
    return image;
}

// The name part of an archive entry: what follows its last backslash.
BKString EntryFileName(const BKString& entry)
{
    const int slash = entry.Find(BKZipArchive::GetPathSeparator(), entry.GetLength() - 1, false);
    return slash < 0 ? entry : entry.Mid(slash + 1);
}

BKDataImageManager* ImageRegistry(BKDataInterface& reader)
{
    BKKavrioAPIInstance* instance = reader.GetLibraryInstance();
    BKDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    return manager ? manager->GetDataImageManager() : nullptr;
}

// The registry answer for a reader without a library instance: nothing can be shared.
bool NoRegistry(BKDataInterface& reader, const char* function)
{
    return reader.SetError(BK_JRFX_INTERFACE_LOCATION(function), 1001,
                           u"No image registry to hold the case's images");
}

// Hands the new image to the registry; the registry then holds its own reference.
bool Register(BKDataInterface& reader, BKDataImageManager& registry, BKRGBImage* image,
              const char* function)
{
    if (registry.AddImage(image) >= 0)
        return true;
    return reader.SetAllocError(BK_JRFX_INTERFACE_LOCATION(function));
}

// The cut-surface geometry built during one read of a case, by the position of its block in
// the block list: groups naming the same blocks share it, so that many groups over one big
// node block cost one copy. Holds one reference on each object.
class CutSurfaceShare
{
public:
    CutSurfaceShare() = default;
    CutSurfaceShare(const CutSurfaceShare&) = delete;
    CutSurfaceShare& operator=(const CutSurfaceShare&) = delete;
    ~CutSurfaceShare()
    {
        for (int i = 0; i < m_apNodes.GetCount(); ++i)
            BKRefCountClass::Release(m_apNodes[i]);
        for (int i = 0; i < m_apFaceSets.GetCount(); ++i)
            BKRefCountClass::Release(m_apFaceSets[i]);
    }

    // False when the lists cannot be sized.
    bool Size(const JRFxDatabase& database)
    {
        return m_apNodes.GetCount() > 0 ||
               (m_apNodes.SetSize(database.GetNumBlocks(JRFX_BT_NODES)) &&
                m_apFaceSets.SetSize(database.GetNumBlocks(JRFX_BT_INDEXED_FACE_SET)) &&
                m_aFaceSetNodes.SetSize(database.GetNumBlocks(JRFX_BT_INDEXED_FACE_SET)));
    }
    BKNodes* GetNodes(int nodeIndex) const { return m_apNodes[nodeIndex]; }
    void SetNodes(int nodeIndex, BKNodes* nodes)
    {
        BKRefCountClass::AddRef(nodes);
        m_apNodes[nodeIndex] = nodes;
    }
    // A face set serves only over the node block it was built for.
    BKPartIFS* GetFaceSet(int ifsIndex, int nodeIndex) const
    {
        return m_apFaceSets[ifsIndex] && m_aFaceSetNodes[ifsIndex] == nodeIndex
                   ? m_apFaceSets[ifsIndex]
                   : nullptr;
    }
    void SetFaceSet(int ifsIndex, int nodeIndex, BKPartIFS* ifs)
    {
        BKRefCountClass::AddRef(ifs);
        BKRefCountClass::Release(m_apFaceSets[ifsIndex]);
        m_apFaceSets[ifsIndex] = ifs;
        m_aFaceSetNodes[ifsIndex] = nodeIndex;
    }

private:
    BKOArray<BKNodes*> m_apNodes;
    BKOArray<BKPartIFS*> m_apFaceSets;
    BKOArray<int> m_aFaceSetNodes;
};

// The face set of the block over the node block: node references (node IDs when the block
// says so) become indices into the whole node set, each checked against its node count.
// Null on failure, the error recorded.
BKPartIFS* MakeCutSurfaceFaceSet(BKDataJRFxInterface& reader, JRFxIndexedFaceSetBlock& ifsBlock,
                                 JRFxNodeBlock& nodeBlock, int surfaceID, int caseID,
                                 int databaseID)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szGetCaseProperties);
    BKPartIFS* ifs = ifsBlock.GetIFS();
    if (!ifs)
    {
        reader.PropagateError(location, &ifsBlock,
                              u"Error creating IFS for cut surface %d. (case ID %d) (DB ID %d)",
                              surfaceID, caseID, databaseID);
        return nullptr;
    }
    const bool mapped = ifsBlock.IsMappedToNodeIDs();
    const int count = nodeBlock.GetNodes().GetCount();
    BKIntArray& connectivity = ifs->GetConnectivity();
    for (int i = 0; i < connectivity.GetCount(); ++i)
    {
        const int stored = connectivity[i];
        const int index = mapped ? nodeBlock.GetIndexOfID(stored) : stored;
        if (index < 0 || index >= count)
        {
            reader.SetError(location, 1200,
                            mapped ? u"Node block (block ID %d) referenced by IFS block (block ID "
                                     u"%d) does not contain node ID %d. (DB ID %d)"
                                   : u"Node block (block ID %d) referenced by IFS block (block ID "
                                     u"%d) does not contain node Idx %d. (DB ID %d)",
                            nodeBlock.GetID(), ifsBlock.GetID(), stored, databaseID);
            delete ifs;
            return nullptr;
        }
        connectivity[i] = index;
    }
    return ifs;
}

// The geometry of one cut-surface group: the face set of the IndexedFaceSet block and the
// whole node set of the Nodes block it names replace the two block IDs.
bool BuildCutSurface(BKDataJRFxInterface& reader, BKPropertyGroup& group, int caseID,
                     CutSurfaceShare& share)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szGetCaseProperties);
    JRFxDatabase* database = reader.GetJRFxDatabase();
    if (!database)
        return reader.SetError(location, 1808, u"No database is open (case ID %d)", caseID);
    const int databaseID = database->GetID();
    const int surfaceID = ContextOf(&group, kCutSurfaceIDContext);
    // A missing ID names no block.
    BKPropertyValue* ifsValue = group.GetPropertyByID(kCutSurfaceIFS);
    BKPropertyValue* nodesValue = group.GetPropertyByID(kCutSurfaceNodes);
    const int ifsID = ifsValue ? ifsValue->GetInt() : -1;
    const int nodesID = nodesValue ? nodesValue->GetInt() : -1;
    const int ifsIndex = ifsValue ? database->FindBlockIndex(JRFX_BT_INDEXED_FACE_SET, ifsID) : -1;
    const int nodeIndex = nodesValue ? database->FindBlockIndex(JRFX_BT_NODES, nodesID) : -1;
    auto* ifsBlock = dynamic_cast<JRFxIndexedFaceSetBlock*>(
        database->GetBlock(JRFX_BT_INDEXED_FACE_SET, ifsIndex));
    auto* nodeBlock = dynamic_cast<JRFxNodeBlock*>(database->GetBlock(JRFX_BT_NODES, nodeIndex));
    if (!ifsBlock)
        return reader.SetError(location, 1210,
                               u"Cannot find IFS block %d for cut surface %d. (case ID %d) (DB ID "
                               u"%d)",
                               ifsID, surfaceID, caseID, databaseID);
    if (!nodeBlock)
        return reader.SetError(location, 1210,
                               u"Cannot find nodes block %d for cut surface %d. (case ID %d) (DB "
                               u"ID %d)",
                               nodesID, surfaceID, caseID, databaseID);
    // Both stay loaded; a second read does nothing.
    if (!ifsBlock->ReadBlock())
        return reader.PropagateError(location, ifsBlock, u"(DB ID %d)", databaseID);
    if (!nodeBlock->ReadBlock())
        return reader.PropagateError(location, nodeBlock, u"(DB ID %d)", databaseID);
    if (!share.Size(*database))
        return reader.SetAllocError(location);

    BKNodes* nodes = share.GetNodes(nodeIndex);
    if (!nodes)
    {
        nodes = new (std::nothrow) BKNodes;
        if (!nodes || !nodes->CopyCoordinates(nodeBlock->GetNodes()))
        {
            delete nodes;
            return reader.SetAllocError(location);
        }
        share.SetNodes(nodeIndex, nodes);
    }
    BKPartIFS* ifs = share.GetFaceSet(ifsIndex, nodeIndex);
    if (!ifs)
    {
        ifs = MakeCutSurfaceFaceSet(reader, *ifsBlock, *nodeBlock, surfaceID, caseID, databaseID);
        if (!ifs)
            return false;
        share.SetFaceSet(ifsIndex, nodeIndex, ifs);
    }
    return (ifsValue->SetObject(ifs) && nodesValue->SetObject(nodes)) ||
           reader.SetAllocError(location);
}
} // namespace

bool BKDataJRFxInterface::GetCaseProperties(int caseID, BKPropertyGroupAPI* group)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szGetCaseProperties);
    if (!group)
        return SetError(location, 1004, u"No group for the properties (case ID %d)", caseID);
    if (!m_pAccess)
        return SetAllocError(location);

    JRFxAccess::CaseInfo info;
    if (!m_pAccess->GetCaseByID(caseID, info))
        return PropagateError(location, m_pAccess, BKString());
    JRFxXmlDocument caseDocument(false);
    if (!m_pAccess->ReadXmlFile(info.m_sDocument, &caseDocument))
        return PropagateError(location, m_pAccess, u"Cannot read Case.xml file for case ID %d.",
                              caseID);
    const TiXmlElement* caseRoot = caseDocument.FindRootElement("Case");
    if (!caseRoot)
        return SetError(location, 1251, u"Invalid Case.xml file (case ID %d)", caseID);

    // The properties document is dropped once read; the case document stays for the logo.
    {
        const BKString properties =
            BKXmlElement::GetAttributeString(caseRoot, "Properties", BKString(u""));
        JRFxXmlDocument propertiesDocument(false);
        if (!m_pAccess->ReadXmlFile(info.m_sFolder + BKZipArchive::GetPathSeparator() + properties,
                                    &propertiesDocument))
            return PropagateError(location, m_pAccess,
                                  u"Cannot read Properties.xml file for case ID %d", caseID);
        // Groups it cannot make leave the root partial; that is no failure here.
        BKJRFxProperties reading;
        reading.BKXmlReadPropertyGroups(propertiesDocument, group);
    }

    if (!LoadTexturesIntoImageManager(group))
        return SetErrorKeepCode(
            location, u"Unable to load textures for case properties (case ID %d)", caseID);

    const TiXmlElement* logo = BKXmlElement::FirstChildElement(caseRoot, "Logo");
    BKPropertyGroup* viewSettings = nullptr;
    CutSurfaceShare cutSurfaces;
    const int count = group->GetNumChildGroups();
    for (int i = 0; i < count; ++i)
    {
        BKPropertyGroup* child = group->GetChildGroup(i);
        if (!child)
            continue;
        switch (child->GetClassType())
        {
        case BK_CT_PART_ATTRIBUTES:
        {
            // Every part of the case belongs to model 1.
            auto* api = dynamic_cast<BKPropertyGroupAPI*>(child);
            if (!api)
                break;
            if (api->GetNumContexts() <= kPartModelContext &&
                !api->SetNumContexts(kPartModelContext + 1))
                return SetAllocError(location);
            api->SetContext(kPartModelContext, 1);
            break;
        }
        case BK_CT_FRAME_GENERATOR_SETTINGS:
            if (!child->AddPropertyInt(kFEMModelIDs, 1, true))
                return SetAllocError(location);
            break;
        case BK_CT_CUT_SURFACE:
            if (!BuildCutSurface(*this, *child, caseID, cutSurfaces))
                return false;
            break;
        case BK_CT_NAVIGATION_CUBE:
            for (int face : kCubeFaces)
                if (!ImportRGBImageProperty(caseID, child->GetPropertyByID(face)))
                    return false;
            break;
        case BK_CT_VIEW_SETTINGS:
            viewSettings = child;
            break;
        default:
            break;
        }
    }
    if (!logo)
        return true;

    if (!viewSettings)
    {
        auto* added = new (std::nothrow) BKPropertyGroupAPI;
        BKRefCountClass::AddRef(added);
        bool ok = added != nullptr && added->SetClassType(BK_CT_VIEW_SETTINGS);
        if (ok)
        {
            added->SetID(group->GetNextFreeChildGroupID());
            ok = group->AppendChildGroup(added);
        }
        BKRefCountClass::Release(added);
        if (!ok)
            return SetAllocError(location);
        viewSettings = added;
    }

    // The registry name holds the archive's name: two archives may use the same entry name.
    const BKString imageFile =
        BKXmlElement::GetAttributeString(logo, "ImageFilename", BKString(u""));
    const BKString name = m_pAccess->GetFileName() + u'|' + imageFile;
    BKDataImageManager* registry = ImageRegistry(*this);
    if (!registry)
        return NoRegistry(*this, s_szGetCaseProperties);
    BKRGBImage* image = registry->GetImageByName(name);
    if (!image)
    {
        BKRGBImage* read = NewImage();
        if (!read)
            return SetAllocError(location);
        bool ok = m_pAccess->ReadImage(imageFile, read);
        if (!ok)
            PropagateError(location, m_pAccess, u"Unable to read texture image");
        else
        {
            read->SetName(name);
            ok = Register(*this, *registry, read, s_szGetCaseProperties);
        }
        BKRefCountClass::Release(read);
        if (!ok)
            return false;
        image = read;
    }
    const bool ok =
        viewSettings->AddPropertyBool(kLogoShow, true, true) &&
        viewSettings->AddPropertyObject(kLogoImage, image, true) &&
        viewSettings->AddPropertyInt(kLogoPosition,
                                     BKXmlElement::GetAttributeInt(logo, "Position", 2), true) &&
        viewSettings->AddPropertyFloat(
            kLogoXScale, BKXmlElement::GetAttributeFloat(logo, "ScaleX", 1.0f), true) &&
        viewSettings->AddPropertyFloat(
            kLogoYScale, BKXmlElement::GetAttributeFloat(logo, "ScaleY", 1.0f), true) &&
        viewSettings->AddPropertyInt(kLogoXOffset,
                                     BKXmlElement::GetAttributeInt(logo, "OffsetX", 5), true) &&
        viewSettings->AddPropertyInt(kLogoYOffset,
                                     BKXmlElement::GetAttributeInt(logo, "OffsetY", 5), true);
    return ok || SetAllocError(location);
}

bool BKDataJRFxInterface::ImportRGBImageProperty(int caseID, BKPropertyValue* value)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szImportImage);
    if (!value)
        return true;
    // Anything but a text names no image.
    const BKString entry = value->GetType() == BK_PT_STRING ? value->GetString() : BKString();
    if (entry.IsBlank())
        return value->SetObject(nullptr) || SetAllocError(location);

    BKDataImageManager* registry = ImageRegistry(*this);
    if (!registry)
        return NoRegistry(*this, s_szImportImage);
    // Named per case: two cases may store different images under one entry name.
    const BKString name = BKString::Formatted(u"%d_%s", caseID, EntryFileName(entry).GetText());
    if (BKRGBImage* shared = registry->GetImageByName(name))
        return value->SetObject(shared) || SetAllocError(location);

    BKRGBImage* image = NewImage();
    if (!image)
        return SetAllocError(location);
    bool ok = m_pAccess && m_pAccess->ReadImage(entry, image);
    if (!ok)
        PropagateError(location, m_pAccess, u"Unable to read texture image");
    else
    {
        image->SetName(name);
        ok = Register(*this, *registry, image, s_szImportImage) &&
             (value->SetObject(image) || SetAllocError(location));
    }
    BKRefCountClass::Release(image);
    return ok;
}

bool BKDataJRFxInterface::LoadTexturesIntoImageManager(BKPropertyGroupAPI* root)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION(s_szLoadTextures);
    if (!root)
        return SetError(location, 1004, u"No property group");
    // The entries read by this call and the names their images were registered under: many
    // parts naming one texture read it once.
    BKStringArray entries;
    BKStringArray names;
    const int count = root->GetNumChildGroups();
    for (int i = 0; i < count; ++i)
    {
        BKPropertyGroup* child = root->GetChildGroup(i);
        if (!child || child->GetClassType() != BK_CT_PART_ATTRIBUTES)
            continue;
        BKPropertyValue* value = child->GetPropertyByID(kTextureImageName);
        const BKString entry = value ? value->GetAsString() : BKString();
        if (entry.IsBlank())
            continue;
        const int known = entries.Find(entry);
        if (known >= 0)
        {
            if (names[known] != entry && !value->SetString(names[known]))
                return SetAllocError(location);
            continue;
        }
        BKDataImageManager* registry = ImageRegistry(*this);
        if (!registry)
            return NoRegistry(*this, s_szLoadTextures);

        BKRGBImage* image = NewImage();
        if (!image)
            return SetAllocError(location);
        if (!m_pAccess || !m_pAccess->ReadImage(entry, image))
        {
            BKRefCountClass::Release(image);
            return PropagateError(location, m_pAccess, u"Error reading texture '%s' for part ID %d",
                                  entry.GetText(), ContextOf(child, kPartIDContext));
        }
        // An equal image under the name or one of its numbered variants serves; else the
        // first free variant names the new one. Reading a case again thus adds nothing.
        BKString name = entry;
        bool shared = false;
        for (int n = 2; !shared; ++n)
        {
            const BKRGBImage* registered = registry->GetImageByName(name);
            if (!registered)
                break;
            shared = registered->IsEqual(*image);
            if (!shared)
                name = BKString::Formatted(u"%s_%d", entry.GetText(), n);
        }
        bool ok = true;
        if (name != entry)
            ok = value->SetString(name) || SetAllocError(location);
        if (ok && !shared)
        {
            image->SetName(name);
            ok = Register(*this, *registry, image, s_szLoadTextures);
        }
        BKRefCountClass::Release(image);
        if (!ok)
            return false;
        if (!entries.SetGrow(entries.GetCount(), entry) || !names.SetGrow(names.GetCount(), name))
            return SetAllocError(location);
    }
    return true;
}
