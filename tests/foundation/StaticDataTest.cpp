/*
 * Checks the predefined constants of the library: the undefined markers, the named texts and the
 * material presets. The namespace-scope constants copy three preset values while this file's
 * statics are being set up, and a later test compares the copies, so an initialisation order
 * problem shows up there and not in the tests that read presets at run time. The material tests
 * hand rows of expected colours to ExpectMaterial, which sends each four-component colour of both
 * faces through ExpectColor. The helpers use EXPECT and not ASSERT, so one run reports all
 * differing components together.
 */
#include "BKOStatic.h"

#include "BKOMaterial.h"
#include "BKOTrace.h"
#include "BKOValues.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace
{
// Read during this file's dynamic initialisation, which may run before that of the file
// defining the presets: only constant initialisation makes these the real values.
const float g_earlyPlasticDiffuse = BK_MATERIAL_WHITE_PLASTIC.m_afFrontDiffuse[0];
const int g_earlyBrassShininess = BK_MATERIAL_BRASS.m_ucFrontShininess;
const float g_earlyDefaultAmbient = BK_MATERIAL_DEFAULT.m_afBackAmbient[1];

// An aggregate, so tables and calls can write a colour as a braced list such as {0, 0, 0, 1}.
// Alpha comes last and is compared with index 3 of the preset's array.
struct Rgba
{
    float r, g, b, a;
};

// The pointer must lead to at least four floats, since indices 0 to 3 are read without a length.
// The two texts go into the failure message because the reported line lies in this helper and is
// the same for all materials. EXPECT_FLOAT_EQ accepts a few units in the last place.
void ExpectColor(const float* actual, const Rgba& expected, const char* what, const char* name)
{
    EXPECT_FLOAT_EQ(actual[0], expected.r) << name << " " << what;
    EXPECT_FLOAT_EQ(actual[1], expected.g) << name << " " << what;
    EXPECT_FLOAT_EQ(actual[2], expected.b) << name << " " << what;
    EXPECT_FLOAT_EQ(actual[3], expected.a) << name << " " << what;
}

// Every preset is one-sided, emits nothing and has the same values on both faces.
void ExpectMaterial(const BKMaterial& m, const Rgba& ambient, const Rgba& diffuse,
                    const Rgba& specular, int shininess, const char* name)
{
    ExpectColor(m.m_afFrontAmbient, ambient, "ambient", name);
    ExpectColor(m.m_afFrontDiffuse, diffuse, "diffuse", name);
    ExpectColor(m.m_afFrontSpecular, specular, "specular", name);
    // Emission is expected with alpha 1 even for translucent presets: emerald has 0.55 in its
    // other colours but still 1 here. The row's alpha therefore must not be applied to this
    // colour.
    ExpectColor(m.m_afFrontEmission, {0, 0, 0, 1}, "emission", name);
    EXPECT_EQ(m.m_ucFrontShininess, shininess) << name;
    ExpectColor(m.m_afBackAmbient, ambient, "back ambient", name);
    ExpectColor(m.m_afBackDiffuse, diffuse, "back diffuse", name);
    ExpectColor(m.m_afBackSpecular, specular, "back specular", name);
    ExpectColor(m.m_afBackEmission, {0, 0, 0, 1}, "back emission", name);
    EXPECT_EQ(m.m_ucBackShininess, shininess) << name;
    EXPECT_FALSE(m.m_bTwoSided) << name;
}
} // namespace

// Evaluated by the compiler, so the build stops if the array can no longer be used in a constant
// expression. Only the first and last elements are looked at here; the loop in the next test
// covers all sixteen.
static_assert(BK_UNDEFINED_MATRIX[0] == FLT_MAX && BK_UNDEFINED_MATRIX[15] == FLT_MAX,
              "the undefined matrix is a constant");

