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
class BKFrame;
class BKFrameSet;
class BKPropertyGroup;
class BKPropertyGroupAPI;
struct BKFrameReference;

// Properties of the animation control (class 103) and of one of its steps (class 104).
enum : int
{
    BK_PI_AC_NUM_ANIMATION_FRAMES = 3001,
    BK_PB_AC_ANIMATION_RUNNING = 3002,
    BK_PI_AC_ANIMATION_DIR = 3003,
    BK_PB_AC_CYCLE = 3004,
    BK_PB_AC_PARTICLE_ANIMATION = 3005,
    BK_PI_AC_FIRST_FRAME_DELAY = 3006,
    BK_PI_AC_LAST_FRAME_DELAY = 3007,
    BK_PI_AC_FRAME_CHANGE_DELAY = 3008,
    BK_PI_AF_FRAME_SET_INDEX = 3501,
    BK_PI_AF_FRAME_INDEX = 3502,
    BK_PI_AF_NUM_PARTICLE_STEPS = 3503,
    BK_PI_AF_FRAME_SET_ID = 3504,
};

// What the animation control needs of the view whose frames it animates. The library's view
// implements it.
class BKAnimatedView
{
public:
    virtual ~BKAnimatedView() = default;

    virtual int GetID() const = 0;
    virtual int GetNumFrameSets() const = 0;
    // No index check.
    virtual BKFrameSet* GetFrameSet(int i) const = 0;
    // The index of the frame set with the id, -1 when the view has none.
    virtual int FindFrameSet(int id) const = 0;
    // Frames of the frame set at the index, no index check.
    virtual int GetNumFrames(int i) const = 0;
    // Null when the view has no such frame.
    virtual const BKFrame* GetFrame(int frameSetIndex, int frameIndex) const = 0;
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
    // Time steps of the particle traces inside this frame; 0 (or less) counts as 1.
    int32_t particleSteps = 100;

    BKAnimationFrame() = default;
    BKAnimationFrame(int frameSet, int frame) : frameSetIndex(frameSet), frameIndex(frame) {}
    int GetNumSteps() const { return particleSteps > 0 ? particleSteps : 1; }
};

class BKAnimationControl : public BKObject, public BKErrorBase
{
public:
    BKAnimationControl();
    BKAnimationControl(const BKAnimationControl&) = delete;
    BKAnimationControl& operator=(const BKAnimationControl&) = delete;

    void SetView(BKAnimatedView* view) { m_pView = view; }
    BKAnimatedView* GetView() const { return m_pView; }
    // Stopped, forward, no cycle, no steps, no particle animation, delays of 40 ms.
    void Reset();

    // False when unchanged; tells the view manager so that it starts or stops the clock.
    bool SetAnimationRunning(bool running);
    bool IsAnimationRunning() const { return m_bRunning; }
    // 0 forward, 1 backward (anything else is forward): the requested direction and the one
    // in use. While cycling the one in use turns at the ends.
    void SetAnimationDirection(int direction);
    int GetAnimationDirection() const { return m_iRequestedDirection; }
    int GetCurrentDirection() const { return m_iCurrentDirection; }
    // Back and forth instead of wrapping; switched off, the requested direction applies.
    void SetCycle(bool cycle);
    bool GetCycle() const { return m_bCycle; }
    // Steps through the time steps of the frames' particle traces.
    void SetParticleAnimation(bool on) { m_bParticleAnimation = on; }
    bool GetParticleAnimation() const { return m_bParticleAnimation; }
    int GetParticleStep() const { return m_iParticleStep; }
    float GetParticleTime() const { return m_fParticleTime; }
    void SetFrameChangeDelay(int ms, bool alsoFirstAndLast);
    void SetFirstFrameDelay(int ms) { m_iFirstFrameDelay = ms; }
    void SetLastFrameDelay(int ms) { m_iLastFrameDelay = ms; }
    int GetFrameChangeDelay() const { return m_iFrameChangeDelay; }
    int GetFirstFrameDelay() const { return m_iFirstFrameDelay; }
    int GetLastFrameDelay() const { return m_iLastFrameDelay; }

