// Annotation anchors, what every annotation kind shares (ids, names, categories, links, the
// label style, number formatting and the pick radius), and the four kinds: their texts,
// drawing and picking.
#include "BKOAnnotation.h"

#include "BKOAnnotationManager.h"
#include "BKODrawContext.h"
#include "BKOExportableView.h"
#include "BKOFeatureFrame.h"
#include "BKOIntersection.h"
#include "BKOPart.h"
#include "BKOSelection.h"
#include "BKOShapes.h"
#include "BKOStringFormat.h"

#include <algorithm>
#include <cmath>

namespace
{
// The part's item point carried by its draw matrix, as every other item position is.
void MoveByDrawMatrix(const BKPart& part, BKVector& point)
{
    BKMatrix4 m;
    // When the part has no matrix to give, the point is left as it is, so callers need no case of
    // their own for that.
    if (part.GetDrawMatrix(m))
        point.TransformPoint(m);
}
} // namespace

// The undefined position is a working default: a coordinate anchor that was never given a point
// resolves to undefined, and the note, the line and every pick then leave it out.
BKAnnotationAnchor::BKAnnotationAnchor() : m_iType(0), m_vPosition(BK_UNDEFINED_VECTOR) {}

// Resolves in three ways: coordinate types answer the stored point, elements and element nodes ask
// the part for a marker position that depends on the eye, and the remaining types ask the frame. A
// failed lookup ends as the undefined vector, which callers have to test for.
BKVector BKAnnotationAnchor::ComputePosition(const BKFeatureFrame& frame, const BKVector& eye) const
{
    BKVector position = BK_UNDEFINED_VECTOR;
    switch (m_iType)
    {
    // Plain coordinates are answered before the item check below, because they name no item and
    // would not need a valid one.
    case BK_PICK_ITEM_3D_COORDINATE:
    case BK_PICK_ITEM_2D_COORDINATE:
        return m_vPosition;
    case BK_ANCHOR_STATE_3D_COORDINATE:
        // Only the state id of the key counts here. An anchor keyed to state 3 gives its stored
        // point in frames of state 3 and the still undefined local in the others.
        return frame.GetStateID() == m_PartItem.key.stateID ? m_vPosition : position;
    default:
        break;
    }
    // The item indices are used for lookups from here on, so an item that does not fit the type
    // has to stop first.
    if (!m_PartItem.IsValidForType(m_iType))
        return position;
    if (m_iType == BK_PICK_ITEM_ELEMENT || m_iType == BK_PICK_ITEM_ELEMENT_NODE)
    {
        const BKPart* part = frame.FindPart(m_PartItem.key);
        BKVector p;
        // A missing part ends the expression before either lookup is tried, and p is read only
        // when the lookup succeeded.
        const bool found =
            part && (m_iType == BK_PICK_ITEM_ELEMENT
                         ? part->GetElementMarkerPosition(m_PartItem.itemIndex, eye, p, false)
                         : part->GetElementNodeMarkerPosition(m_PartItem.itemIndex,
                                                              m_PartItem.subItemIndex, eye, p));
        if (found)
        {
            // The part's lookups need the draw matrix applied here. The frame's answer further
            // down is used as it comes; moving that one as well would apply the matrix twice.
            MoveByDrawMatrix(*part, p);
            position = p;
        }
        return position;
    }
    // The reset makes a failed lookup undefined whatever the call left in the variable.
    if (!frame.GetItemPosition(m_iType, m_PartItem, &m_vPosition, position))
        position = BK_UNDEFINED_VECTOR;
    return position;
}

// Takes no eye, so an element's answer does not shift as the view turns. That makes it fit for
// printed coordinates, where ComputePosition would give the marker point on a face.
BKVector BKAnnotationAnchor::ComputeItemPosition(const BKFeatureFrame& frame) const
{
    if (m_iType == BK_PICK_ITEM_3D_COORDINATE || m_iType == BK_PICK_ITEM_2D_COORDINATE)
        return m_vPosition;
    BKVector position = BK_UNDEFINED_VECTOR;
    // The order matters: an item invalid for the type never reaches the frame's lookup.
    if (!m_PartItem.IsValidForType(m_iType) ||
        !frame.GetItemPosition(m_iType, m_PartItem, &m_vPosition, position))
        position = BK_UNDEFINED_VECTOR;
    return position;
}

