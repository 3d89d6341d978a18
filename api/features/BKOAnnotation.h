// Annotations of a frame set: notes, distance and angle measurements and lines drawn into
// the scene. Each is fixed to the model by anchors, which name a model item or a point and
// are resolved anew against the frame being drawn, so that annotations follow animation and
// deformation. The annotation manager of the frame set owns them and reads and writes them
// as property groups of class 123.
#pragma once

#include "BKOArray.h"
#include "BKOAxes.h"
#include "BKOLabel.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>

class BKAnnotationManager;
class BKDrawContext;
class BKExportableView;
class BKFeatureFrame;
class BKPartitionerPlanes;

// The properties of class 123 (context 1 the annotation id, 2 its type).
enum : int
{
    BK_PS_AN_NAME = 20001,
    BK_PI_AN_CATEGORY_ID = 20002,
    BK_PB_AN_VISIBLE = 20003,
    BK_PI_AN_LABEL_FONT = 20004,
    BK_PB_AN_LABEL_DRAW_BACKGROUND = 20005,
    BK_PC_AN_LABEL_TEXT_COLOR = 20006,
    BK_PC_AN_LABEL_BACKGROUND_COLOR = 20007,
    BK_PC_AN_LABEL_BORDER_COLOR = 20008,
    BK_PC_AN_LABEL_MARKER_COLOR = 20009,
    BK_PS_AN_COMMENT = 20010,
    BK_PS_AN_HYPERLINK = 20011,
    BK_PS_AN_TIMESTR_CREATE = 20012,
    BK_PB_AN_LABEL_ALWAYS_SHOW = 20013,

    BK_PI_AN_NOTE_ANC_TYPE = 20015,
    BK_PA_AN_NOTE_ANC_PART_ITEM = 20016,
    BK_PV_AN_NOTE_ANC_POSITION = 20017,
    BK_PI_AN_NOTE_NOTE_TYPE = 20018,
    BK_PS_AN_NOTE_TEXT = 20019,

    BK_PI_AN_DIST_ANCSTART_TYPE = 20030,
    BK_PA_AN_DIST_ANCSTART_PART_ITEM = 20031,
    BK_PV_AN_DIST_ANCSTART_POSITION = 20032,
    BK_PI_AN_DIST_ANCEND_TYPE = 20033,
    BK_PA_AN_DIST_ANCEND_PART_ITEM = 20034,
    BK_PV_AN_DIST_ANCEND_POSITION = 20035,
    BK_PB_AN_DIST_SHOW_DISTANCE = 20036,
    BK_PB_AN_DIST_SHOW_DISTANCE_COMP = 20037,
    BK_PB_AN_DIST_DRAW_LINE = 20038,
    BK_PB_AN_DIST_DRAW_START_AND_END = 20039,
    BK_PB_AN_DIST_FORCE_DISPLAY = 20040,
    BK_PC_AN_DIST_LINE_COLOR = 20041,
    BK_PC_AN_DIST_START_POINT_COLOR = 20042,
    BK_PC_AN_DIST_END_POINT_COLOR = 20043,
    BK_PS_AN_DIST_PREFIX_STRING = 20044,
    BK_PS_AN_DIST_POSTFIX_STRING = 20045,

    BK_PS_AN_LINE_TEXT = 20060,
    BK_PI_AN_LINE_LINE_WIDTH = 20062,
    BK_PI_AN_LINE_ANCSTART_TYPE = 20063,
    BK_PA_AN_LINE_ANCSTART_PART_ITEM = 20064,
    BK_PV_AN_LINE_ANCSTART_POSITION = 20065,
    BK_PI_AN_LINE_ANCEND_TYPE = 20066,
    BK_PA_AN_LINE_ANCEND_PART_ITEM = 20067,
    BK_PV_AN_LINE_ANCEND_POSITION = 20068,

    BK_PI_AN_ANGLE_ANCSTART_TYPE = 20090,
    BK_PA_AN_ANGLE_ANCSTART_PART_ITEM = 20091,
    BK_PV_AN_ANGLE_ANCSTART_POSITION = 20092,
    BK_PI_AN_ANGLE_ANCCENTER_TYPE = 20093,
    BK_PA_AN_ANGLE_ANCCENTER_PART_ITEM = 20094,
    BK_PV_AN_ANGLE_ANCCENTER_POSITION = 20095,
    BK_PI_AN_ANGLE_ANCEND_TYPE = 20096,
    BK_PA_AN_ANGLE_ANCEND_PART_ITEM = 20097,
    BK_PV_AN_ANGLE_ANCEND_POSITION = 20098,
    BK_PB_AN_ANGLE_SHOW_IN_DEGREES = 20099,
    BK_PB_AN_ANGLE_DRAW_LINE = 20100,
    BK_PB_AN_ANGLE_DRAW_ARC = 20101,
    BK_PB_AN_ANGLE_DRAW_MARKERS = 20102,
    BK_PB_AN_ANGLE_FORCE_DISPLAY = 20103,
    BK_PI_AN_ANGLE_LINE_WIDTH = 20104,
    BK_PF_AN_ANGLE_ARC_POS = 20105,
    BK_PC_AN_ANGLE_LINE_COLOR = 20106,
    BK_PC_AN_ANGLE_ARC_COLOR = 20107,
    BK_PC_AN_ANGLE_START_POINT_COLOR = 20108,
    BK_PC_AN_ANGLE_CENTER_POINT_COLOR = 20109,
    BK_PC_AN_ANGLE_END_POINT_COLOR = 20110,
    BK_PS_AN_ANGLE_PREFIX_STRING = 20111,
    BK_PS_AN_ANGLE_POSTFIX_STRING = 20112,
};

