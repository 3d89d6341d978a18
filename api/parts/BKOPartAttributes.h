// How one part is drawn in one frame set (BKFrameSetPartAttributes): visibility, draw
// style, mesh and outline, lighting and material, transparency, sizes and stipples, shrunken
// and expanded elements, culling, fringes, numeric values, contour lines, vectors and texture
// mapping, each one property of class BK_CT_PART_ATTRIBUTES. Also the default part palette.
//
// Every setter compares first: an unchanged value reports nothing and returns false; a
// changed one is stored, reported with its property id to the owner and returns true.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOValues.h"

#include <cstdint>

class BKDataManager;
class BKFrameSetPartAttributes;
class BKPropertyGroup;
class BKPropertyGroupAPI;
class BKPropertyValue;
class BKRGBImage;
class BKString;
struct BKMaterial;

// Property ids of the part attributes.
enum : int
{
    BK_PB_PA_VISIBLE = 16001,
    BK_PI_PA_DRAW_STYLE = 16002,
    BK_PB_PA_DISPLACEMENTS = 16003,
    BK_PB_PA_TRANSFORMATIONS = 16004,
    BK_PB_PA_SMOOTH = 16005,
    BK_PB_PA_MESH = 16006,
    BK_PB_PA_DRAW_NORMALS = 16007,
    BK_PB_PA_SHOW_REFERENCED_NODES_ONLY = 16008,
    BK_PI_PA_NODE_LABEL_TYPE = 16009,
    BK_PI_PA_ELEMENT_LABEL_TYPE = 16010,
    BK_PB_PA_OUTLINE_MESH = 16011,
    BK_PB_PA_OUTLINE_MESH_PART_COLOR = 16012,
    BK_PB_PA_TRANSPARENT = 16013,
    BK_PB_PA_LIGHTING = 16014,
    BK_PI_PA_POINT_SIZE = 16015,
    BK_PI_PA_LINE_WIDTH = 16016,
    BK_PI_PA_POLYGON_LINE_WIDTH = 16017,
    BK_PI_PA_POLYGON_POINT_SIZE = 16018,
    BK_PI_PA_MESH_LINE_WIDTH = 16019,
    BK_PB_PA_SHRUNKEN_ELEMENTS = 16020,
    BK_PF_PA_SHRINK_FACTOR = 16021,
    BK_PB_PA_SHRUNKEN_INCLUDE_ALL = 16022,
    BK_PB_PA_EXPAND_ELEMENTS = 16023,
    BK_PB_PA_HIGHLIGH = 16024,
    BK_PC_PA_AMBIENT_FRONT = 16025,
    BK_PC_PA_DIFFUSE_FRONT = 16026,
    BK_PC_PA_SPECULAR_FRONT = 16027,
    BK_PC_PA_EMISSIVE_FRONT = 16028,
    BK_PI_PA_SHININESS_FRONT = 16029,
    BK_PI_PA_ALPHA_FRONT = 16030,
    BK_PC_PA_AMBIENT_BACK = 16031,
    BK_PC_PA_DIFFUSE_BACK = 16032,
    BK_PC_PA_SPECULAR_BACK = 16033,
    BK_PC_PA_EMISSIVE_BACK = 16034,
    BK_PI_PA_SHININESS_BACK = 16035,
    BK_PI_PA_ALPHA_BACK = 16036,
    BK_PB_PA_DIFFERENT_FRONT_AND_BACK = 16037,
    BK_PB_PA_DRAW_FRINGE_COLORS = 16038,
    BK_PI_PA_FRINGES_TYPE = 16039,
    BK_PB_PA_DRAW_NUMERIC_VALUES = 16040,
    BK_PB_PA_NUMERIC_FRINGE_COLORS = 16041,
    BK_PB_PA_CONTOUR_LINES = 16042,
    BK_PI_PA_CONTOUR_MAPPING_TYPE = 16043,
    BK_PB_PA_CONTOUR_COLOR_BY_SCALAR = 16044,
    BK_PI_PA_CONTOUR_LINE_WIDTH = 16045,
    BK_PC_PA_CONTOUR_SINGLE_COLOR = 16046,
    BK_PC_PA_ALL_UNDEFINED_COLOR = 16047,
    BK_PB_PA_DRAW_VECTORS = 16048,
    BK_PB_PA_DRAW_VECTOR_ARROW_HEADS = 16049,
    BK_PB_PA_BACKFACE_CULLING = 16050,
    BK_PB_PA_VISUAL_PRIORITY = 16051,
    BK_PB_PA_VECTORS_NODE_AVERAGE = 16052,
    BK_PF_PA_MIN_VISIBLE_DISTANCE = 16053,
    BK_PF_PA_MAX_VISIBLE_DISTANCE = 16054,
    BK_PB_PA_PIXEL_SIZE_CULLING = 16055,
    BK_PC_PA_PART_COLOR = 16056,
    BK_PI_PA_POLYGON_STIPPLE = 16057,
    BK_PI_PA_LINE_STIPPLE = 16058,
    BK_PB_PA_TX_ENABLE_TM = 16100,
    BK_PB_PA_TX_ENVIRONMENTMAPPING = 16101,
    BK_PB_PA_TX_TEXTURE_DECAL = 16102,
    BK_PB_PA_TX_FILTER_NEAREST = 16103,
    BK_PB_PA_TX_TEXTURE_TILE = 16104,
    BK_PF_PA_TX_TILE_FACTOR = 16105,
    BK_PS_PA_TX_TEXTURE_IMAGE_NAME = 16106,
    BK_PI_PA_TX_TEXTURE_PLANE = 16107,
    BK_PB_PA_TX_KEEP_TEXTURE_ASPECT = 16108,
    BK_PV_PA_TX_TEXTURE_MODEL_SCALE = 16109,
    BK_PB_PA_TX_AUTO_MODEL_SCALE = 16110,
    BK_PV_PA_TX_TEXTURE_COORD_BOX_MIN = 16111,
    BK_PV_PA_TX_TEXTURE_COORD_BOX_MAX = 16112,
    BK_PB_PA_TX_AUTO_COORD_BOX = 16113,
    BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_I = 16114,
    BK_PF_PA_TX_TEXTURE_IMAGE_SCALE_J = 16115,
    BK_PB_PA_TX_AUTO_IMAGE_SCALE = 16116,
};