TEST(StaticDataTest, UndefinedMarkers)
{
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(BK_UNDEFINED_MATRIX[k], FLT_MAX) << k;
        EXPECT_TRUE(BKIsUndefinedFloat(BK_UNDEFINED_MATRIX[k])) << k;
    }
    // Two ways to an undefined pair must both equal the constant: calling SetUndefined and merely
    // default-constructing. Code may therefore compare a fresh pair with the marker without
    // setting it first.
    BKIntPair fresh;
    fresh.SetUndefined();
    EXPECT_EQ(BK_UNDEFINED_INT_PAIR, fresh);
    EXPECT_EQ(BK_UNDEFINED_INT_PAIR, BKIntPair());
}

TEST(StaticDataTest, NamedTexts)
{
    // The text member is a reference, so the table reads the global strings themselves and makes
    // no copies of them.
    struct Case
    {
        const BKString& text;
        const char* expected;
    } cases[] = {
        {BKTraceFileName, "APItrace.txt"},
        {BKErrorLogFileName, "KavrioAPI.txt"},
        {BKPlotAxisNumberFormat, "%.5G"},
        {BKJRFxEntryElementToCrossSectionMapping, "ElementToCrossSectionMapping"},
        {BKJRFxEntryDirections, "Directions"},
        {BKJRFxEntryEccentricities, "Eccentricities"},
        {BKJRFxEntryElementIndices, "ElementIndices"},
        {BKJRFxEntryPositions, "Positions"},
        {BKJRFxEntryScalarResult, "ScalarResult"},
        {BKJRFxEntryVectorResult, "VectorResult"},
        {BKJRFxEntryVectorTypes, "VectorTypes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kavtest::U8(c.text), c.expected);
    // The axis format is a printf format of the "C" rules.
    EXPECT_EQ(kavtest::U8(BKString::Formatted(BKPlotAxisNumberFormat.GetText(), 1234567.0)),
              "1.2346E+06");
}

// Static storage holds zeros before dynamic initialisation. All three expected values are
// non-zero, so a preset that was read too early differs visibly from them. Brass gives 28 because
// its table value 27.8974 is rounded to the nearest integer.
TEST(StaticDataTest, PresetsAreConstantInitialised)
{
    EXPECT_FLOAT_EQ(g_earlyPlasticDiffuse, 0.55f);
    EXPECT_EQ(g_earlyBrassShininess, 28);
    EXPECT_FLOAT_EQ(g_earlyDefaultAmbient, 0.2f);
}

TEST(StaticDataTest, DefaultAndSingleColourMaterials)
{
    ExpectMaterial(BK_MATERIAL_DEFAULT, {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1},
                   0, "default");
    // For these presets one colour serves as both ambient and diffuse, while specular is opaque
    // black and shininess 0. That is why a row needs a single colour and the loop passes it twice.
    struct Case
    {
        const BKMaterial& material;
        Rgba color;
        const char* name;
    } cases[] = {
        {BK_MATERIAL_RED, {1, 0, 0, 1}, "red"},
        {BK_MATERIAL_GREEN, {0, 1, 0, 1}, "green"},
        {BK_MATERIAL_BLUE, {0, 0, 1, 1}, "blue"},
        {BK_MATERIAL_YELLOW, {1, 1, 0, 1}, "yellow"},
        {BK_MATERIAL_MAGENTA, {1, 0, 1, 1}, "magenta"},
        {BK_MATERIAL_CYAN, {0, 1, 1, 1}, "cyan"},
        {BK_MATERIAL_WHITE, {1, 1, 1, 1}, "white"},
    };
    for (const Case& c : cases)
        ExpectMaterial(c.material, c.color, c.color, {0, 0, 0, 1}, 0, c.name);
}

// The surface presets against the published material table, whose shininess is given on the
// 0..128 scale as a real number: the preset holds the nearest integer.
TEST(StaticDataTest, SurfaceMaterialsMatchThePublishedTable)
{
    // The colours hold three components because one alpha per row applies to ambient, diffuse and
    // specular alike. Shininess stays a real number here, and the conversion to the stored integer
    // happens in the loop below.
    struct Case
    {
        const BKMaterial& material;
        const char* name;
        float ambient[3];
        float diffuse[3];
        float specular[3];
        float alpha;
        double shininess;
    } cases[] = {
        // clang-format off
        {BK_MATERIAL_BRASS, "brass", {0.329412f, 0.223529f, 0.027451f}, {0.780392f, 0.568627f, 0.113725f}, {0.992157f, 0.941176f, 0.807843f}, 1, 27.8974},
        {BK_MATERIAL_BRONZE, "bronze", {0.2125f, 0.1275f, 0.054f}, {0.714f, 0.4284f, 0.18144f}, {0.393548f, 0.271906f, 0.166721f}, 1, 25.6},
        {BK_MATERIAL_POLISHED_BRONZE, "polished bronze", {0.25f, 0.148f, 0.06475f}, {0.4f, 0.2368f, 0.1036f}, {0.774597f, 0.458561f, 0.200621f}, 1, 76.8},
        {BK_MATERIAL_CHROME, "chrome", {0.25f, 0.25f, 0.25f}, {0.4f, 0.4f, 0.4f}, {0.774597f, 0.774597f, 0.774597f}, 1, 76.8},
        {BK_MATERIAL_COPPER, "copper", {0.19125f, 0.0735f, 0.0225f}, {0.7038f, 0.27048f, 0.0828f}, {0.256777f, 0.137622f, 0.086014f}, 1, 12.8},
        {BK_MATERIAL_POLISHED_COPPER, "polished copper", {0.2295f, 0.08825f, 0.0275f}, {0.5508f, 0.2118f, 0.066f}, {0.580594f, 0.223257f, 0.06957f}, 1, 51.2},
        {BK_MATERIAL_GOLD, "gold", {0.24725f, 0.1995f, 0.0745f}, {0.75164f, 0.60648f, 0.22648f}, {0.628281f, 0.555802f, 0.366065f}, 1, 51.2},
        {BK_MATERIAL_POLISHED_GOLD, "polished gold", {0.24725f, 0.2245f, 0.0645f}, {0.34615f, 0.3143f, 0.0903f}, {0.797357f, 0.723991f, 0.208006f}, 1, 83.2},
        {BK_MATERIAL_PEWTER, "pewter", {0.105882f, 0.058824f, 0.113725f}, {0.427451f, 0.470588f, 0.541176f}, {0.333333f, 0.333333f, 0.521569f}, 1, 9.84615},
        {BK_MATERIAL_SILVER, "silver", {0.19225f, 0.19225f, 0.19225f}, {0.50754f, 0.50754f, 0.50754f}, {0.508273f, 0.508273f, 0.508273f}, 1, 51.2},
        {BK_MATERIAL_POLISHED_SILVER, "polished silver", {0.23125f, 0.23125f, 0.23125f}, {0.2775f, 0.2775f, 0.2775f}, {0.773911f, 0.773911f, 0.773911f}, 1, 89.6},
        {BK_MATERIAL_EMERALD, "emerald", {0.0215f, 0.1745f, 0.0215f}, {0.07568f, 0.61424f, 0.07568f}, {0.633f, 0.727811f, 0.633f}, 0.55f, 76.8},
        {BK_MATERIAL_JADE, "jade", {0.135f, 0.2225f, 0.1575f}, {0.54f, 0.89f, 0.63f}, {0.316228f, 0.316228f, 0.316228f}, 0.95f, 12.8},
        {BK_MATERIAL_OBSIDIAN, "obsidian", {0.05375f, 0.05f, 0.06625f}, {0.18275f, 0.17f, 0.22525f}, {0.332741f, 0.328634f, 0.346435f}, 0.82f, 38.4},
        {BK_MATERIAL_PEARL, "pearl", {0.25f, 0.20725f, 0.20725f}, {1, 0.829f, 0.829f}, {0.296648f, 0.296648f, 0.296648f}, 0.92f, 11.264},
        {BK_MATERIAL_RUBY, "ruby", {0.1745f, 0.01175f, 0.01175f}, {0.61424f, 0.04136f, 0.04136f}, {0.727811f, 0.626959f, 0.626959f}, 0.55f, 76.8},
        {BK_MATERIAL_TURQUOISE, "turquoise", {0.1f, 0.18725f, 0.1745f}, {0.396f, 0.74151f, 0.69102f}, {0.297254f, 0.30829f, 0.306678f}, 0.8f, 12.8},
        {BK_MATERIAL_BLACK_PLASTIC, "black plastic", {0, 0, 0}, {0.01f, 0.01f, 0.01f}, {0.5f, 0.5f, 0.5f}, 1, 32},
        {BK_MATERIAL_CYAN_PLASTIC, "cyan plastic", {0, 0.1f, 0.06f}, {0, 0.509804f, 0.509804f}, {0.501961f, 0.501961f, 0.501961f}, 1, 32},
        {BK_MATERIAL_GREEN_PLASTIC, "green plastic", {0, 0, 0}, {0.1f, 0.35f, 0.1f}, {0.45f, 0.55f, 0.45f}, 1, 32},
        {BK_MATERIAL_RED_PLASTIC, "red plastic", {0, 0, 0}, {0.5f, 0, 0}, {0.7f, 0.6f, 0.6f}, 1, 32},
        {BK_MATERIAL_WHITE_PLASTIC, "white plastic", {0, 0, 0}, {0.55f, 0.55f, 0.55f}, {0.7f, 0.7f, 0.7f}, 1, 32},
        {BK_MATERIAL_YELLOW_PLASTIC, "yellow plastic", {0, 0, 0}, {0.5f, 0.5f, 0}, {0.6f, 0.6f, 0.5f}, 1, 32},
        {BK_MATERIAL_BLACK_RUBBER, "black rubber", {0.02f, 0.02f, 0.02f}, {0.01f, 0.01f, 0.01f}, {0.4f, 0.4f, 0.4f}, 1, 10},
        {BK_MATERIAL_CYAN_RUBBER, "cyan rubber", {0, 0.05f, 0.05f}, {0.4f, 0.5f, 0.5f}, {0.04f, 0.7f, 0.7f}, 1, 10},
        {BK_MATERIAL_GREEN_RUBBER, "green rubber", {0, 0.05f, 0}, {0.4f, 0.5f, 0.4f}, {0.04f, 0.7f, 0.04f}, 1, 10},
        {BK_MATERIAL_RED_RUBBER, "red rubber", {0.05f, 0, 0}, {0.5f, 0.4f, 0.4f}, {0.7f, 0.04f, 0.04f}, 1, 10},
        {BK_MATERIAL_WHITE_RUBBER, "white rubber", {0.05f, 0.05f, 0.05f}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.7f, 0.7f}, 1, 10},
        {BK_MATERIAL_YELLOW_RUBBER, "yellow rubber", {0.05f, 0.05f, 0}, {0.5f, 0.5f, 0.4f}, {0.7f, 0.7f, 0.04f}, 1, 10},
        // clang-format on
    };
    for (const Case& c : cases)
    {
        // Adds the row's alpha as fourth component. The parameter is a reference to an array of
        // exactly three floats, so passing an array of another length does not compile.
        auto rgba = [&](const float(&v)[3]) { return Rgba{v[0], v[1], v[2], c.alpha}; };
        // lround picks the nearest integer: 27.8974 becomes 28, 9.84615 becomes 10 and 11.264
        // becomes 11. A preset filled by truncation would hold 27 for brass and fail. No row lies
        // exactly on a half, so the rule for ties does not matter.
        ExpectMaterial(c.material, rgba(c.ambient), rgba(c.diffuse), rgba(c.specular),
                       static_cast<int>(std::lround(c.shininess)), c.name);
    }
}

// The constructor must limit the shininess to 0..128: 300 becomes 128, -5 becomes 0, and the limit
// 128 itself is kept. The first check reads the front value and the other two the back value, so
// both faces are touched.
TEST(StaticDataTest, MaterialShininessIsClampedToTheGLRange)
{
    // The same colour fills all three colour arguments, as only the shininess argument matters in
    // this test.
    BKColorRGBAFloat c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(BKMaterial(c, c, c, 300).m_ucFrontShininess, 128);
    EXPECT_EQ(BKMaterial(c, c, c, -5).m_ucBackShininess, 0);
    EXPECT_EQ(BKMaterial(c, c, c, 128).m_ucBackShininess, 128);
}
