// Progress reporting of long operations with nested percent ranges and an abort query. The
// application derives from BKProgress and implements the three callbacks.
//
// Operations take the reporter as a pointer, and null (nobody listens) is legal: they then
// do nothing and answer false, 0 or the range (0, 100).
#pragma once

#include "BKOObject.h"
#include "BKOString.h"
#include "BKOValues.h"

class BKProgress : public BKObject
{
public:
    BKProgress();

    // Receives an absolute percentage.
    virtual void OnPercent(int percent);
    virtual bool OnQueryAbort();
    virtual void OnMessage(const BKString& text);

    // A percentage of the current range as an absolute one.
    static int MapPercent(const BKProgress* progress, int percent);
    static void SetPercent(BKProgress* progress, int percent);
    // step * 100 / count; 100 when count is 0 or step * 100 is negative.
    static void SetStep(BKProgress* progress, int step, int count);
    // True (and nothing reported) when the user aborted.
    static bool Update(BKProgress* progress, int percent);
    static bool IsAborted(BKProgress* progress);
    static void Message(BKProgress* progress, const char16_t* format, ...);
    static void Message(BKProgress* progress, const BKString& text);

    // Narrows the range to (a, b) of the current one and returns the current one, which the
    // matching PopRange restores.
    static BKIntPair PushRange(BKProgress* progress, int a, int b);
    static void PopRange(BKProgress* progress, const BKIntPair& saved);
    static int GetDepth(const BKProgress* progress);

private:
    BKIntPair m_Range;
    int32_t m_iDepth;
};