// Texture wrap modes as OpenGL numbers them.
constexpr int BK_TEXTURE_WRAP_CLAMP = 0x2900;
constexpr int BK_TEXTURE_WRAP_REPEAT = 0x2901;

// What a part-attribute record needs of the frame set that holds it; the frame set
// implements it.
class BKPartAttributesOwner
{
public:
    virtual ~BKPartAttributesOwner() = default;
    // Invalidates what depends on the attribute and asks for a redraw.
    virtual void OnPartAttributeChanged(int id) = 0;
    // The data manager whose image registry resolves texture names; null when none.
    virtual BKDataManager* GetDataManager() const = 0;
    // A record changed its part or model ID (SetPartIDs, CopyFrom), for owners that find
    // their records by ID.
    virtual void OnPartIDsChanged() {}
};

// Base of the sub-records: the pointer back to the record that holds them, through which
// their setters report. Assignment copies values only, never the back pointer.
class BKPartAttributesRecord
{
public:
    BKPartAttributesRecord(const BKPartAttributesRecord&) = delete;
    BKPartAttributesRecord& operator=(const BKPartAttributesRecord&) { return *this; }

protected:
    explicit BKPartAttributesRecord(BKFrameSetPartAttributes* attributes)
        : m_pAttributes(attributes)
    {
    }
    ~BKPartAttributesRecord() = default;

    void Notify(int id) const;
    // Exact comparison.
    template <class T> bool Change(T& field, const T& value, int id)
    {
        if (field == value)
            return false;
        field = value;
        Notify(id);
        return true;
    }
    // BKIsEqualRelative comparison.
    bool ChangeRelative(float& field, float value, int id);

private:
    BKFrameSetPartAttributes* m_pAttributes;
};

class BKPartDrawAttributes : public BKPartAttributesRecord
{
public:
    explicit BKPartDrawAttributes(BKFrameSetPartAttributes* attributes);
    BKPartDrawAttributes& operator=(const BKPartDrawAttributes&) = default;
    // Every value but the two stipple indices.
    void CopyFrom(const BKPartDrawAttributes& other);