    int GetNumAnimationFrames() const { return m_aFrames.GetCount(); }
    const BKAnimationFrame& GetAnimationFrame(int i) const { return m_aFrames[i]; }
    const BKAnimationFrame* GetCurrentAnimationFrame() const;
    int AddAnimationFrame(const BKAnimationFrame& frame);
    // Keeps the first n steps (new ones name no frame); 0 empties the list. A count below 0
    // or above the frame generator's frame cap is refused.
    bool SetNumAnimationFrames(int n);
    // The frames, or in particle mode their particle steps; saturates at INT_MAX.
    int GetNumAnimationSteps() const;
    int GetCurrentAnimationStep() const;
    // Loops completed since the set-up: each wrap, and when cycling each turn back into the
    // requested direction.
    int GetNumFinishedLoops() const { return m_iNumFinishedLoops; }

    // One step for every frame of every frame set of the view, in order.
    bool SetupAnimation();
    // Drops the steps naming frames the view no longer holds.
    bool RemoveInvalidFrames();
    bool SetCurrentAnimationFrame(int index);
    // A frame index, or in particle mode a step counted over all frames' particle steps.
    bool SetCurrentAnimationStep(int step);
    // One step in the direction (0 forward, 1 backward): a particle step inside the frame
    // when particle is set and particle animation on, else the next frame. At an end it
    // wraps when wrapAllowed, or turns when cycleAllowed and cycling is on. False when
    // nothing changed.
    bool Advance(int direction, bool particle, bool wrapAllowed, bool cycleAllowed);
    // The clock's tick: moves on once the current step's delay has passed; true when the
    // step changed. The current index is reported.
    bool UpdateAnimation(int* index);

    // Matches the flipbook to the steps and the viewport; with reset every cached image is
    // dirty, with flagStale those older than their frame set's or the view's stamp.
    bool UpdateFlipbookAnimation(bool reset, bool flagStale);
    bool ResetFlipbookAnimation() { return UpdateFlipbookAnimation(true, true); }

    // Property groups: class 103 for the control, class 104 for each step (context 1 the
    // step's index).
    bool ApplyAnimationControlSettings(const BKPropertyGroup& group);
    bool ApplyAllPropertyGroups(const BKPropertyGroup& root);
    bool GetPropertyGroup(BKPropertyGroupAPI& group) const;
    bool GetAllPropertyGroups(BKPropertyGroup& root);

    // Milliseconds of the monotonic clock the delays are measured with; tests replace it.
    using Clock = unsigned int (*)();
    void SetClock(Clock clock) { m_pClock = clock; }

private:
    bool ApplyCurrentFrame();
    void ApplyAnimationFrameSettings(const BKPropertyGroup& group, BKAnimationFrame& frame);
    int GetDelay() const;
    int GetNextFrameIndex(bool backward, bool cycle, bool& wrapped) const;
    bool IsAtEnd(int direction) const;
    // The particle step after step (or the first one in the direction with start) and its
    // time; false when the frame has no time range, or without start when the frame's steps
    // are used up in that direction.
    bool AdvanceParticleStep(int direction, const BKAnimationFrame& frame, bool start, int& step,
                             float& time) const;
    // The time range of the particle traces of the step's frame; false when the view has no
    // such frame or the range is not valid.
    bool GetParticleTimeRange(const BKAnimationFrame& frame, BKFloatRange& range) const;
    // Steps of the frames before frame index.
    int64_t GetStepsBefore(int index) const;
    void CountLoop();
    void CountTurn(int newDirection);

    BKAnimatedView* m_pView;
    bool m_bRunning;
    int32_t m_iRequestedDirection;
    int32_t m_iCurrentDirection;
    bool m_bCycle;
    BKOArray<BKAnimationFrame> m_aFrames;
    int32_t m_iCurrent;
    bool m_bParticleAnimation;
    int32_t m_iParticleStep;
    float m_fParticleTime;
    int32_t m_iNumFinishedLoops;
    int32_t m_iFirstFrameDelay;
    int32_t m_iLastFrameDelay;
    int32_t m_iFrameChangeDelay;
    unsigned int m_uLastChangeTime;
    Clock m_pClock;
};
