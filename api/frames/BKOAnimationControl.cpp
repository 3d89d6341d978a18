#include "BKOAnimationControl.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPropertyGroup.h"
#include "KavClock.h"

#include <cfloat>
#include <climits>
#include <memory>
#include <new>

namespace
{
constexpr int kDefaultDelay = 40;

int Saturated(int64_t n)
{
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// Context k of the group; false beyond its list and for plain groups.
bool GetContext(const BKPropertyGroup& group, int k, int& context)
{
    const auto* api = dynamic_cast<const BKPropertyGroupAPI*>(&group);
    if (!api || k >= api->GetNumContexts())
        return false;
    context = api->GetContext(k);
    return true;
}

// The spacing of a frame's particle steps over its time range.
float ParticleTimeStep(const BKFloatRange& range, int steps)
{
    const float length = range.maximum - range.minimum;
    return steps == 1 ? length : length / static_cast<float>(steps - 1);
}

float ParticleTimeOfStep(const BKFloatRange& range, int step, float h)
{
    float time = range.minimum + static_cast<float>(step) * h;
    range.Clamp(time);
    return time;
}
} // namespace

BKAnimationControl::BKAnimationControl()
    : m_pView(nullptr), m_bRunning(false), m_iRequestedDirection(0), m_iCurrentDirection(0),
      m_bCycle(false), m_iCurrent(0), m_bParticleAnimation(false), m_iParticleStep(0),
      m_fParticleTime(0.0f), m_iNumFinishedLoops(0), m_iFirstFrameDelay(kDefaultDelay),
      m_iLastFrameDelay(kDefaultDelay), m_iFrameChangeDelay(kDefaultDelay), m_uLastChangeTime(0),
      m_pClock(KavMonotonicMs)
{
    SetClassName("BKAnimationCont");
}

void BKAnimationControl::Reset()
{
    m_bRunning = false;
    m_iRequestedDirection = m_iCurrentDirection = 0;
    m_bCycle = false;
    m_aFrames.SetSize(0);
    m_iCurrent = 0;
    m_bParticleAnimation = false;
    m_iParticleStep = 0;
    m_fParticleTime = 0.0f;
    m_iNumFinishedLoops = 0;
    m_iFirstFrameDelay = m_iLastFrameDelay = m_iFrameChangeDelay = kDefaultDelay;
    m_uLastChangeTime = 0;
}

bool BKAnimationControl::SetAnimationRunning(bool running)
{
    if (running == m_bRunning)
        return false;
    m_bRunning = running;
    if (!m_pView)
        return true;
    m_pView->UpdateAnimationTimer();
    BKDrawContext* dc = m_pView->GetDrawContext();
    if (dc && dc->GetFlipbookAnimation().IsEnabled())
        dc->ResetBoundTexture();
    return true;
}

void BKAnimationControl::SetAnimationDirection(int direction)
{
    m_iRequestedDirection = m_iCurrentDirection = direction == 1 ? 1 : 0;
}

void BKAnimationControl::SetCycle(bool cycle)
{
    m_bCycle = cycle;
    if (!cycle)
        m_iCurrentDirection = m_iRequestedDirection;
}

void BKAnimationControl::SetFrameChangeDelay(int ms, bool alsoFirstAndLast)
{
    m_iFrameChangeDelay = ms;
    if (alsoFirstAndLast)
        m_iFirstFrameDelay = m_iLastFrameDelay = ms;
}

const BKAnimationFrame* BKAnimationControl::GetCurrentAnimationFrame() const
{
    return m_iCurrent >= 0 && m_iCurrent < m_aFrames.GetCount() ? &m_aFrames[m_iCurrent] : nullptr;
}

int BKAnimationControl::AddAnimationFrame(const BKAnimationFrame& frame)
{
    const int index = m_aFrames.GetCount();
    return m_aFrames.SetAtGrow(index, frame) ? index : -1;
}

bool BKAnimationControl::SetNumAnimationFrames(int n)
{
    // Every step names a frame, so no list is longer than the generator makes frames.
    if (n < 0 || n > BK_FG_MAX_NUM_FRAMES || !m_aFrames.SetSize(n))
        return false;
    if (m_iCurrent >= n)
        m_iCurrent = 0;
    return UpdateFlipbookAnimation(false, true);
}

int64_t BKAnimationControl::GetStepsBefore(int index) const
{
    int64_t steps = 0;
    for (int i = 0; i < index && i < m_aFrames.GetCount(); ++i)
        steps += m_aFrames[i].GetNumSteps();
    return steps;
}

int BKAnimationControl::GetNumAnimationSteps() const
{
    return m_bParticleAnimation ? Saturated(GetStepsBefore(m_aFrames.GetCount()))
                                : m_aFrames.GetCount();
}

int BKAnimationControl::GetCurrentAnimationStep() const
{
    return m_bParticleAnimation ? Saturated(GetStepsBefore(m_iCurrent) + m_iParticleStep)
                                : m_iCurrent;
}

bool BKAnimationControl::SetupAnimation()
{
    m_aFrames.SetSize(0);
    if (m_pView)
        for (int i = 0; i < m_pView->GetNumFrameSets(); ++i)
            for (int j = 0; j < m_pView->GetNumFrames(i); ++j)
                if (AddAnimationFrame(BKAnimationFrame(i, j)) < 0)
                    return false;
    m_iCurrent = 0;
    return UpdateFlipbookAnimation(true, false);
}

bool BKAnimationControl::RemoveInvalidFrames()
{
    if (!m_pView)
        return true;
    // One pass that moves each kept frame once, however many frames go.
    int kept = 0;
    for (int i = 0; i < m_aFrames.GetCount(); ++i)
    {
        const BKAnimationFrame& f = m_aFrames[i];
        if (m_pView->IsValidFrameRef(f.frameSetIndex, f.frameIndex))
            m_aFrames[kept++] = f;
    }
    const bool removed = kept < m_aFrames.GetCount();
    m_aFrames.SetSize(kept);
    if (m_aFrames.GetCount() > 1)
    {
        if (m_iCurrent >= m_aFrames.GetCount())
            m_iCurrent = m_aFrames.GetCount() - 1;
        if (m_iCurrent < 0)
            m_iCurrent = 0;
    }
    else
    {
        m_iCurrent = 0;
        if (removed)
            SetAnimationRunning(false);
    }
    return UpdateFlipbookAnimation(false, true);
}

bool BKAnimationControl::ApplyCurrentFrame()
{
    const BKAnimationFrame* frame = GetCurrentAnimationFrame();
    if (!m_pView || !frame)
        return false;
    BKFrameReference reference(frame->frameSetIndex, frame->frameIndex);
    reference.particleTime = m_fParticleTime;
    return m_pView->SetCurrentFrame(reference);
}

bool BKAnimationControl::SetCurrentAnimationFrame(int index)
{
    if (m_aFrames.GetCount() == 0)
    {
        m_iCurrent = 0;
        return true;
    }
    if (index < 0 || index >= m_aFrames.GetCount())
        return SetError(BK_LOCATION("BKAnimationControl::SetCurrentAnimationFrame()"), 1001,
                        "Index is out of range");
    m_iCurrent = index;
    m_uLastChangeTime = m_pClock();
    return ApplyCurrentFrame();
}

bool BKAnimationControl::GetParticleTimeRange(const BKAnimationFrame& frame,
                                              BKFloatRange& range) const
{
    const BKFrame* shown =
        m_pView ? m_pView->GetFrame(frame.frameSetIndex, frame.frameIndex) : nullptr;
    return shown && shown->GetParticleTraceTimeRange(range).IsValid();
}

bool BKAnimationControl::SetCurrentAnimationStep(int step)
{
    if (!m_bParticleAnimation)
        return SetCurrentAnimationFrame(step);
    if (step < 0)
        return false;
    int64_t before = 0;
    int index = 0;
    for (; index < m_aFrames.GetCount(); ++index)
    {
        const int steps = m_aFrames[index].GetNumSteps();
        if (step < before + steps)
            break;
        before += steps;
    }
    if (index == m_aFrames.GetCount() || !SetCurrentAnimationFrame(index))
        return false;
    const BKAnimationFrame& frame = m_aFrames[index];
    m_iParticleStep = static_cast<int>(step - before);
    BKFloatRange range;
    if (!GetParticleTimeRange(frame, range))
        return false;
    const float h = ParticleTimeStep(range, frame.GetNumSteps());
    if (h <= 0.0f)
        m_fParticleTime = range.maximum;
    else if (frame.GetNumSteps() == 1)
        m_fParticleTime = range.minimum + h;
    else
        m_fParticleTime = ParticleTimeOfStep(range, m_iParticleStep, h);
    return ApplyCurrentFrame();
}

int BKAnimationControl::GetNextFrameIndex(bool backward, bool cycle, bool& wrapped) const
{
    const int count = m_aFrames.GetCount();
    wrapped = true;
    if (count <= 1)
        return 0;
    if (backward)
    {
        if (m_iCurrent - 1 >= 0)
        {
            wrapped = false;
            return m_iCurrent - 1;
        }
        return cycle ? 1 : count - 1;
    }
    if (m_iCurrent + 1 <= count - 1)
    {
        wrapped = false;
        return m_iCurrent + 1;
    }
    return cycle ? count - 2 : 0;
}

bool BKAnimationControl::IsAtEnd(int direction) const
{
    return direction == 1 ? m_iCurrent == 0 : m_iCurrent == m_aFrames.GetCount() - 1;
}

bool BKAnimationControl::AdvanceParticleStep(int direction, const BKAnimationFrame& frame,
                                             bool start, int& step, float& time) const
{
    BKFloatRange range;
    if (!GetParticleTimeRange(frame, range))
        return false;
    const int steps = frame.GetNumSteps();
    const float h = ParticleTimeStep(range, steps);
    if (h <= 0.0f || steps == 1)
    {
        step = 0;
        time = h <= 0.0f ? range.maximum : range.minimum + h;
        return start;
    }
    if (start)
    {
        step = direction == 1 ? steps - 1 : 0;
        time = ParticleTimeOfStep(range, step, h);
        return true;
    }
    const int64_t wanted = static_cast<int64_t>(step) + (direction == 1 ? -1 : 1);
    const int64_t clamped = wanted < 0 ? 0 : (wanted > steps - 1 ? steps - 1 : wanted);
    step = static_cast<int>(clamped);
    time = ParticleTimeOfStep(range, step, h);
    return clamped == wanted;
}

void BKAnimationControl::CountLoop()
{
    if (m_iNumFinishedLoops < INT32_MAX)
        ++m_iNumFinishedLoops;
}

void BKAnimationControl::CountTurn(int newDirection)
{
    // A back-and-forth ends where the animation takes up its requested direction again.
    if (newDirection == m_iRequestedDirection)
        CountLoop();
}

bool BKAnimationControl::Advance(int direction, bool particle, bool wrapAllowed, bool cycleAllowed)
{
    const bool cycle = m_bCycle && cycleAllowed;
    const bool particleMode = particle && m_bParticleAnimation;
    int dir = direction == 1 ? 1 : 0;
    int index = m_iCurrent;
    int particleStep = m_iParticleStep;
    float particleTime = m_fParticleTime;
    bool stepped = false;
    if (particleMode)
    {
        if (const BKAnimationFrame* current = GetCurrentAnimationFrame())
        {
            int step = m_iParticleStep;
            float time = m_fParticleTime;
            stepped = AdvanceParticleStep(dir, *current, false, step, time);
            if (!stepped && cycle && IsAtEnd(dir))
            {
                dir = m_iCurrentDirection = 1 - dir;
                CountTurn(dir);
                step = m_iParticleStep;
                stepped = AdvanceParticleStep(dir, *current, false, step, time);
            }
            if (stepped)
            {
                particleStep = step;
                particleTime = time;
            }
        }
    }
    if (!stepped)
    {
        bool wrapped = false;
        index = GetNextFrameIndex(dir == 1, cycle, wrapped);
        if (wrapped)
        {
            if (cycle)
            {
                dir = m_iCurrentDirection = 1 - dir;
                CountTurn(dir);
            }
            else if (!wrapAllowed)
                index = m_iCurrent;
            else if (index != m_iCurrent)
                CountLoop();
        }
        if (index < m_aFrames.GetCount())
        {
            const BKAnimationFrame& next = m_aFrames[index];
            if (particleMode)
            {
                // A frame without a time range shows its traces whole.
                particleStep = 0;
                particleTime = FLT_MAX;
                AdvanceParticleStep(dir, next, true, particleStep, particleTime);
            }
            else
            {
                BKFloatRange range;
                particleTime = GetParticleTimeRange(next, range) ? range.maximum : FLT_MAX;
            }
        }
    }
    if (index == m_iCurrent && particleStep == m_iParticleStep && particleTime == m_fParticleTime)
        return false;
    m_iCurrent = index;
    m_iParticleStep = particleStep;
    m_fParticleTime = particleTime;
    return ApplyCurrentFrame();
}

int BKAnimationControl::GetDelay() const
{
    const BKAnimationFrame& frame = m_aFrames[m_iCurrent];
    if (frame.duration >= 0.0f)
        return static_cast<int>(frame.duration + 0.5f);
    if (m_iCurrent == 0)
        return m_iFirstFrameDelay;
    if (m_iCurrent == m_aFrames.GetCount() - 1)
        return m_iLastFrameDelay;
    return m_iFrameChangeDelay;
}

bool BKAnimationControl::UpdateAnimation(int* index)
{
    if (index)
        *index = m_iCurrent;
    if (!m_bRunning || m_iCurrent < 0 || m_iCurrent >= m_aFrames.GetCount())
        return false;
    const unsigned int now = m_pClock();
    // A negative delay (a file may give one) changes on every tick instead of never.
    const int delay = GetDelay();
    if (delay > 0 && now - m_uLastChangeTime < static_cast<unsigned int>(delay))
        return false;
    const bool changed = Advance(m_iCurrentDirection, true, true, true);
    m_uLastChangeTime = now;
    if (index)
        *index = m_iCurrent;
    return changed;
}

bool BKAnimationControl::UpdateFlipbookAnimation(bool reset, bool flagStale)
{
    BKDrawContext* dc = m_pView ? m_pView->GetDrawContext() : nullptr;
    if (!dc || !dc->GetFlipbookAnimation().IsEnabled())
        return true;
    BKFlipbookAnimation& flipbook = dc->GetFlipbookAnimation();
    BKRenderContext* rc = dc->GetRenderContext();
    const int count = GetNumAnimationSteps();
    const BKIntPair size = m_pView->GetViewportSize();
    if (flipbook.GetFrameCount() == count && flipbook.GetSize() == size)
    {
        if (reset)
        {
            flipbook.SetAllFramesDirty();
        }
        else if (flagStale)
        {
            // The cached images are per step; in particle mode a frame has several.
            int step = 0;
            for (int i = 0; i < m_aFrames.GetCount() && step < count; ++i)
            {
                const int set = m_aFrames[i].frameSetIndex;
                const bool known =
                    set >= 0 && set < m_pView->GetNumFrameSets() && m_pView->GetFrameSet(set);
                unsigned int stamp = m_pView->GetStamp();
                if (known && m_pView->GetFrameSet(set)->GetStamp() > stamp)
                    stamp = m_pView->GetFrameSet(set)->GetStamp();
                const int steps = m_bParticleAnimation ? m_aFrames[i].GetNumSteps() : 1;
                for (int k = 0; k < steps && step < count; ++k, ++step)
                    if (!known || !flipbook.IsFrameReady(step, stamp))
                        flipbook.SetFrameDirty(step, true);
            }
        }
        return true;
    }
    if (!(flipbook.GetSize() == size))
    {
        const bool ok = flipbook.GetFrameCount() == 0 && flipbook.GetSize() == BKIntPair(0, 0)
                            ? flipbook.SetupSize(rc, count, size)
                            : flipbook.Setup(rc, count, size.first, size.second);
        if (!ok)
            return SetError(BK_LOCATION("BKAnimationControl::UpdateFlipbookAnimation()"), 1002,
                            "Error allocating flipbook animation frames");
        dc->ResetBoundTexture();
        // Setting the frames up anew releases the flipbook, which leaves it switched off.
        flipbook.SetEnabled(rc, true);
        return true;
    }
    dc->ResetBoundTexture();
    if (!flipbook.SetNumFrames(rc, count))
        return SetError(BK_LOCATION("BKAnimationControl::UpdateFlipbookAnimation()"), 1002,
                        "Error setting the number of flipbook animation frames");
    flipbook.SetEnabled(rc, true);
    return true;
}

bool BKAnimationControl::ApplyAnimationControlSettings(const BKPropertyGroup& group)
{
    using Control = BKAnimationControl;
    using Value = BKPropertyValue;
    struct Setting
    {
        int id;
        int type;
        void (*apply)(Control&, const Value&);
    };
    // A count outside what the generator can make is refused there: the list stays.
    static constexpr Setting kSettings[] = {
        {BK_PI_AC_NUM_ANIMATION_FRAMES, BK_PT_INT,
         [](Control& c, const Value& v) { c.SetNumAnimationFrames(v.GetInt()); }},
        {BK_PB_AC_ANIMATION_RUNNING, BK_PT_BOOL,
         [](Control& c, const Value& v) { c.SetAnimationRunning(v.GetBool()); }},
        {BK_PI_AC_ANIMATION_DIR, BK_PT_INT,
         [](Control& c, const Value& v) { c.SetAnimationDirection(v.GetInt()); }},
        {BK_PB_AC_CYCLE, BK_PT_BOOL, [](Control& c, const Value& v) { c.SetCycle(v.GetBool()); }},
        {BK_PB_AC_PARTICLE_ANIMATION, BK_PT_BOOL,
         [](Control& c, const Value& v) { c.SetParticleAnimation(v.GetBool()); }},
        {BK_PI_AC_FIRST_FRAME_DELAY, BK_PT_INT,
         [](Control& c, const Value& v) { c.SetFirstFrameDelay(v.GetInt()); }},
        {BK_PI_AC_LAST_FRAME_DELAY, BK_PT_INT,
         [](Control& c, const Value& v) { c.SetLastFrameDelay(v.GetInt()); }},
        {BK_PI_AC_FRAME_CHANGE_DELAY, BK_PT_INT,
         [](Control& c, const Value& v) { c.SetFrameChangeDelay(v.GetInt(), false); }},
    };
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        // Values read from files may carry any type; only the property's own is taken.
        for (const Setting& setting : kSettings)
            if (setting.id == value->GetID() && setting.type == value->GetType())
                setting.apply(*this, *value);
    }
    return true;
}