    bool SetVisible(bool on) { return Change(m_bVisible, on, BK_PB_PA_VISIBLE); }
    bool SetDrawStyle(int style) { return Change(m_iDrawStyle, style, BK_PI_PA_DRAW_STYLE); }
    bool SetDisplacements(bool on) { return Change(m_bDisplacements, on, BK_PB_PA_DISPLACEMENTS); }
    bool SetTransformations(bool on)
    {
        return Change(m_bTransformations, on, BK_PB_PA_TRANSFORMATIONS);
    }
    bool SetSmooth(bool on) { return Change(m_bSmooth, on, BK_PB_PA_SMOOTH); }
    bool SetMesh(bool on) { return Change(m_bMesh, on, BK_PB_PA_MESH); }
    bool SetDrawNormals(bool on) { return Change(m_bDrawNormals, on, BK_PB_PA_DRAW_NORMALS); }
    bool SetShowReferencedNodesOnly(bool on)
    {
        return Change(m_bShowReferencedNodesOnly, on, BK_PB_PA_SHOW_REFERENCED_NODES_ONLY);
    }
    bool SetNodeLabelType(int type)
    {
        return Change(m_iNodeLabelType, type, BK_PI_PA_NODE_LABEL_TYPE);
    }
    bool SetElementLabelType(int type)
    {
        return Change(m_iElementLabelType, type, BK_PI_PA_ELEMENT_LABEL_TYPE);
    }
    bool SetOutlineMesh(bool on) { return Change(m_bOutlineMesh, on, BK_PB_PA_OUTLINE_MESH); }
    bool SetOutlineMeshPartColor(bool on)
    {
        return Change(m_bOutlineMeshPartColor, on, BK_PB_PA_OUTLINE_MESH_PART_COLOR);
    }
    bool SetTransparent(bool on) { return Change(m_bTransparent, on, BK_PB_PA_TRANSPARENT); }
    bool SetLighting(bool on) { return Change(m_bLighting, on, BK_PB_PA_LIGHTING); }
    bool SetPointSize(int size) { return Change(m_iPointSize, size, BK_PI_PA_POINT_SIZE); }
    bool SetLineWidth(int width) { return Change(m_iLineWidth, width, BK_PI_PA_LINE_WIDTH); }
    bool SetPolygonLineWidth(int width)
    {
        return Change(m_iPolygonLineWidth, width, BK_PI_PA_POLYGON_LINE_WIDTH);
    }
    bool SetPolygonPointSize(int size)
    {
        return Change(m_iPolygonPointSize, size, BK_PI_PA_POLYGON_POINT_SIZE);
    }
    // 0 to 16 select a density of k/16; anything else is stored as 99 (no stipple).
    bool SetPolygonStipple(int index);
    // 0 (none) to 8; anything else is stored as 0.
    bool SetLineStipple(int index);
    bool SetMeshLineWidth(int width)
    {
        return Change(m_iMeshLineWidth, width, BK_PI_PA_MESH_LINE_WIDTH);
    }
    bool SetShrunkenElements(bool on)
    {
        return Change(m_bShrunkenElements, on, BK_PB_PA_SHRUNKEN_ELEMENTS);
    }
    bool SetShrinkFactor(float factor)
    {
        return Change(m_fShrinkFactor, factor, BK_PF_PA_SHRINK_FACTOR);
    }
    bool SetShrunkenIncludeAll(bool on)
    {
        return Change(m_bShrunkenIncludeAll, on, BK_PB_PA_SHRUNKEN_INCLUDE_ALL);
    }
    bool SetExpandElements(bool on)
    {
        return Change(m_bExpandElements, on, BK_PB_PA_EXPAND_ELEMENTS);
    }
    bool SetHighlight(bool on) { return Change(m_bHighlight, on, BK_PB_PA_HIGHLIGH); }
    bool SetBackfaceCulling(bool on)
    {
        return Change(m_bBackfaceCulling, on, BK_PB_PA_BACKFACE_CULLING);
    }
    bool SetVisualPriority(bool on)
    {
        return Change(m_bVisualPriority, on, BK_PB_PA_VISUAL_PRIORITY);
    }
    bool SetMinVisibleDistance(float d)
    {
        return ChangeRelative(m_fMinVisibleDistance, d, BK_PF_PA_MIN_VISIBLE_DISTANCE);
    }
    bool SetMaxVisibleDistance(float d)
    {
        return ChangeRelative(m_fMaxVisibleDistance, d, BK_PF_PA_MAX_VISIBLE_DISTANCE);
    }
    bool SetPixelSizeCulling(bool on)
    {
        return Change(m_bPixelSizeCulling, on, BK_PB_PA_PIXEL_SIZE_CULLING);
    }

