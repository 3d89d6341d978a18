/*
 * Keeps a list of annotations, draws them and moves their members to and from property groups. On
 * import a group is matched by id to an annotation in the list or gets a fresh one, and its
 * properties are offered first to the members all kinds share, then to the anchors, then to the
 * kind's own members. Export follows the same split, common members before those of the kind. One
 * table of anchor ids serves both directions, so an edit to it changes reading and writing
 * together. Adding, removing and importing end in Notify, which stamps the frame set if there is
 * one.
 */
#include "BKOAnnotationManager.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOFeatureFrame.h"
#include "BKOFeatureManagers.h"
#include "BKOPlane.h"
#include "BKOPropertyGroup.h"

#include <memory>
#include <new>

namespace
{
// The anchors of the kinds, each as three properties from its type id on: type, part item,
// position; in export order.
struct AnchorProperty
{
    // Compared with the annotation's GetType(), so it has to be the value the class reports for
    // itself.
    int kind;
    // The part item is read and written at typeID + 1 and the position at typeID + 2, so the three
    // ids of an anchor must stay consecutive.
    int typeID;
    // The k passed to GetKindAnchor and SetKindAnchor.
    int anchor;
};
// Import stops at the first row that fits, so the id ranges of one kind's rows must not overlap.
// Export walks the rows from top to bottom, which places an angle's centre between its start and
// its end.
constexpr AnchorProperty kAnchorProperties[] = {
    {BK_ANNOTATION_NOTE, BK_PI_AN_NOTE_ANC_TYPE, 0},
    {BK_ANNOTATION_DISTANCE, BK_PI_AN_DIST_ANCSTART_TYPE, 0},
    {BK_ANNOTATION_DISTANCE, BK_PI_AN_DIST_ANCEND_TYPE, 1},
    {BK_ANNOTATION_LINE, BK_PI_AN_LINE_ANCSTART_TYPE, 0},
    {BK_ANNOTATION_LINE, BK_PI_AN_LINE_ANCEND_TYPE, 1},
    {BK_ANNOTATION_ANGLE, BK_PI_AN_ANGLE_ANCSTART_TYPE, 0},
    {BK_ANNOTATION_ANGLE, BK_PI_AN_ANGLE_ANCCENTER_TYPE, 1},
    {BK_ANNOTATION_ANGLE, BK_PI_AN_ANGLE_ANCEND_TYPE, 2},
};

// The caller owns the result. Null stands for both an unknown type and a failed allocation, and
// the caller treats the two alike.
BKAnnotation* CreateAnnotation(int type)
{
    switch (type)
    {
    case BK_ANNOTATION_NOTE:
        return new (std::nothrow) BKAnnotationNote;
    case BK_ANNOTATION_DISTANCE:
        return new (std::nothrow) BKAnnotationDistance;
    case BK_ANNOTATION_LINE:
        return new (std::nothrow) BKAnnotationLine;
    case BK_ANNOTATION_ANGLE:
        return new (std::nothrow) BKAnnotationAngle;
    default:
        return nullptr;
    }
}

// Anchor k of the annotation's kind (0 start, then end, or centre and end for angles).
const BKAnnotationAnchor* GetKindAnchor(const BKAnnotation& a, int k)
{
    // Anchor 0 comes from the base class for all kinds, so the casts below are needed just for the
    // further anchors. A note has no branch there and yields null for any other k.
    if (k == 0)
        return &a.GetStartAnchor();
    if (const auto* distance = dynamic_cast<const BKAnnotationDistance*>(&a))
        return k == 1 ? &distance->GetEndAnchor() : nullptr;
    if (const auto* line = dynamic_cast<const BKAnnotationLine*>(&a))
        return k == 1 ? &line->GetEndAnchor() : nullptr;
    if (const auto* angle = dynamic_cast<const BKAnnotationAngle*>(&a))
        return k == 1 ? &angle->GetCenterAnchor() : (k == 2 ? &angle->GetEndAnchor() : nullptr);
    return nullptr;
}

// Unlike GetKindAnchor this does not reject a k the kind lacks: a note ignores k, a distance or
// line takes any k but 0 as its end, and an angle takes any k but 0 and 1 as its end.
// ApplyAnchorProperty therefore asks GetKindAnchor first and stops on null.
void SetKindAnchor(BKAnnotation& a, int k, const BKAnnotationAnchor& anchor)
{
    if (auto* note = dynamic_cast<BKAnnotationNote*>(&a))
        note->SetAnchor(anchor);
    else if (auto* distance = dynamic_cast<BKAnnotationDistance*>(&a))
        k == 0 ? distance->SetStartAnchor(anchor) : distance->SetEndAnchor(anchor);
    else if (auto* line = dynamic_cast<BKAnnotationLine*>(&a))
        k == 0 ? line->SetStartAnchor(anchor) : line->SetEndAnchor(anchor);
    else if (auto* angle = dynamic_cast<BKAnnotationAngle*>(&a))
        k == 0   ? angle->SetStartAnchor(anchor)
        : k == 1 ? angle->SetCenterAnchor(anchor)
                 : angle->SetEndAnchor(anchor);
}

// One member of an anchor from its type, part-item or position property.
bool ApplyAnchorProperty(BKAnnotation& a, const BKPropertyValue& value)
{
    const int id = value.GetID();
    const int type = value.GetType();
    for (const AnchorProperty& p : kAnchorProperties)
    {
        // The window is three ids wide. For a row with type id t, the ids t, t + 1 and t + 2
        // belong to it and t + 3 is left for a later row.
        if (p.kind != a.GetType() || id < p.typeID || id > p.typeID + 2)
            continue;
        const BKAnnotationAnchor* current = GetKindAnchor(a, p.anchor);
        if (!current)
            return false;
        // One property carries one member of the anchor, so the current anchor is copied, changed
        // in that member and set back as a whole. Starting from an empty anchor would wipe the
        // members set by the properties before it.
        BKAnnotationAnchor anchor = *current;
        if (id == p.typeID && type == BK_PT_INT)
            anchor.SetType(value.GetInt());
        else if (id == p.typeID + 1 && type == BK_PT_PART_ITEM)
        {
            // Storage that the getter is given to work with; the value it returns goes straight
            // into the anchor.
            BKPartItem item;
            anchor.SetPartItem(value.GetPartItem(item));
        }
        else if (id == p.typeID + 2 && type == BK_PT_VECTOR)
        {
            BKVector position;
            anchor.SetPosition(value.GetVector(position));
        }
        else
            return true;
        SetKindAnchor(a, p.anchor, anchor);
        return true;
    }
    // No row of this kind covers the id, so ApplyKindProperty goes on to the kind's own members.
    return false;
}

// Property values hold colours as BKRGBColor while label styles hold four floats; this is the step
// between them for import.
BKColorRGBAFloat ToRGBA(const BKPropertyValue& value)
{
    BKRGBColor rgb;
    BKColorRGBAFloat rgba;
    rgba.SetFromRGB(value.GetColor(rgb));
    return rgba;
}

// The out array must have room for four floats, as alpha is written too.
void SetRGBA(float out[4], const BKColorRGBAFloat& c)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// The members every kind has; false for another id or a value of another type.
bool ApplyCommonProperty(BKAnnotation& a, const BKPropertyValue& value, bool& linksReplaced)
{
    const int type = value.GetType();
    // A copy, not a reference: the label cases below change it and leave the switch by break,
    // which leads to the one SetLabelStyle at the end. Cases that set a member of the annotation
    // itself return at once and leave the style alone.
    BKLabelStyle style = a.GetLabelStyle();
    switch (value.GetID())
    {
    case BK_PS_AN_NAME:
        // A known id with a value of the wrong type is reported as not handled, so the caller
        // still offers it to the anchors and the kind's members.
        if (type != BK_PT_STRING)
            return false;
        a.SetName(value.GetString());
        return true;
    case BK_PI_AN_CATEGORY_ID:
        if (type != BK_PT_INT)
            return false;
        a.SetCategoryID(value.GetInt());
        return true;
    case BK_PB_AN_VISIBLE:
        if (type != BK_PT_BOOL)
            return false;
        a.SetVisible(value.GetBool());
        return true;
    case BK_PS_AN_COMMENT:
        if (type != BK_PT_STRING)
            return false;
        a.SetComment(value.GetString());
        return true;
    case BK_PS_AN_HYPERLINK:
        if (type != BK_PT_STRING)
            return false;
        // The group's links replace the list, so that applying a group twice keeps them once.
        if (!linksReplaced)
            a.ClearHyperlinks();
        // The flag belongs to the caller and lives for one group, so just the first link clears
        // the list and later ones append. With links A and B present, a group holding C and D
        // leaves C, D. A group without a link property keeps A and B.
        linksReplaced = true;
        a.AddHyperlink(value.GetString());
        return true;
    case BK_PS_AN_TIMESTR_CREATE:
        if (type != BK_PT_STRING)
            return false;
        a.SetCreationTime(value.GetString());
        return true;
    case BK_PI_AN_LABEL_FONT:
        if (type != BK_PT_INT)
            return false;
        style.m_iFont = value.GetInt();
        break;
    case BK_PB_AN_LABEL_DRAW_BACKGROUND:
        if (type != BK_PT_BOOL)
            return false;
        style.m_bShowBox = value.GetBool();
        break;
    case BK_PB_AN_LABEL_ALWAYS_SHOW:
        if (type != BK_PT_BOOL)
            return false;
        style.m_bAlwaysVisible = value.GetBool();
        break;
    case BK_PC_AN_LABEL_TEXT_COLOR:
    case BK_PC_AN_LABEL_BACKGROUND_COLOR:
    case BK_PC_AN_LABEL_BORDER_COLOR:
    case BK_PC_AN_LABEL_MARKER_COLOR:
    {
        if (type != BK_PT_COLOR)
            return false;
        // Pointers into the local copy of the style, listed in the order of the four colour ids.
        float* roles[4] = {style.m_textColor, style.m_backgroundColor, style.m_borderColor,
                           style.m_anchorColor};
        // The id's distance from the text colour's id picks the role: 0 text, 1 background, 2
        // border, 3 marker. This holds only while the four ids are consecutive and in that order;
        // an id moved elsewhere would index the wrong colour or leave the array.
        SetRGBA(roles[value.GetID() - BK_PC_AN_LABEL_TEXT_COLOR], ToRGBA(value));
        break;
    }
    default:
        return false;
    }
    a.SetLabelStyle(style);
    return true;
}

// Id and value type must both match; anything else is dropped without a report, as in the
// functions for the other kinds.
void ApplyNoteProperty(BKAnnotationNote& note, const BKPropertyValue& value)
{
    if (value.GetID() == BK_PI_AN_NOTE_NOTE_TYPE && value.GetType() == BK_PT_INT)
        note.SetNoteType(value.GetInt());
    else if (value.GetID() == BK_PS_AN_NOTE_TEXT && value.GetType() == BK_PT_STRING)
        note.SetText(value.GetString());
}

// Branches on the value's type first, so the value is read once with the matching getter and the
// id then picks the setter. An id that arrives with another type finds no match in its branch and
// changes nothing.
void ApplyDistanceProperty(BKAnnotationDistance& distance, const BKPropertyValue& value)
{
    const int type = value.GetType();
    BKRGBColor color;
    if (type == BK_PT_BOOL)
    {
        const bool on = value.GetBool();
        switch (value.GetID())
        {
        case BK_PB_AN_DIST_SHOW_DISTANCE:
            distance.SetShowDistance(on);
            break;
        case BK_PB_AN_DIST_SHOW_DISTANCE_COMP:
            distance.SetShowComponents(on);
            break;
        case BK_PB_AN_DIST_DRAW_LINE:
            distance.SetDrawLine(on);
            break;
        case BK_PB_AN_DIST_DRAW_START_AND_END:
            distance.SetDrawStartAndEnd(on);
            break;
        case BK_PB_AN_DIST_FORCE_DISPLAY:
            distance.SetForceDisplay(on);
            break;
        default:
            break;
        }
    }
    else if (type == BK_PT_COLOR)
    {
        // The colour is taken from the out argument here, so this call has to come before the
        // setters.
        value.GetColor(color);
        if (value.GetID() == BK_PC_AN_DIST_LINE_COLOR)
            distance.SetLineColor(color);
        else if (value.GetID() == BK_PC_AN_DIST_START_POINT_COLOR)
            distance.SetStartPointColor(color);
        else if (value.GetID() == BK_PC_AN_DIST_END_POINT_COLOR)
            distance.SetEndPointColor(color);
    }
    else if (type == BK_PT_STRING)
    {
        if (value.GetID() == BK_PS_AN_DIST_PREFIX_STRING)
            distance.SetPrefix(value.GetString());
        else if (value.GetID() == BK_PS_AN_DIST_POSTFIX_STRING)
            distance.SetPostfix(value.GetString());
    }
}

void ApplyLineProperty(BKAnnotationLine& line, const BKPropertyValue& value)
{
    if (value.GetID() == BK_PS_AN_LINE_TEXT && value.GetType() == BK_PT_STRING)
        line.SetText(value.GetString());
    else if (value.GetID() == BK_PI_AN_LINE_LINE_WIDTH && value.GetType() == BK_PT_INT)
        line.SetLineWidth(value.GetInt());
}

// Switches and colours are sorted by value type first, as for distances. The members that stand
// alone in their type, and the two strings, test id and type together in the chain at the end.
void ApplyAngleProperty(BKAnnotationAngle& angle, const BKPropertyValue& value)
{
    const int type = value.GetType();
    const int id = value.GetID();
    if (type == BK_PT_BOOL)
    {
        const bool on = value.GetBool();
        switch (id)
        {
        case BK_PB_AN_ANGLE_SHOW_IN_DEGREES:
            angle.SetShowInDegrees(on);
            break;
        case BK_PB_AN_ANGLE_DRAW_LINE:
            angle.SetDrawLine(on);
            break;
        case BK_PB_AN_ANGLE_DRAW_ARC:
            angle.SetDrawArc(on);
            break;
        case BK_PB_AN_ANGLE_DRAW_MARKERS:
            angle.SetDrawMarkers(on);
            break;
        case BK_PB_AN_ANGLE_FORCE_DISPLAY:
            angle.SetForceDisplay(on);
            break;
        default:
            break;
        }
    }
    else if (type == BK_PT_COLOR)
    {
        BKRGBColor color;
        value.GetColor(color);
        switch (id)
        {
        case BK_PC_AN_ANGLE_LINE_COLOR:
            angle.SetLineColor(color);
            break;
        case BK_PC_AN_ANGLE_ARC_COLOR:
            angle.SetArcColor(color);
            break;
        case BK_PC_AN_ANGLE_START_POINT_COLOR:
            angle.SetStartPointColor(color);
            break;
        case BK_PC_AN_ANGLE_CENTER_POINT_COLOR:
            angle.SetCenterPointColor(color);
            break;
        case BK_PC_AN_ANGLE_END_POINT_COLOR:
            angle.SetEndPointColor(color);
            break;
        default:
            break;
        }
    }
    else if (id == BK_PI_AN_ANGLE_LINE_WIDTH && type == BK_PT_INT)
        angle.SetLineWidth(value.GetInt());
    else if (id == BK_PF_AN_ANGLE_ARC_POS && type == BK_PT_FLOAT)
        angle.SetArcPosition(value.GetFloat());
    else if (id == BK_PS_AN_ANGLE_PREFIX_STRING && type == BK_PT_STRING)
        angle.SetPrefix(value.GetString());
    else if (id == BK_PS_AN_ANGLE_POSTFIX_STRING && type == BK_PT_STRING)
        angle.SetPostfix(value.GetString());
}

void ApplyKindProperty(BKAnnotation& a, const BKPropertyValue& value)
{
    // Anchors come first because they are found through the table for whatever kind this is. The
    // functions below handle no anchor ids, so a new anchor needs a table row and a case in the
    // two anchor accessors, not a branch there.
    if (ApplyAnchorProperty(a, value))
        return;
    if (auto* note = dynamic_cast<BKAnnotationNote*>(&a))
        ApplyNoteProperty(*note, value);
    else if (auto* distance = dynamic_cast<BKAnnotationDistance*>(&a))
        ApplyDistanceProperty(*distance, value);
    else if (auto* line = dynamic_cast<BKAnnotationLine*>(&a))
        ApplyLineProperty(*line, value);
    else if (auto* angle = dynamic_cast<BKAnnotationAngle*>(&a))
        ApplyAngleProperty(*angle, value);
}

// Three components are passed on; the fourth, alpha, is not written to the group.
bool AddColor(BKPropertyGroup& g, int id, const float rgba[4])
{
    return g.AddPropertyColorFloat(id, rgba[0], rgba[1], rgba[2], false);
}

// The chain stops at the first property that cannot be added and gives false, with the earlier
// ones already in the group. A member added here needs its case in ApplyCommonProperty, or it is
// written but not read back.
bool AddCommonProperties(BKPropertyGroup& g, const BKAnnotation& a)
{
    const BKLabelStyle& style = a.GetLabelStyle();
    return g.AddPropertyString(BK_PS_AN_NAME, a.GetName(), false) &&
           g.AddPropertyInt(BK_PI_AN_CATEGORY_ID, a.GetCategoryID(), false) &&
           g.AddPropertyBool(BK_PB_AN_VISIBLE, a.IsVisible(), false) &&
           g.AddPropertyString(BK_PS_AN_COMMENT, a.GetComment(), false) &&
           g.AddPropertyStringArray(BK_PS_AN_HYPERLINK, &a.GetHyperlinks()) &&
           g.AddPropertyString(BK_PS_AN_TIMESTR_CREATE, a.GetCreationTime(), false) &&
           g.AddPropertyInt(BK_PI_AN_LABEL_FONT, style.m_iFont, false) &&
           g.AddPropertyBool(BK_PB_AN_LABEL_DRAW_BACKGROUND, style.m_bShowBox, false) &&
           AddColor(g, BK_PC_AN_LABEL_TEXT_COLOR, style.m_textColor) &&
           AddColor(g, BK_PC_AN_LABEL_BACKGROUND_COLOR, style.m_backgroundColor) &&
           AddColor(g, BK_PC_AN_LABEL_BORDER_COLOR, style.m_borderColor) &&
           AddColor(g, BK_PC_AN_LABEL_MARKER_COLOR, style.m_anchorColor) &&
           g.AddPropertyBool(BK_PB_AN_LABEL_ALWAYS_SHOW, style.m_bAlwaysVisible, false);
}

// The anchors of the kind from the first at the type id on.
bool AddAnchorProperties(BKPropertyGroup& g, const BKAnnotation& a, int firstTypeID, int count)
{
    for (const AnchorProperty& p : kAnchorProperties)
    {
        // Each anchor takes three ids, so count anchors span 3 * count. With first id t and count
        // 2 the window is t to t + 5 and takes rows at t and t + 3. The ids of a kind's anchors
        // therefore have to follow each other without a gap, or the later ones would be left out.
        if (p.kind != a.GetType() || p.typeID < firstTypeID || p.typeID >= firstTypeID + 3 * count)
            continue;
        // The row's k is within what the kind has, so null here means that the table and
        // GetKindAnchor disagree; the export then fails instead of skipping the anchor.
        const BKAnnotationAnchor* anchor = GetKindAnchor(a, p.anchor);
        if (!anchor || !g.AddPropertyInt(p.typeID, anchor->GetType(), false) ||
            !g.AddPropertyPartItem(p.typeID + 1, anchor->GetPartItem(), false) ||
            !g.AddPropertyVector(p.typeID + 2, anchor->GetPosition(), false))
            return false;
    }
    return true;
}

// The order of the calls is the order of the properties in the group. Anchors lead for notes,
// distances and angles but follow the text and width for lines, which is why they are added by a
// call from each branch and not once for all.
bool AddKindProperties(BKPropertyGroup& g, const BKAnnotation& a)
{
    if (const auto* note = dynamic_cast<const BKAnnotationNote*>(&a))
        return AddAnchorProperties(g, a, BK_PI_AN_NOTE_ANC_TYPE, 1) &&
               g.AddPropertyInt(BK_PI_AN_NOTE_NOTE_TYPE, note->GetNoteType(), false) &&
               g.AddPropertyString(BK_PS_AN_NOTE_TEXT, note->GetText(), false);
    if (const auto* d = dynamic_cast<const BKAnnotationDistance*>(&a))
        return AddAnchorProperties(g, a, BK_PI_AN_DIST_ANCSTART_TYPE, 2) &&
               g.AddPropertyBool(BK_PB_AN_DIST_SHOW_DISTANCE, d->GetShowDistance(), false) &&
               g.AddPropertyBool(BK_PB_AN_DIST_SHOW_DISTANCE_COMP, d->GetShowComponents(),
                                 false) &&
               g.AddPropertyBool(BK_PB_AN_DIST_DRAW_LINE, d->GetDrawLine(), false) &&
               g.AddPropertyBool(BK_PB_AN_DIST_DRAW_START_AND_END, d->GetDrawStartAndEnd(),
                                 false) &&
               g.AddPropertyBool(BK_PB_AN_DIST_FORCE_DISPLAY, d->GetForceDisplay(), false) &&
               g.AddPropertyColor(BK_PC_AN_DIST_LINE_COLOR, d->GetLineColor(), false) &&
               g.AddPropertyColor(BK_PC_AN_DIST_START_POINT_COLOR, d->GetStartPointColor(),
                                  false) &&
               g.AddPropertyColor(BK_PC_AN_DIST_END_POINT_COLOR, d->GetEndPointColor(), false) &&
               g.AddPropertyString(BK_PS_AN_DIST_PREFIX_STRING, d->GetPrefix(), false) &&
               g.AddPropertyString(BK_PS_AN_DIST_POSTFIX_STRING, d->GetPostfix(), false);
    if (const auto* line = dynamic_cast<const BKAnnotationLine*>(&a))
        return g.AddPropertyString(BK_PS_AN_LINE_TEXT, line->GetText(), false) &&
               g.AddPropertyInt(BK_PI_AN_LINE_LINE_WIDTH, line->GetLineWidth(), false) &&
               AddAnchorProperties(g, a, BK_PI_AN_LINE_ANCSTART_TYPE, 2);
    if (const auto* angle = dynamic_cast<const BKAnnotationAngle*>(&a))
        return AddAnchorProperties(g, a, BK_PI_AN_ANGLE_ANCSTART_TYPE, 3) &&
               g.AddPropertyBool(BK_PB_AN_ANGLE_SHOW_IN_DEGREES, angle->GetShowInDegrees(),
                                 false) &&
               g.AddPropertyBool(BK_PB_AN_ANGLE_DRAW_LINE, angle->GetDrawLine(), false) &&
               g.AddPropertyBool(BK_PB_AN_ANGLE_DRAW_ARC, angle->GetDrawArc(), false) &&
               g.AddPropertyBool(BK_PB_AN_ANGLE_DRAW_MARKERS, angle->GetDrawMarkers(), false) &&
               g.AddPropertyBool(BK_PB_AN_ANGLE_FORCE_DISPLAY, angle->GetForceDisplay(), false) &&
               g.AddPropertyInt(BK_PI_AN_ANGLE_LINE_WIDTH, angle->GetLineWidth(), false) &&
               g.AddPropertyFloat(BK_PF_AN_ANGLE_ARC_POS, angle->GetArcPosition(), false) &&
               g.AddPropertyColor(BK_PC_AN_ANGLE_LINE_COLOR, angle->GetLineColor(), false) &&
               g.AddPropertyColor(BK_PC_AN_ANGLE_ARC_COLOR, angle->GetArcColor(), false) &&
               g.AddPropertyColor(BK_PC_AN_ANGLE_START_POINT_COLOR, angle->GetStartPointColor(),
                                  false) &&
               g.AddPropertyColor(BK_PC_AN_ANGLE_CENTER_POINT_COLOR,
                                  angle->GetCenterPointColor(), false) &&
               g.AddPropertyColor(BK_PC_AN_ANGLE_END_POINT_COLOR, angle->GetEndPointColor(),
                                  false) &&
               g.AddPropertyString(BK_PS_AN_ANGLE_PREFIX_STRING, angle->GetPrefix(), false) &&
               g.AddPropertyString(BK_PS_AN_ANGLE_POSTFIX_STRING, angle->GetPostfix(), false);
    // An annotation of none of the four classes makes the export fail, so a new kind needs a
    // branch here as well as in CreateAnnotation and ApplyKindProperty.
    return false;
}
} // namespace

