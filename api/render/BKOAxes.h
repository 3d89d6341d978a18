// Composite drawings of the draw context: value labels along an axis, labelled axes, shaded
// 3D arrows (the axis crosses of the views), the symbol of a clipping plane, and distance and
// angle measurements. Their labels go to the draw context's label list and are drawn at the
// end of the pass. The drawing functions themselves are members of BKDrawContext; this
// header holds the measurement styles and the free axis function.
#pragma once

#include "BKOLabel.h"
#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"

class BKDrawContext;

// How a distance measurement looks.
struct BKDistanceMeasureStyle
{
    bool m_bShowMarkers;
    bool m_bShowLine;
    bool m_bShowLabel;
    // Drawn through the model: hidden parts of the line show stippled.
    bool m_bOnTop;
    BKRGBColor m_firstMarkerColor;
    BKRGBColor m_secondMarkerColor;
    BKRGBColor m_lineColor;
    int m_iLineWidth;
    BKString m_sPrefix;
    BKString m_sSuffix;
    // Shown instead of the value unless blank.
    BKString m_sFixedText;
    BKLabelStyle m_labelStyle;

    BKDistanceMeasureStyle() { SetDefaults(); }
    void SetDefaults();
};

// How an angle measurement looks.
struct BKAngleMeasureStyle
{
    bool m_bShowMarkers;
    bool m_bShowLegs;
    bool m_bShowArc;
    bool m_bShowLabel;
    bool m_bOnTop;
    // Else radians.
    bool m_bDegrees;
    // At the first point, the vertex and the third point.
    BKRGBColor m_markerColors[3];
    BKRGBColor m_legColor;
    BKRGBColor m_arcColor;
    int m_iLegLineWidth;
    int m_iArcLineWidth;
    // Percent of the shorter leg.
    float m_fArcSize;
    BKString m_sPrefix;
    BKString m_sSuffix;
    BKLabelStyle m_labelStyle;

    BKAngleMeasureStyle() { SetDefaults(); }
    void SetDefaults();
};

// A thin axis line from the origin along the direction with an arrow head of the relative
// size (none when not above 0), the text at its end (as a label or drawn with font 0) and,
// with a tick count above 0, value labels from 0 along it.
void BKDrawLabelledAxis(BKDrawContext& dc, const BKVector& origin, const BKVector& direction,
                        float length, float arrowSize, const BKRGBColor& axisColor,
                        const BKRGBColor& labelColor, const BKString* text, bool textAsLabel,
                        int tickCount);
