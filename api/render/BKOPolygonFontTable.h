// Layout of the polygon font's static glyph table (generated into BKOPolygonFontData.cpp by
// tools/polyfont): one entry per character from 33 to 126, its triangles in one shared
// vertex array.
#pragma once

#include <cstdint>

enum : int
{
    BK_POLYGON_FONT_FIRST_CHAR = 33,
    BK_POLYGON_FONT_LAST_CHAR = 126,
    BK_POLYGON_FONT_NUM_CHARS = BK_POLYGON_FONT_LAST_CHAR - BK_POLYGON_FONT_FIRST_CHAR + 1,
};

struct BKPolygonFontTableEntry
{
    int32_t numTriangles; // 0: no glyph
    int32_t firstFloat;   // index of the first float of the first vertex (x, y, z per vertex)
    float xMin, xMax;
    float yMin, yMax;
};

extern const BKPolygonFontTableEntry g_aBKPolygonFontTable[BK_POLYGON_FONT_NUM_CHARS];
extern const float g_afBKPolygonFontVertices[];
extern const int g_iBKPolygonFontNumFloats;