// With no manager yet, Notify does nothing, so an annotation can be filled in through its setters
// before a manager takes it.
BKAnnotation::BKAnnotation() : m_iID(-1), m_iCategoryID(0), m_bVisible(true), m_pManager(nullptr)
{
    SetClassName("BKAnnotation");
}

BKAnnotation::~BKAnnotation() = default;

// None of the four kinds overrides this, so each of them counts as in view for any eye, direction
// and planes. The casts only mark the parameters as used.
bool BKAnnotation::IsInView(const BKVector& eye, const BKVector& direction,
                            const BKPartitionerPlanes& planes) const
{
    (void)eye;
    (void)direction;
    (void)planes;
    return true;
}

int BKAnnotation::GetType() const
{
    return 0;
}

// Stores the id without looking for duplicates; uniqueness is not checked at this level.
void BKAnnotation::SetID(int id)
{
    m_iID = id;
    // The notice comes after the store, so that anything it sets off already sees the new value.
    // The other setters keep the same order.
    Notify();
}

void BKAnnotation::SetName(const BKString& name)
{
    m_sName = name;
    Notify();
}

void BKAnnotation::SetCategoryID(int id)
{
    m_iCategoryID = id;
    Notify();
}

void BKAnnotation::SetVisible(bool visible)
{
    m_bVisible = visible;
    Notify();
}

void BKAnnotation::SetComment(const BKString& comment)
{
    m_sComment = comment;
    Notify();
}

bool BKAnnotation::AddHyperlink(const BKString& link)
{
    // Writing at the index equal to the count appends: with two links held, the new one goes to
    // index 2. The caller gets the array's answer on whether that worked.
    return m_asHyperlinks.SetGrow(m_asHyperlinks.GetCount(), link);
}

void BKAnnotation::SetCreationTime(const BKString& text)
{
    m_sCreationTime = text;
    Notify();
}

void BKAnnotation::SetLabelStyle(const BKLabelStyle& style)
{
    m_LabelStyle = style;
    Notify();
}

void BKAnnotation::Notify()
{
    if (m_pManager)
        m_pManager->Notify();
}

// The result serves as a printf-style pattern for double arguments. A pattern with a second
// conversion or a %s would read arguments that were never passed, so texts must take their format
// from here and not straight from the frame.
BKString BKAnnotation::GetNumberFormat(const BKFeatureFrame& frame)
{
    const BKString format = frame.GetNumberFormat();
    // The format comes from settings a result file may carry.
    return BKIsSingleNumberFormat(format.GetText()) ? format : BKString(u"%g");
}

BKString BKAnnotation::FormatNumber(const BKFeatureFrame& frame, float value)
{
    return BKString::Formatted(GetNumberFormat(frame).GetText(), static_cast<double>(value));
}

// The radius is 0 when the view has no draw context. The point is copied first, which keeps the
// caller's vector out of reach of the scale function.
float BKAnnotation::ComputePickRadius(BKExportableView& view, const BKVector& point, float factor)
{
    const BKDrawContext* dc = view.GetDrawContext();
    BKVector at = point;
    return dc ? BKComputeConstantScreenScale(*dc, at, factor) : 0.0f;
}