// Annotation kinds as GetType reports them.
enum
{
    BK_ANNOTATION_NOTE = 1,
    BK_ANNOTATION_DISTANCE = 2,
    BK_ANNOTATION_LINE = 3,
    BK_ANNOTATION_ANGLE = 5,
};

// Note types: the text, the anchor's coordinates, the scalar result at the anchor.
enum
{
    BK_NOTE_TYPE_TEXT = 0,
    BK_NOTE_TYPE_COORDINATE = 1,
    BK_NOTE_TYPE_SCALAR_VALUE = 3,
};

// An anchor type beside the pick item types: a 3D point shown only in the frames of the
// state its key names.
constexpr int BK_ANCHOR_STATE_3D_COORDINATE = 13;

// What an annotation is fixed to: a pick item type (1 node, 4 element, 11 3D coordinate, ...),
// the item in its part and a stored position. Copied by value; nothing is resolved when it
// is set.
class BKAnnotationAnchor
{
public:
    BKAnnotationAnchor();

    void SetType(int type) { m_iType = type; }
    int GetType() const { return m_iType; }
    void SetPartItem(const BKPartItem& item) { m_PartItem = item; }
    const BKPartItem& GetPartItem() const { return m_PartItem; }
    void SetPosition(const BKVector& position) { m_vPosition = position; }
    const BKVector& GetPosition() const { return m_vPosition; }

    // Where the anchor lies in the frame as drawn: element anchors on the drawn face nearest
    // the eye. Undefined (FLT_MAX) when the item is not valid for the type, the frame lacks
    // the part or the item, or the state does not match.
    BKVector ComputePosition(const BKFeatureFrame& frame, const BKVector& eye) const;
    // The item itself, for texts: an element's centre, an element node's node.
    BKVector ComputeItemPosition(const BKFeatureFrame& frame) const;

private:
    int32_t m_iType;
    BKPartItem m_PartItem;
    // Undefined (FLT_MAX) until set.
    BKVector m_vPosition;
};

// What a pick asks of an annotation: the ray and the view whose draw context sizes the pick
// radius (no view: no pick).
struct BKAnnotationPickRequest
{
    BKVector origin;
    BKVector direction;
    BKExportableView* view = nullptr;
};

class BKAnnotation : public BKObject
{
public:
    BKAnnotation();
    ~BKAnnotation() override;
    BKAnnotation(const BKAnnotation&) = delete;
    BKAnnotation& operator=(const BKAnnotation&) = delete;

    // Labels go to the draw context's label list, drawn after the frame.
    virtual void Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const = 0;
    // A hit gives its point and ray distance; outputs start as -1, undefined and 1e30.
    virtual bool Pick(const BKVector& eye, const BKFeatureFrame& frame,
                      const BKAnnotationPickRequest& request, int& itemIndex, BKVector& hit,
                      float& distance) const = 0;
    virtual bool IsInView(const BKVector& eye, const BKVector& direction,
                          const BKPartitionerPlanes& planes) const;
    // 0 here; the kinds return theirs.
    virtual int GetType() const;
    // The note's anchor, the start anchor of the others.
    virtual const BKAnnotationAnchor& GetStartAnchor() const = 0;