// There is no frame set until SetFrameSet is called; until then Notify does nothing and the list
// can still be filled.
BKAnnotationManager::BKAnnotationManager() : m_pFrameSet(nullptr)
{
    SetClassName("BKAnnotationManager");
}

void BKAnnotationManager::Notify()
{
    if (m_pFrameSet)
        m_pFrameSet->UpdateStamp();
}

int BKAnnotationManager::Add(BKAnnotation* annotation)
{
    if (!annotation)
        return -1;
    // A second annotation with an id would be lost when the groups are applied again.
    if (annotation->GetID() < 0 || FindByID(annotation->GetID()))
        annotation->SetID(GetLowestFreeID());
    // The id is settled before the list takes the annotation, as the search for a free one must
    // not count the newcomer. With ids 0, 1 and 3 in use, a second 3 becomes 2.
    if (!m_apAnnotations.Add(annotation))
        return -1;
    // The link to the manager is set after the list has accepted the annotation, so one that is
    // turned away and stays with the caller does not point here.
    annotation->SetManager(this);
    Notify();
    // The annotation was appended, so its index is the new count less one.
    return m_apAnnotations.GetCount() - 1;
}

bool BKAnnotationManager::RemoveByID(int id)
{
    if (!m_apAnnotations.RemoveByID(id))
        return false;
    Notify();
    return true;
}