void BKAnimationControl::ApplyAnimationFrameSettings(const BKPropertyGroup& group,
                                                     BKAnimationFrame& frame)
{
    int frameSetID = -1;
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value || value->GetType() != BK_PT_INT)
            continue;
        const int v = value->GetInt();
        switch (value->GetID())
        {
        case BK_PI_AF_FRAME_SET_INDEX:
            frame.frameSetIndex = v;
            break;
        case BK_PI_AF_FRAME_INDEX:
            frame.frameIndex = v;
            break;
        case BK_PI_AF_NUM_PARTICLE_STEPS:
            // A negative count is refused; 0 counts as one step.
            if (v >= 0)
                frame.particleSteps = v;
            break;
        case BK_PI_AF_FRAME_SET_ID:
            frameSetID = v;
            break;
        default:
            break;
        }
    }
    if (frameSetID >= 0 && m_pView)
    {
        const int index = m_pView->FindFrameSet(frameSetID);
        if (index >= 0)
            frame.frameSetIndex = index;
    }
}

bool BKAnimationControl::ApplyAllPropertyGroups(const BKPropertyGroup& root)
{
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = root.GetChildGroup(i);
        if (group && group->GetClassType() == BK_CT_ANIMATION_CONTROL)
            ApplyAnimationControlSettings(*group);
    }
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = root.GetChildGroup(i);
        if (!group || group->GetClassType() != BK_CT_ANIMATION_FRAME)
            continue;
        int index = -1;
        if (!GetContext(*group, 1, index) || index < 0 || index >= m_aFrames.GetCount())
            return false;
        ApplyAnimationFrameSettings(*group, m_aFrames[index]);
    }
    return true;
}