    int GetID() const { return m_iID; }
    void SetID(int id);
    bool HasID(int id) const { return m_iID == id; }
    BKString GetName() const { return m_sName; }
    void SetName(const BKString& name);
    int GetCategoryID() const { return m_iCategoryID; }
    void SetCategoryID(int id);
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible);
    const BKString& GetComment() const { return m_sComment; }
    void SetComment(const BKString& comment);
    // Kept as texts; nothing here opens them. Changing them does not redraw.
    const BKStringArray& GetHyperlinks() const { return m_asHyperlinks; }
    bool AddHyperlink(const BKString& link);
    void ClearHyperlinks() { m_asHyperlinks.Free(); }
    const BKString& GetCreationTime() const { return m_sCreationTime; }
    void SetCreationTime(const BKString& text);
    const BKLabelStyle& GetLabelStyle() const { return m_LabelStyle; }
    void SetLabelStyle(const BKLabelStyle& style);

    // Set by the manager that takes the annotation.
    void SetManager(BKAnnotationManager* manager) { m_pManager = manager; }
    BKAnnotationManager* GetManager() const { return m_pManager; }
    // The frame set that shows the annotation is redrawn.
    void Notify();

    // The views' number format when it prints one number, else "%g".
    static BKString GetNumberFormat(const BKFeatureFrame& frame);
    static BKString FormatNumber(const BKFeatureFrame& frame, float value);
    // The world size at the point that shows as factor of the view.
    static float ComputePickRadius(BKExportableView& view, const BKVector& point, float factor);

private:
    int32_t m_iID;
    BKString m_sName;
    int32_t m_iCategoryID;
    bool m_bVisible;
    BKString m_sComment;
    BKStringArray m_asHyperlinks;
    BKString m_sCreationTime;
    BKLabelStyle m_LabelStyle;
    BKAnnotationManager* m_pManager;
};

// A label at one anchor: a text, the anchor's coordinates or the scalar value there.
class BKAnnotationNote : public BKAnnotation
{
public:
    BKAnnotationNote();

    void Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const override;
    bool Pick(const BKVector& eye, const BKFeatureFrame& frame,
              const BKAnnotationPickRequest& request, int& itemIndex, BKVector& hit,
              float& distance) const override;
    int GetType() const override { return BK_ANNOTATION_NOTE; }
    const BKAnnotationAnchor& GetStartAnchor() const override { return m_Anchor; }

    void SetAnchor(const BKAnnotationAnchor& anchor);
    const BKAnnotationAnchor& GetAnchor() const { return m_Anchor; }
    void SetNoteType(int type);
    int GetNoteType() const { return m_iNoteType; }
    void SetText(const BKString& text);
    const BKString& GetText() const { return m_sText; }
    // "N/A" where there is nothing to show.
    BKString GetDisplayText(const BKFeatureFrame& frame) const;

private:
    BKAnnotationAnchor m_Anchor;
    int32_t m_iNoteType;
    BKString m_sText;
};

// The distance between two anchors: end markers, a line and a label with the length and
// its components.
class BKAnnotationDistance : public BKAnnotation
{
public:
    BKAnnotationDistance();

    void Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const override;
    bool Pick(const BKVector& eye, const BKFeatureFrame& frame,
              const BKAnnotationPickRequest& request, int& itemIndex, BKVector& hit,
              float& distance) const override;
    int GetType() const override { return BK_ANNOTATION_DISTANCE; }
    const BKAnnotationAnchor& GetStartAnchor() const override { return m_StartAnchor; }

    void SetStartAnchor(const BKAnnotationAnchor& anchor);
    void SetEndAnchor(const BKAnnotationAnchor& anchor);
    const BKAnnotationAnchor& GetEndAnchor() const { return m_EndAnchor; }
    void SetShowDistance(bool on);
    bool GetShowDistance() const { return m_bShowDistance; }
    void SetShowComponents(bool on);
    bool GetShowComponents() const { return m_bShowComponents; }
    void SetDrawLine(bool on);
    bool GetDrawLine() const { return m_Style.m_bShowLine; }
    void SetDrawStartAndEnd(bool on);
    bool GetDrawStartAndEnd() const { return m_Style.m_bShowMarkers; }
    // The measure shows through the model: hidden stretches of the line stippled.
    void SetForceDisplay(bool on);
    bool GetForceDisplay() const { return m_Style.m_bOnTop; }
    void SetLineColor(const BKRGBColor& color);
    const BKRGBColor& GetLineColor() const { return m_Style.m_lineColor; }
    void SetStartPointColor(const BKRGBColor& color);
    const BKRGBColor& GetStartPointColor() const { return m_Style.m_firstMarkerColor; }
    void SetEndPointColor(const BKRGBColor& color);
    const BKRGBColor& GetEndPointColor() const { return m_Style.m_secondMarkerColor; }
    void SetPrefix(const BKString& text);
    const BKString& GetPrefix() const { return m_Style.m_sPrefix; }
    void SetPostfix(const BKString& text);
    const BKString& GetPostfix() const { return m_Style.m_sSuffix; }

    // The anchors as resolved; the middle when asked for.
    void GetPositions(const BKFeatureFrame& frame, const BKVector& eye, BKVector& start,
                      BKVector& end, BKVector* middle) const;
    // The length and components of the model's own distance (drawn displacements at scale 1
    // for node anchors); empty when a point is undefined.
    BKString GetDisplayText(const BKFeatureFrame& frame, const BKVector& start,
                            const BKVector& end) const;

private:
    void SetOption(bool& option, bool on);