namespace
{
// Pick radii as fractions of the view.
constexpr float kNotePickFactor = 0.009f;
constexpr float kSegmentPickFactor = 0.01f;
constexpr int kMinAngleLineWidth = 1;
constexpr int kMaxAngleLineWidth = 5;

// An undefined vector is how a failed anchor shows up, so this is the test to make before doing
// arithmetic with a resolved position.
bool IsDefined(const BKVector& v)
{
    return !BKIsUndefinedVector(v);
}

// The anchor's point where the distance and angle measures are drawn: the item's own point
// (an element's centre, an element node's node) when the frame has its part.
BKVector ItemPointOr(const BKAnnotationAnchor& anchor, const BKFeatureFrame& frame,
                     const BKVector& position)
{
    const BKVector& stored = anchor.GetPosition();
    float xyz[3];
    // An undefined stored position is passed as null, so that its FLT_MAX coordinates are not
    // taken for a real point. The array is read only on success; otherwise the position resolved
    // earlier stands.
    if (!frame.GetItemPoint(anchor.GetType(), anchor.GetPartItem(),
                            IsDefined(stored) ? &stored : nullptr, xyz))
        return position;
    return BKVector(xyz[0], xyz[1], xyz[2]);
}

// A node anchor's node as the model has it: drawn displacements at their true scale.
BKVector TrueNodePointOr(const BKAnnotationAnchor& anchor, const BKFeatureFrame& frame,
                         const BKVector& position)
{
    // Keeps exaggerated displacements out of measured values. If a node moves by 0.2 and is drawn
    // at scale 10, it appears 2 away, but the text has to count 0.2. Anchors of other types keep
    // the position passed in.
    const BKPartItem& item = anchor.GetPartItem();
    if (anchor.GetType() != BK_PICK_ITEM_NODE || !item.IsValidForType(BK_PICK_ITEM_NODE))
        return position;
    const BKPart* part = frame.FindPart(item.key);
    BKVector p;
    if (!part || !part->GetTrueNodePosition(item.itemIndex, false, p))
        return position;
    // The true position gets the same draw matrix as drawn points, so it can be subtracted from
    // the position of an anchor that is not a node.
    MoveByDrawMatrix(*part, p);
    return p;
}

// Every Pick calls this first, so a miss leaves no values from an earlier pick. None of the kinds
// writes itemIndex afterwards: it is -1 after a hit too, and the return value tells the two apart.
void ResetPick(int& itemIndex, BKVector& hit, float& distance)
{
    itemIndex = -1;
    hit = BK_UNDEFINED_VECTOR;
    distance = 1e30f;
}

// The capsule around a segment, its radius taken at the middle.
bool PickSegment(const BKVector& start, const BKVector& end, const BKAnnotationPickRequest& request,
                 BKVector& hit, float& distance)
{
    // The view is dereferenced next, and averaging two undefined ends would overflow, so both are
    // ruled out before the radius is computed.
    if (!request.view || !IsDefined(start) || !IsDefined(end))
        return false;
    const float radius = BKAnnotation::ComputePickRadius(*request.view, (start + end) * 0.5f,
                                                         kSegmentPickFactor);
    // The ray distance goes to a local first, so on a miss the caller's distance keeps the value
    // ResetPick gave it.
    float t = 1e30f;
    if (!BKIntersectRayCylinder(start, end, radius, request.origin, request.direction, 0.0f, &hit,
                                t))
        return false;
    distance = t;
    return true;
}

void AddLabel(BKDrawContext& dc, const BKVector& position, const BKString& text,
              const BKLabelStyle& style)
{
    BKLabel label(text);
    label.SetStyle(style);
    label.SetPosition(position);
    dc.AddLabel(label);
}
} // namespace

BKAnnotationNote::BKAnnotationNote() : m_iNoteType(BK_NOTE_TYPE_TEXT)
{
    SetClassName("BKAnnotationNote");
}

void BKAnnotationNote::SetAnchor(const BKAnnotationAnchor& anchor)
{
    m_Anchor = anchor;
    Notify();
}

// Stores any value. One that GetDisplayText has no case for, such as 2, shows as "N/A".
void BKAnnotationNote::SetNoteType(int type)
{
    m_iNoteType = type;
    Notify();
}

void BKAnnotationNote::SetText(const BKString& text)
{
    m_sText = text;
    Notify();
}

