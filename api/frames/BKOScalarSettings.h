// BKScalarSettings: how one scalar result is shown in a frame set (filter range, min/max
// labels, contour-line count), property class 108. Setters report whether they changed
// anything; floats compare relatively.
#pragma once

#include "BKOObject.h"
#include "BKOValues.h"

#include <cstdint>

class BKPropertyGroup;
class BKPropertyGroupAPI;

// Property ids of the scalar settings (class 108).
enum : int
{
    BK_PB_SA_AUTO_FULL_RANGE = 7001,
    BK_PB_SA_FILTER = 7002,
    BK_PB_SA_SHOW_FILTER_RANGE = 7003,
    BK_PB_SA_INVERTED_FILTERING = 7004,
    BK_PF_SA_VISIBLE_RANGE_MIN = 7005,
    BK_PF_SA_VISIBLE_RANGE_MAX = 7006,
    BK_PB_SA_SHOW_MIN_MAX = 7007,
    BK_PB_SA_COMPUTE_MIN_MAX_VIS_ITEMS = 7008,
    BK_PI_SA_NUM_CONTOUR_LEVELS = 7009,
    BK_PB_SA_FILTER_PARTS_NO_RESULT = 7010,
};

// The most contour levels a result may ask for: a line per pixel row of a large view, and
// the contour values and the lines of every triangle stay proportional to it.
constexpr int BK_SA_MAX_NUM_CONTOUR_LEVELS = 1000;

class BKScalarSettings : public BKObject
{
public:
    BKScalarSettings();

    void SetResultID(const BKIntPair& id) { m_ResultID = id; }
    BKIntPair GetResultID() const { return m_ResultID; }

    bool SetAutoFullRange(bool on) { return Change(m_bAutoFullRange, on); }
    // Sets the show-filter-range flag along with the filter.
    bool SetFilter(bool on);
    bool SetShowFilterRange(bool on) { return Change(m_bShowFilterRange, on); }
    bool SetInvertedFiltering(bool on) { return Change(m_bInvertedFiltering, on); }
    bool SetFilterPartsNoResult(bool on) { return Change(m_bFilterPartsNoResult, on); }
    bool SetVisibleRange(float min, float max);
    bool SetShowMinMax(bool on) { return Change(m_bShowMinMax, on); }
    bool SetComputeMinMaxVisItems(bool on) { return Change(m_bComputeMinMaxVisItems, on); }
    // A count above BK_SA_MAX_NUM_CONTOUR_LEVELS is refused; a negative one takes the
    // legend's levels.
    bool SetNumContourLevels(int n)
    {
        return n <= BK_SA_MAX_NUM_CONTOUR_LEVELS && Change(m_iNumContourLevels, n);
    }

    bool GetAutoFullRange() const { return m_bAutoFullRange; }
    bool GetFilter() const { return m_bFilter; }
    bool GetSecondFilter() const { return m_bSecondFilter; }
    bool GetShowFilterRange() const { return m_bShowFilterRange; }
    bool GetInvertedFiltering() const { return m_bInvertedFiltering; }
    bool GetFilterPartsNoResult() const { return m_bFilterPartsNoResult; }
    const BKFloatRange* GetVisibleRange() const { return &m_VisibleRange; }
    bool GetShowMinMax() const { return m_bShowMinMax; }
    bool GetRangeFromDrawnItems() const { return m_bRangeFromDrawnItems; }
    // Off: min/max labels mark the ends of the full value ranges of the parts' results,
    // over all their items whether drawn or not.
    void SetRangeFromDrawnItems(bool on) { m_bRangeFromDrawnItems = on; }
    bool GetComputeMinMaxVisItems() const { return m_bComputeMinMaxVisItems; }
    bool GetPartRangeFilter() const { return m_bPartRangeFilter; }
    int GetNumContourLevels() const { return m_iNumContourLevels; }

    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const;

private:
    template <class T> static bool Change(T& field, T value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    BKIntPair m_ResultID;
    bool m_bAutoFullRange = true;
    bool m_bFilter = false;
    bool m_bSecondFilter = false;
    bool m_bShowFilterRange = false;
    bool m_bInvertedFiltering = false;
    bool m_bFilterPartsNoResult = false;
    BKFloatRange m_VisibleRange{0.0f, 0.0f};
    bool m_bShowMinMax = false;
    bool m_bRangeFromDrawnItems = true;
    bool m_bComputeMinMaxVisItems = false;
    bool m_bPartRangeFilter = false;
    int32_t m_iNumContourLevels = 17;
};