    bool GetVisible() const { return m_bVisible; }
    int GetDrawStyle() const { return m_iDrawStyle; }
    bool GetDisplacements() const { return m_bDisplacements; }
    bool GetTransformations() const { return m_bTransformations; }
    bool GetSmooth() const { return m_bSmooth; }
    bool GetMesh() const { return m_bMesh; }
    bool GetDrawNormals() const { return m_bDrawNormals; }
    bool GetShowReferencedNodesOnly() const { return m_bShowReferencedNodesOnly; }
    int GetNodeLabelType() const { return m_iNodeLabelType; }
    int GetElementLabelType() const { return m_iElementLabelType; }
    bool GetOutlineMesh() const { return m_bOutlineMesh; }
    bool GetOutlineMeshPartColor() const { return m_bOutlineMeshPartColor; }
    bool GetTransparent() const { return m_bTransparent; }
    bool GetLighting() const { return m_bLighting; }
    int GetPointSize() const { return m_iPointSize; }
    int GetLineWidth() const { return m_iLineWidth; }
    int GetPolygonLineWidth() const { return m_iPolygonLineWidth; }
    int GetPolygonPointSize() const { return m_iPolygonPointSize; }
    int GetPolygonStipple() const { return m_iPolygonStipple; }
    int GetLineStipple() const { return m_iLineStipple; }
    int GetMeshLineWidth() const { return m_iMeshLineWidth; }
    bool GetShrunkenElements() const { return m_bShrunkenElements; }
    float GetShrinkFactor() const { return m_fShrinkFactor; }
    bool GetShrunkenIncludeAll() const { return m_bShrunkenIncludeAll; }
    bool GetExpandElements() const { return m_bExpandElements; }
    // The scale the drawing of expanded elements takes; only the defaults set it.
    float GetExpandedElementScale() const { return m_fExpandedElementScale; }
    bool GetHighlight() const { return m_bHighlight; }
    bool GetBackfaceCulling() const { return m_bBackfaceCulling; }
    bool GetVisualPriority() const { return m_bVisualPriority; }
    float GetMinVisibleDistance() const { return m_fMinVisibleDistance; }
    float GetMaxVisibleDistance() const { return m_fMaxVisibleDistance; }
    bool GetPixelSizeCulling() const { return m_bPixelSizeCulling; }

private:
    friend class BKFrameSetPartAttributes;

    bool m_bVisible = false;
    int32_t m_iDrawStyle = 0;
    bool m_bDisplacements = false;
    bool m_bTransformations = false;
    bool m_bSmooth = false;
    bool m_bMesh = false;
    bool m_bDrawNormals = false;
    bool m_bShowReferencedNodesOnly = false;
    int32_t m_iNodeLabelType = 0;
    int32_t m_iElementLabelType = 0;
    bool m_bOutlineMesh = false;
    bool m_bOutlineMeshPartColor = false;
    bool m_bTransparent = false;
    bool m_bLighting = false;
    int32_t m_iPointSize = 0;
    int32_t m_iLineWidth = 0;
    int32_t m_iPolygonLineWidth = 0;
    int32_t m_iPolygonPointSize = 0;
    int32_t m_iPolygonStipple = 0;
    int32_t m_iLineStipple = 0;
    int32_t m_iMeshLineWidth = 0;
    bool m_bShrunkenElements = false;
    float m_fShrinkFactor = 0.0f;
    bool m_bShrunkenIncludeAll = false;
    bool m_bExpandElements = false;
    float m_fExpandedElementScale = 0.0f;
    bool m_bHighlight = false;
    bool m_bBackfaceCulling = false;
    bool m_bVisualPriority = false;
    float m_fMinVisibleDistance = 0.0f;
    float m_fMaxVisibleDistance = 0.0f;
    bool m_bPixelSizeCulling = false;
};