void BKAnnotationManager::RemoveAll(int type, int category)
{
    // Without a filter the whole list is emptied in one call; the loop below is for a type, a
    // category or both.
    if (type <= 0 && category < 0)
        m_apAnnotations.DeleteItemsFrom(0, -1);
    else
    {
        // Runs from the end because a removal moves the later entries down by one. Going upwards,
        // the entry after a removed one would slip into its place and be skipped.
        for (int i = m_apAnnotations.GetCount() - 1; i >= 0; --i)
        {
            const BKAnnotation* a = m_apAnnotations.Get(i);
            if (a && (type <= 0 || a->GetType() == type) &&
                (category < 0 || a->GetCategoryID() == category))
                m_apAnnotations.RemoveRange(i, 1, true);
        }
    }
    // Stamps the frame set even when nothing matched, unlike RemoveByID.
    Notify();
}

// Uses the filter of RemoveAll: a type of 0 or less and a category below 0 match anything, and
// both conditions must hold. Null entries are not counted, so GetCount(0, -1) can be lower than
// GetNumAnnotations() if the list holds any.
int BKAnnotationManager::GetCount(int type, int category) const
{
    int n = 0;
    for (int i = 0; i < m_apAnnotations.GetCount(); ++i)
    {
        const BKAnnotation* a = m_apAnnotations.Get(i);
        if (a && (type <= 0 || a->GetType() == type) &&
            (category < 0 || a->GetCategoryID() == category))
            ++n;
    }
    return n;
}

