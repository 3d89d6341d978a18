/*
 * Holds the constant table of property group class types and answers two lookups by id. The name
 * lookup walks the table, while the context count comes from a switch that never reads the table,
 * so the two must be kept in step by hand. A new class type needs an id constant, a table row, a
 * larger BK_NUM_CLASS_TYPES and a case in the switch. There is no changing state, so the lookups
 * can be called in any order.
 */
#include "BKOClassType.h"

// The rows are not sorted by id: BK_CT_NAVIGATION_CUBE (127) stands third, between 102 and 103, so
// a row has to be found by comparing ids, not by computing an index. The array size is fixed by
// BK_NUM_CLASS_TYPES: a surplus row does not compile, but a missing one does and leaves a zeroed
// record with id 0 and a null name at the end. The entries in each context text are numbered from
// 0 and match the count that BKGetClassTypeNumContexts gives for the id.
const BKClassTypeRecord BKClassTypeTable[BK_NUM_CLASS_TYPES] = {
    {BK_CT_VIEW_SETTINGS, u"BK_CT_VIEW_SETTINGS", u"VS", u"0: View ID",
     u"Properties for a view. View title, projection, move as type, info box, axis cross, etc."},
    {BK_CT_BACKGROUND, u"BK_CT_BACKGROUND", u"BG", u"0: View ID",
     u"Properties defining the background mode and the background color(s)"},
    {BK_CT_NAVIGATION_CUBE, u"BK_CT_NAVIGATION_CUBE", u"NC", u"0: View ID",
     u"Properties for the navigation cube. Specify if it should be enabled or not as well as "
     u"configure the appearance."},
    {BK_CT_ANIMATION_CONTROL, u"BK_CT_ANIMATION_CONTROL", u"AC", u"0: View ID",
     u"Properties for animation control of a view. Start animation when opening file, animation "
     u"settings, animation speed, etc."},
    {BK_CT_ANIMATION_FRAME, u"BK_CT_ANIMATION_FRAME", u"AF",
     u"0: View ID\n1: Frame Index (Index in Animation Control Object)",
     u"Properties for a single animation frame in an animation sequence"},
    {BK_CT_NAVIGATION_SETUP, u"BK_CT_NAVIGATION_SETUP", u"NS", u"0: View ID",
     u"Properties for the navigation and view point within a view. Default view point, limitations "
     u"of user navigation, etc."},
    {BK_CT_LIGHTING, u"BK_CT_LIGHTING", u"LT", u"0: View ID",
     u"Properties for controlling the lighting mode in the view. Three config types are available: "
     u"Basic Headlight, Sun+Headlight and Advanced Headlight"},
    {BK_CT_FRAME_SET_ATTRIBUTES, u"BK_CT_FRAME_SET_ATTRIBUTES", u"FS", u"0: Frame Set ID",
     u"Global properties for a frame set. Show undeformed model, show bounding box, etc."},
    {BK_CT_SCALAR_SETTINGS, u"BK_CT_SCALAR_SETTINGS", u"SA",
     u"0: Frame Set ID\n1: Result ID\n2: Result Section",
     u"Properties for a scalar result within one frame set. Scalar filtering, show min/max, number "
     u"of contour levels, etc."},
    {BK_CT_VECTOR_SETTINGS, u"BK_CT_VECTOR_SETTINGS", u"VA",
     u"0: Frame Set ID\n1: Result ID\n2: Result Section",
     u"Properties for a vector result within one frame set. Show vectors, vector appearance, "
     u"clamping, filtering, etc."},
    {BK_CT_COLOR_LEGEND_SETTINGS, u"BK_CT_COLOR_LEGEND_SETTINGS", u"CL",
     u"0: Frame Set ID\n1: Legend type (0: SCALAR, 1: SETS, 2: PARTS)\n2: Legend type ID (only "
     u"SCALAR)\n3: Legend type Section (only SCALAR)",
     u"Properties for the color legend (scalar, part and set legend). Scalar range, number of "
     u"levels, description, etc."},
    {BK_CT_COLOR_LEGEND_LEVEL, u"BK_CT_COLOR_LEGEND_LEVEL", u"LL",
     u"0: Frame Set ID\n1: Legend type (0: SCALAR, 1: SETS, 2: PARTS)\n2: Legend type ID (only "
     u"SCALAR)\n3: Legend type Section (only SCALAR)\n4: Level index",
     u"Properties for one level in the color legend (only when the legend is in levels mode)."},
    {BK_CT_CLIPPING_SETTINGS, u"BK_CT_CLIPPING_SETTINGS", u"CS", u"0: Frame Set ID\n1: Plane ID",
     u"A clip plane used to do clipping in the 3D model. Clip planes can be used to clip away all "
     u"drawing on one side of a user specified plane"},
    {BK_CT_SET_ATTRIBUTES, u"BK_CT_SET_ATTRIBUTES", u"SE", u"0: Frame Set ID\n1: Set ID",
     u"Properties controlling the appearance of a set. Set color."},
    {BK_CT_FRAME_GENERATOR_SETTINGS, u"BK_CT_FRAME_GENERATOR_SETTINGS", u"FG", u"0: Frame Set ID",
     u"Properties describing which result and states to show. State IDs, fringe result, contour "
     u"line result, displacement result, visible sets etc."},
    {BK_CT_CUTPLANE, u"BK_CT_CUTPLANE", u"CP", u"0: Frame Set ID\n1: Cutplane ID",
     u"Properties for a cutting plane. Position, normal, scalar results to show on plane, vectors "
     u"to show, regular grid settings."},
    {BK_CT_CUT_SURFACE, u"BK_CT_CUT_SURFACE", u"CU", u"0: Frame Set ID\n1: Cut surface ID",
     u"Properties for a cut surface. IFS, Nodes, optional transformation matrix as well as scalar, "
     u"vector and countour lines result mappings can be specified."},
    {BK_CT_ISO_SURFACE, u"BK_CT_ISO_SURFACE", u"IS", u"0: Frame Set ID\n1: Iso Surface ID",
     u"Properties for an iso surface. Iso value, scalar result to compute iso from, scalar result "
     u"to map on iso surface, vector result to show, etc"},
    {BK_CT_PARTICLE_TRACE, u"BK_CT_PARTICLE_TRACE", u"PT", u"0: Frame Set ID\n1: Particle Trace ID",
     u"Properties for a a single particle trace (one particle). Method, direction, start position, "
     u"etc."},
    {BK_CT_PARTICLE_TRACE_ATTRIBUTES, u"BK_CT_PARTICLE_TRACE_ATTRIBUTES", u"TA",
     u"0: Frame Set ID\n1: Particle Trace ID",
     u"Attributes for a single particle trace (one particle). Trace display attributes."},
    {BK_CT_PARTICLE_TRACE_METHOD, u"BK_CT_PARTICLE_TRACE_METHOD", u"TM",
     u"0: Frame Set ID\n1: Particle Trace ID\n2: Method ID",
     u"Attributes for the method of a single particle trace (one particle). The type of parameters "
     u"depends on the method type."},
    {BK_CT_PART_ATTRIBUTES, u"BK_CT_PART_ATTRIBUTES", u"PA",
     u"0: Frame Set ID\n1: Part Type (0: NORMAL_PART, 1: ISO_SURFACE_PART, 2: CUTPLANE_PART, 3: "
     u"CUT_SURFACE_PART)\n2: Model ID\n3: Part ID or ID of the cutting plane, iso surface, etc. "
     u"JRF: The part ID is either the ID specified with the JRFAElementBlock::SetPartID() method "
     u"or the one based index of the part.",
     u"Part attributes for one part. Visible, draw style, mesh, color fringes, lighting, material "
     u"settings, texture mapping options, etc."},
    {BK_CT_MIRROR_SETTINGS, u"BK_CT_MIRROR_SETTINGS", u"MI", u"0: Frame Set ID",
     u"Properties describing the mirror settings for one frame set. Mirror planes, mirror type, "
     u"show mirror planes, etc."},
    {BK_CT_VIEW_TEXT, u"BK_CT_VIEW_TEXT", u"VT", u"0: View ID\n1: View Text Item ID",
     u"Properties for view text item. View text items are text labels positioned in 2D and "
     u"attached to a view"},
    {BK_CT_ANNOTATION, u"BK_CT_ANNOTATION", u"AN",
     u"0: Frame Set ID\n1: Annotation ID\n2: Annotation Type (1: NOTE, 2: DISTANCE, 3: LINE)",
     u"Properties for an annotation. The annotations are stored in an annotation manager owned by "
     u"the frame set. Different types of annotations exists."},
    {BK_CT_EMBEDDED_2D_PLOT, u"BK_CT_EMBEDDED_2D_PLOT", u"EP", u"0: View ID\n1: Plot ID",
     u"Properties for an embedded 2D plot (a 2D plot shown within a 3D view)."},
    {BK_CT_EMBEDDED_2D_PLOT_CURVE, u"BK_CT_EMBEDDED_2D_PLOT_CURVE", u"EC",
     u"0: View ID\n1: Plot ID\n2: Curve ID",
     u"Properties for plot curve in an embedded 2D plot (a 2D plot shown within a 3D view). The "
     u"property group define the curve object, but the curve data must be stored in the "
     u"corresponding database of the JRFx file."},
};