// Front and back material. Colours are three floats 0..1. The colour, shininess and alpha
// setters return true even for the stored value; they report only a change.
class BKPartMaterialAttributes : public BKPartAttributesRecord
{
public:
    explicit BKPartMaterialAttributes(BKFrameSetPartAttributes* attributes);
    BKPartMaterialAttributes& operator=(const BKPartMaterialAttributes&) = default;
    void CopyFrom(const BKPartMaterialAttributes& other) { *this = other; }

    bool SetAmbient(const float* rgb, bool front);
    bool SetDiffuse(const float* rgb, bool front);
    bool SetSpecular(const float* rgb, bool front);
    bool SetEmissive(const float* rgb, bool front);
    // Clamped to 0..128.
    bool SetShininess(int shininess, bool front);
    // Clamped to 0..255.
    bool SetAlpha(int alpha, bool front);
    bool SetDifferentFrontAndBack(bool on)
    {
        return Change(m_bDifferentFrontAndBack, on, BK_PB_PA_DIFFERENT_FRONT_AND_BACK);
    }
    // Ambient and diffuse of the front, of the back, or of both sides.
    bool SetFrontColor(const float* rgb);
    bool SetBackColor(const float* rgb);
    bool SetColor(const float* rgb);

    const float* GetAmbient(bool front) const { return m_aafAmbient[front ? 0 : 1]; }
    const float* GetDiffuse(bool front) const { return m_aafDiffuse[front ? 0 : 1]; }
    const float* GetSpecular(bool front) const { return m_aafSpecular[front ? 0 : 1]; }
    const float* GetEmissive(bool front) const { return m_aafEmissive[front ? 0 : 1]; }
    int GetShininess(bool front) const { return m_aucShininess[front ? 0 : 1]; }
    int GetAlpha(bool front) const { return m_aucAlpha[front ? 0 : 1]; }
    bool GetDifferentFrontAndBack() const { return m_bDifferentFrontAndBack; }

    // The GL material of the record: the front, with the front alpha on all four colours,
    // and the back only when the sides differ.
    void GetMaterial(BKMaterial& material) const;
    void ApplyMaterial() const;

private:
    bool SetColorOf(float (&colors)[2][3], const float* rgb, bool front, int frontID, int backID);

    // Index 0 the front, 1 the back.
    float m_aafAmbient[2][3] = {};
    float m_aafDiffuse[2][3] = {};
    float m_aafSpecular[2][3] = {};
    float m_aafEmissive[2][3] = {};
    uint8_t m_aucShininess[2] = {};
    uint8_t m_aucAlpha[2] = {};
    bool m_bDifferentFrontAndBack = false;
};

class BKPartTextureAttributes : public BKPartAttributesRecord
{
public:
    explicit BKPartTextureAttributes(BKFrameSetPartAttributes* attributes);
    // Releases the image.
    ~BKPartTextureAttributes();
    // Shares the image.
    BKPartTextureAttributes& operator=(const BKPartTextureAttributes& other);
    void CopyFrom(const BKPartTextureAttributes& other) { *this = other; }

