/*
 * Keeps the frames of one model together with the display records of their parts, the result
 * settings, the colour legends and the feature managers, and draws, picks and selects through
 * them. Record i describes part i of the frames, and UpdatePartAttributes restores that match from
 * the first frame when the parts change. PrepareFrame brings legends, visibility and bounding
 * boxes up to date, PrepareContextObject and PrepareDisplayLists set up the objects of a GL
 * context, and Draw then uses what they left there. Stale flags, change counts and stamps tell
 * these steps what has to be redone, so a method that changes state has to raise the matching one.
 * The manager at the end holds frame sets by reference count and links them to the data they show.
 */
#include "BKOFrameSet.h"

#include "BKOAnnotationManager.h"
#include "BKOBeamCrossSection.h"
#include "BKOClassType.h"
#include "BKOClipPlane.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKODataImageManager.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODrawContext.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOFeatureFrameAdapter.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOIFSGeometry.h"
#include "BKOImage.h"
#include "BKOInfoHandler.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKOMirrorHandler.h"
#include "BKOPart.h"
#include "BKOPartDrawSettings.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOSelection.h"
#include "BKOSets.h"
#include "BKOTrace.h"
#include "BKOUtils.h"
#include "BKOVectorSettings.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

namespace
{
// Equal limits pass, so a result that is constant over the model still has a valid range. A range
// with an undefined end fails before the comparison is reached.
bool RangeIsValid(const BKFloatRangeIndex& range)
{
    return !BKIsUndefinedFloat(range.minimum) && !BKIsUndefinedFloat(range.maximum) &&
           range.minimum <= range.maximum;
}

// A geometry and part id as one hash key.
int64_t PairKey(int geometryID, int partID)
{
    // The casts to 32 bits unsigned come first so that a negative part id does not spread its sign
    // over the geometry half. Geometry 2 with part 5 gives 0x0000000200000005, and geometry 1 with
    // part -1 gives 0x00000001FFFFFFFF.
    return int64_t(uint64_t(uint32_t(geometryID)) << 32 | uint32_t(partID));
}
} // namespace

// A colour legend of the handler as the display parts see it.
class BKFrameSet::LegendView : public BKPartColorLegend
{
public:
    // The view borrows the legend and reads through the pointer on each call, so it must be
    // dropped before the legend is deleted. Clear() keeps to that order.
    explicit LegendView(const BKColorLegend* legend) : m_pLegend(legend) {}
    const BKColorLegend* GetLegend() const { return m_pLegend; }

    bool GetTexturedFringes() const override { return m_pLegend->GetTexturedFringes(); }
    BKRGBColor GetColorByIndex(uint16_t index) const override
    {
        return m_pLegend->GetColorByIndex(index);
    }
    float GetTextureSByIndex(uint16_t index) const override
    {
        return m_pLegend->GetTextureSByIndex(index);
    }
    BKFloatRange GetRange() const override { return m_pLegend->GetRange(); }
    int GetLegendMode() const override { return m_pLegend->GetLegendMode(); }
    bool GetLogarithmicMode() const override { return m_pLegend->GetLogarithmicMode(); }
    int GetNumLevels() const override { return m_pLegend->GetNumLevels(); }
    BKFloatRange GetLevelRange(int l) const override { return m_pLegend->GetLevel(l).m_Range; }
    bool GetLevelIDs(BKIntArray& ids) const override { return m_pLegend->GetLevelIds(ids); }
    void MapValuesToColorIndices(const float* values, int numValues, const int* positions,
                                 int count, uint16_t* out) const override
    {
        // The legend's own bulk mapping serves the plain case of one value per output. With a
        // position list, or with fewer values than outputs, the loop below checks each index.
        if (!positions && count <= numValues)
        {
            m_pLegend->MapValuesToColorIndices(values, numValues, nullptr, count, out);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            const int p = positions ? positions[i] : i;
            // Positions outside the values take colour index 0 instead of reading past the array.
            // With 3 values, a count of 5 and no positions, the last two outputs are 0.
            out[i] = p < 0 || p >= numValues ? 0 : m_pLegend->GetColorIndex(values[p]);
        }
    }

private:
    const BKColorLegend* m_pLegend;
};

// A display part as the selection sees it.
class BKFrameSet::SelectionPartView : public BKSelectionPart
{
public:
    // The part stays owned by its frame; a view must not be used after that frame is removed.
    explicit SelectionPartView(BKPart* part) : m_pPart(part) {}

    int GetIndex() const override { return m_pPart->GetIndex(); }
    int GetPartID() const override { return m_pPart->GetIDs().pair.second; }
    void GetIDs(BKPartKey& key) const override { m_pPart->GetIDs(key); }
    int GetDataGeometryID() const override { return m_pPart->GetDataGeometryID(); }
    int GetNumDataElements() const override { return m_pPart->GetNumDataElements(); }
    // A linear search, so its cost grows with the elements of the part. The index fallback is
    // turned off to keep a plain index from being taken for an element id.
    int FindElementIndex(int id) const override
    {
        for (int i = 0; i < m_pPart->GetNumDataElements(); ++i)
        {
            if (m_pPart->GetElementID(i, false) == id)
                return i;
        }
        return -1;
    }
    int GetElementID(int i, bool indexFallback) const override
    {
        return m_pPart->GetElementID(i, indexFallback);
    }
    int GetNumNodes() const override { return m_pPart->GetNumNodes(); }
    // Works as FindElementIndex does, over the nodes: linear, without the index fallback, and -1
    // when no node has the id.
    int FindNodeIndex(int id) const override
    {
        for (int i = 0; i < m_pPart->GetNumNodes(); ++i)
        {
            if (m_pPart->GetNodeID(i, false) == id)
                return i;
        }
        return -1;
    }
    int GetNodeID(int i, bool indexFallback) const override
    {
        return m_pPart->GetNodeID(i, indexFallback);
    }
    void SetHighlighted(bool on) override { m_pPart->SetHighlighted(on); }
    int AddHighlightItems(int type, const BKIntArray& items, const BKIntArray& subItems) override
    {
        return m_pPart->AddHighlightItems(type, items, subItems);
    }
    bool RemoveHighlightItems(int type, const BKIntArray& items,
                              const BKIntArray& subItems) override
    {
        return m_pPart->RemoveHighlightItems(type, items, subItems);
    }
    int AddHighlight3DCoordinates(const BKVectorArray& points) override
    {
        return m_pPart->AddHighlight3DCoordinates(points);
    }
    bool RemoveHighlight3DCoordinates(const BKVectorArray& points) override
    {
        return m_pPart->RemoveHighlight3DCoordinates(points);
    }
    void ClearHighlights() override { m_pPart->ClearHighlights(); }

private:
    BKPart* m_pPart;
};

// The managers are allocated without exceptions, so a pointer may stay null when memory runs out;
// the constructor itself cannot report that, and IsComplete() must be asked. Both cached boxes
// start stale, which makes the first UpdateBoundingBoxes() compute them.
BKFrameSet::BKFrameSet()
    : m_pOwner(nullptr), m_iID(-1), m_bUndisplacedBoxStale(true), m_bDisplacedBoxStale(true),
      m_pFrameGenerator(nullptr), m_pSelectionManager(nullptr), m_pMirrorHandler(nullptr),
      m_pCutPlaneManager(nullptr), m_pCutSurfaceManager(nullptr), m_pIsoSurfaceManager(nullptr),
      m_pParticleTraceManager(nullptr), m_pLegendHandler(nullptr), m_pClipPlaneManager(nullptr),
      m_pAnnotationManager(nullptr), m_pPrimitiveManager(nullptr), m_iDisplayChangeCount(0),
      m_iStamp(BKNewModificationStamp()), m_bDrawingBlocked(false), m_bRefitFringeRange(false)
{
    SetClassName("BKFrameSet");
    m_userBox.SetUndefined();
    m_pCutPlaneManager = new (std::nothrow) BKCutPlaneManager;
    m_pCutSurfaceManager = new (std::nothrow) BKCutSurfaceManager;
    m_pIsoSurfaceManager = new (std::nothrow) BKIsoSurfaceManager;
    m_pParticleTraceManager = new (std::nothrow) BKParticleTraceManager;
    m_pFrameGenerator = new (std::nothrow) BKFrameGenerator;
    m_pSelectionManager = new (std::nothrow) BKSelectionManager;
    m_pMirrorHandler = new (std::nothrow) BKMirrorHandler;
    m_pLegendHandler = new (std::nothrow) BKColorLegendHandler;
    m_pClipPlaneManager = new (std::nothrow) BKClipPlaneManager;
    m_pAnnotationManager = new (std::nothrow) BKAnnotationManager;
    m_pPrimitiveManager = new (std::nothrow) BKPrimitiveManager;
    if (m_pFrameGenerator)
    {
        m_pFrameGenerator->SetFrameSet(this);
        // A rebuilt surface invalidates the items the selection names.
        m_pFrameGenerator->SetSelectionManager(m_pSelectionManager);
    }
    if (m_pSelectionManager)
        m_pSelectionManager->SetFrameSet(this);
    if (m_pAnnotationManager)
        m_pAnnotationManager->SetFrameSet(this);
}

BKFrameSet::~BKFrameSet()
{
    // The selection unhighlights parts of the frames through this frame set.
    if (m_pSelectionManager)
        m_pSelectionManager->SetFrameSet(nullptr);
    // Frames go while the records, settings and managers they can reach through this object still
    // exist.
    RemoveFrames(0);
    SetNumPartAttributes(0);
    for (int i = 0; i < m_apSetAttributes.GetCount(); ++i)
        delete m_apSetAttributes[i];
    for (int i = 0; i < m_apScalarSettings.GetCount(); ++i)
        delete m_apScalarSettings[i];
    for (int i = 0; i < m_apVectorSettings.GetCount(); ++i)
        delete m_apVectorSettings[i];
    delete m_pCutPlaneManager;
    delete m_pCutSurfaceManager;
    delete m_pIsoSurfaceManager;
    delete m_pParticleTraceManager;
    delete m_pFrameGenerator;
    delete m_pSelectionManager;
    delete m_pMirrorHandler;
    delete m_pLegendHandler;
    delete m_pClipPlaneManager;
    delete m_pAnnotationManager;
    delete m_pPrimitiveManager;
}

// The particle trace manager is asked in turn because it may exist with a piece of its own
// missing. BKFrameSetManager::AddFrameSet() refuses a frame set that fails here, which is why much
// of the drawing and result code uses the managers without testing for null.
bool BKFrameSet::IsComplete() const
{
    return m_pFrameGenerator && m_pLegendHandler && m_pPrimitiveManager && m_pSelectionManager &&
           m_pMirrorHandler && m_pCutPlaneManager && m_pCutSurfaceManager && m_pIsoSurfaceManager &&
           m_pParticleTraceManager && m_pParticleTraceManager->IsComplete() &&
           m_pClipPlaneManager && m_pAnnotationManager;
}

// Null when memory runs out. The caller owns the frame until SetFrame() takes it over.
BKFrame* BKFrameSet::CreateFrame()
{
    return new (std::nothrow) BKFrame;
}

BKPart* BKFrameSet::CreatePart()
{
    return new (std::nothrow) BKPart(BK_PART_TYPE_FEM);
}

// The caller owns the new legend until the legend handler accepts it, as UpdatePartLegend() shows.
BKColorLegend* BKFrameSet::CreateColorLegend()
{
    return new (std::nothrow) BKColorLegend;
}

// Empties the frame set for reuse. The managers stay and lose just their contents, so a frame set
// that was complete remains so.
void BKFrameSet::Clear()
{
    m_bUndisplacedBoxStale = true;
    RemoveFrames(0);
    SetNumPartAttributes(0);
    for (int i = 0; i < m_apScalarSettings.GetCount(); ++i)
        delete m_apScalarSettings[i];
    m_apScalarSettings.SetSize(0);
    for (int i = 0; i < m_apVectorSettings.GetCount(); ++i)
        delete m_apVectorSettings[i];
    m_apVectorSettings.SetSize(0);
    if (m_pSelectionManager)
        m_pSelectionManager->Clear();
    if (m_pMirrorHandler)
        m_pMirrorHandler->SetDefaults();
    for (BKFeatureManager* manager : GetFeatureManagers())
    {
        if (manager)
            manager->RemoveAll();
    }
    if (m_pClipPlaneManager)
        m_pClipPlaneManager->RemoveAll();
    if (m_pAnnotationManager)
        m_pAnnotationManager->RemoveAll(-1, -1);
    // The views point at legends of the handler, so they are dropped before the handler clears
    // them.
    m_legendViews.clear();
    if (m_pLegendHandler)
        m_pLegendHandler->Clear();
}