bool BKAnimationControl::GetPropertyGroup(BKPropertyGroupAPI& group) const
{
    group.SetClassType(BK_CT_ANIMATION_CONTROL);
    if (group.GetNumContexts() > 0)
        group.SetContext(0, m_pView ? m_pView->GetID() : -1);
    return group.AddPropertyInt(BK_PI_AC_NUM_ANIMATION_FRAMES, m_aFrames.GetCount(), true) &&
           group.AddPropertyBool(BK_PB_AC_ANIMATION_RUNNING, m_bRunning, true) &&
           group.AddPropertyInt(BK_PI_AC_ANIMATION_DIR, m_iRequestedDirection, true) &&
           group.AddPropertyBool(BK_PB_AC_CYCLE, m_bCycle, true) &&
           group.AddPropertyBool(BK_PB_AC_PARTICLE_ANIMATION, m_bParticleAnimation, true) &&
           group.AddPropertyInt(BK_PI_AC_FIRST_FRAME_DELAY, m_iFirstFrameDelay, true) &&
           group.AddPropertyInt(BK_PI_AC_LAST_FRAME_DELAY, m_iLastFrameDelay, true) &&
           group.AddPropertyInt(BK_PI_AC_FRAME_CHANGE_DELAY, m_iFrameChangeDelay, true);
}

