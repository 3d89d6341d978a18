// The features example: a block of hexahedra clipped, mirrored, labelled, captioned and
// casting a drop shadow, each set by a group of the file's case properties.
#include "BKOBackground.h"
#include "BKOClassType.h"
#include "BKOClipPlane.h"
#include "BKOMirrorHandler.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOViewSettings.h"
#include "BKOViewTextManager.h"
#include "ExampleModels.h"
#include "ExampleText.h"


namespace kavexamples
{
namespace
{
// One more node than cells along each axis, since neighbouring cells share the nodes between them.
constexpr int kNodesX = kFeaturesCellsX + 1;
constexpr int kNodesY = kFeaturesCellsY + 1;
// The case (frame set) and the view the groups are written for.
constexpr int kCaseID = 1;
constexpr int kViewID = 0;
constexpr int kClipPlaneID = 0;
constexpr int kTextID = 0;
// BK_PI_PA_NODE_LABEL_TYPE: the node IDs.
constexpr int kNodeLabelsByID = 2;

// Writes the model as text blocks that refer to each other by number: the elements 10 and the
// results 100 both name the nodes 1, the geometry lists block 10 and the scalar's single step
// takes block 100. Changing one of these numbers means changing each line that refers to it.
void WriteBlock(TextWriter& out)
{
    out.Line("*NODES 1");
    // Each node line starts with its own ID, i + 1, and the elements below refer to the nodes by
    // these IDs.
    out.Line("%WITH_ID");
    for (int i = 0; i < FeaturesNumNodes(); ++i)
        out.Line(std::to_string(i + 1) + " " + Vec(FeaturesNode(i)));
    out.Line("*ELEMENTS 10");
    out.Line("%NODES #1");
    out.Line("%NAME \"Block\"");
    out.Line("%PART_ID 1");
    out.Line("%MAP_NODE_IDS");
    out.Line("%HEXAHEDRONS");
    constexpr int layer = kNodesX * kNodesY;
    for (int k = 0; k < kFeaturesCellsZ; ++k)
        for (int j = 0; j < kFeaturesCellsY; ++j)
            for (int i = 0; i < kFeaturesCellsX; ++i)
            {
                // The ID of the cell's corner with the lowest x, y and z. It must follow the
                // numbering of FeaturesNode, plus 1 because the IDs start at 1 and the node
                // indices at 0.
                const int a = 1 + i + kNodesX * j + layer * k;
                std::string line;
                // Round the lower face, then round the upper face from the corner above the first.
                // The first cell gives 1, 2, 2 + kNodesX, 1 + kNodesX, then the same four plus
                // layer.
                for (int c : {a, a + 1, a + 1 + kNodesX, a + kNodesX, a + layer, a + 1 + layer,
                              a + 1 + kNodesX + layer, a + kNodesX + layer})
                    line += std::to_string(c) + " ";
                out.Line(line);
            }
    out.Line("*KAVRIOGEOMETRY 1");
    out.Line("%NAME \"Block\"");
    out.Line("%ELEMENTS");
    out.Line("10");
    out.Line("*RESULTS 100");
    out.Line("%PER_NODE #1");
    out.Line("%DIMENSION 1");
    // These values carry no IDs, so they have to come in the order in which the nodes were
    // written.
    for (int i = 0; i < FeaturesNumNodes(); ++i)
        out.Line(Num(FeaturesTemperature(i)));
    out.Line("*KAVRIOSCALAR 1");
    out.Line("%NAME \"Temperature\"");
    StepList(out, 1, 100);
}
} // namespace

int FeaturesNumNodes()
{
    return kNodesX * kNodesY * (kFeaturesCellsZ + 1);
}

// Takes an index from 0; x runs fastest, then y, then z, and the cells have side 1. Node kNodesX
// is thus the first of the second row, at (0, 1, 0).
BKVector FeaturesNode(int node)
{
    return BKVector(static_cast<float>(node % kNodesX),
                    static_cast<float>((node / kNodesX) % kNodesY),
                    static_cast<float>(node / (kNodesX * kNodesY)));
}

// Linear in x and y and the same in every layer: 20 at the origin, 2 more per cell in x and 1 more
// per cell in y.
float FeaturesTemperature(int node)
{
    const BKVector p = FeaturesNode(node);
    return 20.0f + 2.0f * p.x + p.y;
}

// The clip, mirror and part groups have the case as their first context, the text, view and
// background groups the view.
std::vector<BKPropertyGroupAPI*> FeaturesExampleProperties()
{
    // A x + B y + C z + D >= 0 stays: -x + kFeaturesClipX >= 0.
    BKPropertyGroupAPI* clip = NewGroup(BK_CT_CLIPPING_SETTINGS, {kCaseID, kClipPlaneID});
    clip->AddPropertyFloat(BK_PF_CS_PLANE_A, -1.0f, false);
    clip->AddPropertyFloat(BK_PF_CS_PLANE_B, 0.0f, false);
    clip->AddPropertyFloat(BK_PF_CS_PLANE_C, 0.0f, false);
    // With A = -1 the part up to x = kFeaturesClipX is kept: a point one unit beyond it gives -1
    // and is cut away.
    clip->AddPropertyFloat(BK_PF_CS_PLANE_D, kFeaturesClipX, false);
    clip->AddPropertyBool(BK_PB_CS_ENABLE_PLANE, true, false);
    // One reflective pass through plane 1: x - kFeaturesMirrorX = 0.
    BKPropertyGroupAPI* mirror = NewGroup(BK_CT_MIRROR_SETTINGS, {kCaseID});
    mirror->AddPropertyBool(BK_PB_MI_ENABLE_MIRRORING, true, false);
    mirror->AddPropertyBool(BK_PB_MI_REFLECTIVE_SYMMETRY, true, false);
    mirror->AddPropertyInt(BK_PI_MI_NUM_PASSES, 1, false);
    mirror->AddPropertyFloat(BK_PF_MI_PLANE_1_A, 1.0f, false);
    mirror->AddPropertyFloat(BK_PF_MI_PLANE_1_B, 0.0f, false);
    mirror->AddPropertyFloat(BK_PF_MI_PLANE_1_C, 0.0f, false);
    // Negative here because A is +1, unlike in the clip plane. A point at x is reflected to 2
    // kFeaturesMirrorX - x.
    mirror->AddPropertyFloat(BK_PF_MI_PLANE_1_D, -kFeaturesMirrorX, false);
    // Part 1 of geometry 1, a model part.
    BKPropertyGroupAPI* part = NewGroup(BK_CT_PART_ATTRIBUTES, {kCaseID, BK_PART_TYPE_FEM, 1, 1});
    part->AddPropertyInt(BK_PI_PA_NODE_LABEL_TYPE, kNodeLabelsByID, false);
    BKPropertyGroupAPI* text = NewGroup(BK_CT_VIEW_TEXT, {kViewID, kTextID});
    // Built from the constants that set the planes, so the caption follows when they change.
    const std::string caption = "Clip plane x = " + Num(kFeaturesClipX) +
                                "\nMirror plane x = " + Num(kFeaturesMirrorX) + "\nNode IDs";
    text->AddPropertyString(BK_PS_VT_TEXT, BKString(caption.c_str()), false);
    text->AddPropertyInt(BK_PI_VT_POSITION_BASE, BKViewTextItem::POSITION_TOP_RIGHT, false);
    text->AddPropertyInt(BK_PI_VT_POSITION_OFFSET_X, kFeaturesTextOffsetX, false);
    BKPropertyGroupAPI* view = NewGroup(BK_CT_VIEW_SETTINGS, {kViewID});
    view->AddPropertyBool(BK_PB_VS_SH_SHOW, true, false);
    const BKRGBColor shadow(kFeaturesShadowGrey, kFeaturesShadowGrey, kFeaturesShadowGrey);
    view->AddPropertyColor(BK_PC_VS_SH_COLOR, shadow, false);
    BKPropertyGroupAPI* background = NewGroup(BK_CT_BACKGROUND, {kViewID});
    background->AddPropertyInt(BK_PI_BG_TYPE, BKBackground::SINGLE, false);
    const BKRGBColor grey(kFeaturesBackgroundGrey, kFeaturesBackgroundGrey,
                          kFeaturesBackgroundGrey);
    background->AddPropertyColor(BK_PC_BG_CENTER_COLOR, grey, false);
    return {clip, mirror, part, text, view, background};
}

// WriteBlock is handed over as a function that writes the model's text, the property groups as a
// finished list beside it.
bool WriteFeaturesExample(const std::string& folder, std::string& error)
{
    return WriteBinaryWithProperties(folder + "/" + kFeaturesName, WriteBlock,
                                     FeaturesExampleProperties(), error);
}
} // namespace kavexamples
