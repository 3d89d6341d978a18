/*
 * Holds the display attributes of one part and moves them in and out of a generic property system.
 * The attributes are split into draw, material, texture, fringe and vector records that point back
 * to one owning object. A setter that changes a field calls Notify, which reaches the owner's
 * NotifyChanged; that updates the material change count and tells the frame set, if one is
 * attached. On import, ApplyPropertyGroup feeds values through ApplyProperty into those same
 * setters. On export, GetPropertyGroup walks a fixed id list and fills each value through
 * GetProperty. Texture corners and image scales take a separate path both ways, because they are
 * stored as pairs.
 */
#include "BKOPartAttributes.h"

#include "BKOAPIProperties.h"
#include "BKOClassType.h"
#include "BKODataImageManager.h"
#include "BKODataManager.h"
#include "BKOGLStateCache.h"
#include "BKOImage.h"
#include "BKOMaterial.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <cfloat>
#include <new>

namespace
{
// Entries 8 to 15 repeat entries 0 to 7, so part indexes eight apart get the same colour.
// BKGetDefaultPartColor wraps with a literal 16, so a change of size has to be made in both
// places.
constexpr BKRGBColor kPalette[16] = {
    {255, 0, 0},   {0, 255, 0},    {255, 255, 0}, {0, 0, 255},    {255, 0, 255}, {0, 255, 255},
    {255, 128, 0}, {64, 128, 255}, {255, 0, 0},   {0, 255, 0},    {255, 255, 0}, {0, 0, 255},
    {255, 0, 255}, {0, 255, 255},  {255, 128, 0}, {64, 128, 255},
};

// The exported properties in the order the group lists them.
constexpr int kExportOrder[] = {
    BK_PB_PA_VISIBLE,
    BK_PI_PA_DRAW_STYLE,
    BK_PB_PA_DISPLACEMENTS,
    BK_PB_PA_TRANSFORMATIONS,
    BK_PB_PA_SMOOTH,
    BK_PB_PA_MESH,
    BK_PB_PA_DRAW_NORMALS,
    BK_PB_PA_SHOW_REFERENCED_NODES_ONLY,
    BK_PI_PA_NODE_LABEL_TYPE,
    BK_PI_PA_ELEMENT_LABEL_TYPE,
    BK_PB_PA_OUTLINE_MESH,
    BK_PB_PA_OUTLINE_MESH_PART_COLOR,
    BK_PB_PA_TRANSPARENT,
    BK_PB_PA_LIGHTING,
    BK_PI_PA_POINT_SIZE,
    BK_PI_PA_LINE_WIDTH,
    BK_PI_PA_POLYGON_LINE_WIDTH,
    BK_PI_PA_POLYGON_POINT_SIZE,
    BK_PI_PA_MESH_LINE_WIDTH,
    BK_PB_PA_SHRUNKEN_ELEMENTS,
    BK_PF_PA_SHRINK_FACTOR,
    BK_PB_PA_SHRUNKEN_INCLUDE_ALL,
    BK_PB_PA_EXPAND_ELEMENTS,
    BK_PB_PA_HIGHLIGH,
    BK_PB_PA_BACKFACE_CULLING,
    BK_PB_PA_VISUAL_PRIORITY,
    BK_PC_PA_AMBIENT_FRONT,
    BK_PC_PA_DIFFUSE_FRONT,
    BK_PC_PA_SPECULAR_FRONT,
    BK_PC_PA_EMISSIVE_FRONT,
    BK_PI_PA_SHININESS_FRONT,
    BK_PI_PA_ALPHA_FRONT,
    BK_PC_PA_AMBIENT_BACK,
    BK_PC_PA_DIFFUSE_BACK,
    BK_PC_PA_SPECULAR_BACK,
    BK_PC_PA_EMISSIVE_BACK,
    BK_PI_PA_SHININESS_BACK,
    BK_PI_PA_ALPHA_BACK,
    BK_PB_PA_DIFFERENT_FRONT_AND_BACK,
    BK_PB_PA_DRAW_FRINGE_COLORS,
    BK_PI_PA_FRINGES_TYPE,
    BK_PB_PA_DRAW_NUMERIC_VALUES,
    BK_PB_PA_NUMERIC_FRINGE_COLORS,
    BK_PB_PA_CONTOUR_LINES,
    BK_PI_PA_CONTOUR_MAPPING_TYPE,
    BK_PB_PA_CONTOUR_COLOR_BY_SCALAR,
    BK_PI_PA_CONTOUR_LINE_WIDTH,
    BK_PC_PA_CONTOUR_SINGLE_COLOR,
    BK_PC_PA_ALL_UNDEFINED_COLOR,
    BK_PB_PA_DRAW_VECTORS,
    BK_PB_PA_DRAW_VECTOR_ARROW_HEADS,
    BK_PB_PA_VECTORS_NODE_AVERAGE,
    BK_PB_PA_TX_ENABLE_TM,
    BK_PB_PA_TX_ENVIRONMENTMAPPING,
    BK_PB_PA_TX_TEXTURE_DECAL,
    BK_PB_PA_TX_FILTER_NEAREST,
    BK_PB_PA_TX_TEXTURE_TILE,
    BK_PF_PA_TX_TILE_FACTOR,
    BK_PS_PA_TX_TEXTURE_IMAGE_NAME,
    BK_PI_PA_TX_TEXTURE_PLANE,
    BK_PB_PA_TX_KEEP_TEXTURE_ASPECT,
    BK_PV_PA_TX_TEXTURE_MODEL_SCALE,
    BK_PB_PA_TX_AUTO_MODEL_SCALE,
    BK_PV_PA_TX_TEXTURE_COORD_BOX_MIN,
    BK_PV_PA_TX_TEXTURE_COORD_BOX_MAX,
    BK_PB_PA_TX_AUTO_COORD_BOX,
    BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_I,
    BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_J,
    BK_PB_PA_TX_AUTO_IMAGE_SCALE,
};

// The material record keeps colours as floats, while colour properties carry a BKRGBColor.
// GetProperty converts through here, so an exported colour is the converted value and not the
// exact stored floats.
BKRGBColor ToBytes(const float* rgb)
{
    BKRGBColor color;
    color.SetFromFloats(rgb);
    return color;
}

// The comparison is exact, with no tolerance, so even the smallest difference in one channel
// counts as a new colour in SetColorOf.
bool SameColor(const float* a, const float* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Limits the value before the cast, since a bare cast to eight bits would wrap 256 round to 0.
// With high 128, a value of 200 becomes 128 and -5 becomes 0. The high limit itself must fit in a
// byte.
uint8_t ClampByte(int value, int high)
{
    return static_cast<uint8_t>(value < 0 ? 0 : (value > high ? high : value));
}

// The value of the id when the group holds one of the type.
const BKPropertyValue* FindTyped(const BKPropertyGroup& group, int id, int type)
{
    // An absent id and a value of the wrong type both give null, so the caller has one test to
    // make and can simply keep its current value.
    const BKPropertyValue* value = group.GetPropertyByID(id);
    return value && value->GetType() == type ? value : nullptr;
}
} // namespace

// Does nothing when the record has no owner, so such a record can still be edited. It is const
// because the owner is only reached through a pointer.
void BKPartAttributesRecord::Notify(int id) const
{
    if (m_pAttributes)
        m_pAttributes->NotifyChanged(id);
}

// A value that is relatively equal to the stored one is dropped: the field keeps its old value and
// nobody is told. The field is written before Notify, so a listener that reads it back sees the
// new value. Returns true only when the field was written.
bool BKPartAttributesRecord::ChangeRelative(float& field, float value, int id)
{
    if (BKIsEqualRelative(field, value))
        return false;
    field = value;
    Notify(id);
    return true;
}

BKPartDrawAttributes::BKPartDrawAttributes(BKFrameSetPartAttributes* attributes)
    : BKPartAttributesRecord(attributes)
{
}

// Copies the other record except for the two stipple indexes, which are saved before the
// assignment and put back after it. This function makes no Notify call of its own for the fields
// it replaces.
void BKPartDrawAttributes::CopyFrom(const BKPartDrawAttributes& other)
{
    const int polygonStipple = m_iPolygonStipple;
    const int lineStipple = m_iLineStipple;
    *this = other;
    m_iPolygonStipple = polygonStipple;
    m_iLineStipple = lineStipple;
}

bool BKPartDrawAttributes::SetPolygonStipple(int index)
{
    // Indexes 0 to 16 are kept, and anything else becomes the off value. The index is corrected
    // before Change sees it, so the field is never given an illegal one: 17 and -3 both end up as
    // BK_POLYGON_STIPPLE_OFF.
    const int stored = index >= 0 && index <= 16 ? index : BK_POLYGON_STIPPLE_OFF;
    return Change(m_iPolygonStipple, stored, BK_PI_PA_POLYGON_STIPPLE);
}

bool BKPartDrawAttributes::SetLineStipple(int index)
{
    // Here the legal range is 0 to 8, and an index outside it falls back to 0, so 9 is stored as
    // 0.
    const int stored = index >= 0 && index <= 8 ? index : 0;
    return Change(m_iLineStipple, stored, BK_PI_PA_LINE_STIPPLE);
}

BKPartMaterialAttributes::BKPartMaterialAttributes(BKFrameSetPartAttributes* attributes)
    : BKPartAttributesRecord(attributes)
{
}

// Shared by the four colour setters. Row 0 of the array is the front side and row 1 the back, and
// the matching id is reported. Equal colours skip both the write and the notification, yet the
// result is true either way, so callers can't use it to detect a change. The rgb pointer must lead
// to three floats.
bool BKPartMaterialAttributes::SetColorOf(float (&colors)[2][3], const float* rgb, bool front,
                                          int frontID, int backID)
{
    float* target = colors[front ? 0 : 1];
    if (!SameColor(target, rgb))
    {
        target[0] = rgb[0];
        target[1] = rgb[1];
        target[2] = rgb[2];
        Notify(front ? frontID : backID);
    }
    return true;
}

bool BKPartMaterialAttributes::SetAmbient(const float* rgb, bool front)
{
    return SetColorOf(m_aafAmbient, rgb, front, BK_PC_PA_AMBIENT_FRONT, BK_PC_PA_AMBIENT_BACK);
}

bool BKPartMaterialAttributes::SetDiffuse(const float* rgb, bool front)
{
    return SetColorOf(m_aafDiffuse, rgb, front, BK_PC_PA_DIFFUSE_FRONT, BK_PC_PA_DIFFUSE_BACK);
}

bool BKPartMaterialAttributes::SetSpecular(const float* rgb, bool front)
{
    return SetColorOf(m_aafSpecular, rgb, front, BK_PC_PA_SPECULAR_FRONT, BK_PC_PA_SPECULAR_BACK);
}

bool BKPartMaterialAttributes::SetEmissive(const float* rgb, bool front)
{
    return SetColorOf(m_aafEmissive, rgb, front, BK_PC_PA_EMISSIVE_FRONT, BK_PC_PA_EMISSIVE_BACK);
}

bool BKPartMaterialAttributes::SetShininess(int shininess, bool front)
{
    // Shininess stops at 128 while alpha may use the whole byte range, so 200 is stored as 128
    // here but stays 200 in SetAlpha. As with the colours, the result is true even if nothing
    // changed.
    Change(m_aucShininess[front ? 0 : 1], ClampByte(shininess, 128),
           front ? BK_PI_PA_SHININESS_FRONT : BK_PI_PA_SHININESS_BACK);
    return true;
}

bool BKPartMaterialAttributes::SetAlpha(int alpha, bool front)
{
    Change(m_aucAlpha[front ? 0 : 1], ClampByte(alpha, 255),
           front ? BK_PI_PA_ALPHA_FRONT : BK_PI_PA_ALPHA_BACK);
    return true;
}

// Ambient and diffuse are set together, so one call can raise two notifications, one per id.
// Specular, emissive and alpha keep their values.
bool BKPartMaterialAttributes::SetFrontColor(const float* rgb)
{
    SetAmbient(rgb, true);
    return SetDiffuse(rgb, true);
}

bool BKPartMaterialAttributes::SetBackColor(const float* rgb)
{
    SetAmbient(rgb, false);
    return SetDiffuse(rgb, false);
}

// Applies the colour to both sides whatever m_bDifferentFrontAndBack says, so the back is already
// in step if two-sided colours are switched on later. Up to four notifications can follow.
bool BKPartMaterialAttributes::SetColor(const float* rgb)
{
    SetFrontColor(rgb);
    return SetBackColor(rgb);
}

void BKPartMaterialAttributes::GetMaterial(BKMaterial& material) const
{
    // Fills the four colours of one side, where s is 0 for front and 1 for back. Each target must
    // have room for four floats, as the alpha goes in the last one.
    auto side = [this](int s, float* ambient, float* diffuse, float* specular, float* emission)
    {
        // One alpha byte per side serves all four colours of that side. The default of 127 becomes
        // 127 / 255, about 0.498.
        const float alpha = m_aucAlpha[s] / 255.0f;
        float* targets[4] = {ambient, diffuse, specular, emission};
        const float* sources[4] = {m_aafAmbient[s], m_aafDiffuse[s], m_aafSpecular[s],
                                   m_aafEmissive[s]};
        for (int k = 0; k < 4; ++k)
        {
            targets[k][0] = sources[k][0];
            targets[k][1] = sources[k][1];
            targets[k][2] = sources[k][2];
            targets[k][3] = alpha;
        }
    };
    // Starting from a fresh material matters because the back fields are written only in the
    // two-sided case. Without the reset, a reused material would keep the back side of its
    // previous contents.
    material = BKMaterial();
    side(0, material.m_afFrontAmbient, material.m_afFrontDiffuse, material.m_afFrontSpecular,
         material.m_afFrontEmission);
    material.m_ucFrontShininess = m_aucShininess[0];
    material.m_bTwoSided = m_bDifferentFrontAndBack;
    // With a single material, the stored back colours and shininess are left out and the back
    // fields keep what the BKMaterial constructor gave them.
    if (m_bDifferentFrontAndBack)
    {
        side(1, material.m_afBackAmbient, material.m_afBackDiffuse, material.m_afBackSpecular,
             material.m_afBackEmission);
        material.m_ucBackShininess = m_aucShininess[1];
    }
}

void BKPartMaterialAttributes::ApplyMaterial() const
{
    BKMaterial material;
    GetMaterial(material);
    BKApplyMaterial(material);
}

BKPartTextureAttributes::BKPartTextureAttributes(BKFrameSetPartAttributes* attributes)
    : BKPartAttributesRecord(attributes)
{
}

BKPartTextureAttributes::~BKPartTextureAttributes()
{
    // Gives up the reference that SetTextureImage or the assignment took for this record.
    BKRefCountClass::Release(m_pTextureImage);
}

BKPartTextureAttributes& BKPartTextureAttributes::operator=(const BKPartTextureAttributes& other)
{
    // Self-assignment returns early, as there is nothing to copy and no reference to exchange.
    if (&other == this)
        return *this;
    // The new image is referenced before the old one is released. When both records share one
    // image, releasing first could drop the last reference and destroy the image that is about to
    // be stored. The owner pointer is not among the fields copied below, so this record goes on
    // notifying its own owner.
    BKRefCountClass::AddRef(other.m_pTextureImage);
    BKRefCountClass::Release(m_pTextureImage);
    m_bEnableTextureMapping = other.m_bEnableTextureMapping;
    m_bEnvironmentMapping = other.m_bEnvironmentMapping;
    m_bTextureDecal = other.m_bTextureDecal;
    m_bFilterNearest = other.m_bFilterNearest;
    m_iTextureWrapMode = other.m_iTextureWrapMode;
    m_fTileFactor = other.m_fTileFactor;
    m_pTextureImage = other.m_pTextureImage;
    m_iTexturePlane = other.m_iTexturePlane;
    m_bKeepTextureAspect = other.m_bKeepTextureAspect;
    m_vTextureModelScale = other.m_vTextureModelScale;
    m_bAutoModelScale = other.m_bAutoModelScale;
    m_textureCoordBox = other.m_textureCoordBox;
    m_bAutoCoordBox = other.m_bAutoCoordBox;
    m_afTextureImageScale[0] = other.m_afTextureImageScale[0];
    m_afTextureImageScale[1] = other.m_afTextureImageScale[1];
    m_bAutoImageScale = other.m_bAutoImageScale;
    return *this;
}

bool BKPartTextureAttributes::SetTileFactor(float factor)
{
    if (BKIsEqualRelative(m_fTileFactor, factor))
        return false;
    // NaN is refused as well.
    if (factor > 0.0f)
        m_fTileFactor = factor;
    Notify(BK_PF_PA_TX_TILE_FACTOR);
    return true;
}

// The record holds its own reference to the image, and the caller keeps whatever reference it had.
// Passing null clears the image. The change is reported under the image name id, because the
// property system exchanges images by name and not by pointer.
bool BKPartTextureAttributes::SetTextureImage(BKRGBImage* image)
{
    if (image == m_pTextureImage)
        return false;
    BKRefCountClass::AddRef(image);
    BKRefCountClass::Release(m_pTextureImage);
    m_pTextureImage = image;
    Notify(BK_PS_PA_TX_TEXTURE_IMAGE_NAME);
    return true;
}

bool BKPartTextureAttributes::SetTextureCoordBox(const BKBoundingBox& box)
{
    if (box == m_textureCoordBox)
        return false;
    m_textureCoordBox = box;
    // The box is one field here but two properties outside, so both ids are reported even if a
    // single corner moved. Both calls come after the whole box is stored, so a listener never sees
    // half of an update.
    Notify(BK_PV_PA_TX_TEXTURE_COORD_BOX_MIN);
    Notify(BK_PV_PA_TX_TEXTURE_COORD_BOX_MAX);
    return true;
}

bool BKPartTextureAttributes::SetTextureImageScale(float i, float j)
{
    // The pair counts as unchanged only if both factors match exactly. When one differs, both are
    // stored before either id is reported.
    if (i == m_afTextureImageScale[0] && j == m_afTextureImageScale[1])
        return false;
    m_afTextureImageScale[0] = i;
    m_afTextureImageScale[1] = j;
    Notify(BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_I);
    Notify(BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_J);
    return true;
}

BKPartFringeAttributes::BKPartFringeAttributes(BKFrameSetPartAttributes* attributes)
    : BKPartAttributesRecord(attributes)
{
}

// The numeric values option belongs to the receiving record and survives the copy; the rest comes
// from the other record.
void BKPartFringeAttributes::CopyFrom(const BKPartFringeAttributes& other)
{
    const bool option = m_bNumericValuesOption;
    *this = other;
    m_bNumericValuesOption = option;
}

// The records get this object as their owner, so the setters called by SetDefaults already reach
// NotifyChanged. The frame set pointer has to be null by then, and since it is, nothing outside
// hears about the initial values.
BKFrameSetPartAttributes::BKFrameSetPartAttributes()
    : m_drawAttributes(this), m_materialAttributes(this), m_textureAttributes(this),
      m_fringeAttributes(this), m_vectorAttributes(this), m_iPartID(-1), m_iModelID(-1),
      m_pMatrix(nullptr), m_pFrameSet(nullptr)
{
    SetClassName("BKFrameSetPartAttributes");
    // A negative index selects the first palette entry, so a new object starts out red.
    SetDefaults(-1);
}

BKFrameSetPartAttributes::~BKFrameSetPartAttributes()
{
    delete m_pMatrix;
}

// Goes through the setters, so on an object attached to a frame set the changes are reported one
// by one. The part ids, the matrix and the frame set pointer are left as they are.
void BKFrameSetPartAttributes::SetDefaults(int paletteIndex)
{
    BKPartMaterialAttributes& m = m_materialAttributes;
    float color[3];
    BKGetDefaultPartColor(paletteIndex).GetFloats(color);
    const float specular[3] = {0.4f, 0.4f, 0.4f};
    const float black[3] = {0.0f, 0.0f, 0.0f};
    // Only the front side is filled in. Two-sided colours are switched off below, and GetMaterial
    // then ignores the stored back values.
    m.SetAmbient(color, true);
    m.SetDiffuse(color, true);
    m.SetSpecular(specular, true);
    m.SetEmissive(black, true);
    m.SetShininess(10, true);
    m.SetAlpha(127, true);
    m.SetDifferentFrontAndBack(false);

    BKPartDrawAttributes& d = m_drawAttributes;
    d.SetVisible(true);
    d.SetDrawStyle(0);
    d.SetDisplacements(false);
    d.SetTransformations(true);
    d.SetSmooth(false);
    d.SetMesh(false);
    d.SetDrawNormals(false);
    d.SetShowReferencedNodesOnly(true);
    d.SetNodeLabelType(0);
    d.SetElementLabelType(0);
    d.SetOutlineMesh(false);
    d.SetOutlineMeshPartColor(true);
    d.SetTransparent(false);
    d.SetLighting(true);
    d.SetPointSize(1);
    d.SetLineWidth(1);
    d.SetPolygonLineWidth(1);
    d.SetPolygonPointSize(1);
    d.SetPolygonStipple(BK_POLYGON_STIPPLE_OFF);
    d.SetLineStipple(0);
    d.SetMeshLineWidth(1);
    d.SetShrunkenElements(false);
    d.SetShrinkFactor(0.3f);
    d.SetShrunkenIncludeAll(false);
    d.SetExpandElements(true);
    // Written straight to the field, so unlike its neighbours this reset raises no notification.
    d.m_fExpandedElementScale = 1.0f;
    d.SetHighlight(false);
    d.SetBackfaceCulling(false);
    d.SetVisualPriority(false);
    d.SetMinVisibleDistance(FLT_MAX);
    d.SetMaxVisibleDistance(FLT_MAX);
    d.SetPixelSizeCulling(true);

    BKPartTextureAttributes& t = m_textureAttributes;
    t.SetEnableTextureMapping(false);
    t.SetEnvironmentMapping(false);
    t.SetTextureDecal(true);
    t.SetFilterNearest(false);
    t.SetTextureTile(true);
    t.SetTileFactor(4.0f);
    // Drops the reference to any image held so far, so a reset can be what frees the image.
    t.SetTextureImage(nullptr);
    t.SetTexturePlane(4);
    t.SetKeepTextureAspect(false);
    t.SetTextureModelScale(BKVector(1.0f, 1.0f, 1.0f));
    t.SetAutoModelScale(true);
    t.SetTextureCoordBox(BKBoundingBox(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
    t.SetAutoCoordBox(true);
    t.SetTextureImageScale(1.0f, 1.0f);
    t.SetAutoImageScale(true);

    BKPartFringeAttributes& f = m_fringeAttributes;
    f.SetDrawFringeColors(false);
    f.SetFringesType(3);
    f.SetDrawNumericValues(false);
    f.SetNumericFringeColors(false);
    f.SetContourLines(false);
    f.SetContourMappingType(3);
    f.SetContourColorByScalar(false);
    f.SetContourLineWidth(1);
    f.SetContourSingleColor(BKRGBColor(255, 255, 255));
    f.SetAllUndefinedColor(BKRGBColor(150, 150, 150));

    m_vectorAttributes.SetDrawVectors(false);
    m_vectorAttributes.SetDrawVectorArrowHeads(true);
}

// Takes over ids, records and matrix, but not the frame set pointer: the object stays with its own
// frame set. The draw and fringe records each hold back some fields of their own, so the result is
// not an exact duplicate.
void BKFrameSetPartAttributes::CopyFrom(const BKFrameSetPartAttributes& other)
{
    // This check is needed for more than speed. SetMatrix deletes the stored matrix before it
    // copies the argument, so copying an object onto itself would read a matrix that had just been
    // deleted.
    if (&other == this)
        return;
    SetPartIDs(other.m_iPartID, other.m_iModelID);
    m_drawAttributes.CopyFrom(other.m_drawAttributes);
    m_materialAttributes.CopyFrom(other.m_materialAttributes);
    // Raised by hand and without comparing, so whoever watches the count treats the material as
    // changed after a copy even if the colours were equal.
    ++m_iMaterialChangeCount;
    m_textureAttributes.CopyFrom(other.m_textureAttributes);
    m_fringeAttributes.CopyFrom(other.m_fringeAttributes);
    m_vectorAttributes.CopyFrom(other.m_vectorAttributes);
    SetMatrix(other.m_pMatrix);
}

void BKFrameSetPartAttributes::SetPartIDs(int partID, int modelID)
{
    // Both ids must match for the call to be skipped. The frame set is called only after both are
    // stored, so it never sees a new part id beside an old model id.
    if (partID == m_iPartID && modelID == m_iModelID)
        return;
    m_iPartID = partID;
    m_iModelID = modelID;
    if (m_pFrameSet)
        m_pFrameSet->OnPartIDsChanged();
}

void BKFrameSetPartAttributes::GetPartIDs(int* partID, int* modelID) const
{
    // Either pointer may be null when the caller wants just one of the ids.
    if (partID)
        *partID = m_iPartID;
    if (modelID)
        *modelID = m_iModelID;
}

// Stores a private copy, so the caller's matrix may go away afterwards. Null removes the matrix
// and counts as success. False means the allocation failed; the old matrix is gone by then, and
// the object behaves as if none were set.
bool BKFrameSetPartAttributes::SetMatrix(const BKMatrix4* matrix)
{
    delete m_pMatrix;
    m_pMatrix = nullptr;
    if (!matrix)
        return true;
    m_pMatrix = new (std::nothrow) BKMatrix4(*matrix);
    return m_pMatrix != nullptr;
}

bool BKFrameSetPartAttributes::GetMatrix(BKMatrix4& matrix) const
{
    // The output is filled with the identity even when false is returned, so a caller that only
    // wants a usable transform can ignore the result.
    if (!m_pMatrix)
    {
        matrix.SetIdentity();
        return false;
    }
    matrix = *m_pMatrix;
    return true;
}

void BKFrameSetPartAttributes::NotifyChanged(int id) const
{
    // This is a numeric range test, so it relies on the material ids lying between these two in
    // the id list. A material id placed outside them would no longer raise the count. The count
    // goes up before the frame set is called, so a listener already sees the new number. It can
    // change in a const method, which the records' const Notify needs.
    if (id >= BK_PC_PA_AMBIENT_FRONT && id <= BK_PB_PA_DIFFERENT_FRONT_AND_BACK)
        ++m_iMaterialChangeCount;
    if (m_pFrameSet)
        m_pFrameSet->OnPartAttributeChanged(id);
}

// Images are looked up through the frame set's data manager, and a gap anywhere in that chain
// gives null. An object that isn't attached to a frame set therefore can't resolve an image name.
// No reference is added here; SetTextureImage does that.
BKRGBImage* BKFrameSetPartAttributes::FindImage(const BKString& name) const
{
    BKDataManager* manager = m_pFrameSet ? m_pFrameSet->GetDataManager() : nullptr;
    BKDataImageManager* images = manager ? manager->GetDataImageManager() : nullptr;
    return images ? images->GetImageByName(name) : nullptr;
}

// Routes one value to the setter for its id and returns what the setter returns. False alone is
// ambiguous, as it may mean either a refused value or one that changed nothing. A caller that must
// tell them apart passes notHandled, which becomes true only on refusal.
bool BKFrameSetPartAttributes::ApplyProperty(const BKPropertyValue& value, bool* notHandled)
{
    if (notHandled)
        *notHandled = false;
    auto refuse = [notHandled]
    {
        if (notHandled)
            *notHandled = true;
        return false;
    };
    // Values read from files may carry any type; only the property's own is taken.
    const BKPropertyDoc* doc = BKGetAPIProperties().FindByID(value.GetID());
    // An id missing from the property table is refused too. After this test the cases below can
    // rely on the value having the type declared for its id.
    if (!doc || doc->m_iType != value.GetType())
        return refuse();
    BKPartDrawAttributes& d = m_drawAttributes;
    BKPartMaterialAttributes& m = m_materialAttributes;
    BKPartTextureAttributes& t = m_textureAttributes;
    BKPartFringeAttributes& f = m_fringeAttributes;
    BKPartVectorAttributes& v = m_vectorAttributes;
    // The value is read in each form up front to keep the cases short. A case then uses just the
    // form that belongs to its id, and the other locals are ignored.
    const bool b = value.GetBool();
    const int i = value.GetInt();
    const float x = value.GetFloat();
    BKRGBColor color;
    value.GetColor(color);
    float rgb[3];
    color.GetFloats(rgb);
    BKVector vector;
    value.GetVector(vector);
    switch (value.GetID())
    {
    case BK_PB_PA_VISIBLE:
        return d.SetVisible(b);
    case BK_PI_PA_DRAW_STYLE:
        return d.SetDrawStyle(i);
    case BK_PB_PA_DISPLACEMENTS:
        return d.SetDisplacements(b);
    case BK_PB_PA_TRANSFORMATIONS:
        return d.SetTransformations(b);
    case BK_PB_PA_SMOOTH:
        return d.SetSmooth(b);
    case BK_PB_PA_MESH:
        return d.SetMesh(b);
    case BK_PB_PA_DRAW_NORMALS:
        return d.SetDrawNormals(b);
    case BK_PB_PA_SHOW_REFERENCED_NODES_ONLY:
        return d.SetShowReferencedNodesOnly(b);
    case BK_PI_PA_NODE_LABEL_TYPE:
        return d.SetNodeLabelType(i);
    case BK_PI_PA_ELEMENT_LABEL_TYPE:
        return d.SetElementLabelType(i);
    case BK_PB_PA_OUTLINE_MESH:
        return d.SetOutlineMesh(b);
    case BK_PB_PA_OUTLINE_MESH_PART_COLOR:
        return d.SetOutlineMeshPartColor(b);
    case BK_PB_PA_TRANSPARENT:
        return d.SetTransparent(b);
    case BK_PB_PA_LIGHTING:
        return d.SetLighting(b);
    case BK_PI_PA_POINT_SIZE:
        return d.SetPointSize(i);
    case BK_PI_PA_LINE_WIDTH:
        return d.SetLineWidth(i);
    case BK_PI_PA_POLYGON_LINE_WIDTH:
        return d.SetPolygonLineWidth(i);
    case BK_PI_PA_POLYGON_POINT_SIZE:
        return d.SetPolygonPointSize(i);
    case BK_PI_PA_POLYGON_STIPPLE:
        return d.SetPolygonStipple(i);
    case BK_PI_PA_LINE_STIPPLE:
        return d.SetLineStipple(i);
    case BK_PI_PA_MESH_LINE_WIDTH:
        return d.SetMeshLineWidth(i);
    case BK_PB_PA_SHRUNKEN_ELEMENTS:
        return d.SetShrunkenElements(b);
    case BK_PF_PA_SHRINK_FACTOR:
        return d.SetShrinkFactor(x);
    case BK_PB_PA_SHRUNKEN_INCLUDE_ALL:
        return d.SetShrunkenIncludeAll(b);
    case BK_PB_PA_EXPAND_ELEMENTS:
        return d.SetExpandElements(b);
    case BK_PB_PA_HIGHLIGH:
        return d.SetHighlight(b);
    case BK_PB_PA_BACKFACE_CULLING:
        return d.SetBackfaceCulling(b);
    case BK_PB_PA_VISUAL_PRIORITY:
        return d.SetVisualPriority(b);
    case BK_PF_PA_MIN_VISIBLE_DISTANCE:
        return d.SetMinVisibleDistance(x);
    case BK_PF_PA_MAX_VISIBLE_DISTANCE:
        return d.SetMaxVisibleDistance(x);
    case BK_PB_PA_PIXEL_SIZE_CULLING:
        return d.SetPixelSizeCulling(b);
    case BK_PC_PA_AMBIENT_FRONT:
    case BK_PC_PA_AMBIENT_BACK:
        // Front and back ids share one body, and the comparison with the front id picks the side.
        // The colour, shininess and alpha cases below work the same way.
        return m.SetAmbient(rgb, value.GetID() == BK_PC_PA_AMBIENT_FRONT);
    case BK_PC_PA_DIFFUSE_FRONT:
    case BK_PC_PA_DIFFUSE_BACK:
        return m.SetDiffuse(rgb, value.GetID() == BK_PC_PA_DIFFUSE_FRONT);
    case BK_PC_PA_SPECULAR_FRONT:
    case BK_PC_PA_SPECULAR_BACK:
        return m.SetSpecular(rgb, value.GetID() == BK_PC_PA_SPECULAR_FRONT);
    case BK_PC_PA_EMISSIVE_FRONT:
    case BK_PC_PA_EMISSIVE_BACK:
        return m.SetEmissive(rgb, value.GetID() == BK_PC_PA_EMISSIVE_FRONT);
    case BK_PI_PA_SHININESS_FRONT:
    case BK_PI_PA_SHININESS_BACK:
        return m.SetShininess(i, value.GetID() == BK_PI_PA_SHININESS_FRONT);
    case BK_PI_PA_ALPHA_FRONT:
    case BK_PI_PA_ALPHA_BACK:
        return m.SetAlpha(i, value.GetID() == BK_PI_PA_ALPHA_FRONT);
    case BK_PB_PA_DIFFERENT_FRONT_AND_BACK:
        return m.SetDifferentFrontAndBack(b);
    // A shorthand that sets front ambient and diffuse at once. It can only be applied: GetProperty
    // has no case for it, and what gets exported is the separate colours.
    case BK_PC_PA_PART_COLOR:
        m.SetFrontColor(rgb);
        return true;
    case BK_PB_PA_TX_ENABLE_TM:
        return t.SetEnableTextureMapping(b);
    case BK_PB_PA_TX_ENVIRONMENTMAPPING:
        return t.SetEnvironmentMapping(b);
    case BK_PB_PA_TX_TEXTURE_DECAL:
        return t.SetTextureDecal(b);
    case BK_PB_PA_TX_FILTER_NEAREST:
        return t.SetFilterNearest(b);
    case BK_PB_PA_TX_TEXTURE_TILE:
        return t.SetTextureTile(b);
    case BK_PF_PA_TX_TILE_FACTOR:
        return t.SetTileFactor(x);
    case BK_PS_PA_TX_TEXTURE_IMAGE_NAME:
    {
        // An unknown name is refused and the current image stays in place, so a failed lookup
        // never clears the texture.
        BKRGBImage* image = FindImage(value.GetString());
        return image ? t.SetTextureImage(image) : refuse();
    }
    case BK_PI_PA_TX_TEXTURE_PLANE:
        return t.SetTexturePlane(i);
    case BK_PB_PA_TX_KEEP_TEXTURE_ASPECT:
        return t.SetKeepTextureAspect(b);
    case BK_PV_PA_TX_TEXTURE_MODEL_SCALE:
        return t.SetTextureModelScale(vector);
    case BK_PB_PA_TX_AUTO_MODEL_SCALE:
        return t.SetAutoModelScale(b);
    case BK_PB_PA_TX_AUTO_COORD_BOX:
        return t.SetAutoCoordBox(b);
    case BK_PB_PA_TX_AUTO_IMAGE_SCALE:
        return t.SetAutoImageScale(b);
    case BK_PB_PA_DRAW_FRINGE_COLORS:
        return f.SetDrawFringeColors(b);
    case BK_PI_PA_FRINGES_TYPE:
        return f.SetFringesType(i);
    case BK_PB_PA_DRAW_NUMERIC_VALUES:
        return f.SetDrawNumericValues(b);
    case BK_PB_PA_NUMERIC_FRINGE_COLORS:
        return f.SetNumericFringeColors(b);
    case BK_PB_PA_CONTOUR_LINES:
        return f.SetContourLines(b);
    case BK_PI_PA_CONTOUR_MAPPING_TYPE:
        return f.SetContourMappingType(i);
    case BK_PB_PA_CONTOUR_COLOR_BY_SCALAR:
        return f.SetContourColorByScalar(b);
    case BK_PI_PA_CONTOUR_LINE_WIDTH:
        return f.SetContourLineWidth(i);
    case BK_PC_PA_CONTOUR_SINGLE_COLOR:
        return f.SetContourSingleColor(color);
    case BK_PC_PA_ALL_UNDEFINED_COLOR:
        return f.SetAllUndefinedColor(color);
    case BK_PB_PA_DRAW_VECTORS:
        return v.SetDrawVectors(b);
    case BK_PB_PA_DRAW_VECTOR_ARROW_HEADS:
        return v.SetDrawVectorArrowHeads(b);
    case BK_PB_PA_VECTORS_NODE_AVERAGE:
        return v.SetVectorsNodeAverage(b);
    default:
        // The box corner and image scale ids also end up here, since their setters take a pair and
        // one value is not enough. ApplyPropertyGroup picks them up separately.
        return refuse();
    }
}

// Applies what it can. Refused values are skipped without being reported, and the result is true
// in any case, so a group with unknown ids still has its other values applied.
bool BKFrameSetPartAttributes::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        if (const BKPropertyValue* value = group.GetProperty(k))
            ApplyProperty(*value);
    }
    BKPartTextureAttributes& t = m_textureAttributes;
    // Starts from the stored corners so that a group with only one of them leaves the other alone.
    // If the box runs from (0,0,0) to (1,1,1) and the group holds just a minimum of (0.5,0,0), the
    // maximum passed on is still (1,1,1).
    BKVector corners[2] = {t.GetTextureCoordBox().m_vMin, t.GetTextureCoordBox().m_vMax};
    const int cornerIDs[2] = {BK_PV_PA_TX_TEXTURE_COORD_BOX_MIN, BK_PV_PA_TX_TEXTURE_COORD_BOX_MAX};
    for (int c = 0; c < 2; ++c)
    {
        if (const BKPropertyValue* value = FindTyped(group, cornerIDs[c], BK_PT_VECTOR))
            value->GetVector(corners[c]);
    }
    // One call for both corners means one comparison. If the group held neither corner, or the
    // same ones, the setter finds an equal box and raises no notification.
    t.SetTextureCoordBox(BKBoundingBox(corners[0], corners[1]));
    // The two image scales follow the same pattern: current values first, then those found in the
    // group, then a single call.
    float scale[2] = {t.GetTextureImageScaleI(), t.GetTextureImageScaleJ()};
    const int scaleIDs[2] = {BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_I, BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_J};
    for (int c = 0; c < 2; ++c)
    {
        if (const BKPropertyValue* value = FindTyped(group, scaleIDs[c], BK_PT_FLOAT))
            scale[c] = value->GetFloat();
    }
    t.SetTextureImageScale(scale[0], scale[1]);
    return true;
}

// The counterpart of ApplyProperty. False means the id has no case here, and the value is then
// untouched. The corner and scale ids are among those, as GetPropertyGroup writes them itself.
bool BKFrameSetPartAttributes::GetProperty(int id, BKPropertyValue& value) const
{
    const BKPartDrawAttributes& d = m_drawAttributes;
    const BKPartMaterialAttributes& m = m_materialAttributes;
    const BKPartTextureAttributes& t = m_textureAttributes;
    const BKPartFringeAttributes& f = m_fringeAttributes;
    const BKPartVectorAttributes& v = m_vectorAttributes;
    switch (id)
    {
    case BK_PB_PA_VISIBLE:
        value.SetBool(d.GetVisible());
        break;
    case BK_PI_PA_DRAW_STYLE:
        value.SetInt(d.GetDrawStyle());
        break;
    case BK_PB_PA_DISPLACEMENTS:
        value.SetBool(d.GetDisplacements());
        break;
    case BK_PB_PA_TRANSFORMATIONS:
        value.SetBool(d.GetTransformations());
        break;
    case BK_PB_PA_SMOOTH:
        value.SetBool(d.GetSmooth());
        break;
    case BK_PB_PA_MESH:
        value.SetBool(d.GetMesh());
        break;
    case BK_PB_PA_DRAW_NORMALS:
        value.SetBool(d.GetDrawNormals());
        break;
    case BK_PB_PA_SHOW_REFERENCED_NODES_ONLY:
        value.SetBool(d.GetShowReferencedNodesOnly());
        break;
    case BK_PI_PA_NODE_LABEL_TYPE:
        value.SetInt(d.GetNodeLabelType());
        break;
    case BK_PI_PA_ELEMENT_LABEL_TYPE:
        value.SetInt(d.GetElementLabelType());
        break;
    case BK_PB_PA_OUTLINE_MESH:
        value.SetBool(d.GetOutlineMesh());
        break;
    case BK_PB_PA_OUTLINE_MESH_PART_COLOR:
        value.SetBool(d.GetOutlineMeshPartColor());
        break;
    case BK_PB_PA_TRANSPARENT:
        value.SetBool(d.GetTransparent());
        break;
    case BK_PB_PA_LIGHTING:
        value.SetBool(d.GetLighting());
        break;
    case BK_PI_PA_POINT_SIZE:
        value.SetInt(d.GetPointSize());
        break;
    case BK_PI_PA_LINE_WIDTH:
        value.SetInt(d.GetLineWidth());
        break;
    case BK_PI_PA_POLYGON_LINE_WIDTH:
        value.SetInt(d.GetPolygonLineWidth());
        break;
    case BK_PI_PA_POLYGON_POINT_SIZE:
        value.SetInt(d.GetPolygonPointSize());
        break;
    case BK_PI_PA_POLYGON_STIPPLE:
        value.SetInt(d.GetPolygonStipple());
        break;
    case BK_PI_PA_LINE_STIPPLE:
        value.SetInt(d.GetLineStipple());
        break;
    case BK_PI_PA_MESH_LINE_WIDTH:
        value.SetInt(d.GetMeshLineWidth());
        break;
    case BK_PB_PA_SHRUNKEN_ELEMENTS:
        value.SetBool(d.GetShrunkenElements());
        break;
    case BK_PF_PA_SHRINK_FACTOR:
        value.SetFloat(d.GetShrinkFactor());
        break;
    case BK_PB_PA_SHRUNKEN_INCLUDE_ALL:
        value.SetBool(d.GetShrunkenIncludeAll());
        break;
    case BK_PB_PA_EXPAND_ELEMENTS:
        value.SetBool(d.GetExpandElements());
        break;
    case BK_PB_PA_HIGHLIGH:
        value.SetBool(d.GetHighlight());
        break;
    case BK_PB_PA_BACKFACE_CULLING:
        value.SetBool(d.GetBackfaceCulling());
        break;
    case BK_PB_PA_VISUAL_PRIORITY:
        value.SetBool(d.GetVisualPriority());
        break;
    case BK_PF_PA_MIN_VISIBLE_DISTANCE:
        value.SetFloat(d.GetMinVisibleDistance());
        break;
    case BK_PF_PA_MAX_VISIBLE_DISTANCE:
        value.SetFloat(d.GetMaxVisibleDistance());
        break;
    case BK_PB_PA_PIXEL_SIZE_CULLING:
        value.SetBool(d.GetPixelSizeCulling());
        break;
    case BK_PC_PA_AMBIENT_FRONT:
    case BK_PC_PA_AMBIENT_BACK:
        value.SetColor(ToBytes(m.GetAmbient(id == BK_PC_PA_AMBIENT_FRONT)));
        break;
    case BK_PC_PA_DIFFUSE_FRONT:
    case BK_PC_PA_DIFFUSE_BACK:
        value.SetColor(ToBytes(m.GetDiffuse(id == BK_PC_PA_DIFFUSE_FRONT)));
        break;
    case BK_PC_PA_SPECULAR_FRONT:
    case BK_PC_PA_SPECULAR_BACK:
        value.SetColor(ToBytes(m.GetSpecular(id == BK_PC_PA_SPECULAR_FRONT)));
        break;
    case BK_PC_PA_EMISSIVE_FRONT:
    case BK_PC_PA_EMISSIVE_BACK:
        value.SetColor(ToBytes(m.GetEmissive(id == BK_PC_PA_EMISSIVE_FRONT)));
        break;
    case BK_PI_PA_SHININESS_FRONT:
    case BK_PI_PA_SHININESS_BACK:
        value.SetInt(m.GetShininess(id == BK_PI_PA_SHININESS_FRONT));
        break;
    case BK_PI_PA_ALPHA_FRONT:
    case BK_PI_PA_ALPHA_BACK:
        value.SetInt(m.GetAlpha(id == BK_PI_PA_ALPHA_FRONT));
        break;
    case BK_PB_PA_DIFFERENT_FRONT_AND_BACK:
        value.SetBool(m.GetDifferentFrontAndBack());
        break;
    case BK_PB_PA_DRAW_FRINGE_COLORS:
        value.SetBool(f.GetDrawFringeColors());
        break;
    case BK_PI_PA_FRINGES_TYPE:
        value.SetInt(f.GetFringesType());
        break;
    case BK_PB_PA_DRAW_NUMERIC_VALUES:
        value.SetBool(f.GetDrawNumericValues());
        break;
    case BK_PB_PA_NUMERIC_FRINGE_COLORS:
        value.SetBool(f.GetNumericFringeColors());
        break;
    case BK_PB_PA_CONTOUR_LINES:
        value.SetBool(f.GetContourLines());
        break;
    case BK_PI_PA_CONTOUR_MAPPING_TYPE:
        value.SetInt(f.GetContourMappingType());
        break;
    case BK_PB_PA_CONTOUR_COLOR_BY_SCALAR:
        value.SetBool(f.GetContourColorByScalar());
        break;
    case BK_PI_PA_CONTOUR_LINE_WIDTH:
        value.SetInt(f.GetContourLineWidth());
        break;
    case BK_PC_PA_CONTOUR_SINGLE_COLOR:
        value.SetColor(f.GetContourSingleColor());
        break;
    case BK_PC_PA_ALL_UNDEFINED_COLOR:
        value.SetColor(f.GetAllUndefinedColor());
        break;
    case BK_PB_PA_DRAW_VECTORS:
        value.SetBool(v.GetDrawVectors());
        break;
    case BK_PB_PA_DRAW_VECTOR_ARROW_HEADS:
        value.SetBool(v.GetDrawVectorArrowHeads());
        break;
    case BK_PB_PA_VECTORS_NODE_AVERAGE:
        value.SetBool(v.GetVectorsNodeAverage());
        break;
    case BK_PB_PA_TX_ENABLE_TM:
        value.SetBool(t.GetEnableTextureMapping());
        break;
    case BK_PB_PA_TX_ENVIRONMENTMAPPING:
        value.SetBool(t.GetEnvironmentMapping());
        break;
    case BK_PB_PA_TX_TEXTURE_DECAL:
        value.SetBool(t.GetTextureDecal());
        break;
    case BK_PB_PA_TX_FILTER_NEAREST:
        value.SetBool(t.GetFilterNearest());
        break;
    case BK_PB_PA_TX_TEXTURE_TILE:
        value.SetBool(t.GetTextureTile());
        break;
    case BK_PF_PA_TX_TILE_FACTOR:
        value.SetFloat(t.GetTileFactor());
        break;
    case BK_PS_PA_TX_TEXTURE_IMAGE_NAME:
        // With no image set, a default string is written, so the property is still present in an
        // exported group.
        value.SetString(t.GetTextureImage() ? t.GetTextureImage()->GetName() : BKString());
        break;
    case BK_PI_PA_TX_TEXTURE_PLANE:
        value.SetInt(t.GetTexturePlane());
        break;
    case BK_PB_PA_TX_KEEP_TEXTURE_ASPECT:
        value.SetBool(t.GetKeepTextureAspect());
        break;
    case BK_PV_PA_TX_TEXTURE_MODEL_SCALE:
        value.SetVector(t.GetTextureModelScale());
        break;
    case BK_PB_PA_TX_AUTO_MODEL_SCALE:
        value.SetBool(t.GetAutoModelScale());
        break;
    case BK_PB_PA_TX_AUTO_COORD_BOX:
        value.SetBool(t.GetAutoCoordBox());
        break;
    case BK_PB_PA_TX_AUTO_IMAGE_SCALE:
        value.SetBool(t.GetAutoImageScale());
        break;
    default:
        return false;
    }
    // The id is stamped only after a case has matched, so one value object can be reused for
    // several calls and always names the property it holds.
    value.SetID(id);
    return true;
}

bool BKFrameSetPartAttributes::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID,
                                                int partType) const
{
    group.SetClassType(BK_CT_PART_ATTRIBUTES);
    // The four contexts tell which part the group belongs to. They are written all together or not
    // at all, so a group with fewer slots gets its properties but no part identity.
    if (group.GetNumContexts() >= 4)
    {
        group.SetContext(0, frameSetID);
        group.SetContext(1, partType);
        group.SetContext(2, m_iModelID);
        group.SetContext(3, m_iPartID);
    }
    const BKPartTextureAttributes& t = m_textureAttributes;
    // The list decides both order and content. The stipples, the visible distances and pixel size
    // culling are missing from it, so they don't travel with a group although GetProperty and
    // ApplyProperty support them.
    for (int id : kExportOrder)
    {
        BKPropertyValue* value = group.AddCreateProperty(id, true);
        // A property that could not be created is skipped, so the group may end up shorter than
        // the list while the result is still true.
        if (!value)
            continue;
        // The box corners and image scales are kept as pairs, so they are written here.
        switch (id)
        {
        case BK_PV_PA_TX_TEXTURE_COORD_BOX_MIN:
            value->SetVector(t.GetTextureCoordBox().m_vMin);
            break;
        case BK_PV_PA_TX_TEXTURE_COORD_BOX_MAX:
            value->SetVector(t.GetTextureCoordBox().m_vMax);
            break;
        case BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_I:
            value->SetFloat(t.GetTextureImageScaleI());
            break;
        case BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_J:
            value->SetFloat(t.GetTextureImageScaleJ());
            break;
        default:
            // The result is not checked, so an id added to the list also needs a case in
            // GetProperty or in this switch. Without one, the property would be added but never
            // given its value.
            GetProperty(id, *value);
            break;
        }
    }
    return true;
}

BKRGBColor BKGetDefaultPartColor(int index)
{
    // The sign test is needed because % keeps the sign in C++: -1 % 16 is -1 and would read before
    // the array. Negative indexes use entry 0, and large ones wrap, so 17 gives entry 1, green.
    return kPalette[index >= 0 ? index % 16 : 0];
}

void BKGetDefaultPartMaterial(int index, BKMaterial& material)
{
    float rgb[3];
    // Takes the same palette colour that SetDefaults would use for this index, and the grey of 0.4
    // and the shininess of 10 below match its values as well. A change to the defaults has to be
    // made in both functions.
    BKGetDefaultPartColor(index).GetFloats(rgb);
    const BKColorRGBAFloat color(rgb[0], rgb[1], rgb[2], 127.0f);
    material = BKMaterial(color, color, BKColorRGBAFloat(0.4f, 0.4f, 0.4f, 127.0f), 10);
    material.m_afFrontEmission[3] = 127.0f;
    material.m_afBackEmission[3] = 127.0f;
}