    bool SetEnableTextureMapping(bool on)
    {
        return Change(m_bEnableTextureMapping, on, BK_PB_PA_TX_ENABLE_TM);
    }
    bool SetEnvironmentMapping(bool on)
    {
        return Change(m_bEnvironmentMapping, on, BK_PB_PA_TX_ENVIRONMENTMAPPING);
    }
    // False: modulate.
    bool SetTextureDecal(bool on) { return Change(m_bTextureDecal, on, BK_PB_PA_TX_TEXTURE_DECAL); }
    bool SetFilterNearest(bool on)
    {
        return Change(m_bFilterNearest, on, BK_PB_PA_TX_FILTER_NEAREST);
    }
    // Stored as the wrap mode: repeat when on, clamp otherwise.
    bool SetTextureTile(bool on)
    {
        return SetTextureWrapMode(on ? BK_TEXTURE_WRAP_REPEAT : BK_TEXTURE_WRAP_CLAMP);
    }
    bool SetTextureWrapMode(int mode)
    {
        return Change(m_iTextureWrapMode, mode, BK_PB_PA_TX_TEXTURE_TILE);
    }
    // A changed factor that is not above 0 is reported but not stored.
    bool SetTileFactor(float factor);
    // Takes a reference to the new image and releases the old one (either may be null).
    bool SetTextureImage(BKRGBImage* image);
    bool SetTexturePlane(int plane)
    {
        return Change(m_iTexturePlane, plane, BK_PI_PA_TX_TEXTURE_PLANE);
    }
    bool SetKeepTextureAspect(bool on)
    {
        return Change(m_bKeepTextureAspect, on, BK_PB_PA_TX_KEEP_TEXTURE_ASPECT);
    }
    bool SetTextureModelScale(const BKVector& scale)
    {
        return Change(m_vTextureModelScale, scale, BK_PV_PA_TX_TEXTURE_MODEL_SCALE);
    }
    bool SetAutoModelScale(bool on)
    {
        return Change(m_bAutoModelScale, on, BK_PB_PA_TX_AUTO_MODEL_SCALE);
    }
    // Reports both corner ids.
    bool SetTextureCoordBox(const BKBoundingBox& box);
    bool SetAutoCoordBox(bool on)
    {
        return Change(m_bAutoCoordBox, on, BK_PB_PA_TX_AUTO_COORD_BOX);
    }
    // Reports both ids.
    bool SetTextureImageScale(float i, float j);
    bool SetAutoImageScale(bool on)
    {
        return Change(m_bAutoImageScale, on, BK_PB_PA_TX_AUTO_IMAGE_SCALE);
    }

    bool GetEnableTextureMapping() const { return m_bEnableTextureMapping; }
    bool GetEnvironmentMapping() const { return m_bEnvironmentMapping; }
    bool GetTextureDecal() const { return m_bTextureDecal; }
    bool GetFilterNearest() const { return m_bFilterNearest; }
    bool GetTextureTile() const { return m_iTextureWrapMode == BK_TEXTURE_WRAP_REPEAT; }
    int GetTextureWrapMode() const { return m_iTextureWrapMode; }
    float GetTileFactor() const { return m_fTileFactor; }
    BKRGBImage* GetTextureImage() const { return m_pTextureImage; }
    int GetTexturePlane() const { return m_iTexturePlane; }
    bool GetKeepTextureAspect() const { return m_bKeepTextureAspect; }
    const BKVector& GetTextureModelScale() const { return m_vTextureModelScale; }
    bool GetAutoModelScale() const { return m_bAutoModelScale; }
    const BKBoundingBox& GetTextureCoordBox() const { return m_textureCoordBox; }
    bool GetAutoCoordBox() const { return m_bAutoCoordBox; }
    float GetTextureImageScaleI() const { return m_afTextureImageScale[0]; }
    float GetTextureImageScaleJ() const { return m_afTextureImageScale[1]; }
    bool GetAutoImageScale() const { return m_bAutoImageScale; }

private:
    bool m_bEnableTextureMapping = false;
    bool m_bEnvironmentMapping = false;
    bool m_bTextureDecal = false;
    bool m_bFilterNearest = false;
    int32_t m_iTextureWrapMode = 0;
    float m_fTileFactor = 0.0f;
    BKRGBImage* m_pTextureImage = nullptr;
    int32_t m_iTexturePlane = 0;
    bool m_bKeepTextureAspect = false;
    BKVector m_vTextureModelScale{0.0f, 0.0f, 0.0f};
    bool m_bAutoModelScale = false;
    BKBoundingBox m_textureCoordBox{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bAutoCoordBox = false;
    float m_afTextureImageScale[2] = {};
    bool m_bAutoImageScale = false;
};

class BKPartFringeAttributes : public BKPartAttributesRecord
{
public:
    explicit BKPartFringeAttributes(BKFrameSetPartAttributes* attributes);
    BKPartFringeAttributes& operator=(const BKPartFringeAttributes&) = default;
    // Every value but the numeric-values option.
    void CopyFrom(const BKPartFringeAttributes& other);