// Brings what the drawing of one frame reads up to date. With a frame index outside the list the
// steps for the frame are skipped, while legends, primitives and the boxes of the whole set are
// still prepared. The legend handler, primitive manager and frame generator have to exist.
void BKFrameSet::PrepareFrame(const BKFrameReference& reference)
{
    // A changed legend alters the picture although no part changed, so the stamp has to move.
    if (m_pLegendHandler->UpdateLegends())
        UpdateStamp();
    UpdateDerivedItems(&reference);
    const int index = reference.frameIndex;
    BKFrame* frame = index >= 0 && index < GetNumFrames() ? m_apFrames[index] : nullptr;
    if (frame)
        UpdateFringeVisibilityIfFiltered(&reference);
    m_pPrimitiveManager->Prepare(*this);
    if (frame)
    {
        frame->UpdateBoundingBox(false);
        frame->UpdateFringeVisibility(false);
    }
    UpdateBoundingBoxes(false);
    // The flag was raised when a part was shown or hidden. The refit waits until here because the
    // visibility of the frame has been updated above. It applies to the current fringe result,
    // which the pair -1,-1 stands for, and just when that result follows its full range and has a
    // legend.
    if (m_bRefitFringeRange)
    {
        const BKScalarSettings* settings = GetScalarSettings(BKIntPair(-1, -1));
        if (settings && settings->GetAutoFullRange() &&
            FindColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT, settings->GetResultID()))
            SetScalarFullRange(settings->GetResultID());
    }
    // Cleared even when nothing was refitted; a request does not wait for settings that appear
    // later.
    m_bRefitFringeRange = false;
}

// Makes sure the context holds one object for this frame set, found by its id, with a slot for
// each part. A second call finds the object of the first and just adjusts the number of slots.
bool BKFrameSet::PrepareContextObject(BKDrawContext& drawContext)
{
    BKFrameSetCtxObj* object = drawContext.GetFrameSetCtxObj(m_iID);
    if (!object)
    {
        object = new (std::nothrow) BKFrameSetCtxObj(m_iID);
        if (!object)
            return SetAllocError(BK_LOCATION("BKFrameSet::PrepareContextObject()"));
        // The context did not take the object, so it is still owned here and must be deleted.
        if (!drawContext.AddFrameSetCtxObj(object))
        {
            delete object;
            return SetAllocError(BK_LOCATION("BKFrameSet::PrepareContextObject()"));
        }
    }
    // The first frame sets the number of slots, as it does for the part records. An empty frame
    // set asks for none.
    const int n = GetNumFrames() > 0 && m_apFrames[0] ? m_apFrames[0]->GetNumParts() : 0;
    return object->SetNumPartCtxObjs(drawContext.GetRenderContext(), n);
}

namespace
{
// Remakes the array for the number of sources when that changed or its sources were
// replaced (its GL objects deleted, new names made); true when every entry must be rebuilt.
// True when an entry has no GL name, so that its names are to be made again.
bool LacksNames(const BKDisplayListArray& lists)
{
    for (int i = 0; i < lists.GetNumLists(); ++i)
    {
        // GL hands out no name 0 for lists or textures, so a zero marks an entry whose name could
        // not be made. Remaking the names at the next call gives it another chance.
        if (lists.GetListName(i) == 0)
            return true;
    }
    return false;
}

// A true result tells the caller to ignore the recorded change counts: names just made hold
// nothing yet, even if the counts happen to agree.
bool SizeDisplayLists(BKDisplayListArray& lists, int count, bool force, bool replaced = false)
{
    if (lists.GetNumLists() == count && !replaced && !LacksNames(lists))
        return force;
    // The old names have to be deleted while the array still holds them; resizing first could lose
    // them and leak the GL objects.
    lists.DeleteAll();
    lists.SetNumLists(count);
    lists.GenerateNames();
    return true;
}

// Compiles the upload into the list (list mode) or runs it on the bound texture; false
// when the entry has no GL name.
template <class Upload> bool BuildEntry(const BKDisplayListArray& lists, int i, Upload&& upload)
{
    // On false the callers leave the recorded change count as it was, so the entry is tried again
    // at the next preparation.
    const unsigned int name = lists.GetListName(i);
    if (name == 0)
        return false;
    if (lists.IsListMode())
    {
        // GL_COMPILE records the calls without running them, so the material or texture state of
        // the context does not change while the list is made.
        glNewList(name, GL_COMPILE);
        upload();
        glEndList();
    }
    else
    {
        // In this mode the texture bound before is replaced, which is why PrepareDisplayLists()
        // resets the context's note of the bound texture at its end.
        glBindTexture(GL_TEXTURE_2D, name);
        upload();
    }
    return true;
}
} // namespace

// Loads part materials, legend textures and data images into the current GL context. Each entry
// remembers the change count of its source from the last load and is loaded again when the two
// differ. The arrays belong to the context and are found by the frame set's id, so each context is
// brought up to date on its own.
bool BKFrameSet::PrepareDisplayLists(BKDrawContext& drawContext, bool force)
{
    if (!drawContext.FindFrameSetDisplayLists(m_iID) && !drawContext.AddFrameSetDisplayLists(m_iID))
        return SetAllocError(BK_LOCATION("BKFrameSet::PrepareDisplayLists()"));
    if (!drawContext.SetCurrentFrameSetDisplayLists(m_iID))
        return false;
    BKFrameSetDisplayLists& lists = *drawContext.GetCurrentFrameSetDisplayLists();

    BKDisplayListArray& materials = lists.m_MaterialLists;
    const bool allMaterials = SizeDisplayLists(materials, GetNumPartAttributes(), force);
    for (int i = 0; i < GetNumPartAttributes(); ++i)
    {
        const BKFrameSetPartAttributes* record = m_apPartAttributes[i];
        // An entry loaded at change count 4 is rebuilt once the record reports 5; after that both
        // are 5 and the entry is skipped. Null records leave their entry unbuilt but keep its
        // place, so entry i still belongs to part i.
        if (!record ||
            (!allMaterials && materials.GetListValidity(i) == record->GetMaterialChangeCount()))
            continue;
        if (BuildEntry(materials, i, [&]() { record->GetMaterialAttributes().ApplyMaterial(); }))
            materials.SetListValidity(i, record->GetMaterialChangeCount());
    }

    BKDisplayListArray& fringes = lists.m_FringeTextures;
    const int numLegends = m_pLegendHandler->GetNumLegends();
    const bool allLegends = SizeDisplayLists(fringes, numLegends, force);
    bool textureTouched = false;
    for (int i = 0; i < numLegends; ++i)
    {
        BKColorLegend* legend = m_pLegendHandler->GetLegend(i);
        // Without colour tables there is nothing to upload yet; the entry is left for a later
        // call.
        if (!legend || legend->LacksColorTables() ||
            (!allLegends && fringes.GetListValidity(i) == legend->GetTextureChangeCount()))
            continue;
        if (BuildEntry(fringes, i, [&]() { legend->UploadTexture(); }))
            fringes.SetListValidity(i, legend->GetTextureChangeCount());
        // Set even when the entry could not be built: a needless reset costs little, while a wrong
        // note of the bound texture would show wrong colours.
        textureTouched = true;
    }

    const BKDataManager* dataManager = GetDataManager();
    const BKDataImageManager* images = dataManager ? dataManager->GetDataImageManager() : nullptr;
    BKDisplayListArray& imageLists = lists.m_ImageTextures;
    const int numImages = images ? images->GetNumImages() : 0;
    const int registryStamp = images ? images->GetModificationCounter() : 0;
    // The number of images alone does not show a replacement: one image removed and another added
    // leaves 3 images as before. The registry's counter is therefore compared as well, and a
    // difference rebuilds the whole array.
    const bool allImages = SizeDisplayLists(imageLists, numImages, force,
                                            imageLists.GetSourceCount() != registryStamp);
    // The alignment is GL state shared with other code, so the present value is read here and put
    // back after the loop.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    bool imageLoaded = false;
    for (int i = 0; i < numImages; ++i)
    {
        const BKRGBImage* image = images->GetImage(i);
        if (!image || (!allImages && imageLists.GetListValidity(i) == image->GetChangeCount()))
            continue;
        // Rows of an RGB image need not fill a multiple of 4 bytes. A row of 5 pixels has 15
        // bytes, and with the alignment of 4 GL would step 16 bytes to the next row and skew the
        // image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (BuildEntry(imageLists, i, [&]() { BKRGBImage::BuildMipmaps(image); }))
            imageLists.SetListValidity(i, image->GetChangeCount());
        imageLoaded = true;
    }
    if (imageLoaded)
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // Stored after the loop, so that the next call compares against the registry that these
    // textures came from.
    imageLists.SetSourceCount(registryStamp);
    // The uploads may have bound textures without telling the context, which would then skip a
    // bind it believes to be in place.
    if (textureTouched || imageLoaded)
        drawContext.ResetBoundTexture();
    return true;
}

// Draws one frame with its hooks, primitives, features, annotations, labels and legends. A
// negative frame index means no frame: hooks, primitives and legends are still drawn. With strict
// set, a step that fails ends the draw with false; without it, failures of the hooks and the frame
// are passed over.
bool BKFrameSet::Draw(BKDrawContext& drawContext, BKView* view, const BKFrameDrawRequest& request,
                      bool skipLegends, bool strict)
{
    if (m_bDrawingBlocked || !request.currentFrame)
        return false;
    const int index = request.currentFrame->frameIndex;
    if (index >= GetNumFrames())
        return false;
    BKFrame* frame = index >= 0 ? m_apFrames[index] : nullptr;
    if (index >= 0 && !frame)
        return false;
    // Parts in highlight modes 2 and 3 dim themselves while another part is highlighted.
    bool highlighted = false;
    // One highlighted record or part settles the question, so the loop stops there. Records and
    // parts share the index i, and the frame may have fewer parts than there are records.
    for (int i = 0; i < GetNumPartAttributes() && !highlighted; ++i)
    {
        const BKFrameSetPartAttributes* record = m_apPartAttributes[i];
        const BKPart* part = frame && i < frame->GetNumParts() ? frame->GetPart(i) : nullptr;
        highlighted = (record && record->GetDrawAttributes().GetHighlight()) ||
                      (part && part->IsHighlighted());
    }
    drawContext.SetHighlightActive(highlighted);
    // Labels still waiting from an earlier pass are drawn, not lost.
    drawContext.DrawLabels();
    drawContext.ClearLabels();
    // The hooks start from the default state, in white, and leave the matrix as it was and
    // the view's two-sided lighting on again (the default state switches it off).
    auto hook = [&](bool before)
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        drawContext.SetDefaultState();
        glColor3ub(255, 255, 255);
        const bool ok = before ? DrawBeforeFrame(drawContext, view, index, strict)
                               : DrawAfterFrame(drawContext, view, index, strict);
        // The hook may have left another matrix mode active, and glPopMatrix works on the stack of
        // the current mode. Without this line the pop could hit the wrong stack and leave the
        // model view changed.
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        drawContext.SetDefaultState();
        drawContext.SetTwoSidedLighting(request.twoSidedLighting);
        return ok;
    };
    // The hook stands first in the condition so that it runs in both modes; strict merely decides
    // whether its failure counts.
    if (!hook(true) && strict)
        return false;
    if (request.viewSettings)
        request.viewSettings->ApplyRenderSettings(drawContext);
    m_pPrimitiveManager->Draw(drawContext, view, *this);

    // Part buffers live only while one frame is shown: in a single-frame draw, or in a
    // frame set of one frame.
    BKFrameSetCtxObj* buffers = drawContext.GetFrameSetCtxObj(m_iID);
    bool useBuffers = false;
    if (buffers)
    {
        // Off by default for each draw, so that buffers from an earlier single-frame draw are not
        // used while an animation runs.
        buffers->SetUseVBOs(false);
        if (request.viewSettings && request.viewSettings->GetFastSingleFrame() && frame &&
            (GetNumFrames() == 1 || !request.animationRunning))
        {
            useBuffers = true;
            buffers->SetUseVBOs(true);
            // The buffers hold the parts of one frame at one display state. Another frame index or
            // a display change count that has moved on means that their contents are out of date.
            if (buffers->GetStamp() != m_iDisplayChangeCount || buffers->GetFrameIndex() != index)
                buffers->SetAllPartsFlag(BKPartCtxObj::STATE_REFILL);
        }
        else if (buffers->GetStamp() >= 0 || buffers->GetFrameIndex() >= 0)
        {
            // Runs once after the single-frame mode ends: with stamp and frame index both set to
            // -1, later draws find nothing to release and skip this branch.
            buffers->ReleasePartVBOs(drawContext.GetRenderContext());
            buffers->SetAllPartsFlag(BKPartCtxObj::STATE_REFILL);
            buffers->SetStamp(-1);
            buffers->SetFrameIndex(-1);
        }
    }
    if (frame)
    {
        // A strict draw is one that may be abandoned when user input waits.
        BKFrameDrawRequest frameRequest = request;
        frameRequest.abortable = strict;
        // A strict draw that was broken off returns before the stamp below is stored. Buffers that
        // were due for a refill then still look out of date at the next draw and are filled from
        // the start.
        if (!frame->Draw(drawContext, frameRequest) && strict)
            return false;
        if (useBuffers)
        {
            buffers->SetStamp(m_iDisplayChangeCount);
            buffers->SetFrameIndex(index);
        }
    }
    if (!hook(false) && strict)
        return false;
    if (frame)
        m_pAnnotationManager->Draw(drawContext, BKFeatureFrameAdapter(*frame));
    // Labels are collected during the steps above and drawn together here. Clearing them
    // afterwards keeps them out of the next frame.
    drawContext.DrawLabels();
    drawContext.ClearLabels();
    if (!skipLegends && request.showLegends)
        DrawLegends(drawContext, request);
    return true;
}

