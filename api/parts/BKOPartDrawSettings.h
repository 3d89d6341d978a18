// Records of frame-set settings that a display part's drawing reads: the vector settings
// of one vector result, the scalar filter of the current scalar settings and the
// selection manager's highlight settings. The frame set fills them; the defaults are the
// properties' defaults.
#pragma once

#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>

// The vector settings of one vector result (BK_P?_VA_ properties).
struct BKPartVectorSettings
{
    bool showVectors = true;
    bool localCoords = true;
    bool showOnlyRefNodes = true;
    bool filter = false;
    float visibleMin = 0.0f;
    float visibleMax = 0.0f;
    bool clamp = false;
    float clampMin = 0.0f;
    float clampMax = 0.0f;
    float scaleFactor = 1.0f;
    bool autoScale = true;
    // The scale the frame set computed for automatic scaling.
    float autoScaleFactor = 1.0f;
    BKVector offset{0.0f, 0.0f, 0.0f};
    float nullVectorThreshold = 0.003f;
    bool nullVectorPoints = false;
    int nullVectorPointSize = 2;
    // 0 single colour, 1 coloured by the part's scalar result.
    int colorMode = 0;
    BKRGBColor color{255, 255, 255};
    int skipBy = 0;
    int startOffset = 0;
    // The drawn vectors are every GetStride()-th from GetFirstIndex() on. Both are 64-bit,
    // so that no skip-by or offset a file sets wraps an index stepped past the last one.
    int64_t GetStride() const { return skipBy < 0 ? 1 : int64_t{skipBy} + 1; }
    int64_t GetFirstIndex() const { return startOffset < 0 ? 0 : startOffset; }
    // What the settings apply to the drawer: draw mode (1 3D arrows, else lines), line
    // width, vector type and arrow size.
    int drawMode = 0;
    int lineWidth = 1;
    int vectorType = 1;
    float arrowSize = 1.0f;
};

// The scalar filter of the frame set's current scalar settings.
struct BKPartScalarFilter
{
    bool filter = false;
    bool inverted = false;
    BKFloatRange range{0.0f, 0.0f};
    // Parts without result vanish while fringes are on.
    bool filterPartsNoResult = false;
};

// The selection manager's drawing of highlighted items.
struct BKPartHighlightSettings
{
    bool drawGeometry = true;
    BKRGBColor color{255, 255, 255};
    int lineWidth = 2;
    // 0 none, 1 identification, 2 node IDs, 3 element property, 4 identification and value.
    int labelMode = 0;
    // The element property array (0 to 2) label mode 3 shows.
    int propertyIndex = 0;
    BKString prefix;
};