// Cases that produce a text return directly; a break, or an unlisted note type, leads to the "N/A"
// at the end.
BKString BKAnnotationNote::GetDisplayText(const BKFeatureFrame& frame) const
{
    const BKString format = GetNumberFormat(frame);
    switch (m_iNoteType)
    {
    case BK_NOTE_TYPE_TEXT:
        return m_sText;
    case BK_NOTE_TYPE_COORDINATE:
    {
        const BKVector p = m_Anchor.ComputeItemPosition(frame);
        // Formatting takes two passes. The first repeats the number format, so "%.2f" becomes
        // "%.2f %.2f %.2f"; the second fills in the coordinates, so (1, 2.5, 3) reads "1.00 2.50
        // 3.00".
        const BKString three = BKString::Formatted(u"%s %s %s", format.GetText(),
                                                   format.GetText(), format.GetText());
        const BKString numbers =
            BKString::Formatted(three.GetText(), static_cast<double>(p.x),
                                static_cast<double>(p.y), static_cast<double>(p.z));
        // The prefix tells the reader which point is meant, since the label itself sits at the
        // marker position and not at the printed one.
        if (m_Anchor.GetType() == BK_PICK_ITEM_ELEMENT)
            return BKString(u"Elt. centroid: ") + numbers;
        if (m_Anchor.GetType() == BK_PICK_ITEM_ELEMENT_NODE)
            return BKString(u"Node coord: ") + numbers;
        return numbers;
    }
    case BK_NOTE_TYPE_SCALAR_VALUE:
    {
        float value = 0.0f;
        bool interpolated = true;
        // A 3D coordinate names a bare point and no result item, so it is turned away before the
        // frame is asked.
        if (m_Anchor.GetType() == BK_PICK_ITEM_3D_COORDINATE ||
            !frame.GetItemScalarValue(m_Anchor.GetType(), m_Anchor.GetPartItem(), value,
                                      interpolated))
            break;
        BKString text = FormatNumber(frame, value);
        // The frame reports whether the value was interpolated. With "%g", 12.5 then reads "12.5
        // (interpolated)".
        if (interpolated)
            text += BKString(u" (interpolated)");
        return text;
    }
    default:
        break;
    }
    return BKString(u"N/A");
}

void BKAnnotationNote::Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const
{
    BKVector eye;
    dc.GetEyePosition(&eye);
    const BKVector position = m_Anchor.ComputePosition(frame, eye);
    // A note whose state, part or item is absent from this frame just has no label in it; nothing
    // is stored, so it returns with the next frame that resolves.
    if (IsDefined(position))
        AddLabel(dc, position, GetDisplayText(frame), GetLabelStyle());
}

bool BKAnnotationNote::Pick(const BKVector& eye, const BKFeatureFrame& frame,
                            const BKAnnotationPickRequest& request, int& itemIndex, BKVector& hit,
                            float& distance) const
{
    ResetPick(itemIndex, hit, distance);
    const BKVector position = m_Anchor.ComputePosition(frame, eye);
    if (!request.view || !IsDefined(position))
        return false;
    // The target is a sphere around the anchor point, sized for its place in the view so that
    // zooming does not make it harder to hit. The label's text area is not tested.
    const float radius = ComputePickRadius(*request.view, position, kNotePickFactor);
    float t = 1e30f;
    if (!BKIntersectRaySphere(position, radius, request.origin, request.direction, 0.0f, &hit,
                              &t))
        return false;
    distance = t;
    return true;
}

// A new measurement shows its label with both the length and the components.
BKAnnotationDistance::BKAnnotationDistance() : m_bShowDistance(true), m_bShowComponents(true)
{
    SetClassName("BKAnnotationDistance");
    m_Style.m_bShowLabel = true;
}

void BKAnnotationDistance::SetStartAnchor(const BKAnnotationAnchor& anchor)
{
    m_StartAnchor = anchor;
    Notify();
}

void BKAnnotationDistance::SetEndAnchor(const BKAnnotationAnchor& anchor)
{
    m_EndAnchor = anchor;
    Notify();
}

// Shared body of the on/off setters. The reference has to be to a member of this object, since it
// is this annotation's manager that is told.
void BKAnnotationDistance::SetOption(bool& option, bool on)
{
    option = on;
    Notify();
}