// The automatic legends are collected before any is drawn, because the height of each depends on
// how many share the window. Expects the legend handler and the frame generator to exist.
void BKFrameSet::DrawLegends(BKDrawContext& drawContext, const BKFrameDrawRequest& request)
{
    BKOArray<BKColorLegend*> automatic;
    GetAutoPlacedLegends(automatic);
    // Without the pixel overlay no legend is drawn. From here on the function must reach
    // EndOverlay().
    if (!drawContext.BeginOverlayPixels())
        return;
    BKIntPair viewport;
    drawContext.GetViewportSize(viewport);
    const BKRGBColor text =
        request.viewSettings ? request.viewSettings->GetTextColor() : BKRGBColor(255, 255, 255);
    // Just result legends have scalar settings; part and item colour legends are drawn with null.
    auto settingsOf = [&](const BKColorLegend* legend)
    {
        return legend->GetLegendType() == BK_LEGEND_TYPE_SCALAR_RESULT
                   ? GetScalarSettings(legend->GetResultID())
                   : nullptr;
    };
    // The position j in the list and the total count together give the slot in the window, so the
    // order of GetAutoPlacedLegends() is the order on screen.
    for (int j = 0; j < automatic.GetCount(); ++j)
        DrawAutoPlacedLegend(drawContext, *automatic[j], j, automatic.GetCount(), text,
                             settingsOf(automatic[j]), viewport, request.legendMargins);
    // Legends placed by hand keep their own rectangle.
    for (int i = 0; i < m_pLegendHandler->GetNumLegends(); ++i)
    {
        BKColorLegend* legend = m_pLegendHandler->GetLegend(i);
        if (legend && !legend->LacksColorTables() && !legend->GetAutoPlacement())
            legend->Draw(drawContext, settingsOf(legend), text);
    }
    drawContext.EndOverlay();
}

// Draws a legend in slot i of n. A legend placed by hand ignores the slot, and an automatic one is
// left out when the layout finds its row too low to be readable.
void BKFrameSet::DrawAutoPlacedLegend(BKDrawContext& drawContext, BKColorLegend& legend, int i,
                                      int n, const BKRGBColor& textColor,
                                      const BKScalarSettings* settings, const BKIntPair& viewport,
                                      const BKLegendMargins& margins)
{
    if (!legend.GetAutoPlacement())
    {
        legend.Draw(drawContext, settings, textColor);
        return;
    }
    BKFloatRect rect;
    bool left = true;
    if (ComputeLegendLayout(viewport, i, n, rect, &left, margins))
        legend.DrawLegend(drawContext, rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0,
                          settings, textColor, left);
}

// The frame index must lie inside the list; it is not tested here, though an empty place in the
// list is a plain miss. The result is cleared first, so a miss does not leave the items of an
// earlier pick.
bool BKFrameSet::Pick(const BKPickRay& ray, int frameIndex, BKPickResult& result)
{
    result.Clear();
    const BKFrame* frame = m_apFrames[frameIndex];
    if (!frame || !frame->Pick(ray, result))
        return false;
    result.SetFrameIndex(frameIndex);
    return true;
}

// The caller may pass no result when just the selection matters; the pick then writes to a local
// one.
bool BKFrameSet::PickAndSelect(const BKPickRay& ray, int frameIndex, BKPickResult* result,
                               bool select)
{
    BKPickResult temporary;
    BKPickResult& used = result ? *result : temporary;
    const bool hit = Pick(ray, frameIndex, used);
    // The selection is told of misses too, with the result that Pick() left, so that it can act on
    // a click beside the model.
    if (select && m_pSelectionManager)
        m_pSelectionManager->AddPickResult(used);
    return hit;
}

// The frame index must name a frame that exists. Neither the index nor the pointer is tested.
bool BKFrameSet::GetItemPosition(int frameIndex, int itemType, const BKPartItem& item,
                                 const BKVector* offset, BKVector& position) const
{
    return m_apFrames[frameIndex]->GetItemPosition(itemType, item, offset, position);
}

bool BKFrameSet::GetItemPoint(int frameIndex, int itemType, const BKPartItem& item,
                              const BKVector* offset, float xyz[3]) const
{
    return m_apFrames[frameIndex]->GetItemPoint(itemType, item, offset, xyz);
}

void BKFrameSet::Dump()
{
    BKTrace(">>>>BKFrameSet\n");
    BKTrace("  m_iID: %d\n", m_iID);
}

// Finds the parts a selection names, over the frames of the set; -1 for the index, the geometry or
// the part id leaves that condition out. The views handed out live in m_selectionParts and stay
// valid until the next call, which clears that list. False means that memory or the index range
// did not suffice.
bool BKFrameSet::GetParts(int partIndex, int geometryID, int partID,
                          BKSelectionPartArray& parts) const
{
    parts.SetSize(0);
    m_selectionParts.clear();
    // Room for every candidate at once: the views may not move once handed out, and a frame
    // set of 10^6 parts would otherwise grow the list a thousand parts at a time.
    const int64_t candidates = CountCandidateParts(partIndex);
    if (candidates > INT32_MAX)
        return false;
    try
    {
        m_selectionParts.reserve(static_cast<size_t>(candidates));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (candidates > 0 && !parts.SetSize(static_cast<int>(candidates)))
        return false;
    int count = 0;
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        const BKFrame* frame = m_apFrames[f];
        const int n = frame ? frame->GetNumParts() : 0;
        const int first = partIndex >= 0 ? partIndex : 0;
        // An index past the end gives an empty loop: index 7 in a frame of 5 parts runs from 7 to
        // 5.
        const int last = partIndex >= 0 ? std::min(partIndex + 1, n) : n;
        for (int i = first; i < last; ++i)
        {
            BKPart* part = frame->GetPart(i);
            // Picks name a part by its key's geometry and its data part; either id matches.
            const BKIntPair& key = part ? part->GetIDs().pair : BKIntPair(-1, -1);
            if (!part ||
                (geometryID != -1 && key.first != geometryID &&
                 part->GetDataGeometryID() != geometryID) ||
                (partID != -1 && key.second != partID && part->GetDataPartID() != partID))
                continue;
            // The room reserved above covers each candidate, so this does not move the views whose
            // addresses are already in the output.
            m_selectionParts.emplace_back(part);
            parts[count++] = &m_selectionParts.back();
        }
    }
    // The array was sized for the candidates; those that failed the id test are cut off here.
    return parts.SetSize(count);
}

// An upper bound for GetParts(): ids are not looked at. The count is 64 bits wide because frames
// multiply parts: 3000 frames of 10^6 parts are 3 * 10^9, beyond the 2147483647 of an int. A given
// index counts once per frame that has it.
int64_t BKFrameSet::CountCandidateParts(int partIndex) const
{
    int64_t count = 0;
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        const int n = m_apFrames[f] ? m_apFrames[f]->GetNumParts() : 0;
        count += partIndex >= 0 ? (partIndex < n ? 1 : 0) : n;
    }
    return count;
}

// Selects an element or node of the frame by number. Other item types, a null frame or a missing
// selection manager give false.
bool BKFrameSet::SelectNumberedItem(int type, const BKFrame* frame, int item[2], const int part[2],
                                    int femModelID)
{
    // The frame as the selection sees it, for the length of the call.
    class FrameView : public BKSelectionFrame
    {
    public:
        explicit FrameView(const BKFrame& frame) : m_frame(frame)
        {
            // A null part keeps its place as a null view, so that index i in the view is still
            // part i of the frame.
            for (int i = 0; i < frame.GetNumParts(); ++i)
                m_parts.push_back(frame.GetPart(i)
                                      ? std::make_unique<SelectionPartView>(frame.GetPart(i))
                                      : nullptr);
        }
        int GetNumParts() const override { return static_cast<int>(m_parts.size()); }
        BKSelectionPart* GetPart(int i) const override
        {
            return i >= 0 && i < GetNumParts() ? m_parts[size_t(i)].get() : nullptr;
        }
        int GetStateID() const override { return m_frame.GetStateID(); }

    private:
        const BKFrame& m_frame;
        std::vector<std::unique_ptr<SelectionPartView>> m_parts;
    };
    if (!frame || !m_pSelectionManager)
        return false;
    // The view lies on the stack, so the selection may use it and its parts during the call but
    // must not keep their addresses.
    FrameView view(*frame);
    if (type == BK_PICK_ITEM_ELEMENT)
        return m_pSelectionManager->SelectElement(&view, item, part, femModelID);
    if (type == BK_PICK_ITEM_NODE)
        return m_pSelectionManager->SelectNode(&view, item, part, femModelID);
    return false;
}

// Brings the legend that lists the parts in line with the part records, and creates it at the
// first call. Level i belongs to record i. Without a database there is nothing to name the parts
// by, and the call fails.
bool BKFrameSet::UpdatePartLegend()
{
    if (!GetDatabase() || !m_pLegendHandler)
        return false;
    const BKIntPair none(-1, -1);
    BKColorLegend* legend = m_pLegendHandler->FindLegend(BK_LEGEND_TYPE_PARTS, none);
    if (!legend)
    {
        legend = CreateColorLegend();
        if (!legend)
            return SetAllocError(BK_LOCATION("BKFrameSet::UpdatePartLegend()"));
        legend->SetLegendType(BK_LEGEND_TYPE_PARTS);
        legend->SetResultID(none);
        // A negative index means the handler did not take the legend, so it is still owned here.
        if (m_pLegendHandler->AddLegend(legend) < 0)
        {
            delete legend;
            return SetAllocError(BK_LOCATION("BKFrameSet::UpdatePartLegend()"));
        }
        legend->SetDescription(BKString(u"Parts"));
        OnColorLegendCreated(legend);
    }
    legend->SetLegendMode(BK_LEGEND_MODE_LEVELS);
    if (!legend->SetNumLevels(GetNumPartAttributes(), true))
        return SetAllocError(BK_LOCATION("BKFrameSet::UpdatePartLegend()"));
    // The legend holds at most BK_CL_MAX_NUM_LEVELS levels: the records beyond get none.
    const int n = std::min(GetNumPartAttributes(), legend->GetNumLevels());
    for (int i = 0; i < n; ++i)
    {
        const BKFrameSetPartAttributes* record = m_apPartAttributes[i];
        // A null record leaves its level as it stands and does not shift the levels after it.
        if (!record)
            continue;
        int partID = -1;
        int geometryID = -1;
        record->GetPartIDs(&partID, &geometryID);
        BKColorLegendLevel& level = legend->GetLevel(i);
        level.m_iLevelID = partID;
        level.m_sName = GetPartName(i);
        // A name of blanks counts as no name. Part 12 of geometry 1 then appears as "Part 1,12".
        if (level.m_sName.GetTrimmed().IsEmpty())
            level.m_sName = BKString::Formatted("Part %d,%d", geometryID, partID);
        const float* rgb = record->GetMaterialAttributes().GetDiffuse(true);
        // Colour parts are taken as 0 to 1 and cut, not rounded: 0.5 gives 127 and 1.0 gives 255.
        level.SetColor(BKRGBColor(static_cast<uint8_t>(rgb[0] * 255.0f),
                                  static_cast<uint8_t>(rgb[1] * 255.0f),
                                  static_cast<uint8_t>(rgb[2] * 255.0f)),
                       255);
    }
    // Comes after the loop, once the levels have the colours from which the legend is to be
    // updated.
    legend->UpdateColors();
    return true;
}

