#include "BKOProgress.h"

#include <climits>
#include <cstdarg>
#include <cstdint>

namespace
{
// Single-precision mapping; results beyond the int range are clamped instead of overflowing.
int MapIntoRange(const BKIntPair& range, int percent)
{
    if (range.first == 0 && range.second == 100)
        return percent;
    float extent = static_cast<float>(static_cast<int64_t>(range.second) - range.first);
    float offset = extent * (static_cast<float>(percent) / 100.0f) + 0.5f;
    int64_t whole;
    if (!(offset > -2147483648.0f))
        whole = INT_MIN;
    else if (offset >= 2147483648.0f)
        whole = INT_MAX;
    else
        whole = static_cast<int64_t>(offset);
    int64_t mapped = range.first + whole;
    if (mapped < INT_MIN)
        return INT_MIN;
    if (mapped > INT_MAX)
        return INT_MAX;
    return static_cast<int>(mapped);
}
} // namespace

BKProgress::BKProgress() : m_Range(0, 100), m_iDepth(0)
{
    SetClassName("BKProgress");
}

void BKProgress::OnPercent(int) {}

bool BKProgress::OnQueryAbort()
{
    return false;
}

void BKProgress::OnMessage(const BKString&) {}

int BKProgress::MapPercent(const BKProgress* progress, int percent)
{
    return progress ? MapIntoRange(progress->m_Range, percent) : 0;
}

void BKProgress::SetPercent(BKProgress* progress, int percent)
{
    if (progress)
        progress->OnPercent(MapPercent(progress, percent));
}

void BKProgress::SetStep(BKProgress* progress, int step, int count)
{
    if (!progress)
        return;
    int64_t scaled = static_cast<int64_t>(step) * 100;
    int64_t percent = (count == 0 || scaled < 0) ? 100 : scaled / count;
    if (percent > INT_MAX)
        percent = INT_MAX;
    else if (percent < INT_MIN)
        percent = INT_MIN;
    SetPercent(progress, static_cast<int>(percent));
}

bool BKProgress::Update(BKProgress* progress, int percent)
{
    if (!progress)
        return false;
    if (progress->OnQueryAbort())
        return true;
    progress->OnPercent(MapPercent(progress, percent));
    return false;
}

bool BKProgress::IsAborted(BKProgress* progress)
{
    return progress && progress->OnQueryAbort();
}

void BKProgress::Message(BKProgress* progress, const char16_t* format, ...)
{
    if (!progress)
        return;
    va_list args;
    va_start(args, format);
    BKString text = BKString::FormattedV(format, args);
    va_end(args);
    progress->OnMessage(text);
}

void BKProgress::Message(BKProgress* progress, const BKString& text)
{
    if (progress)
        progress->OnMessage(text);
}

BKIntPair BKProgress::PushRange(BKProgress* progress, int a, int b)
{
    if (!progress)
        return BKIntPair(0, 100);
    BKIntPair saved = progress->m_Range;
    progress->m_Range = BKIntPair(MapPercent(progress, a), MapPercent(progress, b));
    ++progress->m_iDepth;
    return saved;
}

void BKProgress::PopRange(BKProgress* progress, const BKIntPair& saved)
{
    if (!progress)
        return;
    progress->m_Range = saved;
    --progress->m_iDepth;
}

int BKProgress::GetDepth(const BKProgress* progress)
{
    return progress ? progress->m_iDepth : 0;
}