void BKAnnotationDistance::SetShowDistance(bool on)
{
    SetOption(m_bShowDistance, on);
}

void BKAnnotationDistance::SetShowComponents(bool on)
{
    SetOption(m_bShowComponents, on);
}

void BKAnnotationDistance::SetDrawLine(bool on)
{
    SetOption(m_Style.m_bShowLine, on);
}

void BKAnnotationDistance::SetDrawStartAndEnd(bool on)
{
    SetOption(m_Style.m_bShowMarkers, on);
}

void BKAnnotationDistance::SetForceDisplay(bool on)
{
    SetOption(m_Style.m_bOnTop, on);
}

void BKAnnotationDistance::SetLineColor(const BKRGBColor& color)
{
    m_Style.m_lineColor = color;
    Notify();
}

void BKAnnotationDistance::SetStartPointColor(const BKRGBColor& color)
{
    m_Style.m_firstMarkerColor = color;
    Notify();
}

void BKAnnotationDistance::SetEndPointColor(const BKRGBColor& color)
{
    m_Style.m_secondMarkerColor = color;
    Notify();
}

void BKAnnotationDistance::SetPrefix(const BKString& text)
{
    m_Style.m_sPrefix = text;
    Notify();
}

void BKAnnotationDistance::SetPostfix(const BKString& text)
{
    m_Style.m_sSuffix = text;
    Notify();
}

// Undefined ends are passed through unchecked, and the middle means nothing unless both ends are
// defined. For (0, 0, 0) and (4, 2, 0) it is (2, 1, 0).
void BKAnnotationDistance::GetPositions(const BKFeatureFrame& frame, const BKVector& eye,
                                        BKVector& start, BKVector& end, BKVector* middle) const
{
    start = m_StartAnchor.ComputePosition(frame, eye);
    end = m_EndAnchor.ComputePosition(frame, eye);
    if (middle)
        *middle = start + (end - start) * 0.5f;
}

BKString BKAnnotationDistance::GetDisplayText(const BKFeatureFrame& frame, const BKVector& start,
                                              const BKVector& end) const
{
    if (!IsDefined(start) || !IsDefined(end))
        return BKString();
    // Start and end serve as the check above and as the fallback; for node anchors the difference
    // is taken between the true node points instead.
    const BKVector d =
        TrueNodePointOr(m_EndAnchor, frame, end) - TrueNodePointOr(m_StartAnchor, frame, start);
    // For a start of (1, 2, 3) and an end of (4, -2, 3), the difference is (3, -4, 0) and "%g"
    // gives "5 <x: 3, y: 4, z: 0>". Components are absolute, so the text does not tell the
    // direction. With both options off it stays empty.
    BKString text;
    if (m_bShowDistance)
    {
        text = FormatNumber(frame, d.GetLength());
        if (m_bShowComponents)
            text += BKString(u" ");
    }
    if (m_bShowComponents)
    {
        const BKString f = GetNumberFormat(frame);
        const BKString components = BKString::Formatted(u"<x: %s, y: %s, z: %s>", f.GetText(),
                                                        f.GetText(), f.GetText());
        text += BKString::Formatted(components.GetText(), static_cast<double>(std::fabs(d.x)),
                                    static_cast<double>(std::fabs(d.y)),
                                    static_cast<double>(std::fabs(d.z)));
    }
    return text;
}

void BKAnnotationDistance::Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const
{
    BKVector eye;
    dc.GetEyePosition(&eye);
    BKVector start, end;
    GetPositions(frame, eye, start, end, nullptr);
    // The resolved positions are fallbacks now: where the frame knows the item point, the measure
    // runs between the items themselves, for example element centres.
    start = ItemPointOr(m_StartAnchor, frame, start);
    end = ItemPointOr(m_EndAnchor, frame, end);
    // The text and label style belong to this one drawing, so they go into a copy and the
    // annotation's own style stays unchanged.
    BKDistanceMeasureStyle style = m_Style;
    style.m_sFixedText = GetDisplayText(frame, start, end);
    style.m_labelStyle = GetLabelStyle();
    dc.DrawDistanceMeasure(start, end, style);
}

