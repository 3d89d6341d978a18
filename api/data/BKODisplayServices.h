// What the data model needs of the display side, which lives in higher layers: the view
// manager takes and stops the animation clock, and the database cleanup asks every frame
// set which database and which results it uses. The display manager implements these and
// is created through the installed creator.
#pragma once

#include "BKOObject.h"
#include "BKOString.h"

class BKDatabase;
class BKIntPairArray;
class BKKavrioAPIInstance;
class BKTimerControl;

class BKFrameSetUsage
{
public:
    virtual ~BKFrameSetUsage() = default;
    // The database the frame set's frame generator reads, or null.
    virtual const BKDatabase* GetDatabaseConst() const = 0;
    // Add the (result id, section id) pairs in use without duplicates; answer the count.
    virtual int GetUsedScalarResultIDs(BKIntPairArray& ids) const = 0;
    virtual int GetUsedVectorResultIDs(BKIntPairArray& ids) const = 0;
};

class BKViewManagerServices
{
public:
    virtual ~BKViewManagerServices() = default;
    // Keeps the control (deleting it with itself); a different held control is stopped and
    // deleted first.
    virtual void SetTimerControl(BKTimerControl* control) = 0;
    virtual void StopTimer() = 0;
    // One animation tick: advances the animations, draws the changed views and re-arms the
    // one-shot clock. Runs on the GUI thread when the clock's message arrives.
    virtual void UpdateAnimation() = 0;
    // A frame generator rebuilt the frame set with the id: every view validates its current
    // frame and drops animation steps whose frames are gone.
    virtual void OnFrameSetChanged(int frameSetID) { (void)frameSetID; }
    // The printf format of numbers drawn in the views.
    virtual BKString GetNumberFormat() const { return BKString(u"%g"); }
};

class BKDisplayManagerServices : public BKObject
{
public:
    virtual BKViewManagerServices* GetViewManagerServices() = 0;
    // The frame sets of the frame-set manager.
    virtual int GetNumFrameSets() const = 0;
    virtual const BKFrameSetUsage* GetFrameSetUsage(int i) const = 0;
    // Empties the display when a file closes: every view loses its frame sets, and the
    // frame sets and 2D-plot curves are deleted. A display that holds none has nothing to do.
    virtual void Clear() {}
};

// Null when the display manager cannot be made.
using BKDisplayManagerCreator = BKDisplayManagerServices* (*)(BKKavrioAPIInstance* instance);
// While none is installed the library instance runs without a display manager.
void BKSetDisplayManagerCreator(BKDisplayManagerCreator creator);
BKDisplayManagerCreator BKGetDisplayManagerCreator();