    BKAnnotationAnchor m_StartAnchor;
    BKAnnotationAnchor m_EndAnchor;
    bool m_bShowDistance;
    bool m_bShowComponents;
    BKDistanceMeasureStyle m_Style;
};

// The angle at a centre anchor between the legs to a start and an end anchor.
class BKAnnotationAngle : public BKAnnotation
{
public:
    BKAnnotationAngle();

    void Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const override;
    // Near the chord from the start to the end point.
    bool Pick(const BKVector& eye, const BKFeatureFrame& frame,
              const BKAnnotationPickRequest& request, int& itemIndex, BKVector& hit,
              float& distance) const override;
    int GetType() const override { return BK_ANNOTATION_ANGLE; }
    const BKAnnotationAnchor& GetStartAnchor() const override { return m_StartAnchor; }

    void SetStartAnchor(const BKAnnotationAnchor& anchor);
    void SetCenterAnchor(const BKAnnotationAnchor& anchor);
    const BKAnnotationAnchor& GetCenterAnchor() const { return m_CenterAnchor; }
    void SetEndAnchor(const BKAnnotationAnchor& anchor);
    const BKAnnotationAnchor& GetEndAnchor() const { return m_EndAnchor; }
    void SetShowInDegrees(bool on);
    bool GetShowInDegrees() const { return m_Style.m_bDegrees; }
    void SetDrawLine(bool on);
    bool GetDrawLine() const { return m_Style.m_bShowLegs; }
    void SetDrawArc(bool on);
    bool GetDrawArc() const { return m_Style.m_bShowArc; }
    void SetDrawMarkers(bool on);
    bool GetDrawMarkers() const { return m_Style.m_bShowMarkers; }
    void SetForceDisplay(bool on);
    bool GetForceDisplay() const { return m_Style.m_bOnTop; }
    // Clamped to 1..5, for the legs and the arc.
    void SetLineWidth(int width);
    int GetLineWidth() const { return m_Style.m_iLegLineWidth; }
    // Percent of the shorter leg, clamped to 0..100.
    void SetArcPosition(float percent);
    float GetArcPosition() const { return m_Style.m_fArcSize; }
    void SetLineColor(const BKRGBColor& color);
    const BKRGBColor& GetLineColor() const { return m_Style.m_legColor; }
    void SetArcColor(const BKRGBColor& color);
    const BKRGBColor& GetArcColor() const { return m_Style.m_arcColor; }
    void SetStartPointColor(const BKRGBColor& color);
    const BKRGBColor& GetStartPointColor() const { return m_Style.m_markerColors[0]; }
    void SetCenterPointColor(const BKRGBColor& color);
    const BKRGBColor& GetCenterPointColor() const { return m_Style.m_markerColors[1]; }
    void SetEndPointColor(const BKRGBColor& color);
    const BKRGBColor& GetEndPointColor() const { return m_Style.m_markerColors[2]; }
    void SetPrefix(const BKString& text);
    const BKString& GetPrefix() const { return m_Style.m_sPrefix; }
    void SetPostfix(const BKString& text);
    const BKString& GetPostfix() const { return m_Style.m_sSuffix; }

private:
    void SetOption(bool& option, bool on);
    void SetColor(BKRGBColor& member, const BKRGBColor& color);

    BKAnnotationAnchor m_StartAnchor;
    BKAnnotationAnchor m_CenterAnchor;
    BKAnnotationAnchor m_EndAnchor;
    BKAngleMeasureStyle m_Style;
};

// A magenta line between two anchors with a text at its middle.
class BKAnnotationLine : public BKAnnotation
{
public:
    BKAnnotationLine();

    void Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const override;
    bool Pick(const BKVector& eye, const BKFeatureFrame& frame,
              const BKAnnotationPickRequest& request, int& itemIndex, BKVector& hit,
              float& distance) const override;
    int GetType() const override { return BK_ANNOTATION_LINE; }
    const BKAnnotationAnchor& GetStartAnchor() const override { return m_StartAnchor; }

    void SetText(const BKString& text);
    const BKString& GetText() const { return m_sText; }
    void SetStartAnchor(const BKAnnotationAnchor& anchor);
    void SetEndAnchor(const BKAnnotationAnchor& anchor);
    const BKAnnotationAnchor& GetEndAnchor() const { return m_EndAnchor; }
    // Stored as given.
    void SetLineWidth(int width);
    int GetLineWidth() const { return m_iLineWidth; }

private:
    BKString m_sText;
    BKAnnotationAnchor m_StartAnchor;
    BKAnnotationAnchor m_EndAnchor;
    int32_t m_iLineWidth;
};
