// BKAnimationControl, the animation of one view: the list of steps, each naming one frame of
// one of the view's frame sets, the current step, the running flag and the frame delays; it
// keeps the view's flipbook (cached images of the steps) matching the steps.
#pragma once

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"

#include <cstdint>

class BKView;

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

    void SetView(BKView* view) { m_pView = view; }
    BKView* GetView() const { return m_pView; }
    void Reset();

    // False when unchanged; tells the view manager so that it starts or stops the clock.
    bool SetAnimationRunning(bool running);
    bool IsAnimationRunning() const { return m_bRunning; }
    // 0 forward, 1 backward; the steps and the clock's ticks go that way.
    void SetAnimationDirection(int direction) { m_iDirection = direction == 1 ? 1 : 0; }
    int GetAnimationDirection() const { return m_iDirection; }
    void SetFrameChangeDelay(int ms, bool alsoFirstAndLast);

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

    // Milliseconds of the monotonic clock the delays are measured with; tests replace it.
    using Clock = unsigned int (*)();
    void SetClock(Clock clock) { m_pClock = clock; }

private:
    bool ApplyCurrentFrame();
    int GetDelay() const;

    BKView* m_pView;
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
