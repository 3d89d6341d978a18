// Navigation profiles: how the mouse buttons and keyboard modifiers of a mouse event map
// to the mouse actions of a view widget.
#pragma once

#include <QString>
#include <Qt>

class QMouseEvent;

enum XKUIMouseActionType
{
    XKMA_ZOOM = 0, // walk while the view navigates in walk mode
    XKMA_ROTATE = 1,
    XKMA_PAN = 2,
    XKMA_SELECT = 3, // in the main window's selection mode
    XKMA_RUBBERBAND_ZOOM = 4,
    XKMA_LOOK_AT = 5, // look at the picked point along its normal
    XKMA_ROLL = 6,
    XKMA_SET_ROTATION_POINT = 7,
    XKMA_SELECT_PART = 8,
    XKMA_SELECT_NODE = 9,
    XKMA_SELECT_ELEMENT = 10,
    XKMA_MEASURE_FIRST = 11,
    XKMA_MEASURE_SECOND = 12,
    XKMA_HIDE_PART = 13,    // a miss shows every part again
    XKMA_CONTEXT_MENU = 14, // on release
    XKMA_NONE = 15,
    XKMA_UNSET = 16
};

// Primary (on press), navigation (while dragging) and secondary (on release) action.
struct XKUIMouseAction
{
    XKUIMouseActionType m_ePrimary = XKMA_NONE;
    XKUIMouseActionType m_eNavigation = XKMA_NONE;
    XKUIMouseActionType m_eSecondary = XKMA_NONE;

    XKUIMouseAction() = default;
    // A code alone: (code, none, none).
    XKUIMouseAction(XKUIMouseActionType primary) : m_ePrimary(primary) {}
    XKUIMouseAction(XKUIMouseActionType primary, XKUIMouseActionType navigation,
                    XKUIMouseActionType secondary)
        : m_ePrimary(primary), m_eNavigation(navigation), m_eSecondary(secondary)
    {
    }

    // What follows a finished special action: the second measuring point after the first.
    XKUIMouseAction followUpAction() const;
    bool operator==(const XKUIMouseAction& other) const
    {
        return m_ePrimary == other.m_ePrimary && m_eNavigation == other.m_eNavigation &&
               m_eSecondary == other.m_eSecondary;
    }
};

class XKUIInputHint
{
public:
    // Registers the profile under its own id.
    explicit XKUIInputHint(int id);
    virtual ~XKUIInputHint();
    XKUIInputHint(const XKUIInputHint&) = delete;
    XKUIInputHint& operator=(const XKUIInputHint&) = delete;

    int id() const { return m_iID; }

    virtual QString name() const = 0;
    virtual XKUIMouseAction mouseAction(const QMouseEvent* event) const = 0;
    // The held modifiers make the profile's mapping win over a special mouse mode.
    virtual bool hasActionModifier(const QMouseEvent* event) const = 0;
    virtual bool invertZoom() const;

    // The action for no button with the modifiers Qt reports now: a view's idle action.
    XKUIMouseAction mouseActionForModifiers() const;

    // For Qt::Key_F2, F3 and F4: whether the key is down at this moment; false for others.
    static bool isFunctionKeyHeld(int key);
    // The query behind isFunctionKeyHeld; null restores the X keyboard state query.
    typedef bool (*KeyStateQuery)(int key);
    static void setKeyStateQuery(KeyStateQuery query);

    // One row of a mapping table: the buttons held and the action for no modifier, Shift
    // alone, Ctrl alone and any other combination.
    struct MappingRow
    {
        Qt::MouseButtons buttons;
        XKUIMouseAction none;
        XKUIMouseAction shift;
        XKUIMouseAction ctrl;
        XKUIMouseAction other;
    };
    // No action for buttons that no row names.
    template <size_t N>
    static XKUIMouseAction lookUp(const MappingRow (&rows)[N], const QMouseEvent* event)
    {
        return lookUp(rows, N, event);
    }
    static XKUIMouseAction lookUp(const MappingRow* rows, size_t count, const QMouseEvent* event);

protected:
    void registerAlsoUnder(int id);
    static bool hasCtrlOrShift(const QMouseEvent* event);

private:
    int m_iID;
};
