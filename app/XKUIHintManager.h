// The registry of the UI hints: branding (media), navigation profile (input) and feature
// flags (application), each kind by id, with one current id per kind and an optional
// override of the navigation profile. The maps do not own the hints.
#pragma once

#include <QMap>

class XKUIApplicationHint;
class XKUIInputHint;
class XKUIMediaHint;

class XKUIHintManager
{
public:
    XKUIHintManager();

    // Created on the first call (the first hint constructor makes it during static
    // initialisation); destroyInstance deletes it at the end of the run.
    static XKUIHintManager* instance();
    static void destroyInstance();

    // Replaces an earlier hint under the same id; the first id of a kind becomes current.
    void registerMediaHint(int id, XKUIMediaHint* hint);
    void registerInputHint(int id, XKUIInputHint* hint);
    void registerApplicationHint(int id, XKUIApplicationHint* hint);

    // False, changing nothing, when no hint of the kind stands under id.
    bool setCurrentMediaId(int id);
    bool setCurrentInputId(int id);
    bool setCurrentApplicationId(int id);
    // enable false clears the override; true sets it to a registered profile id.
    bool setInputOverride(bool enable, int id);
    bool hasInputOverride() const { return m_iInputOverrideID != -1; }

    int currentMediaId() const { return m_iCurrentMediaID; }
    int currentInputId() const { return m_iCurrentInputID; }
    int currentApplicationId() const { return m_iCurrentApplicationID; }
    int inputOverrideId() const { return m_iInputOverrideID; }

    XKUIMediaHint* currentMediaHint() const;
    // The override's profile while one is set.
    XKUIInputHint* currentInputHint() const;
    XKUIApplicationHint* currentApplicationHint() const;

    const QMap<int, XKUIInputHint*>& inputHints() const { return m_mapInputHints; }
    const QMap<int, XKUIMediaHint*>& mediaHints() const { return m_mapMediaHints; }
    const QMap<int, XKUIApplicationHint*>& applicationHints() const
    {
        return m_mapApplicationHints;
    }

private:
    QMap<int, XKUIInputHint*> m_mapInputHints;
    QMap<int, XKUIMediaHint*> m_mapMediaHints;
    QMap<int, XKUIApplicationHint*> m_mapApplicationHints;
    int m_iCurrentInputID = -1;
    int m_iInputOverrideID = -1;
    int m_iCurrentMediaID = -1;
    int m_iCurrentApplicationID = -1;
};