BKAnnotation* BKAnnotationManager::GetAnnotation(int index) const
{
    return index >= 0 && index < m_apAnnotations.GetCount() ? m_apAnnotations.Get(index) : nullptr;
}

bool BKAnnotationManager::CreateFromPropertyGroup(const BKPropertyGroup& group)
{
    int id = BKGetGroupContext(group, 1);
    // A group without an id is given -1, which skips the search below and makes Add pick the
    // lowest free id.
    if (id == BK_CONTEXT_NOT_GIVEN)
        id = -1;
    BKAnnotation* target = id >= 0 ? FindByID(id) : nullptr;
    // When the id is found, the type in context 2 is not looked at: the annotation keeps its kind,
    // and properties meant for another kind find no match in it.
    if (!target)
    {
        // The holder deletes the new annotation if Add turns it down, since ownership passes to
        // the list only on success.
        std::unique_ptr<BKAnnotation> fresh(CreateAnnotation(BKGetGroupContext(group, 2)));
        if (!fresh)
            return false;
        // A given id that no annotation has yet is kept by Add, so exporting and importing into an
        // empty list preserves the ids.
        fresh->SetID(id);
        if (Add(fresh.get()) < 0)
            return false;
        // The list owns it from here on. Without the release both the list and the holder would
        // delete it.
        target = fresh.release();
    }
    // Declared per group, so the first link of the next group clears the list again.
    bool linksReplaced = false;
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        // Properties that neither function knows are passed over, and the group still counts as
        // applied.
        if (value && !ApplyCommonProperty(*target, *value, linksReplaced))
            ApplyKindProperty(*target, *value);
    }
    // Add has already notified for a new annotation, but before its properties were set; this call
    // covers the finished state and the update of an existing one.
    Notify();
    return true;
}

