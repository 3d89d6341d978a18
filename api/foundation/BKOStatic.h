// Constants and preset objects of the library that exist for the whole run: the undefined
// matrix, named texts, the context-object type numbers and the preset materials. The
// matrix, the numbers and the materials are constant-initialised, so they are valid in any
// static initialiser; the texts are made during static initialisation.
#pragma once

#include "BKOMath.h"
#include "BKOString.h"

// Every element FLT_MAX, the float undefined marker.
inline constexpr BKMatrix4 BK_UNDEFINED_MATRIX = []
{
    BKMatrix4 m;
    m.Fill(BK_UNDEFINED_FLOAT);
    return m;
}();

// printf format of the tick-mark labels of 2D plot axes.
extern const BKString BKPlotAxisNumberFormat;

// Data entry names of the JRFx element block.
extern const BKString BKJRFxEntryElementToCrossSectionMapping;
extern const BKString BKJRFxEntryDirections;
extern const BKString BKJRFxEntryEccentricities;
// Data entry names of the JRFx position result values block.
extern const BKString BKJRFxEntryElementIndices;
extern const BKString BKJRFxEntryPositions;
extern const BKString BKJRFxEntryScalarResult;
extern const BKString BKJRFxEntryVectorResult;
extern const BKString BKJRFxEntryVectorTypes;

// Type numbers by which a draw context finds the per-render-context object of a class; each
// class reports its own through its context-object type operation.
inline constexpr int BK_CONTEXT_OBJECT_TYPE_BASE = 0;
inline constexpr int BK_CONTEXT_OBJECT_VECTOR_DRAWER = BK_CONTEXT_OBJECT_TYPE_BASE + 101;
inline constexpr int BK_CONTEXT_OBJECT_PARTICLE_TRACE_TEXTURE = BK_CONTEXT_OBJECT_TYPE_BASE + 102;
inline constexpr int BK_CONTEXT_OBJECT_DROP_SHADOW = BK_CONTEXT_OBJECT_TYPE_BASE + 103;

// Preset materials (BKOMaterial.h). The default one is what the draw context resets to;
// white plastic lights 3D vector arrows.
struct BKMaterial;
extern const BKMaterial BK_MATERIAL_DEFAULT;
extern const BKMaterial BK_MATERIAL_RED;
extern const BKMaterial BK_MATERIAL_GREEN;
extern const BKMaterial BK_MATERIAL_BLUE;
extern const BKMaterial BK_MATERIAL_YELLOW;
extern const BKMaterial BK_MATERIAL_MAGENTA;
extern const BKMaterial BK_MATERIAL_CYAN;
extern const BKMaterial BK_MATERIAL_WHITE;
extern const BKMaterial BK_MATERIAL_BRASS;
extern const BKMaterial BK_MATERIAL_BRONZE;
extern const BKMaterial BK_MATERIAL_POLISHED_BRONZE;
extern const BKMaterial BK_MATERIAL_CHROME;
extern const BKMaterial BK_MATERIAL_COPPER;
extern const BKMaterial BK_MATERIAL_POLISHED_COPPER;
extern const BKMaterial BK_MATERIAL_GOLD;
extern const BKMaterial BK_MATERIAL_POLISHED_GOLD;
extern const BKMaterial BK_MATERIAL_PEWTER;
extern const BKMaterial BK_MATERIAL_SILVER;
extern const BKMaterial BK_MATERIAL_POLISHED_SILVER;
extern const BKMaterial BK_MATERIAL_EMERALD;
extern const BKMaterial BK_MATERIAL_JADE;
extern const BKMaterial BK_MATERIAL_OBSIDIAN;
extern const BKMaterial BK_MATERIAL_PEARL;
extern const BKMaterial BK_MATERIAL_RUBY;
extern const BKMaterial BK_MATERIAL_TURQUOISE;
extern const BKMaterial BK_MATERIAL_BLACK_PLASTIC;
extern const BKMaterial BK_MATERIAL_CYAN_PLASTIC;
extern const BKMaterial BK_MATERIAL_GREEN_PLASTIC;
extern const BKMaterial BK_MATERIAL_RED_PLASTIC;
extern const BKMaterial BK_MATERIAL_WHITE_PLASTIC;
extern const BKMaterial BK_MATERIAL_YELLOW_PLASTIC;
extern const BKMaterial BK_MATERIAL_BLACK_RUBBER;
extern const BKMaterial BK_MATERIAL_CYAN_RUBBER;
extern const BKMaterial BK_MATERIAL_GREEN_RUBBER;
extern const BKMaterial BK_MATERIAL_RED_RUBBER;
extern const BKMaterial BK_MATERIAL_WHITE_RUBBER;
extern const BKMaterial BK_MATERIAL_YELLOW_RUBBER;