    bool SetDrawFringeColors(bool on)
    {
        return Change(m_bDrawFringeColors, on, BK_PB_PA_DRAW_FRINGE_COLORS);
    }
    bool SetFringesType(int type) { return Change(m_iFringesType, type, BK_PI_PA_FRINGES_TYPE); }
    bool SetDrawNumericValues(bool on)
    {
        return Change(m_bDrawNumericValues, on, BK_PB_PA_DRAW_NUMERIC_VALUES);
    }
    bool SetNumericFringeColors(bool on)
    {
        return Change(m_bNumericFringeColors, on, BK_PB_PA_NUMERIC_FRINGE_COLORS);
    }
    bool SetContourLines(bool on) { return Change(m_bContourLines, on, BK_PB_PA_CONTOUR_LINES); }
    bool SetContourMappingType(int type)
    {
        return Change(m_iContourMappingType, type, BK_PI_PA_CONTOUR_MAPPING_TYPE);
    }
    bool SetContourColorByScalar(bool on)
    {
        return Change(m_bContourColorByScalar, on, BK_PB_PA_CONTOUR_COLOR_BY_SCALAR);
    }
    bool SetContourLineWidth(int width)
    {
        return Change(m_iContourLineWidth, width, BK_PI_PA_CONTOUR_LINE_WIDTH);
    }
    bool SetContourSingleColor(const BKRGBColor& color)
    {
        return Change(m_contourSingleColor, color, BK_PC_PA_CONTOUR_SINGLE_COLOR);
    }
    // The colour of a part without results while fringes are on.
    bool SetAllUndefinedColor(const BKRGBColor& color)
    {
        return Change(m_allUndefinedColor, color, BK_PC_PA_ALL_UNDEFINED_COLOR);
    }

    bool GetDrawFringeColors() const { return m_bDrawFringeColors; }
    int GetFringesType() const { return m_iFringesType; }
    bool GetDrawNumericValues() const { return m_bDrawNumericValues; }
    bool GetNumericFringeColors() const { return m_bNumericFringeColors; }
    bool GetNumericValuesOption() const { return m_bNumericValuesOption; }
    bool GetContourLines() const { return m_bContourLines; }
    int GetContourMappingType() const { return m_iContourMappingType; }
    bool GetContourColorByScalar() const { return m_bContourColorByScalar; }
    int GetContourLineWidth() const { return m_iContourLineWidth; }
    const BKRGBColor& GetContourSingleColor() const { return m_contourSingleColor; }
    const BKRGBColor& GetAllUndefinedColor() const { return m_allUndefinedColor; }

private:
    bool m_bDrawFringeColors = false;
    int32_t m_iFringesType = 0;
    bool m_bDrawNumericValues = false;
    bool m_bNumericFringeColors = false;
    bool m_bNumericValuesOption = false;
    bool m_bContourLines = false;
    int32_t m_iContourMappingType = 0;
    bool m_bContourColorByScalar = false;
    int32_t m_iContourLineWidth = 0;
    BKRGBColor m_contourSingleColor;
    BKRGBColor m_allUndefinedColor;
};

class BKPartVectorAttributes : public BKPartAttributesRecord
{
public:
    explicit BKPartVectorAttributes(BKFrameSetPartAttributes* attributes)
        : BKPartAttributesRecord(attributes)
    {
    }
    BKPartVectorAttributes& operator=(const BKPartVectorAttributes&) = default;
    void CopyFrom(const BKPartVectorAttributes& other) { *this = other; }

    bool SetDrawVectors(bool on) { return Change(m_bDrawVectors, on, BK_PB_PA_DRAW_VECTORS); }
    bool SetDrawVectorArrowHeads(bool on)
    {
        return Change(m_bDrawVectorArrowHeads, on, BK_PB_PA_DRAW_VECTOR_ARROW_HEADS);
    }
    bool SetVectorsNodeAverage(bool on)
    {
        return Change(m_bVectorsNodeAverage, on, BK_PB_PA_VECTORS_NODE_AVERAGE);
    }

    bool GetDrawVectors() const { return m_bDrawVectors; }
    bool GetDrawVectorArrowHeads() const { return m_bDrawVectorArrowHeads; }
    bool GetVectorsNodeAverage() const { return m_bVectorsNodeAverage; }

private:
    bool m_bDrawVectors = false;
    bool m_bDrawVectorArrowHeads = false;
    bool m_bVectorsNodeAverage = false;
};

// The attributes of one part (or cut plane, iso surface, cut surface) in one frame set. Not
// reference counted: the frame set or feature manager that holds it deletes it.
class BKFrameSetPartAttributes : public BKObject
{
public:
    // The defaults of palette entry 0; no owner yet, so nothing is reported.
    BKFrameSetPartAttributes();
    // Deletes the matrix and releases the texture image.
    ~BKFrameSetPartAttributes() override;
    BKFrameSetPartAttributes(const BKFrameSetPartAttributes&) = delete;
    BKFrameSetPartAttributes& operator=(const BKFrameSetPartAttributes&) = delete;

