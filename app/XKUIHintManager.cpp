/*
 * Holds one map and one current id for each kind of hint, all starting empty and at -1. Hints
 * enter themselves through instance() as they are constructed, the setters choose among the
 * registered ids, and the getters look the current id up again on each call.
 */
#include "XKUIHintManager.h"

namespace
{
// Null before any constructor of a static object runs, so hints in different source files can call
// instance() in any order.
XKUIHintManager* s_pHintManager = nullptr;

// Current is taken only while it is -1: registering 1003 and then 1002 leaves 1003 current.
template <class Hint> void RegisterHint(QMap<int, Hint*>& map, int& current, int id, Hint* hint)
{
    map.insert(id, hint);
    if (current == -1)
        current = id;
}

template <class Hint> bool SetCurrent(const QMap<int, Hint*>& map, int& current, int id)
{
    if (!map.contains(id))
        return false;
    current = id;
    return true;
}
} // namespace

XKUIHintManager::XKUIHintManager() = default;

XKUIHintManager* XKUIHintManager::instance()
{
    if (!s_pHintManager)
        s_pHintManager = new XKUIHintManager;
    return s_pHintManager;
}

// Deletes the maps but not the hints in them; a later instance() call starts with an empty
// manager.
void XKUIHintManager::destroyInstance()
{
    delete s_pHintManager;
    s_pHintManager = nullptr;
}

void XKUIHintManager::registerMediaHint(int id, XKUIMediaHint* hint)
{
    RegisterHint(m_mapMediaHints, m_iCurrentMediaID, id, hint);
}

void XKUIHintManager::registerInputHint(int id, XKUIInputHint* hint)
{
    RegisterHint(m_mapInputHints, m_iCurrentInputID, id, hint);
}

void XKUIHintManager::registerApplicationHint(int id, XKUIApplicationHint* hint)
{
    RegisterHint(m_mapApplicationHints, m_iCurrentApplicationID, id, hint);
}

bool XKUIHintManager::setCurrentMediaId(int id)
{
    return SetCurrent(m_mapMediaHints, m_iCurrentMediaID, id);
}

bool XKUIHintManager::setCurrentInputId(int id)
{
    return SetCurrent(m_mapInputHints, m_iCurrentInputID, id);
}

bool XKUIHintManager::setCurrentApplicationId(int id)
{
    return SetCurrent(m_mapApplicationHints, m_iCurrentApplicationID, id);
}

bool XKUIHintManager::setInputOverride(bool enable, int id)
{
    if (!enable)
    {
        m_iInputOverrideID = -1;
        return true;
    }
    // -1 marks "no override", so it cannot serve as a profile id. A refused id leaves an earlier
    // override in place.
    if (id == -1)
        return false;
    return SetCurrent(m_mapInputHints, m_iInputOverrideID, id);
}

XKUIMediaHint* XKUIHintManager::currentMediaHint() const
{
    return m_mapMediaHints.value(m_iCurrentMediaID, nullptr);
}

XKUIInputHint* XKUIHintManager::currentInputHint() const
{
    return m_mapInputHints.value(hasInputOverride() ? m_iInputOverrideID : m_iCurrentInputID,
                                 nullptr);
}

XKUIApplicationHint* XKUIHintManager::currentApplicationHint() const
{
    return m_mapApplicationHints.value(m_iCurrentApplicationID, nullptr);
}