// Stops at the first group that could not be added and gives false; this method does not take back
// the groups added before it.
bool BKAnnotationManager::GetPropertyGroups(BKPropertyGroup& parent, int frameSetID) const
{
    for (int i = 0; i < m_apAnnotations.GetCount(); ++i)
    {
        const BKAnnotation* a = m_apAnnotations.Get(i);
        if (!a)
            continue;
        const bool added = BKAddExportedChildGroup(
            parent,
            [&](BKPropertyGroupAPI& g)
            {
                g.SetClassType(BK_CT_ANNOTATION);
                // All three contexts are needed: CreateFromPropertyGroup finds the annotation by
                // context 1 and builds it from context 2.
                if (g.GetNumContexts() < 3)
                    return false;
                g.SetContext(0, frameSetID);
                g.SetContext(1, a->GetID());
                g.SetContext(2, a->GetType());
                return AddCommonProperties(g, *a) && AddKindProperties(g, *a);
            });
        if (!added)
            return false;
    }
    return true;
}

void BKAnnotationManager::Draw(BKDrawContext& drawContext, const BKFeatureFrame& frame) const
{
    // With no annotations the view queries below are spared.
    if (m_apAnnotations.GetCount() == 0)
        return;
    BKVector eye;
    drawContext.GetEyePosition(&eye);
    BKVector direction;
    drawContext.GetViewDirection(direction);
    BKPartitionerPlanes planes;
    // If the planes are not available culling is off and the visible annotations are all drawn,
    // rather than none.
    const bool culling = drawContext.GetFrustumPlanes(planes, false);
    for (int i = 0; i < m_apAnnotations.GetCount(); ++i)
    {
        const BKAnnotation* a = m_apAnnotations.Get(i);
        // Visibility is tested first, so hidden annotations cost no view test. Eye, direction and
        // planes were fetched once before the loop and are the same for the whole list.
        if (!a || !a->IsVisible() || (culling && !a->IsInView(eye, direction, planes)))
            continue;
        a->Draw(drawContext, frame);
    }
}
