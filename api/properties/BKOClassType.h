// The class types of property groups: what kind of object a group configures, its name
// and how many context ids its context list holds.
#pragma once

#include "BKOString.h"

#include <cstdint>

constexpr int BK_CT_VIEW_SETTINGS = 101;
constexpr int BK_CT_BACKGROUND = 102;
constexpr int BK_CT_ANIMATION_CONTROL = 103;
constexpr int BK_CT_ANIMATION_FRAME = 104;
constexpr int BK_CT_NAVIGATION_SETUP = 105;
constexpr int BK_CT_FRAME_SET_ATTRIBUTES = 107;
constexpr int BK_CT_SCALAR_SETTINGS = 108;
constexpr int BK_CT_VECTOR_SETTINGS = 109;
constexpr int BK_CT_COLOR_LEGEND_SETTINGS = 110;
constexpr int BK_CT_COLOR_LEGEND_LEVEL = 111;
constexpr int BK_CT_CLIPPING_SETTINGS = 112;
constexpr int BK_CT_SET_ATTRIBUTES = 113;
constexpr int BK_CT_FRAME_GENERATOR_SETTINGS = 114;
constexpr int BK_CT_CUTPLANE = 115;
constexpr int BK_CT_ISO_SURFACE = 116;
constexpr int BK_CT_PARTICLE_TRACE = 117;
constexpr int BK_CT_PARTICLE_TRACE_ATTRIBUTES = 118;
constexpr int BK_CT_PART_ATTRIBUTES = 119;
constexpr int BK_CT_MIRROR_SETTINGS = 120;
constexpr int BK_CT_CUT_SURFACE = 121;
constexpr int BK_CT_VIEW_TEXT = 122;
constexpr int BK_CT_ANNOTATION = 123;
constexpr int BK_CT_PARTICLE_TRACE_METHOD = 124;
constexpr int BK_CT_EMBEDDED_2D_PLOT = 125;
constexpr int BK_CT_EMBEDDED_2D_PLOT_CURVE = 126;
constexpr int BK_CT_NAVIGATION_CUBE = 127;
constexpr int BK_CT_LIGHTING = 128;
// Used by the property documents of JRFx files; it has no table record.
constexpr int BK_CT_VIEW_CASE = 100;

struct BKClassTypeRecord
{
    int32_t id;
    const char16_t* name;
    // Two letters; the third token of the names of the class's properties.
    const char16_t* code;
    // One context entry per line.
    const char16_t* contextText;
    const char16_t* description;
};

constexpr int BK_NUM_CLASS_TYPES = 27;
extern const BKClassTypeRecord BKClassTypeTable[BK_NUM_CLASS_TYPES];

// "N/A" when no record has the id.
BKString BKGetClassTypeName(int classType);
// The number of context ids a group of the type needs; -1 for unknown types.
int BKGetClassTypeNumContexts(int classType);