// Brings the frames up to date as a whole, in an order that matters: fringe visibility, then node
// and edge types with the frame boxes, then the boxes of the set, and last the vector scale
// factors, which are computed from the undisplaced box.
bool BKFrameSet::PrepareFrameSet(bool updateNodeTypes)
{
    const BKStopwatch stopwatch;
    UpdateFringeVisibility(false);
    BKString elapsed = stopwatch.GetElapsedText();
    DebugInfo("PrepareFrameSet -> UpdateFringeVisibility(): Time used: %s", elapsed.GetAscii());
    if (updateNodeTypes)
    {
        SetPartDataUpdated(false);
        for (int f = 0; f < GetNumFrames(); ++f)
        {
            if (!m_apFrames[f])
                continue;
            m_apFrames[f]->UpdateNodeAndEdgeTypes();
            m_apFrames[f]->UpdateBoundingBox(true);
        }
    }
    UpdateBoundingBoxes(true);
    UpdateVectorScaleFactors(BKIntPair(-1, -1));
    // The stopwatch has run since the start of the function, so this figure includes the time
    // reported above.
    elapsed = stopwatch.GetElapsedText();
    DebugInfo("PrepareFrameSet: Time used: %s", elapsed.GetAscii());
    return true;
}

// The first frame stands for the others, since a part has the same index in each. An index outside
// that frame, missing metadata or a part unknown to it gives an empty string, which
// UpdatePartLegend() replaces.
BKString BKFrameSet::GetPartName(int index) const
{
    const BKFrame* frame = GetNumFrames() > 0 ? m_apFrames[0] : nullptr;
    const BKPart* part =
        frame && index >= 0 && index < frame->GetNumParts() ? frame->GetPart(index) : nullptr;
    const BKDatabase* database = GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!part || !meta)
        return BKString(u"");
    const BKDataFEMPartInfo* info = meta->GetPartInfo(part->GetIDs().pair);
    return info ? info->GetName() : BKString(u"");
}

// Decides which kind of legend explains the colours now on screen. One record showing item colours
// settles it at once; otherwise a record showing a result makes it the result legend, and with
// neither the colours are those of the parts. Without a generator the source counts as 2, the
// value that does not lead to item colours.
int BKFrameSet::GetActiveLegendType() const
{
    const int source = m_pFrameGenerator ? m_pFrameGenerator->GetItemColorSource() : 2;
    const bool fringe = m_pFrameGenerator && m_pFrameGenerator->GetFringeResultID().first >= 0;
    bool resultUsed = false;
    for (int i = 0; i < GetNumPartAttributes(); ++i)
    {
        const BKFrameSetPartAttributes* record = m_apPartAttributes[i];
        if (!record)
            continue;
        const BKPartFringeAttributes& fa = record->GetFringeAttributes();
        const int type = fa.GetFringesType();
        // Tested before the fringe switch, so this type wins even on a record whose fringe colours
        // are off.
        if (type == BK_FRINGE_TYPE_ITEM_COLORS)
            return BK_LEGEND_TYPE_ITEM_COLORS;
        if (!fa.GetDrawFringeColors())
            continue;
        if (type == BK_FRINGE_TYPE_AUTO)
        {
            // The automatic type follows the generator: a source other than 2 means item colours,
            // while source 2 means the fringe result, provided one is set.
            if (source != 2)
                return BK_LEGEND_TYPE_ITEM_COLORS;
            resultUsed = resultUsed || fringe;
        }
        else if (type == BK_FRINGE_TYPE_RESULT || type == BK_FRINGE_TYPE_NODE_AVERAGE)
        {
            resultUsed = true;
        }
    }
    return resultUsed ? BK_LEGEND_TYPE_SCALAR_RESULT : BK_LEGEND_TYPE_PARTS;
}

// Collects the legends to be laid out automatically, in the order in which they fill the slots:
// parts, item colours, then results sorted by id. Display mode 2 hides a legend, and mode 1 shows
// it even when its colours are not in use.
void BKFrameSet::GetAutoPlacedLegends(BKOArray<BKColorLegend*>& out) const
{
    if (!m_pLegendHandler)
        return;
    const int active = GetActiveLegendType();
    auto shown = [](const BKColorLegend* legend)
    {
        return legend && !legend->LacksColorTables() && legend->GetDisplayMode() != 2 &&
               legend->GetAutoPlacement();
    };
    auto append = [&](BKColorLegend* legend) { out.SetAtGrow(out.GetCount(), legend); };
    const BKIntPair none(-1, -1);
    for (int type : {BK_LEGEND_TYPE_PARTS, BK_LEGEND_TYPE_ITEM_COLORS})
    {
        BKColorLegend* legend = m_pLegendHandler->FindLegend(type, none);
        // Of these two types, the one now active is shown; the other needs display mode 1.
        if (shown(legend) && (active == type || legend->GetDisplayMode() == 1))
            append(legend);
    }
    bool contourLinesOn = false;
    for (int i = 0; i < GetNumPartAttributes(); ++i)
        contourLinesOn =
            contourLinesOn || (m_apPartAttributes[i] &&
                               m_apPartAttributes[i]->GetFringeAttributes().GetContourLines());
    const BKIntPair fringe = m_pFrameGenerator->GetFringeResultID();
    const BKIntPair contour = m_pFrameGenerator->GetContourResultID();
    BKIntPairArray pairs;
    GetLegendResultIDs(pairs, true);
    // The pairs arrive in the order of generator and features. Sorting them keeps legends from
    // changing places when a feature starts to use a result.
    pairs.Sort(true);
    for (int k = 0; k < pairs.GetCount(); ++k)
    {
        const BKIntPair ids = pairs.GetAt(k);
        BKColorLegend* legend = m_pLegendHandler->FindLegend(BK_LEGEND_TYPE_SCALAR_RESULT, ids);
        if (!shown(legend))
            continue;
        const bool always = legend->GetDisplayMode() == 1;
        const bool derived = IsResultUsedByFeature(ids);
        // A result that is neither fringe nor contour came from a feature that is coloured by it,
        // so its legend is wanted from the start.
        bool wanted = true;
        // One result can serve as both fringe and contour. Its legend then also stays when the
        // parts show no fringe colours but contour lines are on.
        if (ids == fringe)
            wanted = active == BK_LEGEND_TYPE_SCALAR_RESULT || derived ||
                     (ids == contour && contourLinesOn) || always;
        else if (ids == contour)
            wanted = contourLinesOn || derived || always;
        if (wanted)
            append(legend);
    }
}

// Computes the rectangle of legend i of n, in pixels with y growing upwards. For 3 legends on both
// sides, one minimum row, no margins and a window of 1000 by 800 there are 2 rows of (800 - 25) /
// 2 = 387.5 pixels. Legend 0 stands at the upper left from y = 412.5, legend 1 at the upper right
// from x = 960, and legend 2 at the lower left from y = 0.
bool BKFrameSet::ComputeLegendLayout(const BKIntPair& viewport, int i, int n, BKFloatRect& rect,
                                     bool* leftSide, const BKLegendMargins& margins) const
{
    const bool leftOnly = m_attributes.m_bLegendsLeftSideOnly;
    const int minRows = m_attributes.m_iMinNumLegendRows;
    const int rows = std::max(minRows, leftOnly ? n : (n + 1) / 2);
    if (rows <= 0)
        return false;
    bool left;
    int row;
    if (leftOnly)
    {
        left = true;
        row = i;
    }
    else if (minRows > 1)
    {
        // With a minimum number of rows the left side is filled before the right. With 4 rows
        // legend 5 comes to the right side, row 1. Otherwise the sides alternate, so two legends
        // face each other.
        left = i < rows;
        row = i % rows;
    }
    else
    {
        left = i % 2 == 0;
        row = i / 2;
    }
    const float top = margins.top[left ? 0 : 1];
    const float bottom = margins.bottom[left ? 0 : 1];
    const float available = static_cast<float>(viewport.second) - top - bottom;
    // The rows share what is left after a gap of 25 pixels between neighbours. A low window with
    // many rows can make this negative, which the test at the end turns down.
    const float height =
        (available - static_cast<float>(rows - 1) * 25.0f) / static_cast<float>(rows);
    const float width = std::clamp(height / 10.0f, 12.0f, 25.0f);
    // Rows are counted from the top but y from the bottom, so the row number is turned round.
    const int k = rows - row - 1;
    const float y = static_cast<float>(k) * height + bottom + static_cast<float>(k) * 25.0f;
    const float x = left ? 15.0f : static_cast<float>(viewport.first) - 15.0f - width;
    rect = BKFloatRect(x, y, x + width, y + height);
    if (leftSide)
        *leftSide = left;
    // Below 20 pixels the caller is told not to draw. The rectangle and the side are filled in
    // even then.
    return height >= 20.0f;
}

// The data manager is reached through the owner, so there is none before the frame set is added to
// a manager or after it is removed from it.
BKDataManager* BKFrameSet::GetDataManager() const
{
    return m_pOwner ? m_pOwner->GetDataManager() : nullptr;
}

// The generator knows the database by id, and the id is looked up at each call. Null is an
// ordinary answer, which callers test for.
BKDatabase* BKFrameSet::GetDatabase() const
{
    BKDataManager* manager = GetDataManager();
    return manager && m_pFrameGenerator
               ? manager->GetDatabases().GetByID(m_pFrameGenerator->GetDatabaseID())
               : nullptr;
}

// Shrinking deletes the frames at the end. Growing adds empty places, so a loop over the frames
// has to expect null entries until SetFrame() fills them.
bool BKFrameSet::SetNumFrames(int n)
{
    if (n < 0)
        return false;
    if (n < GetNumFrames())
    {
        RemoveFrames(n);
        return true;
    }
    const int old = GetNumFrames();
    if (!m_apFrames.SetSize(n))
        return SetAllocError(BK_LOCATION("BKFrameSet::SetNumFrames()"));
    for (int i = old; i < n; ++i)
        m_apFrames[i] = nullptr;
    return true;
}

// Takes ownership of the frame and deletes the one it replaces. The index must already exist, see
// SetNumFrames().
void BKFrameSet::SetFrame(int index, BKFrame* frame)
{
    // Setting the same frame again must not delete it, since the pointer is stored just below.
    if (m_apFrames[index] != frame)
        delete m_apFrames[index];
    m_apFrames[index] = frame;
    if (frame)
        frame->SetFrameSet(this);
}

// Deletes the frames from the given index to the end; a negative index means all of them. An index
// at or past the end changes nothing.
void BKFrameSet::RemoveFrames(int first)
{
    if (first < 0)
        first = 0;
    for (int i = first; i < GetNumFrames(); ++i)
        delete m_apFrames[i];
    if (first < GetNumFrames())
        m_apFrames.SetSize(first);
}

int BKFrameSet::FindFrameIndexByStateID(int stateID) const
{
    for (int i = 0; i < GetNumFrames(); ++i)
    {
        if (m_apFrames[i] && m_apFrames[i]->GetStateID() == stateID)
            return i;
    }
    return -1;
}