    // The IDs, the matrix and every attribute but the stipples and the numeric-values
    // option; the owner stays and nothing is reported.
    virtual void CopyFrom(const BKFrameSetPartAttributes& other);
    // Every attribute to its default through the setters, the part colour from the palette.
    virtual void SetDefaults(int paletteIndex);

    BKPartDrawAttributes& GetDrawAttributes() { return m_drawAttributes; }
    const BKPartDrawAttributes& GetDrawAttributes() const { return m_drawAttributes; }
    BKPartMaterialAttributes& GetMaterialAttributes() { return m_materialAttributes; }
    const BKPartMaterialAttributes& GetMaterialAttributes() const { return m_materialAttributes; }
    BKPartTextureAttributes& GetTextureAttributes() { return m_textureAttributes; }
    const BKPartTextureAttributes& GetTextureAttributes() const { return m_textureAttributes; }
    BKPartFringeAttributes& GetFringeAttributes() { return m_fringeAttributes; }
    const BKPartFringeAttributes& GetFringeAttributes() const { return m_fringeAttributes; }
    BKPartVectorAttributes& GetVectorAttributes() { return m_vectorAttributes; }
    const BKPartVectorAttributes& GetVectorAttributes() const { return m_vectorAttributes; }

    // Tells the owner when the IDs change, as CopyFrom does.
    void SetPartIDs(int partID, int modelID);
    // Either out may be null.
    void GetPartIDs(int* partID, int* modelID) const;
    void SetFrameSet(BKPartAttributesOwner* frameSet) { m_pFrameSet = frameSet; }
    BKPartAttributesOwner* GetFrameSet() const { return m_pFrameSet; }
    // Copies the matrix (null removes it); false when the copy cannot be allocated.
    bool SetMatrix(const BKMatrix4* matrix);
    // The matrix, or the identity and false when there is none.
    bool GetMatrix(BKMatrix4& matrix) const;
    // Tells the owner, when there is one.
    void NotifyChanged(int id) const;
    // Raised by every change of a material value, so that compiled material lists know
    // when they are stale.
    int GetMaterialChangeCount() const { return m_iMaterialChangeCount; }

    // Hands the value to the setter of its id; true when the attribute changed. An id this
    // record does not handle, a value of another type than the property's, or a texture
    // name the owner's image registry does not know sets notHandled and gives false.
    bool ApplyProperty(const BKPropertyValue& value, bool* notHandled = nullptr);
    // Every value in order, then the texture box and image scale, each corner or factor
    // defaulting to the current one. Always true.
    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    // False, the value untouched, for ids that are not exported one by one.
    bool GetProperty(int id, BKPropertyValue& value) const;
    // Class type 119 with the contexts (frame set ID, part type, model ID, part ID) and one
    // value per exported property. Always true.
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID, int partType) const;

private:
    // The owner's registered image of the name, or null.
    BKRGBImage* FindImage(const BKString& name) const;

    BKPartDrawAttributes m_drawAttributes;
    BKPartMaterialAttributes m_materialAttributes;
    BKPartTextureAttributes m_textureAttributes;
    BKPartFringeAttributes m_fringeAttributes;
    BKPartVectorAttributes m_vectorAttributes;
    int32_t m_iPartID;
    int32_t m_iModelID;
    BKMatrix4* m_pMatrix;
    BKPartAttributesOwner* m_pFrameSet;
    mutable int32_t m_iMaterialChangeCount = 0;
};

// Entry index modulo 16 of the default palette (8 colours twice); entry 0 for a negative
// index.
BKRGBColor BKGetDefaultPartColor(int index);
// A one-sided material in the palette colour: specular 0.4, no emission, shininess 10, and
// 127 in each alpha.
void BKGetDefaultPartMaterial(int index, BKMaterial& material);
