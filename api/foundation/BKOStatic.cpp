#include "BKOStatic.h"

#include "BKOMaterial.h"

const BKString BKPlotAxisNumberFormat(u"%.5G");

const BKString BKJRFxEntryElementToCrossSectionMapping(u"ElementToCrossSectionMapping");
const BKString BKJRFxEntryDirections(u"Directions");
const BKString BKJRFxEntryEccentricities(u"Eccentricities");
const BKString BKJRFxEntryElementIndices(u"ElementIndices");
const BKString BKJRFxEntryPositions(u"Positions");
const BKString BKJRFxEntryScalarResult(u"ScalarResult");
const BKString BKJRFxEntryVectorResult(u"VectorResult");
const BKString BKJRFxEntryVectorTypes(u"VectorTypes");

namespace
{
constexpr BKColorRGBAFloat Rgba(float r, float g, float b, float a = 1.0f)
{
    return BKColorRGBAFloat(r, g, b, a);
}

// A surface preset: the alpha is the same in all three colours.
constexpr BKMaterial Surface(const float (&ambient)[3], const float (&diffuse)[3],
                             const float (&specular)[3], float alpha, int shininess)
{
    return BKMaterial(Rgba(ambient[0], ambient[1], ambient[2], alpha),
                      Rgba(diffuse[0], diffuse[1], diffuse[2], alpha),
                      Rgba(specular[0], specular[1], specular[2], alpha), shininess);
}
} // namespace

constexpr BKMaterial BK_MATERIAL_DEFAULT;
constexpr BKMaterial BK_MATERIAL_RED(Rgba(1, 0, 0));
constexpr BKMaterial BK_MATERIAL_GREEN(Rgba(0, 1, 0));
constexpr BKMaterial BK_MATERIAL_BLUE(Rgba(0, 0, 1));
constexpr BKMaterial BK_MATERIAL_YELLOW(Rgba(1, 1, 0));
constexpr BKMaterial BK_MATERIAL_MAGENTA(Rgba(1, 0, 1));
constexpr BKMaterial BK_MATERIAL_CYAN(Rgba(0, 1, 1));
constexpr BKMaterial BK_MATERIAL_WHITE(Rgba(1, 1, 1));