// Gives the full constant name, so 102 yields "BK_CT_BACKGROUND" and not the code "BG".
// BK_CT_VIEW_CASE (100) yields "N/A" here although the switch below knows it, so "N/A" alone does
// not prove that an id is unknown.
BKString BKGetClassTypeName(int classType)
{
    // The loop takes its bounds from the array itself, so added rows are searched without a change
    // here.
    for (const BKClassTypeRecord& record : BKClassTypeTable)
    {
        // No id occurs twice in the table, so the first match is the only one.
        if (record.id == classType)
            return BKString(record.name);
    }
    return BKString(u"N/A");
}

// The result is the last entry number in the type's context text plus one. For
// BK_CT_COLOR_LEGEND_LEVEL the text runs from entry 0 to entry 4, which gives 5.
int BKGetClassTypeNumContexts(int classType)
{
    // Cases are grouped by result, not by id. An id listed in two groups would not compile, but an
    // id left out falls silently to -1.
    switch (classType)
    {
    // With no table row for this type, its count is stated only here.
    case BK_CT_VIEW_CASE:
    case BK_CT_VIEW_SETTINGS:
    case BK_CT_BACKGROUND:
    case BK_CT_ANIMATION_CONTROL:
    case BK_CT_NAVIGATION_SETUP:
    case BK_CT_FRAME_SET_ATTRIBUTES:
    case BK_CT_FRAME_GENERATOR_SETTINGS:
    case BK_CT_MIRROR_SETTINGS:
    case BK_CT_NAVIGATION_CUBE:
    case BK_CT_LIGHTING:
        return 1;
    // Two ids: the owning view or frame set, then one item inside it, such as a cut plane or an
    // animation frame.
    case BK_CT_ANIMATION_FRAME:
    case BK_CT_CLIPPING_SETTINGS:
    case BK_CT_SET_ATTRIBUTES:
    case BK_CT_CUTPLANE:
    case BK_CT_ISO_SURFACE:
    case BK_CT_PARTICLE_TRACE:
    case BK_CT_PARTICLE_TRACE_ATTRIBUTES:
    case BK_CT_CUT_SURFACE:
    case BK_CT_VIEW_TEXT:
    case BK_CT_EMBEDDED_2D_PLOT:
        return 2;
    // Three ids: the third narrows the item further, for example to a result section, an
    // annotation type or a curve of a plot.
    case BK_CT_SCALAR_SETTINGS:
    case BK_CT_VECTOR_SETTINGS:
    case BK_CT_ANNOTATION:
    case BK_CT_PARTICLE_TRACE_METHOD:
    case BK_CT_EMBEDDED_2D_PLOT_CURVE:
        return 3;
    // The count does not depend on the context values. A SETS or PARTS legend still counts four
    // ids, though entries 2 and 3 have a meaning only for SCALAR.
    case BK_CT_COLOR_LEGEND_SETTINGS:
    case BK_CT_PART_ATTRIBUTES:
        return 4;
    // The four ids of the legend itself plus the index of the level in it.
    case BK_CT_COLOR_LEGEND_LEVEL:
        return 5;
    // Real counts start at 1, so -1 cannot be mistaken for one. Unassigned ids inside the range,
    // such as 106, end here too.
    default:
        return -1;
    }
}