// Collects the parts themselves, by index or by key, from each frame that has them, and returns
// their number. A return of 0 may also mean that there was no memory for the list. The frames keep
// ownership of the parts.
int BKFrameSet::GetParts(int partIndex, const BKPartKey& key, BKOArray<BKPart*>& out) const
{
    out.SetSize(0);
    // Room for every candidate at once, as above; an index or a key takes at most one part
    // of each frame.
    const bool everyPart = partIndex == -1 && key.pair.second == -1;
    const int64_t candidates = everyPart ? CountCandidateParts(-1) : GetNumFrames();
    if (candidates > INT32_MAX || (candidates > 0 && !out.SetSize(static_cast<int>(candidates))))
        return 0;
    int count = 0;
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        const BKFrame* frame = m_apFrames[f];
        if (!frame)
            continue;
        auto take = [&](BKPart* part)
        {
            // The geometry of the key is checked here for each way of finding a part; -1 accepts
            // any geometry.
            if (part && (key.pair.first == -1 || part->GetDataGeometryID() == key.pair.first))
                out[count++] = part;
        };
        if (partIndex >= 0)
        {
            // Both limits are needed: a frame may have fewer parts than the records count, or more
            // when the records have not been updated yet.
            if (partIndex < GetNumPartAttributes() && partIndex < frame->GetNumParts())
                take(frame->GetPart(partIndex));
        }
        else if (partIndex == -1 && key.pair.second == -1)
        {
            for (int i = 0; i < frame->GetNumParts(); ++i)
                take(frame->GetPart(i));
        }
        else
        {
            take(frame->FindPart(key));
        }
    }
    out.SetSize(count);
    return count;
}

// Changes the number of records while those that remain keep their place. New records have no part
// ids set here; a record that could not be allocated is left as null, so users of the list test
// for it.
bool BKFrameSet::SetNumPartAttributes(int n)
{
    const int old = GetNumPartAttributes();
    if (n == old)
        return true;
    // The lookup tables hold record indices, which may point past the end once the list shrinks.
    OnPartIDsChanged();
    if (n < old)
    {
        for (int i = n; i < old; ++i)
            delete m_apPartAttributes[i];
        m_apPartAttributes.SetSize(n);
        return true;
    }
    if (!m_apPartAttributes.SetSize(n))
        return SetAllocError(BK_LOCATION("BKFrameSet::SetNumPartAttributes()"));
    for (int i = old; i < n; ++i)
    {
        m_apPartAttributes[i] = new (std::nothrow) BKFrameSetPartAttributes;
        if (m_apPartAttributes[i])
            m_apPartAttributes[i]->SetFrameSet(this);
    }
    return true;
}

// Finds the record of a part, where -1 in the key leaves a half open. Keys with a part id go
// through one of two lookup tables, so that matching many parts does not scan the list for each. A
// miss gives -1.
int BKFrameSet::FindPartAttributesIndex(const BKPartKey& key) const
{
    const int partID = key.pair.second;
    const int geometryID = key.pair.first;
    const int count = GetNumPartAttributes();
    if (partID != -1 && geometryID == -1)
        return m_partAttributesByPartID.Find(partID, count,
                                             [this](int i, int& at)
                                             {
                                                 const BKFrameSetPartAttributes* a =
                                                     m_apPartAttributes[i];
                                                 int geometry = -1;
                                                 at = -1;
                                                 if (a)
                                                     a->GetPartIDs(&at, &geometry);
                                                 // Records without a part id are reported as having
                                                 // no key, so they cannot be found by one.
                                                 return at >= 0;
                                             });
    if (partID != -1)
        return m_partAttributesByKey.Find(PairKey(geometryID, partID), count,
                                          [this](int i, int64_t& at)
                                          {
                                              const BKFrameSetPartAttributes* a =
                                                  m_apPartAttributes[i];
                                              int part = -1;
                                              int geometry = -1;
                                              if (a)
                                                  a->GetPartIDs(&part, &geometry);
                                              at = PairKey(geometry, part);
                                              return part >= 0;
                                          });
    // Just a key without a part id gets this far. It finds the first record with a valid part id
    // in the given geometry, or the first such record of the list when the geometry is -1 too.
    for (int i = 0; i < count; ++i)
    {
        const BKFrameSetPartAttributes* a = m_apPartAttributes[i];
        if (!a)
            continue;
        int partID = -1;
        int geometryID = -1;
        a->GetPartIDs(&partID, &geometryID);
        if (partID >= 0 && (key.pair.second == -1 || partID == key.pair.second) &&
            (key.pair.first == -1 || geometryID == key.pair.first))
            return i;
    }
    return -1;
}

BKFrameSetPartAttributes* BKFrameSet::FindPartAttributes(const BKPartKey& key) const
{
    const int i = FindPartAttributesIndex(key);
    return i < 0 ? nullptr : m_apPartAttributes[i];
}

// Matches the records to the parts of the first frame. Parts that were there before keep their
// settings even when their index changed, and new parts get defaults. A first frame that is still
// null gives false and leaves the records alone.
bool BKFrameSet::UpdatePartAttributes()
{
    if (GetNumFrames() == 0)
        return SetNumPartAttributes(0);
    const BKFrame* frame = m_apFrames[0];
    if (!frame)
        return false;
    const int n = frame->GetNumParts();
    bool same = GetNumPartAttributes() == n;
    for (int i = 0; same && i < n; ++i)
    {
        const BKPart* part = frame->GetPart(i);
        if (!part)
            continue;
        int partID = -1;
        int geometryID = -1;
        if (m_apPartAttributes[i])
            m_apPartAttributes[i]->GetPartIDs(&partID, &geometryID);
        // A record without ids fails the comparison, so records made by SetNumPartAttributes() are
        // filled at the first update.
        same = partID >= 0 && partID == part->GetIDs().pair.second &&
               geometryID == part->GetIDs().pair.first;
    }
    if (same)
        return true;

    // The new list is built beside the old one because the old records are still searched in the
    // loop. When parts 10, 11, 12 become 10, 12, the settings of part 12 are copied from old index
    // 2 to new index 1.
    std::vector<std::unique_ptr<BKFrameSetPartAttributes>> fresh;
    fresh.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        auto record = std::make_unique<BKFrameSetPartAttributes>();
        const BKPart* part = frame->GetPart(i);
        const BKFrameSetPartAttributes* existing =
            part ? FindPartAttributes(part->GetIDs()) : nullptr;
        if (existing)
        {
            record->CopyFrom(*existing);
        }
        else
        {
            SetPartAttributesDefaults(part ? part->GetIDs() : BKPartKey(), i, *record);
            OnPartAttributesCreated(record.get());
        }
        record->SetFrameSet(this);
        fresh.push_back(std::move(record));
    }
    for (int i = 0; i < GetNumPartAttributes(); ++i)
        delete m_apPartAttributes[i];
    // The searches above used the lookup tables with the old indices, so the tables are cleared
    // after the loop, not before it.
    OnPartIDsChanged();
    if (!m_apPartAttributes.SetSize(n))
    {
        // The old records are already deleted, so the array must not keep their addresses. The new
        // ones are freed with the local list.
        m_apPartAttributes.SetSize(0);
        return SetAllocError(BK_LOCATION("BKFrameSet::UpdatePartAttributes()"));
    }
    // Ownership passes from the local list to the array one record at a time, with nothing in
    // between that can fail.
    for (int i = 0; i < n; ++i)
        m_apPartAttributes[i] = fresh[static_cast<size_t>(i)].release();
    return true;
}

// Fills a new record in rising order of priority: defaults by index, then the part ids, then what
// the database stores for the part.
void BKFrameSet::SetPartAttributesDefaults(const BKPartKey& key, int index,
                                           BKFrameSetPartAttributes& record) const
{
    record.SetDefaults(index);
    record.SetPartIDs(key.pair.second, key.pair.first);
    // Attributes stored in the file win over the palette.
    const BKDatabase* database = GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const BKDataFEMPartInfo* info = meta ? meta->GetPartInfo(key.pair) : nullptr;
    // The stored attributes may be missing or of another type; the cast gives null in both cases,
    // and the defaults stay.
    if (const auto* stored =
            info ? dynamic_cast<const BKFrameSetPartAttributes*>(info->GetAttributes()) : nullptr)
        record.CopyFrom(*stored);
}

namespace
{
// The records first..last as a valid index range; false when it is empty or outside.
bool ResolveRecordRange(int count, int& first, int& last, bool negativeFirstIsZero)
{
    if (count == 0)
        return false;
    // A negative last index means up to the end. With 5 records, -1 to -1 becomes 0 to 4 and 2 to
    // -1 becomes 2 to 4, while 2 to 7 is refused, not shortened.
    if (last < 0)
        last = count - 1;
    if (first < 0 && negativeFirstIsZero)
        first = 0;
    return first >= 0 && first <= last && last < count;
}
} // namespace

// Writes the ids of a range of records. Output i belongs to record first + i, and a null record
// gives -1 so that the positions still match. The geometry ids are optional.
bool BKFrameSet::GetPartIDs(int first, int last, BKIntArray& partIDs, BKIntArray* geometryIDs) const
{
    if (!ResolveRecordRange(GetNumPartAttributes(), first, last, true))
        return false;
    const int n = last - first + 1;
    if (!partIDs.Resize(n, -1, true) || (geometryIDs && !geometryIDs->Resize(n, -1, true)))
        return false;
    for (int i = 0; i < n; ++i)
    {
        int partID = -1;
        int geometryID = -1;
        if (const BKFrameSetPartAttributes* record = m_apPartAttributes[first + i])
            record->GetPartIDs(&partID, &geometryID);
        partIDs[i] = partID;
        if (geometryIDs)
            (*geometryIDs)[i] = geometryID;
    }
    return true;
}

// Offers the value to each record of the range and returns true when at least one accepts it, so a
// true result does not mean that all did.
bool BKFrameSet::ApplyPartAttributeProperty(const BKPropertyValue& value, int first, int last)
{
    if (!ResolveRecordRange(GetNumPartAttributes(), first, last, true))
        return false;
    bool changed = false;
    for (int i = first; i <= last; ++i)
    {
        if (m_apPartAttributes[i] && m_apPartAttributes[i]->ApplyProperty(value))
            changed = true;
    }
    return changed;
}

// False can mean that the property does not take a bool, that the range is bad, or that no record
// accepted it.
bool BKFrameSet::SetPartAttributeBool(int propertyID, bool value, int first, int last)
{
    BKPropertyValue property(propertyID);
    return property.SetBool(value) && ApplyPartAttributeProperty(property, first, last);
}

// Reads a property that a range of records has in common. True means that the records in the range
// agree; null records are left out of the comparison. When the call fails, the value may already
// hold what the first record said and must not be used.
bool BKFrameSet::GetPartAttributeProperty(BKPropertyValue& value, int first, int last) const
{
    if (!ResolveRecordRange(GetNumPartAttributes(), first, last, true))
        return false;
    bool found = false;
    for (int i = first; i <= last; ++i)
    {
        const BKFrameSetPartAttributes* record = m_apPartAttributes[i];
        if (!record)
            continue;
        // Each record is read into a fresh value with the same id, so that it can be compared with
        // the first one kept in the output.
        BKPropertyValue current(value.GetID());
        if (!record->GetProperty(value.GetID(), current))
            return false;
        if (found && current != value)
            return false;
        if (!found && !value.Copy(current))
            return false;
        found = true;
    }
    return found;
}

bool BKFrameSet::GetPartAttributeBool(int propertyID, bool* value, int first, int last) const
{
    BKPropertyValue property(propertyID);
    if (!GetPartAttributeProperty(property, first, last))
        return false;
    if (value)
        *value = property.GetBool();
    return true;
}

BKFrameSetSetAttributes* BKFrameSet::FindSetAttributes(int setID) const
{
    for (int i = 0; i < GetNumSetAttributes(); ++i)
    {
        if (m_apSetAttributes[i] && m_apSetAttributes[i]->GetSetID() == setID)
            return m_apSetAttributes[i];
    }
    return nullptr;
}

