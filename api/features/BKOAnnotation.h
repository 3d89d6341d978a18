// Annotations of a frame set: the anchor record that fixes an annotation to a model item or a
// point, the base of all annotation kinds and the distance measurement between two anchors.
// The annotation manager of the frame set owns them; drawing and picking come with the kinds.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>

class BKAnnotationManager;

// Display options of a distance measurement.
enum
{
    BK_PB_AN_DIST_SHOW_DISTANCE = 20036,
    BK_PB_AN_DIST_SHOW_DISTANCE_COMP = 20037,
    BK_PB_AN_DIST_DRAW_LINE = 20038,
    BK_PB_AN_DIST_DRAW_START_AND_END = 20039,
    BK_PB_AN_DIST_FORCE_DISPLAY = 20040,
};

// Annotation kinds as GetType reports them.
enum
{
    BK_ANNOTATION_NOTE = 1,
    BK_ANNOTATION_DISTANCE = 2,
    BK_ANNOTATION_LINE = 3,
    BK_ANNOTATION_ANGLE = 5,
};

// What an annotation is fixed to: a pick item type (1 node, 11 3D coordinate, ...), the item
// in its part and a stored position. Copied by value; nothing is resolved when it is set.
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

private:
    int32_t m_iType;
    BKPartItem m_PartItem;
    // Undefined (FLT_MAX) until set.
    BKVector m_vPosition;
};

class BKAnnotation : public BKObject
{
public:
    BKAnnotation();
    ~BKAnnotation() override;
    BKAnnotation(const BKAnnotation&) = delete;
    BKAnnotation& operator=(const BKAnnotation&) = delete;

    // 0 here; the kinds return theirs.
    virtual int GetType() const;

    int GetID() const { return m_iID; }
    void SetID(int id);
    bool HasID(int id) const { return m_iID == id; }
    BKString GetName() const { return m_sName; }
    void SetName(const BKString& name);
    int GetCategoryID() const { return m_iCategoryID; }
    void SetCategoryID(int id);
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible);

    // Set by the manager that takes the annotation.
    void SetManager(BKAnnotationManager* manager) { m_pManager = manager; }
    BKAnnotationManager* GetManager() const { return m_pManager; }
    // The frame set that shows the annotation is redrawn.
    void Notify();

private:
    int32_t m_iID;
    BKString m_sName;
    int32_t m_iCategoryID;
    bool m_bVisible;
    BKAnnotationManager* m_pManager;
};

// The distance between two anchors, shown as a line with end markers and a label.
class BKAnnotationDistance : public BKAnnotation
{
public:
    BKAnnotationDistance();

    int GetType() const override { return BK_ANNOTATION_DISTANCE; }

    void SetStartAnchor(const BKAnnotationAnchor& anchor);
    const BKAnnotationAnchor& GetStartAnchor() const { return m_StartAnchor; }
    void SetEndAnchor(const BKAnnotationAnchor& anchor);
    const BKAnnotationAnchor& GetEndAnchor() const { return m_EndAnchor; }

    void SetShowDistance(bool on);
    bool GetShowDistance() const { return m_bShowDistance; }
    void SetShowComponents(bool on);
    bool GetShowComponents() const { return m_bShowComponents; }
    void SetDrawLine(bool on);
    bool GetDrawLine() const { return m_bDrawLine; }
    void SetDrawStartAndEnd(bool on);
    bool GetDrawStartAndEnd() const { return m_bDrawStartAndEnd; }
    // The label stays visible behind the model.
    void SetForceDisplay(bool on);
    bool GetForceDisplay() const { return m_bForceDisplay; }

private:
    // Stores the option and notifies.
    void SetOption(bool& option, bool on);

    BKAnnotationAnchor m_StartAnchor;
    BKAnnotationAnchor m_EndAnchor;
    bool m_bShowDistance;
    bool m_bShowComponents;
    bool m_bDrawLine;
    bool m_bDrawStartAndEnd;
    bool m_bForceDisplay;
};
