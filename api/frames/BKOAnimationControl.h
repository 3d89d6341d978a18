// BKAnimationControl, the animation of one view: the list of steps, each naming one frame of
// one of the view's frame sets, the current step, the running flag and the frame delays; it
// keeps the view's flipbook (cached images of the steps) matching the steps.
#pragma once

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKDrawContext;
class BKFrameSet;
class BKPropertyGroup;
struct BKFrameReference;

// What the animation control needs of the view whose frames it animates. The library's view
// implements it.
class BKAnimatedView
{
public:
    virtual ~BKAnimatedView() = default;

    virtual int GetNumFrameSets() const = 0;
    // No index check.
    virtual BKFrameSet* GetFrameSet(int i) const = 0;
    // Frames of the frame set at the index, no index check.
    virtual int GetNumFrames(int i) const = 0;
    // (-1, -1) is valid, and so is frame -1 of an existing frame set.
    virtual bool IsValidFrameRef(int frameSetIndex, int frameIndex) const = 0;
    virtual BKFrameReference& GetCurrentFrameRef() = 0;
    virtual bool SetCurrentFrame(const BKFrameReference& frame) = 0;
    // The view's change stamp; a cached image older than it is stale.
    virtual unsigned int GetStamp() const = 0;
    // Viewport width and height in pixels.
    virtual BKIntPair GetViewportSize() const = 0;
    // Null while the view has no draw context.
    virtual BKDrawContext* GetDrawContext() = 0;
    // A control started or stopped: the view's view manager matches its animation clock to
    // the running animations.
    virtual void UpdateAnimationTimer() = 0;
};

struct BKAnimationFrame
{
    int32_t frameSetIndex = -1;
    int32_t frameIndex = -1;
    // Milliseconds; negative means the control's delays apply.
    float duration = -1.0f;

    BKAnimationFrame() = default;
    BKAnimationFrame(int frameSet, int frame) : frameSetIndex(frameSet), frameIndex(frame) {}
};

class BKAnimationControl : public BKObject, public BKErrorBase
{
public:
    BKAnimationControl();
    BKAnimationControl(const BKAnimationControl&) = delete;
    BKAnimationControl& operator=(const BKAnimationControl&) = delete;

    void SetView(BKAnimatedView* view) { m_pView = view; }
    BKAnimatedView* GetView() const { return m_pView; }
    void Reset();

    // False when unchanged; tells the view manager so that it starts or stops the clock.
    bool SetAnimationRunning(bool running);
    bool IsAnimationRunning() const { return m_bRunning; }
    // 0 forward, 1 backward; the steps and the clock's ticks go that way.
    void SetAnimationDirection(int direction) { m_iDirection = direction == 1 ? 1 : 0; }
    int GetAnimationDirection() const { return m_iDirection; }
    void SetFrameChangeDelay(int ms, bool alsoFirstAndLast);
    int GetFrameChangeDelay() const { return m_iFrameChangeDelay; }
    int GetFirstFrameDelay() const { return m_iFirstFrameDelay; }
    int GetLastFrameDelay() const { return m_iLastFrameDelay; }

    int GetNumAnimationFrames() const { return m_aFrames.GetCount(); }
    const BKAnimationFrame& GetAnimationFrame(int i) const { return m_aFrames[i]; }
    const BKAnimationFrame* GetCurrentAnimationFrame() const;
    int AddAnimationFrame(const BKAnimationFrame& frame);
    // Keeps the first n steps (new ones name no frame); 0 empties the list.
    bool SetNumAnimationFrames(int n);
    int GetNumAnimationSteps() const { return m_aFrames.GetCount(); }
    int GetCurrentAnimationStep() const { return m_iCurrent; }

    // One step for every frame of every frame set of the view, in order.
    bool SetupAnimation();
    // Drops the steps naming frames the view no longer holds.
    bool RemoveInvalidFrames();
    bool SetCurrentAnimationFrame(int index);
    bool SetCurrentAnimationStep(int step) { return SetCurrentAnimationFrame(step); }
    // Moves one step in the direction, wrapping at the ends; false when the step stayed.
    bool Advance();
    // The clock's tick: moves on once the current step's delay has passed; true when the
    // step changed. The current index is reported.
    bool UpdateAnimation(int* index);

    // Matches the flipbook to the steps and the viewport; with reset every cached image is
    // dirty, with flagStale those older than their frame set's or the view's stamp.
    bool UpdateFlipbookAnimation(bool reset, bool flagStale);
    bool ResetFlipbookAnimation() { return UpdateFlipbookAnimation(true, true); }

    // The view's tree: class 103 groups to the control, class 104 groups to the frame whose
    // index is context 1.
    bool ApplyAllPropertyGroups(const BKPropertyGroup& tree);
    // Appends the class 103 group and one class 104 group per animation frame.
    bool GetAllPropertyGroups(BKPropertyGroup& tree) const;

    // Milliseconds of the monotonic clock the delays are measured with; tests replace it.
    using Clock = unsigned int (*)();
    void SetClock(Clock clock) { m_pClock = clock; }

private:
    bool ApplyCurrentFrame();
    int GetDelay() const;

    BKAnimatedView* m_pView;
    bool m_bRunning;
    int32_t m_iDirection;
    BKOArray<BKAnimationFrame> m_aFrames;
    int32_t m_iCurrent;
    int32_t m_iFirstFrameDelay;
    int32_t m_iLastFrameDelay;
    int32_t m_iFrameChangeDelay;
    unsigned int m_uLastChangeTime;
    Clock m_pClock;
};
