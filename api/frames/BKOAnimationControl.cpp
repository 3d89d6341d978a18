#include "BKOAnimationControl.h"

#include "BKODrawContext.h"
#include "BKOFrameSet.h"
#include "KavClock.h"

BKAnimationControl::BKAnimationControl()
    : m_pView(nullptr), m_bRunning(false), m_iDirection(0), m_iCurrent(0), m_iFirstFrameDelay(40),
      m_iLastFrameDelay(40), m_iFrameChangeDelay(40), m_uLastChangeTime(0), m_pClock(KavMonotonicMs)
{
    SetClassName("BKAnimationCont");
}

void BKAnimationControl::Reset()
{
    m_bRunning = false;
    m_iDirection = 0;
    m_aFrames.SetSize(0);
    m_iCurrent = 0;
    m_iFirstFrameDelay = m_iLastFrameDelay = m_iFrameChangeDelay = 40;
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
    if (n < 0 || !m_aFrames.SetSize(n))
        return false;
    if (m_iCurrent >= n)
        m_iCurrent = 0;
    return true;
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
    bool removed = false;
    for (int i = m_aFrames.GetCount() - 1; i >= 0; --i)
    {
        const BKAnimationFrame& f = m_aFrames[i];
        if (!m_pView->IsValidFrameRef(f.frameSetIndex, f.frameIndex))
        {
            m_aFrames.RemoveAt(i);
            removed = true;
        }
    }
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
    reference.particleTime = m_pView->GetCurrentFrameRef().particleTime;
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

bool BKAnimationControl::Advance()
{
    const int count = m_aFrames.GetCount();
    if (count <= 1)
        return false;
    if (m_iDirection == 1)
        m_iCurrent = m_iCurrent > 0 ? m_iCurrent - 1 : count - 1;
    else
        m_iCurrent = m_iCurrent + 1 < count ? m_iCurrent + 1 : 0;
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
    if (now - m_uLastChangeTime < static_cast<unsigned int>(GetDelay()))
        return false;
    const bool changed = Advance();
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
            for (int i = 0; i < count; ++i)
            {
                const int set = m_aFrames[i].frameSetIndex;
                const bool known =
                    set >= 0 && set < m_pView->GetNumFrameSets() && m_pView->GetFrameSet(set);
                unsigned int stamp = m_pView->GetStamp();
                if (known && m_pView->GetFrameSet(set)->GetStamp() > stamp)
                    stamp = m_pView->GetFrameSet(set)->GetStamp();
                if (!known || !flipbook.IsFrameReady(i, stamp))
                    flipbook.SetFrameDirty(i, true);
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

// The control does not read or write its groups yet: nothing is applied or added.
bool BKAnimationControl::ApplyAllPropertyGroups(const BKPropertyGroup& tree)
{
    (void)tree;
    return true;
}

bool BKAnimationControl::GetAllPropertyGroups(BKPropertyGroup& tree) const
{
    (void)tree;
    return true;
}