// clang-format off
constexpr BKMaterial BK_MATERIAL_BRASS = Surface({0.329412f, 0.223529f, 0.027451f}, {0.780392f, 0.568627f, 0.113725f}, {0.992157f, 0.941176f, 0.807843f}, 1.0f, 28);
constexpr BKMaterial BK_MATERIAL_BRONZE = Surface({0.2125f, 0.1275f, 0.054f}, {0.714f, 0.4284f, 0.18144f}, {0.393548f, 0.271906f, 0.166721f}, 1.0f, 26);
constexpr BKMaterial BK_MATERIAL_POLISHED_BRONZE = Surface({0.25f, 0.148f, 0.06475f}, {0.4f, 0.2368f, 0.1036f}, {0.774597f, 0.458561f, 0.200621f}, 1.0f, 77);
constexpr BKMaterial BK_MATERIAL_CHROME = Surface({0.25f, 0.25f, 0.25f}, {0.4f, 0.4f, 0.4f}, {0.774597f, 0.774597f, 0.774597f}, 1.0f, 77);
constexpr BKMaterial BK_MATERIAL_COPPER = Surface({0.19125f, 0.0735f, 0.0225f}, {0.7038f, 0.27048f, 0.0828f}, {0.256777f, 0.137622f, 0.086014f}, 1.0f, 13);
constexpr BKMaterial BK_MATERIAL_POLISHED_COPPER = Surface({0.2295f, 0.08825f, 0.0275f}, {0.5508f, 0.2118f, 0.066f}, {0.580594f, 0.223257f, 0.06957f}, 1.0f, 51);
constexpr BKMaterial BK_MATERIAL_GOLD = Surface({0.24725f, 0.1995f, 0.0745f}, {0.75164f, 0.60648f, 0.22648f}, {0.628281f, 0.555802f, 0.366065f}, 1.0f, 51);
constexpr BKMaterial BK_MATERIAL_POLISHED_GOLD = Surface({0.24725f, 0.2245f, 0.0645f}, {0.34615f, 0.3143f, 0.0903f}, {0.797357f, 0.723991f, 0.208006f}, 1.0f, 83);
constexpr BKMaterial BK_MATERIAL_PEWTER = Surface({0.105882f, 0.058824f, 0.113725f}, {0.427451f, 0.470588f, 0.541176f}, {0.333333f, 0.333333f, 0.521569f}, 1.0f, 10);
constexpr BKMaterial BK_MATERIAL_SILVER = Surface({0.19225f, 0.19225f, 0.19225f}, {0.50754f, 0.50754f, 0.50754f}, {0.508273f, 0.508273f, 0.508273f}, 1.0f, 51);
constexpr BKMaterial BK_MATERIAL_POLISHED_SILVER = Surface({0.23125f, 0.23125f, 0.23125f}, {0.2775f, 0.2775f, 0.2775f}, {0.773911f, 0.773911f, 0.773911f}, 1.0f, 90);
constexpr BKMaterial BK_MATERIAL_EMERALD = Surface({0.0215f, 0.1745f, 0.0215f}, {0.07568f, 0.61424f, 0.07568f}, {0.633f, 0.727811f, 0.633f}, 0.55f, 77);
constexpr BKMaterial BK_MATERIAL_JADE = Surface({0.135f, 0.2225f, 0.1575f}, {0.54f, 0.89f, 0.63f}, {0.316228f, 0.316228f, 0.316228f}, 0.95f, 13);
constexpr BKMaterial BK_MATERIAL_OBSIDIAN = Surface({0.05375f, 0.05f, 0.06625f}, {0.18275f, 0.17f, 0.22525f}, {0.332741f, 0.328634f, 0.346435f}, 0.82f, 38);
constexpr BKMaterial BK_MATERIAL_PEARL = Surface({0.25f, 0.20725f, 0.20725f}, {1.0f, 0.829f, 0.829f}, {0.296648f, 0.296648f, 0.296648f}, 0.92f, 11);
constexpr BKMaterial BK_MATERIAL_RUBY = Surface({0.1745f, 0.01175f, 0.01175f}, {0.61424f, 0.04136f, 0.04136f}, {0.727811f, 0.626959f, 0.626959f}, 0.55f, 77);
constexpr BKMaterial BK_MATERIAL_TURQUOISE = Surface({0.1f, 0.18725f, 0.1745f}, {0.396f, 0.74151f, 0.69102f}, {0.297254f, 0.30829f, 0.306678f}, 0.8f, 13);
constexpr BKMaterial BK_MATERIAL_BLACK_PLASTIC = Surface({0.0f, 0.0f, 0.0f}, {0.01f, 0.01f, 0.01f}, {0.5f, 0.5f, 0.5f}, 1.0f, 32);
constexpr BKMaterial BK_MATERIAL_CYAN_PLASTIC = Surface({0.0f, 0.1f, 0.06f}, {0.0f, 0.509804f, 0.509804f}, {0.501961f, 0.501961f, 0.501961f}, 1.0f, 32);
constexpr BKMaterial BK_MATERIAL_GREEN_PLASTIC = Surface({0.0f, 0.0f, 0.0f}, {0.1f, 0.35f, 0.1f}, {0.45f, 0.55f, 0.45f}, 1.0f, 32);
constexpr BKMaterial BK_MATERIAL_RED_PLASTIC = Surface({0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.7f, 0.6f, 0.6f}, 1.0f, 32);
constexpr BKMaterial BK_MATERIAL_WHITE_PLASTIC = Surface({0.0f, 0.0f, 0.0f}, {0.55f, 0.55f, 0.55f}, {0.7f, 0.7f, 0.7f}, 1.0f, 32);
constexpr BKMaterial BK_MATERIAL_YELLOW_PLASTIC = Surface({0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.6f, 0.6f, 0.5f}, 1.0f, 32);
constexpr BKMaterial BK_MATERIAL_BLACK_RUBBER = Surface({0.02f, 0.02f, 0.02f}, {0.01f, 0.01f, 0.01f}, {0.4f, 0.4f, 0.4f}, 1.0f, 10);
constexpr BKMaterial BK_MATERIAL_CYAN_RUBBER = Surface({0.0f, 0.05f, 0.05f}, {0.4f, 0.5f, 0.5f}, {0.04f, 0.7f, 0.7f}, 1.0f, 10);
constexpr BKMaterial BK_MATERIAL_GREEN_RUBBER = Surface({0.0f, 0.05f, 0.0f}, {0.4f, 0.5f, 0.4f}, {0.04f, 0.7f, 0.04f}, 1.0f, 10);
constexpr BKMaterial BK_MATERIAL_RED_RUBBER = Surface({0.05f, 0.0f, 0.0f}, {0.5f, 0.4f, 0.4f}, {0.7f, 0.04f, 0.04f}, 1.0f, 10);
constexpr BKMaterial BK_MATERIAL_WHITE_RUBBER = Surface({0.05f, 0.05f, 0.05f}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.7f, 0.7f}, 1.0f, 10);
constexpr BKMaterial BK_MATERIAL_YELLOW_RUBBER = Surface({0.05f, 0.05f, 0.0f}, {0.5f, 0.5f, 0.4f}, {0.7f, 0.7f, 0.04f}, 1.0f, 10);
// clang-format on