// Matches the set records to the sets of the database, in the same way as UpdatePartAttributes()
// does for parts: unchanged ids end the call early, and known ids keep their settings. Without a
// database the list becomes empty.
bool BKFrameSet::UpdateSetAttributes()
{
    const BKDatabase* database = GetDatabase();
    BKIntArray ids;
    if (database && database->GetMetaData())
        database->GetMetaData()->GetSetIDs(ids);
    // A database whose metadata lists no sets may still hold set objects of its own.
    const BKDataSetManager* sets =
        database && ids.GetCount() == 0 ? database->GetSetManager() : nullptr;
    for (int i = 0; sets && i < sets->GetNumSets(); ++i)
    {
        const BKDataSet* set = sets->GetSetAt(i);
        // A null set still adds an entry, -1, so that record i stays beside set i.
        if (!ids.Add(set ? set->GetID() : -1))
            return SetAllocError(BK_LOCATION("BKFrameSet::UpdateSetAttributes()"));
    }
    const int n = ids.GetCount();
    bool same = GetNumSetAttributes() == n;
    for (int i = 0; same && i < n; ++i)
        same = m_apSetAttributes[i] && m_apSetAttributes[i]->GetSetID() == ids[i];
    if (same)
        return true;
    std::vector<std::unique_ptr<BKFrameSetSetAttributes>> fresh;
    for (int i = 0; i < n; ++i)
    {
        auto record = std::make_unique<BKFrameSetSetAttributes>();
        // Sets that are already known keep their record's settings wherever they now stand in the
        // list. Just a new set gets a default colour, chosen by its position.
        if (const BKFrameSetSetAttributes* existing =
                ids[i] >= 0 ? FindSetAttributes(ids[i]) : nullptr)
        {
            record->Copy(*existing);
        }
        else if (ids[i] >= 0)
        {
            record->SetDefaultColor(i);
            record->SetSetID(ids[i]);
        }
        fresh.push_back(std::move(record));
    }
    for (int i = 0; i < GetNumSetAttributes(); ++i)
        delete m_apSetAttributes[i];
    if (!m_apSetAttributes.SetSize(n))
    {
        // As for the parts, the entries point at deleted records by now and have to go.
        m_apSetAttributes.SetSize(0);
        return SetAllocError(BK_LOCATION("BKFrameSet::UpdateSetAttributes()"));
    }
    for (int i = 0; i < n; ++i)
        m_apSetAttributes[i] = fresh[static_cast<size_t>(i)].release();
    return true;
}

namespace
{
// Index of the first settings of the result pair, -1 when none.
template <class T> int FindByResultID(const BKOArray<T*>& list, const BKIntPair& ids)
{
    for (int i = 0; i < list.GetCount(); ++i)
    {
        if (list[i] && list[i]->GetResultID() == ids)
            return i;
    }
    return -1;
}
} // namespace

int BKFrameSet::FindScalarSettingsIndex(const BKIntPair& ids) const
{
    return FindByResultID(m_apScalarSettings, ids);
}

BKScalarSettings* BKFrameSet::GetScalarSettings(const BKIntPair& ids) const
{
    // The pair -1,-1 stands for the result now shown as fringe, which is how callers ask for the
    // current settings without knowing the result.
    BKIntPair key = ids;
    if (key == BKIntPair(-1, -1) && m_pFrameGenerator)
        key = m_pFrameGenerator->GetFringeResultID();
    const int i = FindScalarSettingsIndex(key);
    return i < 0 ? nullptr : m_apScalarSettings[i];
}

// On success the frame set owns the settings and deletes them in the end. On false, whether for
// null, a second entry for the same result or lack of memory, they still belong to the caller.
bool BKFrameSet::AddScalarSettings(BKScalarSettings* settings)
{
    if (!settings || FindScalarSettingsIndex(settings->GetResultID()) >= 0)
        return false;
    if (!m_apScalarSettings.SetAtGrow(GetNumScalarSettings(), settings))
        return SetAllocError(BK_LOCATION("BKFrameSet::AddScalarSettings()"));
    return true;
}

int BKFrameSet::FindVectorSettingsIndex(const BKIntPair& ids) const
{
    return FindByResultID(m_apVectorSettings, ids);
}

// The pair is taken as it is: unlike the scalar case, -1,-1 does not stand for a current result.
BKVectorSettings* BKFrameSet::GetVectorSettings(const BKIntPair& ids) const
{
    const int i = FindVectorSettingsIndex(ids);
    return i < 0 ? nullptr : m_apVectorSettings[i];
}

// Ownership follows AddScalarSettings(): the frame set takes the settings on true, and the caller
// keeps them on false.
bool BKFrameSet::AddVectorSettings(BKVectorSettings* settings)
{
    if (!settings || FindVectorSettingsIndex(settings->GetResultID()) >= 0)
        return false;
    if (!m_apVectorSettings.SetAtGrow(GetNumVectorSettings(), settings))
        return SetAllocError(BK_LOCATION("BKFrameSet::AddVectorSettings()"));
    return true;
}

// Copies the settings into the plain record that the display parts read, which spares them the
// settings class. A new setting has to be added here to reach the parts. Without settings for the
// result the output is not touched.
bool BKFrameSet::GetVectorSettings(const BKIntPair& ids, BKPartVectorSettings& out) const
{
    const BKVectorSettings* settings = GetVectorSettings(ids);
    if (!settings)
        return false;
    out.showVectors = settings->GetShowVectors();
    out.localCoords = settings->GetLocalCoords();
    out.showOnlyRefNodes = settings->GetShowOnlyRefNodes();
    out.filter = settings->GetFilter();
    out.visibleMin = settings->GetVisibleRange().minimum;
    out.visibleMax = settings->GetVisibleRange().maximum;
    out.clamp = settings->GetClamp();
    out.clampMin = settings->GetClampRange().minimum;
    out.clampMax = settings->GetClampRange().maximum;
    out.scaleFactor = settings->GetVectorScaleFactor();
    out.autoScale = settings->GetAutomaticScaling();
    out.autoScaleFactor = settings->GetAutomaticScaleFactor();
    out.offset = settings->GetDisplayOffsetVector();
    out.nullVectorThreshold = settings->GetNullVectorThreshold();
    out.nullVectorPoints = settings->GetNullVectorPoints();
    out.nullVectorPointSize = settings->GetNullVectorPointSize();
    out.colorMode = settings->GetColorMode();
    out.color = settings->GetVectorColor();
    out.skipBy = settings->GetSkipBy();
    out.startOffset = settings->GetStartOffset();
    out.drawMode = settings->GetDrawMode();
    out.lineWidth = settings->GetLineWidth();
    out.vectorType = settings->GetVectorType();
    out.arrowSize = settings->GetArrowSize();
    return true;
}

BKColorLegend* BKFrameSet::FindColorLegend(int legendType, const BKIntPair& ids) const
{
    if (!m_pLegendHandler)
        return nullptr;
    BKIntPair key = ids;
    if (legendType == BK_LEGEND_TYPE_SCALAR_RESULT && key == BKIntPair(-1, -1) && m_pFrameGenerator)
        key = m_pFrameGenerator->GetFringeResultID();
    return m_pLegendHandler->FindLegend(legendType, key);
}

// Gives one view per legend, made at the first request. The list holds pointers to the views, so a
// view keeps its address when the list grows; the parts hold that address, and
// GetFringeTextureIndex() finds the view again by it.
BKFrameSet::LegendView* BKFrameSet::FindLegendView(const BKColorLegend* legend) const
{
    for (const auto& view : m_legendViews)
    {
        if (view->GetLegend() == legend)
            return view.get();
    }
    m_legendViews.push_back(std::make_unique<LegendView>(legend));
    return m_legendViews.back().get();
}

BKFrameSetPartAttributes* BKFrameSet::GetPartAttributes(int partType, int index) const
{
    // Derived surfaces take the attributes of their feature, kept with its manager.
    auto feature = [index](const auto* manager) -> BKFrameSetPartAttributes*
    {
        // The index counts the items of one manager, not the parts of a frame, so its range is
        // tested against that manager.
        return manager && index >= 0 && index < manager->GetNumItems()
                   ? manager->GetPartAttributes(index)
                   : nullptr;
    };
    switch (partType)
    {
    case BK_PART_TYPE_FEM:
        return index >= 0 && index < GetNumPartAttributes() ? m_apPartAttributes[index] : nullptr;
    case BK_PART_TYPE_ISO_SURFACE:
        return feature(m_pIsoSurfaceManager);
    case BK_PART_TYPE_CUT_PLANE:
        return feature(m_pCutPlaneManager);
    case BK_PART_TYPE_CUT_SURFACE:
        return feature(m_pCutSurfaceManager);
    default:
        return nullptr;
    }
}

BKPartColorLegend* BKFrameSet::GetColorLegend(int type, const BKIntPair& ids) const
{
    const BKColorLegend* legend = FindColorLegend(type, ids);
    return legend ? FindLegendView(legend) : nullptr;
}

int BKFrameSet::GetNumContourLevels(const BKIntPair& ids) const
{
    const BKScalarSettings* settings = GetScalarSettings(ids);
    // Used for results that have no settings yet: they are shown with 17 contour levels.
    return settings ? settings->GetNumContourLevels() : 17;
}

bool BKFrameSet::GetSameNormalPerFace() const
{
    return m_pFrameGenerator && m_pFrameGenerator->GetSameNormalPerFace();
}

// The list is emptied first, so without a generator the caller gets mode 0 and no sets.
int BKFrameSet::GetSetMode(BKIntArray& visibleSetIDs) const
{
    visibleSetIDs.SetCount(0);
    if (!m_pFrameGenerator)
        return 0;
    const BKIntArray& ids = m_pFrameGenerator->GetVisibleSetIDs();
    for (int i = 0; i < ids.GetCount(); ++i)
        visibleSetIDs.Add(ids[i]);
    return m_pFrameGenerator->GetSetMode();
}

bool BKFrameSet::GetElementExpansionRadius(const BKDataFEMElements& elements, int element,
                                           float& radius) const
{
    const BKElementExpansionManager* manager = elements.GetElementExpansionManager();
    const BKBeamCrossSection* section =
        manager ? BKGetBeamCrossSection(*manager, element) : nullptr;
    if (!section)
        return false;
    radius = section->GetSize();
    return true;
}

// The index in the image registry is also the index in the array of image textures that
// PrepareDisplayLists() fills. An image that is not registered gives -1.
int BKFrameSet::GetImageTextureIndex(const BKRGBImage* image) const
{
    const BKDataManager* manager = GetDataManager();
    const BKDataImageManager* images = manager ? manager->GetDataImageManager() : nullptr;
    for (int i = 0; images && image && i < images->GetNumImages(); ++i)
    {
        if (images->GetImage(i) == image)
            return i;
    }
    return -1;
}

// Without a selection manager the settings keep what the caller put there.
void BKFrameSet::GetHighlightSettings(BKPartHighlightSettings& settings) const
{
    if (!m_pSelectionManager)
        return;
    settings.drawGeometry = m_pSelectionManager->GetShowHighlights();
    settings.color = m_pSelectionManager->GetHighlightColor();
    settings.lineWidth = m_pSelectionManager->GetHighlightLineWidth();
    settings.labelMode = m_pSelectionManager->GetLabelMode();
    settings.propertyIndex = m_pSelectionManager->GetLabelVariant();
    settings.prefix = m_pSelectionManager->GetLabelPrefix();
}

// The view is recognized by its address, so this works for legends handed out by this frame set's
// GetColorLegend(). Another object gives -1.
int BKFrameSet::GetFringeTextureIndex(const BKPartColorLegend& legend) const
{
    for (const auto& view : m_legendViews)
    {
        if (view.get() == &legend)
            return view->GetLegend()->GetTextureIndex();
    }
    return -1;
}

bool BKFrameSet::HasTransparentColors(const BKPartColorLegend& legend) const
{
    for (const auto& view : m_legendViews)
    {
        if (view.get() == &legend)
            return view->GetLegend()->HasTransparentColors();
    }
    return false;
}

// Marks the derived features as out of date. Particle traces are touched just when asked for, and
// then without regard to visible parts, so showing or hiding a part does not restart them.
void BKFrameSet::IncrementFeatureChangeCounts(bool visiblePartsOnly, bool withTraces)
{
    for (BKFeatureManager* manager : GetFeatureManagers())
    {
        if (manager != m_pParticleTraceManager)
            manager->IncrementChangeCounters(visiblePartsOnly);
        else if (withTraces)
            manager->IncrementChangeCounters(false);
    }
}

// Has to be called when a record's ids or its place in the list change. The lookup tables would
// otherwise return the index of another part's record.
void BKFrameSet::OnPartIDsChanged()
{
    m_partAttributesByKey.Clear();
    m_partAttributesByPartID.Clear();
}

