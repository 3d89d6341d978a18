// The fifteen colour schemes of the colour legends (0 .. 14): the colour at a position of
// the strip, the default above and below colours and alphas, the fixed level rows of the two
// rainbow schemes and the colour stops of interpolated mode. The legend's overridable scheme
// operations answer through these.
#pragma once

#include "BKOValues.h"

#include <cstdint>

constexpr int BK_NUM_COLOR_SCHEMES = 15;

// A colour stop of interpolated mode at a value of the legend range.
struct BKColorStop
{
    float value;
    BKRGBColor color;
    uint8_t alpha;
};

// The most stops a scheme has.
constexpr int BK_MAX_COLOR_STOPS = 12;

// The colour of the scheme at t (clamped to 0..1), computed in single precision. Alpha, when
// asked for, is 255 except for scheme 14. False, writing no colour, for numbers outside 0..14.
bool BKGetSchemeColor(int scheme, float t, BKRGBColor& color, uint8_t* alpha);
// False, leaving the outputs alone, for numbers outside 0..14.
bool BKGetSchemeAboveBelowColors(int scheme, BKRGBColor& above, BKRGBColor& below);
bool BKGetSchemeAboveBelowAlpha(int scheme, uint8_t& above, uint8_t& below);
// Entry i of the fixed row for n levels of scheme 0 (scheme 1: the row reversed); false for
// other schemes and for n outside 1..13 or i outside 0..n-1.
bool BKGetPresetLevelColor(int scheme, int i, int n, BKRGBColor& color);
// The stops of the scheme over (min, max) in increasing order of value, at most
// BK_MAX_COLOR_STOPS; numbers outside 0..14 take the stops of scheme 0. Returns the count.
int BKGetSchemeStops(int scheme, float min, float max, BKColorStop* stops);
