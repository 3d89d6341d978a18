// The annotated example: a plate clamped at x = 0 bending over four states in time, with a
// note, a distance, an angle and a line fixed to it, and an embedded plot of the tip's
// deflection (a plot data table) and of the load (a plot series) over the states.
#include "BKOAnnotation.h"
#include "BKOClassType.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPlot.h"
#include "BKOPropertyGroup.h"
#include "BKOSelection.h"
#include "ExampleModels.h"
#include "ExampleText.h"

namespace kavexamples
{
namespace
{
constexpr int kNodesPerRow = kAnnotatedCellsX + 1;
// Samples of the plotted curves between the first and the last state's time.
constexpr int kPlotSamples = 31;

int NodeIndex(int i, int j)
{
    return i + kNodesPerRow * j;
}

float StateTime(int state)
{
    return 0.5f * static_cast<float>(state - 1);
}

// The tip's deflection at time t: the plate bends further as the load grows.
float TipDeflection(float t)
{
    return 2.0f * t;
}

float Load(float t)
{
    return 100.0f * t * (2.0f - 0.5f * t);
}

void WritePlate(TextWriter& out)
{
    out.Line("*NODES 1");
    for (int i = 0; i < AnnotatedNumNodes(); ++i)
        out.Line(Vec(AnnotatedNode(i)));
    out.Line("*ELEMENTS 10");
    out.Line("%NODES #1");
    out.Line("%NAME \"Plate\"");
    out.Line("%PART_ID 1");
    out.Line("%MAP_NODE_INDICES");
    out.Line("%QUADS");
    for (int j = 0; j < kAnnotatedCellsY; ++j)
        for (int i = 0; i < kAnnotatedCellsX; ++i)
        {
            const int a = 1 + NodeIndex(i, j);
            out.Line(std::to_string(a) + " " + std::to_string(a + 1) + " " +
                     std::to_string(a + 1 + kNodesPerRow) + " " + std::to_string(a + kNodesPerRow));
        }
    out.Line("*KAVRIOGEOMETRY 1");
    out.Line("%NAME \"Plate\"");
    out.Line("%ELEMENTS");
    out.Line("10");
    // The states in time.
    out.Line("*KAVRIOSTATEINFO 1");
    for (int s = 1; s <= kAnnotatedStates; ++s)
    {
        out.Line("%STATE_ID " + std::to_string(s));
        out.Line("%STEP " + std::to_string(s));
        // The name says what the state is; the view shows its time beside it.
        out.Line("%STATE_NAME \"Load step " + std::to_string(s) + "\"");
        out.Line("%REF_VALUE " + Num(StateTime(s)));
        out.Line("%REF_TIME");
    }
    for (int s = 1; s <= kAnnotatedStates; ++s)
    {
        out.Line("*RESULTS " + std::to_string(100 + s - 1));
        out.Line("%PER_NODE #1");
        out.Line("%DIMENSION 1");
        for (int i = 0; i < AnnotatedNumNodes(); ++i)
            out.Line(Num(AnnotatedStress(s, i)));
        out.Line("*RESULTS " + std::to_string(200 + s - 1));
        out.Line("%PER_NODE #1");
        out.Line("%DIMENSION 3");
        for (int i = 0; i < AnnotatedNumNodes(); ++i)
            out.Line(Vec(AnnotatedDisplacement(s, i)));
    }
    out.Line("*KAVRIOSCALAR 1");
    out.Line("%NAME \"Stress\"");
    StepList(out, kAnnotatedStates, 100);
    out.Line("*KAVRIODISPLACEMENT 2");
    out.Line("%NAME \"Deflection\"");
    out.Line("%RELATIVE");
    StepList(out, kAnnotatedStates, 200);
}

void WritePlotBlocks(TextWriter& out)
{
    out.Line("*2DPLOTDATA " + std::to_string(kAnnotatedDataBlock));
    out.Line("%NAME \"Tip\"");
    out.Line("%VARIABLE_NAMES");
    out.Line("Time Deflection");
    out.Line("%VARIABLE_UNITS");
    out.Line("s mm");
    out.Line("%DATA");
    const float last = StateTime(kAnnotatedStates);
    for (int k = 0; k < kPlotSamples; ++k)
    {
        const float t = last * static_cast<float>(k) / (kPlotSamples - 1);
        out.Line(Num(t) + " " + Num(TipDeflection(t)));
    }
    out.Line("*2DPLOTSERIES " + std::to_string(kAnnotatedSeriesBlock));
    out.Line("%NAME \"Load\"");
    out.Line("%XAXIS_NAME \"Time\"");
    out.Line("%SERIES 1");
    out.Line("%SERIES_NAME \"Load / 50\"");
    for (int k = 0; k < kPlotSamples; ++k)
    {
        const float t = last * static_cast<float>(k) / (kPlotSamples - 1);
        out.Line(Num(t) + " " + Num(Load(t) / 50.0f));
    }
}

// A node of the plate as it is picked in the first state.
BKPartItem NodeItem(int node)
{
    return BKPartItem(1, 1, 1, 1, node, 255);
}

void AddAnchor(BKPropertyGroupAPI& g, int typeID, int type, const BKPartItem& item,
               const BKVector& position)
{
    g.AddPropertyInt(typeID, type, false);
    g.AddPropertyPartItem(typeID + 1, item, false);
    g.AddPropertyVector(typeID + 2, position, false);
}

void AddNodeAnchor(BKPropertyGroupAPI& g, int typeID, int node)
{
    AddAnchor(g, typeID, BK_PICK_ITEM_NODE, NodeItem(node), BK_UNDEFINED_VECTOR);
}

std::vector<BKPropertyGroupAPI*> AnnotatedProperties()
{
    std::vector<BKPropertyGroupAPI*> groups;
    groups.push_back(DisplacedPartAttributes());

    BKPropertyGroupAPI* note = NewGroup(BK_CT_ANNOTATION, {0, 0, BK_ANNOTATION_NOTE});
    note->AddPropertyString(BK_PS_AN_NAME, BKString(u"Tip"), false);
    note->AddPropertyString(BK_PS_AN_HYPERLINK, BKString(u"https://example.org/plate"), false);
    AddNodeAnchor(*note, BK_PI_AN_NOTE_ANC_TYPE, AnnotatedNoteNode());
    note->AddPropertyInt(BK_PI_AN_NOTE_NOTE_TYPE, BK_NOTE_TYPE_TEXT, false);
    note->AddPropertyString(BK_PS_AN_NOTE_TEXT, BKString(u"Free corner"), false);
    groups.push_back(note);

    BKPropertyGroupAPI* distance = NewGroup(BK_CT_ANNOTATION, {0, 1, BK_ANNOTATION_DISTANCE});
    AddNodeAnchor(*distance, BK_PI_AN_DIST_ANCSTART_TYPE, NodeIndex(0, 0));
    AddNodeAnchor(*distance, BK_PI_AN_DIST_ANCEND_TYPE, NodeIndex(kAnnotatedCellsX, 0));
    distance->AddPropertyBool(BK_PB_AN_DIST_SHOW_DISTANCE_COMP, false, false);
    distance->AddPropertyBool(BK_PB_AN_DIST_FORCE_DISPLAY, true, false);
    distance->AddPropertyString(BK_PS_AN_DIST_PREFIX_STRING, BKString(u"Span "), false);
    groups.push_back(distance);

    BKPropertyGroupAPI* angle = NewGroup(BK_CT_ANNOTATION, {0, 2, BK_ANNOTATION_ANGLE});
    AddNodeAnchor(*angle, BK_PI_AN_ANGLE_ANCSTART_TYPE, NodeIndex(4, 0));
    AddNodeAnchor(*angle, BK_PI_AN_ANGLE_ANCCENTER_TYPE, NodeIndex(0, 0));
    AddNodeAnchor(*angle, BK_PI_AN_ANGLE_ANCEND_TYPE, NodeIndex(0, kAnnotatedCellsY));
    angle->AddPropertyBool(BK_PB_AN_ANGLE_SHOW_IN_DEGREES, true, false);
    angle->AddPropertyFloat(BK_PF_AN_ANGLE_ARC_POS, 50.0f, false);
    // Drawn through the plate it lies on.
    angle->AddPropertyBool(BK_PB_AN_ANGLE_FORCE_DISPLAY, true, false);
    angle->AddPropertyString(BK_PS_AN_ANGLE_POSTFIX_STRING, BKString(u" deg"), false);
    groups.push_back(angle);

    BKPropertyGroupAPI* line = NewGroup(BK_CT_ANNOTATION, {0, 3, BK_ANNOTATION_LINE});
    line->AddPropertyString(BK_PS_AN_LINE_TEXT, BKString(u"Clamped edge"), false);
    AddAnchor(*line, BK_PI_AN_LINE_ANCSTART_TYPE, BK_PICK_ITEM_3D_COORDINATE, BKPartItem(),
              BKVector(-0.5f, 0, 0));
    AddAnchor(*line, BK_PI_AN_LINE_ANCEND_TYPE, BK_PICK_ITEM_3D_COORDINATE, BKPartItem(),
              BKVector(-0.5f, static_cast<float>(kAnnotatedCellsY), 0));
    groups.push_back(line);

    BKPropertyGroupAPI* plot = NewGroup(BK_CT_EMBEDDED_2D_PLOT, {0, kAnnotatedPlotID});
    plot->AddPropertyString(BK_PS_EP_TITLE, BKString(u"Tip over time"), false);
    plot->AddPropertyString(BK_PS_EP_X_AXIS_TITLE, BKString(u"Time"), false);
    plot->AddPropertyString(BK_PS_EP_Y_AXIS_TITLE, BKString(u"Value"), false);
    plot->AddPropertyBool(BK_PB_EP_SHOW_MARKER_LINES, true, false);
    const float* r = kAnnotatedPlotRect;
    plot->AddPropertyFloat(BK_PF_EP_POS_LEFT, r[0], false);
    plot->AddPropertyFloat(BK_PF_EP_POS_BOTTOM, r[1], false);
    plot->AddPropertyFloat(BK_PF_EP_POS_RIGHT, r[2], false);
    plot->AddPropertyFloat(BK_PF_EP_POS_TOP, r[3], false);
    groups.push_back(plot);
    const struct
    {
        int id;
        const char16_t* name;
        BKRGBColor colour;
        int block;
        int x;
        int y;
    } curves[] = {
        {0, u"Tip deflection", kAnnotatedDataCurveColour, kAnnotatedDataBlock, 0, 1},
        {1, u"Load / 50", kAnnotatedSeriesCurveColour, kAnnotatedSeriesBlock, 0, 0},
    };
    for (const auto& c : curves)
    {
        BKPropertyGroupAPI* curve =
            NewGroup(BK_CT_EMBEDDED_2D_PLOT_CURVE, {0, kAnnotatedPlotID, c.id});
        curve->AddPropertyString(BK_PS_EC_NAME, BKString(c.name), false);
        curve->AddPropertyColor(BK_PC_EC_LINE_COLOR, c.colour, false);
        curve->AddPropertyInt(BK_PI_EC_POINT_MARKER_TYPE, 1, false);
        curve->AddPropertyColor(BK_PC_EC_POINT_MARKER_COLOR, c.colour, false);
        curve->AddPropertyInt(BK_PI_EC_2DPLOT_BLOCK_ID, c.block, false);
        curve->AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_X, c.x, false);
        curve->AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_Y, c.y, false);
        groups.push_back(curve);
    }
    return groups;
}
} // namespace

int AnnotatedNumNodes()
{
    return kNodesPerRow * (kAnnotatedCellsY + 1);
}

BKVector AnnotatedNode(int node)
{
    return BKVector(static_cast<float>(node % kNodesPerRow),
                    static_cast<float>(node / kNodesPerRow), 0.0f);
}

int AnnotatedNoteNode()
{
    return NodeIndex(kAnnotatedCellsX, kAnnotatedCellsY);
}

float AnnotatedStress(int state, int node)
{
    const float x = AnnotatedNode(node).x;
    return (static_cast<float>(kAnnotatedCellsX) - x) * StateTime(state);
}

BKVector AnnotatedDisplacement(int state, int node)
{
    const float x = AnnotatedNode(node).x / static_cast<float>(kAnnotatedCellsX);
    return BKVector(0.0f, 0.0f, TipDeflection(StateTime(state)) * x * x);
}

bool WriteAnnotatedExample(const std::string& path, std::string& error)
{
    return WriteBinaryWithProperties(
        path,
        [](TextWriter& out)
        {
            WritePlate(out);
            WritePlotBlocks(out);
        },
        AnnotatedProperties(), error);
}
} // namespace kavexamples
