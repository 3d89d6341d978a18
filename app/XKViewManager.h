// The application's view manager: the library's view manager with the operations that
// animate all views together (the Animation menu, the re-armed animation after a case
// assignment), the multi-case animation that plays every case of the file in one view, and
// the application's data clean-up, which frees what none of its views shows.
#pragma once

#include "BKOViewManager.h"
#include "XKApplication.h"
#include "XKCaseInfo.h"

#include <QCoreApplication>
#include <QMap>

class BKKavrioAPIInstance;

class XKViewManager : public BKViewManager, public XKDataCleaner
{
    Q_DECLARE_TR_FUNCTIONS(XKViewManager)

public:
    explicit XKViewManager(BKDisplayManager* displayManager);
    ~XKViewManager() override;

    // Replaces the instance's view manager by an application view manager and makes it the
    // application's data cleaner; false when the instance has no display manager or memory
    // runs out. The application's installer hook.
    static bool install(BKKavrioAPIInstance* instance);
    // The running library instance's view manager when it is the application's, else null.
    static XKViewManager* instance();

    // True when every view has more than one animation frame (also without views).
    bool canAnimateAll() const;
    // The views with a case and a render context that have more than one frame to show
    // (several frame sets, or a current frame set without exactly one frame), in view order.
    BKIntArray animatedViewIds() const;
    // Builds the animation frames of the listed views that have at most one; the first that
    // fails is shown in an error box and ends the set-up with false. An empty list is false.
    bool setupAnimation(const BKIntArray& viewIds);
    // Starts every view with a render context and more than one step, in step with the
    // view of the most steps; views without a render context stop. True when a running
    // flag changed.
    bool playAnimation();
    // Stops every view; with gotoFirst the views of several steps go back to their first.
    bool stopAnimation(bool gotoFirst);
    // One step in each view's direction on every view of at least two steps.
    bool stepAnimation();
    // 0 forward, 1 backward, for every view.
    bool setAnimationMode(int direction);
    // Shows animation frame index in every view that is not running and has it.
    bool gotoFrame(int index);
    // One animation in the active view through all frames of every case of the open file,
    // case after case in ascending case id. False without an active view.
    bool setupMultiCaseAnimation();
    // The same on the given view with the given cases.
    bool setupMultiCaseAnimation(BKView* view, const QMap<int, XKCaseInfo>& cases);

    // Deletes the frames of every frame set that no view shows, superimposes or animates,
    // and releases the states of every database that none of the shown frame sets reads.
    // Views that the current viewport layout set aside count as showing their cases: a
    // larger layout hands them back. The frame sets and databases stay and rebuild or
    // reread on demand.
    void releaseUnusedData() override;
};