bool BKAnnotationDistance::Pick(const BKVector& eye, const BKFeatureFrame& frame,
                                const BKAnnotationPickRequest& request, int& itemIndex,
                                BKVector& hit, float& distance) const
{
    ResetPick(itemIndex, hit, distance);
    BKVector start, end;
    GetPositions(frame, eye, start, end, nullptr);
    return PickSegment(start, end, request, hit, distance);
}

BKAnnotationAngle::BKAnnotationAngle()
{
    SetClassName("BKAnnotationAngle");
    m_Style.m_bDegrees = false;
}

void BKAnnotationAngle::SetStartAnchor(const BKAnnotationAnchor& anchor)
{
    m_StartAnchor = anchor;
    Notify();
}

void BKAnnotationAngle::SetCenterAnchor(const BKAnnotationAnchor& anchor)
{
    m_CenterAnchor = anchor;
    Notify();
}

void BKAnnotationAngle::SetEndAnchor(const BKAnnotationAnchor& anchor)
{
    m_EndAnchor = anchor;
    Notify();
}

void BKAnnotationAngle::SetOption(bool& option, bool on)
{
    option = on;
    Notify();
}

// Counterpart of SetOption for colours, under the same condition that the reference is to a member
// of this object.
void BKAnnotationAngle::SetColor(BKRGBColor& member, const BKRGBColor& color)
{
    member = color;
    Notify();
}

void BKAnnotationAngle::SetShowInDegrees(bool on)
{
    SetOption(m_Style.m_bDegrees, on);
}

void BKAnnotationAngle::SetDrawLine(bool on)
{
    SetOption(m_Style.m_bShowLegs, on);
}

void BKAnnotationAngle::SetDrawArc(bool on)
{
    SetOption(m_Style.m_bShowArc, on);
}

void BKAnnotationAngle::SetDrawMarkers(bool on)
{
    SetOption(m_Style.m_bShowMarkers, on);
}

void BKAnnotationAngle::SetForceDisplay(bool on)
{
    SetOption(m_Style.m_bOnTop, on);
}

void BKAnnotationAngle::SetLineWidth(int width)
{
    // A width of 0 becomes 1 and 9 becomes 5. Legs and arc get the same value, which is why
    // GetLineWidth can answer with the leg width alone.
    const int clamped = std::clamp(width, kMinAngleLineWidth, kMaxAngleLineWidth);
    m_Style.m_iLegLineWidth = clamped;
    m_Style.m_iArcLineWidth = clamped;
    Notify();
}

// 150 becomes 100, -5 becomes 0 and 40 stays. Not-a-number fails both comparisons and so ends at
// 0; std::clamp would let it through, so the nested conditions should not be replaced by it.
void BKAnnotationAngle::SetArcPosition(float percent)
{
    // Not-a-number counts as below the range.
    m_Style.m_fArcSize = percent > 100.0f ? 100.0f : (percent >= 0.0f ? percent : 0.0f);
    Notify();
}

void BKAnnotationAngle::SetLineColor(const BKRGBColor& color)
{
    SetColor(m_Style.m_legColor, color);
}

void BKAnnotationAngle::SetArcColor(const BKRGBColor& color)
{
    SetColor(m_Style.m_arcColor, color);
}

void BKAnnotationAngle::SetStartPointColor(const BKRGBColor& color)
{
    // Marker colours are indexed 0 for the start, 1 for the centre and 2 for the end; the getters
    // rely on the same order.
    SetColor(m_Style.m_markerColors[0], color);
}

void BKAnnotationAngle::SetCenterPointColor(const BKRGBColor& color)
{
    SetColor(m_Style.m_markerColors[1], color);
}

void BKAnnotationAngle::SetEndPointColor(const BKRGBColor& color)
{
    SetColor(m_Style.m_markerColors[2], color);
}

void BKAnnotationAngle::SetPrefix(const BKString& text)
{
    m_Style.m_sPrefix = text;
    Notify();
}

