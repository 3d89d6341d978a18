// The common base of the sub-objects of a view's settings block: the back-pointer to the
// block, through which every setter reports its change so that the view takes a new stamp.
#pragma once

#include "BKOObject.h"

class BKViewSettings;

class BKViewSettingsItem : public BKObject
{
public:
    BKViewSettingsItem() = default;
    // A copy starts without an owner.
    BKViewSettingsItem(const BKViewSettingsItem& other) : BKObject(other) {}
    BKViewSettingsItem& operator=(const BKViewSettingsItem&) = delete;

    void SetSettings(BKViewSettings* settings) { m_pSettings = settings; }
    BKViewSettings* GetSettings() const { return m_pSettings; }

protected:
    // Tells the owning block, when there is one.
    void Notify() const;
    template <class T> void Store(T& field, const T& value)
    {
        field = value;
        Notify();
    }

private:
    BKViewSettings* m_pSettings = nullptr;
};