bool BKAnimationControl::GetAllPropertyGroups(BKPropertyGroup& root)
{
    const BKString where = BK_LOCATION("BKAnimationControl::GetAllPropertyGroups()");
    const int viewID = m_pView ? m_pView->GetID() : -1;
    // The tree holds its own reference to each group it takes.
    const auto append = [&](const auto& fill)
    {
        auto* group = new (std::nothrow) BKPropertyGroupAPI;
        if (!group)
            return false;
        BKRefCountClass::AddRef(group);
        const bool ok = fill(*group) && root.AddChildGroup(group);
        BKRefCountClass::Release(group);
        return ok;
    };
    if (!append([&](BKPropertyGroupAPI& group) { return GetPropertyGroup(group); }))
        return SetAllocError(where);
    for (int i = 0; i < m_aFrames.GetCount(); ++i)
    {
        const BKAnimationFrame& frame = m_aFrames[i];
        const auto fill = [&](BKPropertyGroupAPI& group)
        {
            if (!group.SetClassType(BK_CT_ANIMATION_FRAME) || group.GetNumContexts() < 2)
                return false;
            group.SetContext(0, viewID);
            group.SetContext(1, i);
            const int set = frame.frameSetIndex;
            const BKFrameSet* frameSet = m_pView && set >= 0 && set < m_pView->GetNumFrameSets()
                                             ? m_pView->GetFrameSet(set)
                                             : nullptr;
            return group.AddPropertyInt(BK_PI_AF_FRAME_SET_INDEX, frame.frameSetIndex, true) &&
                   group.AddPropertyInt(BK_PI_AF_FRAME_INDEX, frame.frameIndex, true) &&
                   group.AddPropertyInt(BK_PI_AF_NUM_PARTICLE_STEPS, frame.particleSteps, true) &&
                   group.AddPropertyInt(BK_PI_AF_FRAME_SET_ID, frameSet ? frameSet->GetID() : -1,
                                        true);
        };
        if (!append(fill))
            return SetAllocError(where);
    }
    return true;
}