void BKAnnotationAngle::SetPostfix(const BKString& text)
{
    m_Style.m_sSuffix = text;
    Notify();
}

void BKAnnotationAngle::Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const
{
    BKVector eye;
    dc.GetEyePosition(&eye);
    // Each anchor is resolved as seen from the eye and then replaced by its item point where the
    // frame has one, as for the distance.
    const BKVector start =
        ItemPointOr(m_StartAnchor, frame, m_StartAnchor.ComputePosition(frame, eye));
    const BKVector centre =
        ItemPointOr(m_CenterAnchor, frame, m_CenterAnchor.ComputePosition(frame, eye));
    const BKVector end = ItemPointOr(m_EndAnchor, frame, m_EndAnchor.ComputePosition(frame, eye));
    BKAngleMeasureStyle style = m_Style;
    style.m_labelStyle = GetLabelStyle();
    // Unlike the distance, no text is composed here: the measure receives the three drawn points
    // and the style.
    dc.DrawAngleMeasure(start, centre, end, style);
}

bool BKAnnotationAngle::Pick(const BKVector& eye, const BKFeatureFrame& frame,
                             const BKAnnotationPickRequest& request, int& itemIndex,
                             BKVector& hit, float& distance) const
{
    ResetPick(itemIndex, hit, distance);
    // The centre anchor plays no part. With the centre at the origin and ends at (1, 0, 0) and (0,
    // 1, 0), the pick follows the segment through (0.5, 0.5, 0), about 0.71 from the centre.
    return PickSegment(m_StartAnchor.ComputePosition(frame, eye),
                       m_EndAnchor.ComputePosition(frame, eye), request, hit, distance);
}

BKAnnotationLine::BKAnnotationLine() : m_iLineWidth(2)
{
    SetClassName("BKAnnotationLine");
}

void BKAnnotationLine::SetText(const BKString& text)
{
    m_sText = text;
    Notify();
}

void BKAnnotationLine::SetStartAnchor(const BKAnnotationAnchor& anchor)
{
    m_StartAnchor = anchor;
    Notify();
}

void BKAnnotationLine::SetEndAnchor(const BKAnnotationAnchor& anchor)
{
    m_EndAnchor = anchor;
    Notify();
}

void BKAnnotationLine::SetLineWidth(int width)
{
    m_iLineWidth = width;
    Notify();
}

void BKAnnotationLine::Draw(BKDrawContext& dc, const BKFeatureFrame& frame) const
{
    BKVector eye;
    dc.GetEyePosition(&eye);
    const BKVector start = m_StartAnchor.ComputePosition(frame, eye);
    const BKVector end = m_EndAnchor.ComputePosition(frame, eye);
    // Line and text need both ends, so one unresolved anchor hides the whole annotation in this
    // frame.
    if (!IsDefined(start) || !IsDefined(end))
        return;
    // Magenta whatever the label's colours are.
    static constexpr float kLineColor[3] = {1.0f, 0.0f, 1.0f};
    // Lighting goes off so that the line keeps its plain colour instead of being shaded. These
    // settings must precede the segment, and they are not put back here.
    dc.SetLighting(false);
    dc.SetLineWidth(m_iLineWidth);
    dc.SetColor3f(kLineColor);
    BKDrawLineSegment(start, end);
    // The text sits halfway along: for ends (0, 0, 0) and (2, 4, 0) at (1, 2, 0). An empty text is
    // passed on like any other.
    AddLabel(dc, start + (end - start) * 0.5f, m_sText, GetLabelStyle());
}

bool BKAnnotationLine::Pick(const BKVector& eye, const BKFeatureFrame& frame,
                            const BKAnnotationPickRequest& request, int& itemIndex, BKVector& hit,
                            float& distance) const
{
    ResetPick(itemIndex, hit, distance);
    // The ends are resolved just as in Draw, so with the same eye the pick capsule lies around the
    // drawn line.
    return PickSegment(m_StartAnchor.ComputePosition(frame, eye),
                       m_EndAnchor.ComputePosition(frame, eye), request, hit, distance);
}