// Turns a changed part property into the updates that follow from it. Expensive ones are just
// marked here, by a stale flag or change count, and done at the next preparation or draw. The
// stamp at the end moves for each property, also for those the switch does not list.
void BKFrameSet::OnPartAttributeChanged(int id)
{
    switch (id)
    {
    case BK_PB_PA_VISIBLE:
        // The range is not refitted here, since several parts may change in a row; PrepareFrame()
        // does it once for all of them.
        m_bRefitFringeRange = true;
        IncrementFeatureChangeCounts(true, false);
        IncrementDisplayChangeCount();
        break;
    case BK_PB_PA_DISPLACEMENTS:
    case BK_PB_PA_TRANSFORMATIONS:
        // The undisplaced box does not depend on this switch and stays valid.
        m_bDisplacedBoxStale = true;
        for (int f = 0; f < GetNumFrames(); ++f)
        {
            if (m_apFrames[f])
                m_apFrames[f]->SetBoundingBoxStale();
        }
        IncrementFeatureChangeCounts(false, true);
        if (id == BK_PB_PA_DISPLACEMENTS)
        {
            // Contour lines are built from the positions of the parts, so they are renewed when
            // displacements go on or off, provided a contour result is set.
            if (m_pFrameGenerator->GetContourResultID().first >= 0)
                UpdateContourLines();
            IncrementDisplayChangeCount();
        }
        break;
    case BK_PB_PA_DRAW_FRINGE_COLORS:
    {
        const BKScalarSettings* settings = GetScalarSettings(BKIntPair(-1, -1));
        // With a value filter on, what is visible depends on whether the part shows fringe
        // colours. Without the filter the visibility of the frames still holds.
        for (int f = 0; settings && settings->GetFilter() && f < GetNumFrames(); ++f)
        {
            if (m_apFrames[f])
                m_apFrames[f]->SetFringeVisibilityStale();
        }
        IncrementDisplayChangeCount();
        break;
    }
    case BK_PB_PA_SMOOTH:
    case BK_PI_PA_FRINGES_TYPE:
    case BK_PB_PA_TX_ENABLE_TM:
    case BK_PB_PA_TX_ENVIRONMENTMAPPING:
    case BK_PS_PA_TX_TEXTURE_IMAGE_NAME:
        IncrementDisplayChangeCount();
        break;
    default:
        break;
    }
    UpdateStamp();
}

void BKFrameSet::UpdateFringeVisibility(bool force)
{
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        if (m_apFrames[f])
            m_apFrames[f]->UpdateFringeVisibility(force);
    }
    // Counted even if no frame changed, because this function does not learn of it. The cost is
    // one refill of the part buffers at the next draw.
    IncrementDisplayChangeCount();
}

// Without a filter nothing is hidden by value, so the pass over the frames is saved. A null
// reference means each frame of the set.
void BKFrameSet::UpdateFringeVisibilityIfFiltered(const BKFrameReference* reference)
{
    const BKScalarSettings* settings = GetScalarSettings(BKIntPair(-1, -1));
    if (!settings || !settings->GetFilter())
        return;
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        if (m_apFrames[f] && (!reference || reference->frameIndex == f))
            m_apFrames[f]->UpdateFringeVisibility(false);
    }
}

// Widens the range it is given, so the caller passes a new one unless earlier values are to count
// as well. Frames without this result add nothing.
bool BKFrameSet::ComputeVectorRange(BKFloatRangeIndex& range, const BKIntPair& ids) const
{
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        if (!m_apFrames[f])
            continue;
        BKFloatRangeIndex frameRange;
        if (m_apFrames[f]->GetVectorRange(frameRange, ids))
            range.Expand(frameRange);
    }
    return RangeIsValid(range);
}

// Sets the automatic arrow scale of one vector result, or of all for -1,-1, from the size of the
// undisplaced model and the largest value over the frames. Using all frames keeps the arrows
// comparable during an animation.
bool BKFrameSet::UpdateVectorScaleFactors(const BKIntPair& ids)
{
    if (GetNumVectorSettings() == 0)
        return false;
    BKBoundingBox box;
    if (!GetBoundingBox(box, 1, true, false, false))
    {
        // A model without a box gets the unit cube, so that the scale factor still has a finite
        // size to start from.
        box.m_vMin.Set(0, 0, 0);
        box.m_vMax.Set(1, 1, 1);
    }
    const bool all = ids == BKIntPair(-1, -1);
    for (int i = 0; i < GetNumVectorSettings(); ++i)
    {
        BKVectorSettings* settings = m_apVectorSettings[i];
        if (!settings || (!all && settings->GetResultID() != ids))
            continue;
        BKFloatRangeIndex range;
        // A result without values keeps the factor it has.
        if (ComputeVectorRange(range, settings->GetResultID()))
            settings->ComputeAutomaticScaleFactor(box, range.maximum);
    }
    return true;
}

// Lists each result once that may need a legend. Fringe and contour of the generator come first
// when asked for, then the results that colour features. Relies on the four managers being there.
void BKFrameSet::GetLegendResultIDs(BKIntPairArray& ids, bool withGenerator) const
{
    ids.SetCount(0);
    if (withGenerator)
    {
        ids.AddUnique(m_pFrameGenerator->GetFringeResultID());
        ids.AddUnique(m_pFrameGenerator->GetContourResultID());
    }
    const std::array<BKFeatureManager*, 4> managers = GetFeatureManagers();
    // Iso surfaces first, then cut planes, cut surfaces and particle traces.
    for (int k : {2, 0, 1, 3})
    {
        BKIntPairArray pairs;
        CollectColouredResultIDs(*managers[static_cast<size_t>(k)], pairs);
        ids.AddUnique(pairs);
    }
    // An unset fringe or contour result is a negative pair and entered the list above; it is taken
    // out here.
    ids.RemoveNegative();
}

void BKFrameSet::CollectColouredResultIDs(const BKFeatureManager& manager,
                                          BKIntPairArray& pairs) const
{
    // A tracing method's own inputs (a fluid's density and viscosity) colour nothing.
    if (&manager == m_pParticleTraceManager)
        m_pParticleTraceManager->CollectScalarResultIDs(pairs, false);
    else
        manager.CollectScalarResultIDs(pairs);
}

// True when a feature is coloured by the result or draws it as vectors. The scalar results are
// looked at first.
bool BKFrameSet::IsResultUsedByFeature(const BKIntPair& ids) const
{
    for (const BKFeatureManager* manager : GetFeatureManagers())
    {
        BKIntPairArray pairs;
        CollectColouredResultIDs(*manager, pairs);
        if (pairs.Find(ids) >= 0)
            return true;
        manager->CollectVectorResultIDs(pairs);
        if (pairs.Find(ids) >= 0)
            return true;
    }
    return false;
}

int BKFrameSet::GetUsedScalarResultIDs(BKIntPairArray& ids) const
{
    return AddUsedResultIDs(ids, false);
}

int BKFrameSet::GetUsedVectorResultIDs(BKIntPairArray& ids) const
{
    return AddUsedResultIDs(ids, true);
}

// Adds to the list the caller passes, without repeating a pair. The number returned is that of the
// whole list, including what was there before.
int BKFrameSet::AddUsedResultIDs(BKIntPairArray& ids, bool vectors) const
{
    BKIntPairArray pairs;
    if (vectors)
        m_pFrameGenerator->CollectVectorResultIDs(pairs);
    else
        m_pFrameGenerator->CollectScalarResultIDs(pairs);
    ids.AddUnique(pairs);
    // Cut surfaces read no results of their own.
    for (const BKFeatureManager* manager : GetFeatureManagers())
    {
        if (manager == m_pCutSurfaceManager)
            continue;
        BKIntPairArray featurePairs;
        if (vectors)
            manager->CollectVectorResultIDs(featurePairs);
        else
            manager->CollectScalarResultIDs(featurePairs);
        ids.AddUnique(featurePairs);
    }
    return ids.GetCount();
}

// The order is part of the contract: GetLegendResultIDs() picks by position, and its 2, 0, 1, 3
// mean iso surfaces, cut planes, cut surfaces and traces. An entry is null if its manager could
// not be allocated.
std::array<BKFeatureManager*, 4> BKFrameSet::GetFeatureManagers() const
{
    return {m_pCutPlaneManager, m_pCutSurfaceManager, m_pIsoSurfaceManager,
            m_pParticleTraceManager};
}

// Takes the range over all frames, so that colours mean the same value throughout an animation.
// Like ComputeVectorRange(), it widens the range it is given.
bool BKFrameSet::ComputeScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
{
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        if (!m_apFrames[f])
            continue;
        BKFloatRangeIndex frameRange;
        if (m_apFrames[f]->GetScalarRange(ids, frameRange))
            range.Expand(frameRange);
    }
    return RangeIsValid(range);
}

// Sets the legend range of one result, or of all for -1,-1, and recolours the parts. A minimum
// above the maximum, such as 1 and 0, asks for the full range of the data.
bool BKFrameSet::SetScalarRange(float minimum, float maximum, const BKIntPair& ids)
{
    if (GetNumScalarSettings() == 0)
        return false;
    const bool all = ids == BKIntPair(-1, -1);
    for (int i = 0; i < GetNumScalarSettings(); ++i)
    {
        BKScalarSettings* settings = m_apScalarSettings[i];
        if (!settings || (!all && settings->GetResultID() != ids))
            continue;
        BKColorLegend* legend =
            FindColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT, settings->GetResultID());
        if (!legend)
            continue;
        BKFloatRange range(minimum, maximum);
        if (minimum > maximum)
        {
            BKFloatRangeIndex full;
            // If one result has no valid range the call ends here, and results handled before it
            // keep their new range.
            if (!ComputeScalarRange(settings->GetResultID(), full))
                return false;
            range = BKFloatRange(full.minimum, full.maximum);
        }
        // The range has to be in the legend before the fringes are updated, since the values are
        // mapped with it.
        legend->SetRange(range, true);
        UpdateFringes(settings->GetResultID(), false);
    }
    return true;
}

// A result without valid values leaves the legend as it is. The range passed on is in order, so
// SetScalarRange() does not compute it a second time.
void BKFrameSet::SetScalarFullRange(const BKIntPair& ids)
{
    BKFloatRangeIndex range;
    if (ComputeScalarRange(ids, range))
        SetScalarRange(range.minimum, range.maximum, ids);
}

// Recolours the parts for one result, or for all with -1,-1. The parts are marked as not updated
// at the start and as updated at the end, and the display count then makes the part buffers
// refill.
void BKFrameSet::UpdateFringes(const BKIntPair& ids, bool force)
{
    SetPartDataUpdated(false);
    const BKStopwatch stopwatch;
    const bool all = ids == BKIntPair(-1, -1);
    for (int i = 0; i < GetNumScalarSettings(); ++i)
    {
        const BKScalarSettings* settings = m_apScalarSettings[i];
        if (!settings || (!all && settings->GetResultID() != ids))
            continue;
        // Colour indices mapped before a change of the legend's range or levels no longer
        // hold: the legend's flag forces them to be mapped again.
        BKColorLegend* legend =
            FindColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT, settings->GetResultID());
        const bool remap = force || (legend && legend->GetMappingChanged());
        for (int f = 0; f < GetNumFrames(); ++f)
        {
            if (m_apFrames[f])
                m_apFrames[f]->UpdateResultColors(settings->GetResultID(), remap);
        }
        // Cleared after the loop over the frames. Doing it sooner would not change this pass, as
        // remap is already decided, but leaving it set would map the values again at each later
        // call.
        if (legend)
            legend->SetMappingChanged(false);
    }
    BKString elapsed = stopwatch.GetElapsedText();
    DebugInfo("Fringes and contour lines updated, time used: %s", elapsed.GetAscii());
    SetPartDataUpdated(true);
    IncrementDisplayChangeCount();
}

void BKFrameSet::SetPartDataUpdated(bool updated)
{
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        if (m_apFrames[f])
            m_apFrames[f]->SetPartsUpdated(updated);
    }
}

void BKFrameSet::UpdateContourLines()
{
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        const BKFrame* frame = m_apFrames[f];
        for (int i = 0; frame && i < frame->GetNumParts(); ++i)
        {
            if (frame->GetPart(i))
                frame->GetPart(i)->UpdateContourLines();
        }
    }
}

// Moves the nodes of each frame to the new scale and renews what depends on their positions. The
// undisplaced box is unaffected by the scale itself, so a caller that changed nothing else can
// keep it.
void BKFrameSet::OnDisplacementScaleChanged(bool keepUndisplacedBox)
{
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        if (m_apFrames[f])
            m_apFrames[f]->UpdateDisplacements(true);
    }
    IncrementFeatureChangeCounts(false, true);
    m_bDisplacedBoxStale = true;
    if (!keepUndisplacedBox)
        m_bUndisplacedBoxStale = true;
    // The flags have to be set before this call, because without force just stale boxes are
    // computed.
    UpdateBoundingBoxes(false);
    IncrementDisplayChangeCount();
    UpdateStamp();
}

