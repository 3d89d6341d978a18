#include "BKOPartServices.h"

#include "BKOArray.h"
#include "BKOMath.h"

#include <cmath>

uint16_t BKPartColorLegend::GetLevelColorIndexByID(int id) const
{
    BKIntArray ids;
    if (!GetLevelIDs(ids))
        return 0;
    for (int l = 0; l < ids.GetCount(); ++l)
    {
        if (ids[l] == id)
            return static_cast<uint16_t>(3 + l);
    }
    return 0;
}

void BKPartColorLegend::MapValuesToColorIndices(const float* values, int numValues,
                                                const int* positions, int count,
                                                uint16_t* out) const
{
    if (count <= 0)
        return;
    const BKFloatRange range = GetRange();
    const int levels = GetNumLevels();
    const bool logarithmic = GetLogarithmicMode();
    double factor = 0.0;
    double logMin = 0.0;
    if (logarithmic)
    {
        logMin = range.minimum > 0.0f ? std::log10(static_cast<double>(range.minimum)) : 0.0;
        const double logMax =
            range.maximum > 0.0f ? std::log10(static_cast<double>(range.maximum)) : 0.0;
        if (logMax - logMin > 0.0)
            factor = (levels - 1) / (logMax - logMin);
    }
    else if (range.maximum - range.minimum > 0.0f)
        factor = (levels - 1) / (static_cast<double>(range.maximum) - range.minimum);
    for (int i = 0; i < count; ++i)
    {
        const int position = positions ? positions[i] : i;
        if (!values || position < 0 || position >= numValues ||
            BKIsUndefinedFloat(values[position]))
        {
            out[i] = 0;
            continue;
        }
        const double v = values[position];
        double l;
        if (logarithmic)
        {
            if (v <= 0.0)
            {
                out[i] = 1;
                continue;
            }
            l = (std::log10(v) - logMin) * factor + 0.5;
        }
        else
            l = (v - range.minimum) * factor + 0.5;
        if (std::isnan(l))
            out[i] = 0;
        else if (l < 0.0)
            out[i] = 1;
        else if (l >= levels)
            out[i] = 2;
        else
            out[i] = static_cast<uint16_t>(static_cast<int>(l) + 3);
    }
}