// Gives the box around the frames and the user's box. Two combinations of arguments have a cached
// answer: 0, false, true for the displaced model and 1, true, false for the undisplaced one, both
// without mirror copies. The others go through the frames each time.
bool BKFrameSet::GetBoundingBox(BKBoundingBox& box, int displacementMode, bool noDrawMatrix,
                                bool option, bool withMirrorCopies) const
{
    if (!withMirrorCopies)
    {
        if (displacementMode == 0 && !noDrawMatrix && option && !m_bDisplacedBoxStale)
        {
            box = m_displacedBox;
            return true;
        }
        if (displacementMode == 1 && noDrawMatrix && !option && !m_bUndisplacedBoxStale)
        {
            box = m_undisplacedBox;
            return true;
        }
    }
    bool found = false;
    BKBoundingBox result;
    result.SetUndefined();
    for (int f = 0; f < GetNumFrames(); ++f)
    {
        BKBoundingBox frameBox;
        if (m_apFrames[f] && m_apFrames[f]->GetBoundingBox(frameBox, displacementMode, noDrawMatrix,
                                                           option, withMirrorCopies))
        {
            result.Expand(frameBox);
            found = true;
        }
    }
    // The user's box counts even when no frame has one, so an empty frame set can still have a
    // size.
    if (m_userBox.IsValid())
    {
        result.Expand(m_userBox);
        found = true;
    }
    // The output is written on success alone; a caller may keep a default in it.
    if (found)
        box = result;
    return found;
}

void BKFrameSet::UpdateBoundingBoxes(bool force)
{
    if (force || m_bDisplacedBoxStale)
    {
        // The flag is raised before the call because GetBoundingBox() would otherwise answer a
        // forced update from the cache. If no box is found it stays raised, and the next update
        // tries again.
        m_bDisplacedBoxStale = true;
        BKBoundingBox box;
        if (GetBoundingBox(box, 0, false, true, false))
        {
            m_displacedBox = box;
            m_bDisplacedBoxStale = false;
        }
    }
    if (force || m_bUndisplacedBoxStale)
    {
        m_bUndisplacedBoxStale = true;
        BKBoundingBox box;
        if (GetBoundingBox(box, 1, true, false, false))
        {
            m_undisplacedBox = box;
            m_bUndisplacedBoxStale = false;
        }
    }
}

// The user's box is part of both cached boxes, so both have to be computed again.
void BKFrameSet::SetUserBoundingBox(const BKBoundingBox& box)
{
    m_userBox = box;
    m_bDisplacedBoxStale = true;
    m_bUndisplacedBoxStale = true;
}

void BKFrameSet::DebugInfo(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    DebugInfoArgs(format, args);
    va_end(args);
}

void BKFrameSet::DebugInfoArgs(const char* format, va_list args) const
{
    BKKavrioAPIInstance* instance = m_pOwner ? m_pOwner->GetInstance() : nullptr;
    BKInfoHandler* handler = instance ? instance->GetInfoHandler() : nullptr;
    // Tested before the text is formatted, so that the timing messages cost little when debug
    // output is off.
    if (!handler || !handler->IsDebugInfoOn())
        return;
    char buffer[1024];
    // Longer texts are cut to 1023 characters and still end in a zero. The argument list is used
    // up by this call.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    BKInfoHandler::DebugInfo(handler, BKString(buffer));
}

// Takes over the attributes that the group contains and leaves the others as they are. Ids not
// listed are skipped without an error. Groups with a class type above 499 are refused before
// anything changes.
bool BKFrameSet::ApplyFrameSetAttributesGroup(const BKPropertyGroup& group)
{
    if (group.GetClassType() > 499)
        return false;
    BKFrameSetAttributes& a = m_attributes;
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        switch (value->GetID())
        {
        case BK_PF_FS_OUTLINE_CREASE_ANGLE:
            a.m_fOutlineCreaseAngle = value->GetFloat();
            break;
        case BK_PF_FS_NORMAL_EDGE_THRESHOLD:
            a.m_fNormalEdgeThreshold = value->GetFloat();
            break;
        case BK_PB_FS_SHOW_UNDEFORMED_MODEL:
            a.m_bShowUndeformedModel = value->GetBool();
            break;
        case BK_PB_FS_SHOW_BOUNDING_BOX:
            a.m_bShowBoundingBox = value->GetBool();
            break;
        case BK_PB_FS_SHOW_BBOX_ANNOTATIONS:
            a.m_bShowBoundingBoxAnnotations = value->GetBool();
            break;
        case BK_PB_FS_LEGENDS_LEFT_SIDE_ONLY:
            a.m_bLegendsLeftSideOnly = value->GetBool();
            break;
        case BK_PC_FS_UNDEFORMED_COLOR:
            value->GetColor(a.m_cUndeformedColor);
            break;
        case BK_PC_FS_BOUNDING_BOX_COLOR:
            value->GetColor(a.m_cBoundingBoxColor);
            break;
        case BK_PI_FS_MAX_NUM_LABELS_TO_DRAW:
            a.m_iMaxNumLabelsToDraw = value->GetInt();
            break;
        case BK_PI_FS_MAX_NUM_LABELS_TO_SORT:
            a.m_iMaxNumLabelsToSort = value->GetInt();
            break;
        case BK_PI_FS_PART_HIGHLIGHT_MODE:
            a.m_iPartHighlightMode = value->GetInt();
            break;
        case BK_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL:
            a.m_iMinNumPixelsPartCull = value->GetInt();
            break;
        case BK_PI_FS_MIN_NUM_LEGEND_ROWS:
            a.m_iMinNumLegendRows = value->GetInt();
            break;
        default:
            break;
        }
    }
    BKBoundingBox box = m_userBox;
    // The present corners serve as defaults, so a group may carry one corner or neither. Both
    // cached boxes become stale in each case.
    box.m_vMin = group.GetVector(BK_PV_FS_USER_BOUNDING_BOX_MIN, m_userBox.m_vMin);
    box.m_vMax = group.GetVector(BK_PV_FS_USER_BOUNDING_BOX_MAX, m_userBox.m_vMax);
    SetUserBoundingBox(box);
    return true;
}

// The counterpart of ApplyFrameSetAttributesGroup(): an attribute added to one has to be added to
// the other, or it is lost when settings are read and applied again. The frame set's id goes into
// the first context if the group has one.
bool BKFrameSet::GetFrameSetAttributesGroup(BKPropertyGroupAPI& group) const
{
    const BKFrameSetAttributes& a = m_attributes;
    group.SetClassType(BK_CT_FRAME_SET_ATTRIBUTES);
    if (group.GetNumContexts() >= 1)
        group.SetContext(0, m_iID);
    group.AddPropertyFloat(BK_PF_FS_OUTLINE_CREASE_ANGLE, a.m_fOutlineCreaseAngle, true);
    group.AddPropertyFloat(BK_PF_FS_NORMAL_EDGE_THRESHOLD, a.m_fNormalEdgeThreshold, true);
    group.AddPropertyBool(BK_PB_FS_SHOW_UNDEFORMED_MODEL, a.m_bShowUndeformedModel, true);
    group.AddPropertyColor(BK_PC_FS_UNDEFORMED_COLOR, a.m_cUndeformedColor, true);
    group.AddPropertyBool(BK_PB_FS_SHOW_BOUNDING_BOX, a.m_bShowBoundingBox, true);
    group.AddPropertyBool(BK_PB_FS_SHOW_BBOX_ANNOTATIONS, a.m_bShowBoundingBoxAnnotations, true);
    group.AddPropertyColor(BK_PC_FS_BOUNDING_BOX_COLOR, a.m_cBoundingBoxColor, true);
    group.AddPropertyInt(BK_PI_FS_MAX_NUM_LABELS_TO_DRAW, a.m_iMaxNumLabelsToDraw, true);
    group.AddPropertyInt(BK_PI_FS_MAX_NUM_LABELS_TO_SORT, a.m_iMaxNumLabelsToSort, true);
    group.AddPropertyInt(BK_PI_FS_PART_HIGHLIGHT_MODE, a.m_iPartHighlightMode, true);
    group.AddPropertyInt(BK_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL, a.m_iMinNumPixelsPartCull, true);
    group.AddPropertyInt(BK_PI_FS_MIN_NUM_LEGEND_ROWS, a.m_iMinNumLegendRows, true);
    group.AddPropertyBool(BK_PB_FS_LEGENDS_LEFT_SIDE_ONLY, a.m_bLegendsLeftSideOnly, true);
    group.AddPropertyVector(BK_PV_FS_USER_BOUNDING_BOX_MIN, m_userBox.m_vMin, true);
    group.AddPropertyVector(BK_PV_FS_USER_BOUNDING_BOX_MAX, m_userBox.m_vMax, true);
    return true;
}

BKFrameSetManager::BKFrameSetManager(BKDisplayManagerServices* displayManager,
                                     BKKavrioAPIInstance* instance)
    : m_pDisplayManager(displayManager), m_pInstance(instance)
{
    SetClassName("BKFrameSetManager");
}

BKFrameSetManager::~BKFrameSetManager()
{
    RemoveFrom(0);
}

BKDataManager* BKFrameSetManager::GetDataManager() const
{
    return m_pInstance ? m_pInstance->GetDataManager() : nullptr;
}

// The manager takes a reference of its own, so the caller keeps the one it has. On false no
// reference was taken and the frame set has no new owner.
bool BKFrameSetManager::AddFrameSet(BKFrameSet* frameSet)
{
    if (!frameSet)
        return false;
    // Later calls use the managers of the frame set without testing them, so one that ran out of
    // memory while being built is turned away here.
    if (!frameSet->IsComplete())
        return SetError(BK_LOCATION("BKFrameSetManager::AddFrameSet()"), 1002,
                        "Frame set %d is incomplete.", frameSet->GetID());
    if (!m_apFrameSets.SetAtGrow(GetNumFrameSets(), frameSet))
        return SetAllocError(BK_LOCATION("BKFrameSetManager::AddFrameSet()"));
    BKRefCountClass::AddRef(frameSet);
    frameSet->SetOwner(this);
    return true;
}

BKFrameSet* BKFrameSetManager::FindFrameSet(int id) const
{
    const int i = FindFrameSetIndex(id);
    return i < 0 ? nullptr : m_apFrameSets[i];
}

int BKFrameSetManager::FindFrameSetIndex(int id) const
{
    for (int i = 0; i < GetNumFrameSets(); ++i)
    {
        if (m_apFrameSets[i] && m_apFrameSets[i]->GetID() == id)
            return i;
    }
    return -1;
}

// A negative id means that no displacement result is concerned; without the test it would match
// frame sets that show none.
void BKFrameSetManager::OnDisplacementScaleChanged(int displacementResultID)
{
    if (displacementResultID < 0)
        return;
    for (int i = 0; i < GetNumFrameSets(); ++i)
    {
        BKFrameSet* frameSet = m_apFrameSets[i];
        // The generator is used untested, which holds because AddFrameSet() lets in complete frame
        // sets only.
        if (frameSet &&
            frameSet->GetFrameGenerator()->GetDisplacementResultID() == displacementResultID)
            frameSet->OnDisplacementScaleChanged(true);
    }
}

// Removes the frame sets from the given index to the end. An index outside the list changes
// nothing, which also covers an empty list in the destructor.
void BKFrameSetManager::RemoveFrom(int first)
{
    if (first < 0 || first >= GetNumFrameSets())
        return;
    for (int i = first; i < GetNumFrameSets(); ++i)
    {
        // Others may still hold a reference, so the frame set can outlive this manager. The link
        // back is cut first, after which it finds no data manager instead of using a deleted
        // owner.
        m_apFrameSets[i]->SetOwner(nullptr);
        BKRefCountClass::Release(m_apFrameSets[i]);
    }
    m_apFrameSets.SetSize(first);
}

void BKFrameSetManager::Dump()
{
    BKTrace(">>>>BKFrameSetManager\n");
    BKTrace(">>>>------------------------------------\n");
    BKTrace("Dumping m_apFrameSets\n");
    for (int i = 0; i < GetNumFrameSets(); ++i)
        m_apFrameSets[i]->Dump();
}
