// The legacy settings blocks of hand-made binary files, in both byte orders, converted
// through the registered reader's property query: the part attribute, scalar, legend,
// vector and item groups compared value by value with the tables of the format, the model
// extent, the choice between properties blocks and legacy blocks, and the default
// displacement scale.
#include "JRFLegacyTestSupport.h"

#include "BKOClassType.h"
#include "BKOMetaData.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace jrflegacy;
using kavtest::JRFFixtureBuilder;
using kavtest::JRFLegacyItems;
using kavtest::JRFLegacyPartAttributes;
using kavtest::JRFLegacySettings;

namespace
{
// The empty subclass gives these tests their own suite name, so the instantiation at the end of
// the file applies to them alone. What they share comes from ByteOrderTest, and each TEST_P runs
// once per byte order.
class JRFLegacyImportTest : public ByteOrderTest
{
};

// The pair expected wherever a converted item refers to a result. The iso surfaces and the traces'
// vector ID carry it even when the file holds no result blocks.
constexpr Pair kFirstResult{1, -1};

// A part record: draw style 5, flags given as ints whose low byte decides (256 is false),
// colours, shininess 300, opacity 0.5, a texture.
JRFLegacyBytes PartRecord()
{
    // Words are set by number, and a word that is not set keeps the record's default. PartValues
    // must change together with these numbers.
    JRFLegacyBytes p(Kind::Part);
    p.Int(1, 5).Int(2, 1).Int(3, 0).Int(4, 1).Int(5, 256).Int(6, 1).Int(7, 1).Int(8, 0);
    // Colour components are scaled by 255 and cut, not rounded: 0.2 gives 51, 0.4 gives 102 and
    // 0.5 gives 127 (from 127.5).
    p.Int(9, 1).Int(10, 0).Floats(12, {0.2f, 0.4f, 0.6f}).Floats(15, {1, 0, 0});
    // Shininess 300 does not fit into a byte and is expected as its low byte, 300 - 256 = 44.
    p.Floats(18, {0.5f, 0.5f, 0.5f}).Floats(21, {0, 0, 0}).Float(24, 300.0f).Int(25, 1);
    // Opacity 0.5 becomes alpha 127 and goes with a true transparent flag, while the second record
    // of the part test has opacity 1 and a false one. Word 50 is the texture plane, where 7 is
    // expected to become 3.
    p.Float(26, 0.5f).Text(30, "steel.bmp").Int(50, 7).Int(51, 0).Int(52, 1).Int(53, 0);
    p.Int(54, 1);
    return p;
}

// The values of the part attribute group of PartRecord, with (or without) the values that a
// settings record and a vector record add.
std::vector<Expected> PartValues(bool withSettings)
{
    // Draw style 5 of the record is expected as 7 here, so the style numbers are translated rather
    // than copied. The smooth flag shows the low byte rule: its word is 256, which is nonzero as
    // an int but false here.
    std::vector<Expected> values = {
        {"BK_PB_PA_VISIBLE", true},
        {"BK_PI_PA_DRAW_STYLE", 7},
        {"BK_PB_PA_DISPLACEMENTS", true},
        {"BK_PB_PA_SMOOTH", false},
        {"BK_PB_PA_MESH", true},
        {"BK_PB_PA_DRAW_NORMALS", false},
        {"BK_PB_PA_OUTLINE_MESH", false},
        {"BK_PB_PA_OUTLINE_MESH_PART_COLOR", true},
        {"BK_PB_PA_TRANSPARENT", true},
        {"BK_PB_PA_DRAW_FRINGE_COLORS", false},
        {"BK_PB_PA_DRAW_VECTORS", true},
        {"BK_PB_PA_DIFFERENT_FRONT_AND_BACK", false},
        {"BK_PC_PA_AMBIENT_FRONT", Color{51, 102, 153}},
        {"BK_PC_PA_DIFFUSE_FRONT", Color{255, 0, 0}},
        {"BK_PC_PA_SPECULAR_FRONT", Color{127, 127, 127}},
        {"BK_PC_PA_EMISSIVE_FRONT", Color{0, 0, 0}},
        {"BK_PI_PA_SHININESS_FRONT", 44},
        {"BK_PI_PA_ALPHA_FRONT", 127},
    };
    // These values are missing altogether, not set to defaults, when the file has no settings
    // block. The line width and the mesh line width are both 2, the value of settings word 72; the
    // point size 3 is word 74, and the contour line width 4 is word 251. The contour colour {0, 1,
    // 0} is scaled to {0, 255, 0}.
    if (withSettings)
        values.insert(values.end(), {{"BK_PI_PA_FRINGES_TYPE", 1},
                                     {"BK_PB_PA_CONTOUR_LINES", true},
                                     {"BK_PB_PA_SHOW_REFERENCED_NODES_ONLY", true},
                                     {"BK_PB_PA_LIGHTING", true},
                                     {"BK_PI_PA_LINE_WIDTH", 2},
                                     {"BK_PI_PA_POINT_SIZE", 3},
                                     {"BK_PI_PA_MESH_LINE_WIDTH", 2},
                                     {"BK_PC_PA_CONTOUR_SINGLE_COLOR", Color{0, 255, 0}},
                                     {"BK_PB_PA_CONTOUR_COLOR_BY_SCALAR", true},
                                     {"BK_PI_PA_CONTOUR_LINE_WIDTH", 4},
                                     {"BK_PB_PA_DRAW_VECTOR_ARROW_HEADS", true}});
    values.insert(values.end(), {{"BK_PB_PA_TX_ENABLE_TM", true},
                                 {"BK_PB_PA_TX_ENVIRONMENTMAPPING", false},
                                 {"BK_PB_PA_TX_TEXTURE_TILE", true},
                                 {"BK_PB_PA_TX_TEXTURE_DECAL", false},
                                 {"BK_PI_PA_TX_TEXTURE_PLANE", 3},
                                 {"BK_PS_PA_TX_TEXTURE_IMAGE_NAME", std::string("steel.bmp")},
                                 {"BK_PB_PA_TX_AUTO_IMAGE_SCALE", false}});
    return values;
}

// A settings record with the values the part attribute, scalar and item conversions read.
JRFLegacyBytes SettingsRecord()
{
    // Word 244 becomes the number of contour levels and word 251 the contour line width. Different
    // small numbers are used for the sizes so that a value read from a neighbouring word shows up
    // as a mismatch.
    JRFLegacyBytes t(Kind::Settings);
    t.Int(7, 0).Int(36, 1).Int(70, 1).Int(72, 2).Int(74, 3).Int(244, 5);
    t.Int(247, 1).Floats(248, {0, 1, 0}).Int(251, 4);
    // The colour above the range (words 37 to 39) is stored before the one below it (words 40 to
    // 42), and the undefined colour follows from word 43. Swapping the first two would exchange
    // yellow and blue in the legend group.
    t.Floats(37, {1, 1, 0}).Floats(40, {0, 0, 1}).Floats(43, {0.5f, 0.5f, 0.5f});
    t.Int(46, 7).Text(48, "Stress").Int(71, 0);
    return t;
}

// The 16 legend colours of the settings record, RGB components from 0 to 255.
void SetLegend(JRFLegacyBytes& t, const std::vector<Color>& colors)
{
    // Colour i fills the words 252 + 3i to 254 + 3i, so colour 5 starts at word 267 and the 16th
    // ends at word 299, right before the clip plane words that start at 300. More than 16 colours
    // would run into those. Unlike the other colours of the record, these components are not
    // fractions of 1.
    for (size_t i = 0; i < colors.size(); ++i)
        t.Floats(252 + 3 * static_cast<int>(i),
                 {static_cast<float>(colors[i].r), static_cast<float>(colors[i].g),
                  static_cast<float>(colors[i].b)});
}

// With exactly this table in the record the converter is expected to write a continuous legend of
// 16 levels and no level groups. Changing one entry here would no longer test that case.
const std::vector<Color> kDefaultLegend = {
    {0, 0, 255},   {0, 125, 255}, {0, 170, 255}, {0, 215, 255}, {0, 255, 255}, {0, 255, 195},
    {0, 255, 130}, {0, 255, 65},  {75, 255, 0},  {150, 255, 0}, {220, 255, 0}, {255, 255, 0},
    {255, 215, 0}, {255, 170, 0}, {255, 125, 0}, {255, 0, 0}};

JRFLegacyBytes ScalarRecord()
{
    // Two ranges with different bounds: words 1 and 2 (0.5 to 9.5) end up in the legend group,
    // words 5 and 6 (1 to 8) as the visible range in the scalar group. Mixing them up therefore
    // fails the comparison.
    JRFLegacyBytes r(Kind::Scalar);
    return r.Float(1, 0.5f).Float(2, 9.5f).Int(3, 1).Float(5, 1.0f).Float(6, 8.0f);
}

JRFLegacyBytes VectorRecord()
{
    // Word 1 is the scale that the displacement test also uses. The arrow size is word 3, the
    // colour words 4 to 6 and the size ratio word 10. The clamp range -1 to 5 (words 11 and 12)
    // comes before the visible range 0 to 10 (words 14 and 15). The 256 in word 16 is nonzero but
    // has a low byte of 0, like word 5 of PartRecord.
    JRFLegacyBytes v(Kind::Vector);
    v.Float(1, 2.0f).Int(2, 1).Float(3, 0.1f).Floats(4, {0, 0, 1}).Int(7, 1).Int(8, 1);
    v.Int(9, 0).Float(10, 0.05f).Float(11, -1).Float(12, 5).Int(13, 1).Float(14, 0);
    return v.Float(15, 10).Int(16, 256);
}
} // namespace

// One part attributes block with three records must give three groups, whose last context number
// counts the records from 1. The file is built without and with a settings block, since the
// settings add values to the part groups and further groups behind them.
TEST_P(JRFLegacyImportTest, PartRecordsBecomePartAttributeGroups)
{
    // A second record: draw style 6 gives 0, shininess 12.7 gives 12, opacity 1 gives 255,
    // texture plane 2 stays; its other words keep their defaults (-1: flags true).
    JRFLegacyBytes second(Kind::Part);
    // Shininess 12.7 is cut to 12, not rounded to 13. Alpha is 1.0 times 255, the largest value a
    // byte holds.
    second.Int(1, 6).Float(24, 12.7f).Float(26, 1.0f).Int(50, 2);
    const std::vector<Expected> secondValues = {{"BK_PB_PA_VISIBLE", true},
                                                {"BK_PI_PA_DRAW_STYLE", 0},
                                                {"BK_PB_PA_DISPLACEMENTS", true},
                                                {"BK_PB_PA_SMOOTH", true},
                                                {"BK_PB_PA_MESH", true},
                                                {"BK_PB_PA_DRAW_NORMALS", true},
                                                {"BK_PB_PA_OUTLINE_MESH", true},
                                                {"BK_PB_PA_OUTLINE_MESH_PART_COLOR", true},
                                                {"BK_PB_PA_TRANSPARENT", false},
                                                {"BK_PB_PA_DRAW_FRINGE_COLORS", true},
                                                {"BK_PB_PA_DRAW_VECTORS", true},
                                                {"BK_PB_PA_DIFFERENT_FRONT_AND_BACK", false},
                                                // -1 times 255 is -255, whose low byte is 1.
                                                {"BK_PC_PA_AMBIENT_FRONT", Color{1, 1, 1}},
                                                {"BK_PC_PA_DIFFUSE_FRONT", Color{1, 1, 1}},
                                                {"BK_PC_PA_SPECULAR_FRONT", Color{1, 1, 1}},
                                                {"BK_PC_PA_EMISSIVE_FRONT", Color{1, 1, 1}},
                                                {"BK_PI_PA_SHININESS_FRONT", 12},
                                                {"BK_PI_PA_ALPHA_FRONT", 255},
                                                {"BK_PB_PA_TX_ENABLE_TM", true},
                                                {"BK_PB_PA_TX_ENVIRONMENTMAPPING", true},
                                                {"BK_PB_PA_TX_TEXTURE_TILE", true},
                                                {"BK_PB_PA_TX_TEXTURE_DECAL", true},
                                                {"BK_PI_PA_TX_TEXTURE_PLANE", 2},
                                                {"BK_PS_PA_TX_TEXTURE_IMAGE_NAME", std::string()},
                                                {"BK_PB_PA_TX_AUTO_IMAGE_SCALE", false}};
    // A third record whose shininess and opacity have no int: neither value.
    JRFLegacyBytes third(Kind::Part);
    // Converting NaN or a float beyond the int range to int is undefined in C++, so the converter
    // has to check the range first. 1e30 is far beyond it, with or without the factor 255.
    third.Int(1, 6).Float(24, std::nanf("")).Float(26, 1e30f).Int(50, 2);
    // Apart from the two left out, the third record is expected to match the second, including the
    // transparent flag, which stays false for opacity 1e30.
    std::vector<Expected> thirdValues;
    for (const Expected& e : secondValues)
        if (e.name != "BK_PI_PA_SHININESS_FRONT" && e.name != "BK_PI_PA_ALPHA_FRONT")
            thirdValues.push_back(e);
    for (bool withSettings : {false, true})
    {
        JRFFixtureBuilder file = NewFile();
        AddLegacyModel(file);
        file.Legacy(0, JRFLegacyPartAttributes{{PartRecord(), second, third}});
        // Another part attributes block: only ID 0 counts.
        file.Legacy(3, JRFLegacyPartAttributes{{JRFLegacyBytes(Kind::Part)}});
        // The block with ID 1002 supplies both kinds of additions that PartValues(true) lists:
        // those of the settings record and the arrow head flag, which needs the vector record.
        if (withSettings)
        {
            JRFLegacySettings settings;
            settings.settings = SettingsRecord();
            settings.vectors = {VectorRecord()};
            file.Legacy(1002, settings);
        }
        LegacyReader legacy(Save(file, withSettings ? "parts-settings" : "parts"));
        ASSERT_TRUE(legacy.opened) << kavtest::JRFErrorChain(legacy.reader);
        ASSERT_TRUE(legacy.Properties()) << kavtest::JRFErrorChain(legacy.reader);
        EXPECT_FALSE(legacy.reader.HasError()) << kavtest::JRFErrorChain(legacy.reader);
        // The query fills the root with child groups, and the root itself must still report its
        // own class and ID afterwards.
        EXPECT_EQ(legacy.root->GetClassType(), 100);
        EXPECT_EQ(legacy.root->GetID(), 1);
        const std::string what = withSettings ? "with settings" : "parts only";
        if (!withSettings)
            ExpectGroups(*legacy.root,
                         {{BK_CT_PART_ATTRIBUTES, {1, 0, 1, 1}, PartValues(false)},
                          {BK_CT_PART_ATTRIBUTES, {1, 0, 1, 2}, secondValues},
                          {BK_CT_PART_ATTRIBUTES, {1, 0, 1, 3}, thirdValues}},
                         0, what);
        else
        {
            // The part groups come first, then the vector and view groups.
            ExpectGroup(legacy.Group(0), {BK_CT_PART_ATTRIBUTES, {1, 0, 1, 1}, PartValues(true)},
                        what);
            // Group IDs count from 0 in the order of conversion, whereas the record number in the
            // context counts from 1. The second group thus has 2 as its context number 3.
            EXPECT_EQ(legacy.Group(0)->GetID(), 0);
            EXPECT_EQ(legacy.Group(1)->GetContext(3), 2);
            // The settings block may extend the part groups but must not add any, so the three
            // records still give three groups.
            EXPECT_EQ(GroupsOf(*legacy.root, BK_CT_PART_ATTRIBUTES).size(), 3u);
        }
    }
}

// The legend colours decide the form of the legend. Usable colours other than the default table
// become a list of discrete levels, each with its own group; the default table or any unusable
// component gives the continuous form with 16 levels.
TEST_P(JRFLegacyImportTest, ScalarSettingsWithTheirLegend)
{
    // Two reds followed by fourteen blues. Neighbouring equal colours are merged, so the 16
    // entries are expected to shrink to two levels.
    std::vector<Color> twoLevels(16, Color{0, 0, 255});
    twoLevels[0] = twoLevels[1] = Color{255, 0, 0};
    struct Case
    {
        const char* what;
        std::vector<Color> legend;
        // The green of colour 5 instead, when not 0.
        float oddComponent;
        // The levels left after merging equal neighbours. An empty list stands for the continuous
        // legend, and the expected values below branch on that.
        std::vector<Color> levels;
    };
    // The last three cases start from the colours that otherwise give two levels and spoil one
    // component. A single undefined, NaN or out of range number must turn the whole legend back to
    // the continuous form, not just drop one colour.
    const Case cases[] = {
        {"default legend", kDefaultLegend, 0, {}},
        {"red, red, blue and thirteen blues", twoLevels, 0, {{255, 0, 0}, {0, 0, 255}}},
        {"an undefined colour", twoLevels, FLT_MAX, {}},
        {"a colour that is not a number", twoLevels, std::nanf(""), {}},
        {"a colour without an int", twoLevels, -1e30f, {}},
    };
    for (const Case& c : cases)
    {
        JRFLegacyBytes t = SettingsRecord();
        SetLegend(t, c.legend);
        // NaN compares unequal to 0, so the NaN case takes this branch too. The word is 252 + 15 +
        // 1 = 268, the green of colour 5.
        if (c.oddComponent != 0)
            t.Float(252 + 3 * 5 + 1, c.oddComponent);
        JRFLegacySettings settings;
        settings.settings = t;
        // The second scalar record, with nothing but defaults, must leave no trace: the view
        // settings are expected right after the groups of the first record.
        settings.scalars = {ScalarRecord(), JRFLegacyBytes(Kind::Scalar)};
        JRFFixtureBuilder file = NewFile();
        AddLegacyModel(file);
        file.Legacy(1002, settings);
        LegacyReader legacy(Save(file, "scalar"));
        ASSERT_TRUE(legacy.Properties()) << kavtest::JRFErrorChain(legacy.reader);
        const bool list = !c.levels.empty();
        std::vector<Expected> legendValues = {
            {"BK_PF_CL_RANGE_MIN", 0.5f},
            {"BK_PF_CL_RANGE_MAX", 9.5f},
            {"BK_PC_CL_BELOW_COLOR", Color{0, 0, 255}},
            {"BK_PC_CL_ABOVE_COLOR", Color{255, 255, 0}},
            {"BK_PC_CL_UNDEFINED_COLOR", Color{127, 127, 127}},
            {"BK_PB_CL_TEXTURED_FRINGES", false},
            {"BK_PB_CL_DRAW_TICKMARKS", true},
            {"BK_PS_CL_DESCRIPTION", std::string("Stress")},
            {"BK_PI_CL_MAX_NUM_TICKMARKS", 7},
            {"BK_PI_CL_NUM_LEVELS", list ? static_cast<int>(c.levels.size()) : 16}};
        // The number of interpolated levels belongs to the continuous legend only; with discrete
        // levels the property is not in the expected list at all.
        if (!list)
            legendValues.push_back({"BK_PI_CL_NUM_INTERP_CONT_LEVELS", 16});
        // A level list goes with legend mode 0 and no colours above and below (0); the continuous
        // legend has mode 1 and the value 2 there.
        legendValues.insert(legendValues.end(),
                            {{"BK_PI_CL_LEGEND_MODE", list ? 0 : 1},
                             {"BK_PB_CL_AUTO_DESCRIPTION", false},
                             {"BK_PI_CL_DRAW_ABOVE_BELOW_COLORS", list ? 0 : 2}});
        std::vector<ExpectedGroup> expected = {
            {BK_CT_SCALAR_SETTINGS,
             {1, 1, -1},
             {{"BK_PB_SA_FILTER", true},
              {"BK_PF_SA_VISIBLE_RANGE_MIN", 1.0f},
              {"BK_PF_SA_VISIBLE_RANGE_MAX", 8.0f},
              {"BK_PB_SA_AUTO_FULL_RANGE", false},
              {"BK_PI_SA_NUM_CONTOUR_LEVELS", 5}}},
            {BK_CT_COLOR_LEGEND_SETTINGS, {1, 0, 1, -1}, legendValues}};
        // Top and bottom colour are the same, so a level has one flat colour. The level groups
        // extend the legend's context by their index, counted from 0.
        for (size_t i = 0; i < c.levels.size(); ++i)
            expected.push_back(
                {BK_CT_COLOR_LEGEND_LEVEL,
                 {1, 0, 1, -1, static_cast<int>(i)},
                 {{"BK_PC_LL_TOP_COLOR", c.levels[i]}, {"BK_PC_LL_BOTTOM_COLOR", c.levels[i]}}});
        // The groups of the settings record itself follow.
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ExpectGroup(legacy.Group(static_cast<int>(i)), expected[i],
                        std::string(c.what) + ", group " + std::to_string(i));
            // The checks above do not stop the test on a missing group, so the pointer is tested
            // before its ID is read.
            if (legacy.Group(static_cast<int>(i)))
                EXPECT_EQ(legacy.Group(static_cast<int>(i))->GetID(), static_cast<int>(i));
        }
        // The index depends on the case: 2 for a continuous legend, and 4 with two level groups
        // behind the scalar and legend groups. A further group from the second scalar record would
        // shift it.
        EXPECT_EQ(legacy.ClassAt(static_cast<int>(expected.size())), BK_CT_VIEW_SETTINGS) << c.what;
        BKOArray<BKRGBColor> colors;
        // A block that was never read from a file still holds its default colours, and the reader
        // must refuse to make a legend from them.
        JRFSettingsBlock none(legacy.reader.GetParser(), 1);
        EXPECT_FALSE(legacy.reader.GetLegendColors(none, colors)) << "defaults: FLT_MAX";
    }
}

// The settings record is optional within its block. Scalar and vector records must convert without
// it.
TEST_P(JRFLegacyImportTest, VectorSettingsAndSettingsBlocksWithoutSettingsRecord)
{
    // Without a settings record the conversions use the record's defaults (line width -1)
    // and no view groups follow.
    JRFLegacySettings settings;
    settings.scalars = {ScalarRecord()};
    settings.vectors = {VectorRecord(), JRFLegacyBytes(Kind::Vector)};
    JRFFixtureBuilder file = NewFile();
    AddLegacyModel(file);
    file.Legacy(1002, settings);
    LegacyReader legacy(Save(file, "vector"));
    ASSERT_TRUE(legacy.Properties()) << kavtest::JRFErrorChain(legacy.reader);
    // Exactly three groups: the second vector record makes none, and neither do the view settings,
    // which need a settings record.
    ASSERT_EQ(legacy.root->GetNumChildGroups(), 3);
    EXPECT_EQ(legacy.ClassAt(0), BK_CT_SCALAR_SETTINGS);
    EXPECT_EQ(legacy.ClassAt(1), BK_CT_COLOR_LEGEND_SETTINGS);
    // The colour {0, 0, 1} is scaled to {0, 0, 255}. The clamp and visible ranges keep their float
    // values, so a clamp minimum of -1 is a real bound here, not a mark for an unset value.
    ExpectGroup(legacy.Group(2),
                {BK_CT_VECTOR_SETTINGS,
                 {1, 1, -1},
                 {{"BK_PB_VA_SHOW_VECTORS", true},
                  {"BK_PF_VA_ARROW_SIZE", 0.1f},
                  {"BK_PI_VA_LINE_WIDTH", -1},
                  {"BK_PI_VA_COLOR_MODE", 1},
                  {"BK_PC_VA_VECTOR_COLOR", Color{0, 0, 255}},
                  {"BK_PB_VA_SHOW_ONLY_REF_NODES", true},
                  {"BK_PB_VA_AUTO_SCALE", false},
                  {"BK_PF_VA_MAX_VECTOR_MODEL_EXT_RAT", 0.05f},
                  {"BK_PB_VA_FILTER", false},
                  {"BK_PF_VA_VISIBLE_RANGE_MIN", 0.0f},
                  {"BK_PF_VA_VISIBLE_RANGE_MAX", 10.0f},
                  {"BK_PB_VA_CLAMP", true},
                  {"BK_PF_VA_CLAMP_RANGE_MIN", -1.0f},
                  {"BK_PF_VA_CLAMP_RANGE_MAX", 5.0f}}},
                "vector settings");
    EXPECT_EQ(legacy.Group(2)->GetID(), 2);
}

// Checks the order of the groups as well as their values: the iso surfaces, then for each cut
// plane the plane, its part attributes and, where it clips, a clipping group, and last two groups
// per trace seed.
TEST_P(JRFLegacyImportTest, ItemsBecomeIsoSurfacesCutPlanesClipPlanesAndTraces)
{
    struct Case
    {
        const char* what;
        // Result blocks in the file (scalar and vector), and the trace direction word.
        bool results;
        // Settings word 233: 1 traces forward only, 0 both ways, and the undefined value -999 sets
        // neither flag.
        int direction;
        bool forward;
        bool backward;
    };
    const Case cases[] = {{"forward, with results", true, 1, true, false},
                          {"both ways, without results", false, 0, true, true},
                          {"direction undefined", false, -999, false, false}};
    for (const Case& c : cases)
    {
        // Words 300 to 305 hold cut plane indices counted from 0. The entries 1, 0, 1, -1, -1, -1
        // must give one clipping group each for planes 0 and 1, placed behind their planes and not
        // in the order of this list.
        JRFLegacyBytes t(Kind::Settings);
        // Cut planes 0 and 1 clip: -1 and repeats do not count.
        t.Int(300, 1).Int(301, 0).Int(302, 1).Int(303, -1).Int(304, -1).Int(305, -1);
        // Word 235 is the largest number of trace points. Words 227 and 228 on the next line give
        // the tail's line width 2 and point size 3.
        t.Int(233, c.direction).Int(235, 500).Int(217, 0).Int(218, 1).Int(220, 0).Int(221, 1);
        t.Int(224, 1).Int(227, 2).Int(228, 3);
        JRFLegacySettings settings;
        settings.settings = t;
        JRFLegacyItems items;
        items.isoSurfaces = {JRFLegacyBytes(Kind::IsoSurface).Float(1, 0.5f),
                             JRFLegacyBytes(Kind::IsoSurface).Float(1, 1.5f)};
        JRFLegacyBytes plane(Kind::CutPlane);
        // Words 1 to 3 are the position and 4 to 6 the normal. Word 7 is the visibility, word 8
        // switches the grid and words 9 and 10 are the grid counts. The third plane has 256 in
        // word 8, which reads as no grid, and leaves its counts at their defaults, so it gets no
        // spacing.
        items.cutPlanes = {
            plane.Floats(1, {1, 2, 3, 0, 0, 2}).Int(7, 1).Int(8, 1).Int(9, 10).Int(10, 10),
            JRFLegacyBytes(Kind::CutPlane)
                .Floats(1, {0, 0, 0, 0, 0, 0})
                .Int(7, 0)
                .Int(8, 0)
                .Int(9, 1)
                .Int(10, 0),
            JRFLegacyBytes(Kind::CutPlane).Floats(1, {1, 0, 0, 3, 0, 4}).Int(7, 1).Int(8, 256),
            // Grid counts whose sum passes the int range.
            JRFLegacyBytes(Kind::CutPlane)
                .Floats(1, {0, 0, 0, 0, 1, 0})
                .Int(7, 1)
                .Int(9, INT_MAX)
                .Int(10, INT_MAX)};
        // Words 2 to 4 are the seed counts in x, y and z, words 5 to 10 two opposite corners.
        // Counts 2, 1, 3 over the unit box give 6 seeds with x at 0 and 1, y at 0 and z at 0, 0.5
        // and 1. A count of 1 takes the first corner, so the second record seeds at (5, 5, 5) and
        // ignores the 9s.
        items.particleTraces = {JRFLegacyBytes(Kind::ParticleTrace)
                                    .Int(2, 2)
                                    .Int(3, 1)
                                    .Int(4, 3)
                                    .Floats(5, {0, 0, 0, 1, 1, 1}),
                                JRFLegacyBytes(Kind::ParticleTrace)
                                    .Int(2, 1)
                                    .Int(3, 1)
                                    .Int(4, 1)
                                    .Floats(5, {5, 5, 5, 9, 9, 9})};
        items.traces = {JRFLegacyBytes(Kind::Trace)};
        items.nodePlots = {JRFLegacyBytes(Kind::NodePlot)};
        JRFFixtureBuilder file = NewFile();
        AddLegacyModel(file);
        // The IDs of the results to map are written for cut planes and traces only if the file has
        // such results, which is what the flag varies.
        if (c.results)
        {
            AddResultBlock(file, JRF_KAVRIOSCALAR, 1);
            AddResultBlock(file, JRF_KAVRIOVECTOR, 1);
        }
        // The model extent the grid spacing divides.
        file.Block(JRF_INTERNALSTRING, 20004, file.NewBytes(),
                   file.NewBytes().Raw("boundingbox;0;0;0;4;4;4"));
        file.Legacy(1001, items).Legacy(1002, settings);
        LegacyReader legacy(Save(file, "items"));
        ASSERT_TRUE(legacy.opened) << c.what << "\n" << kavtest::JRFErrorChain(legacy.reader);
        ASSERT_TRUE(legacy.Properties()) << c.what << "\n" << kavtest::JRFErrorChain(legacy.reader);

        std::vector<ExpectedGroup> expected = {{BK_CT_ISO_SURFACE,
                                                {1, 1},
                                                {{"BK_PF_IS_ISO_SCALAR_VALUE", 0.5f},
                                                 {"BK_PR_IS_ISO_SCALAR_RESULT_ID", kFirstResult},
                                                 {"BK_PR_IS_MAP_SCALAR_RESULT_ID", kFirstResult},
                                                 {"BK_PR_IS_MAP_VECTOR_RESULT_ID", kFirstResult}}},
                                               {BK_CT_ISO_SURFACE,
                                                {1, 2},
                                                {{"BK_PF_IS_ISO_SCALAR_VALUE", 1.5f},
                                                 {"BK_PR_IS_ISO_SCALAR_RESULT_ID", kFirstResult},
                                                 {"BK_PR_IS_MAP_SCALAR_RESULT_ID", kFirstResult},
                                                 {"BK_PR_IS_MAP_VECTOR_RESULT_ID", kFirstResult}}}};
        // Builds the expected cut plane group. The index j counts from 0 as in the clip words, but
        // the context counts planes from 1. The spacing properties are passed in because some
        // planes must not have them.
        auto cutPlane =
            [&](int j, Vec position, Vec normal, bool grid, std::vector<Expected> spacing)
        {
            std::vector<Expected> values = {{"BK_PV_CP_POSITION", position},
                                            {"BK_PV_CP_NORMAL", normal}};
            if (c.results)
                values.insert(values.end(), {{"BK_PR_CP_MAP_SCALAR_RES_ID", kFirstResult},
                                             {"BK_PR_CP_MAP_VECTOR_RES_ID", kFirstResult}});
            values.push_back({"BK_PB_CP_COMPUTE_GRID", grid});
            values.insert(values.end(), spacing.begin(), spacing.end());
            expected.push_back({BK_CT_CUTPLANE, {1, j + 1}, values});
        };
        // The visibility of a cut plane is not a value of its own group; it goes into a part
        // attribute group whose last context number is again j + 1.
        auto cutPlanePart = [&](int j, bool visible)
        {
            expected.push_back({BK_CT_PART_ATTRIBUTES,
                                {1, 2, 1, j + 1},
                                {{"BK_PB_PA_VISIBLE", visible}, {"BK_PB_PA_DRAW_VECTORS", false}}});
        };
        // The context of a clipping group is the plane index counted from 0, unlike the two groups
        // before it. The parameter is named cc because c is already the case.
        auto clipPlane = [&](int j, float a, float b, float cc, float d)
        {
            expected.push_back({BK_CT_CLIPPING_SETTINGS,
                                {1, j},
                                {{"BK_PF_CS_PLANE_A", a},
                                 {"BK_PF_CS_PLANE_B", b},
                                 {"BK_PF_CS_PLANE_C", cc},
                                 {"BK_PF_CS_PLANE_D", d},
                                 {"BK_PB_CS_ENABLE_PLANE", true}}});
        };
        // Counts 10 and 10 over the extent 4: spacing 4 / 10.
        cutPlane(0, {1, 2, 3}, {0, 0, 2}, true,
                 {{"BK_PF_CP_GRID_SPACING", 0.4f}, {"BK_PB_CP_RELATIVE_GRID_SPACING", false}});
        cutPlanePart(0, true);
        // The clip plane is normalised: the normal (0, 0, 2) becomes (0, 0, 1), and D is minus its
        // product with the position (1, 2, 3), which is -3. The cut plane group keeps the normal
        // at its full length.
        clipPlane(0, 0, 0, 1, -3);
        // A count sum of 1 sets no spacing; a zero normal leaves the clip plane at 0.
        cutPlane(1, {0, 0, 0}, {0, 0, 0}, false, {});
        cutPlanePart(1, false);
        // Normalising a zero vector would divide by 0, so all four numbers are expected as 0,
        // while the group still exists and is enabled.
        clipPlane(1, 0, 0, 0, 0);
        // Index 2 is not among the clip words, so no clipping group follows this plane. Its normal
        // of length 5 is passed on unchanged.
        cutPlane(2, {1, 0, 0}, {3, 0, 4}, false, {});
        cutPlanePart(2, true);
        // Adding INT_MAX to INT_MAX as ints would overflow, so the counts need wider arithmetic.
        // Their mean is INT_MAX again, which gives the spacing 4 / 2147483647.
        cutPlane(3, {0, 0, 0}, {0, 1, 0}, true,
                 {{"BK_PF_CP_GRID_SPACING", 4.0f / 2147483647.0f},
                  {"BK_PB_CP_RELATIVE_GRID_SPACING", false}});
        cutPlanePart(3, true);

        // Seeds in z-innermost order; the second record starts its indices at 0 again.
        const std::vector<Vec> starts = {{0, 0, 0},    {0, 0, 0.5f}, {0, 0, 1}, {1, 0, 0},
                                         {1, 0, 0.5f}, {1, 0, 1},    {5, 5, 5}};
        for (size_t s = 0; s < starts.size(); ++s)
        {
            // Seeds 0 to 5 belong to the first record, and seed 6 is the only one of the second.
            // The context {1, 0} therefore occurs twice, and the groups can be told apart only by
            // position or ID.
            const int k = s < 6 ? static_cast<int>(s) : 0;
            std::vector<Expected> trace = {
                {"BK_PI_PT_METHOD", 0},           {"BK_PV_PT_START_POSITION", starts[s]},
                {"BK_PB_PT_FORWARD", c.forward},  {"BK_PB_PT_BACKWARD", c.backward},
                {"BK_PI_PT_MAX_NUM_POINTS", 500}, {"BK_PR_PT_TRACE_VECTOR_ID", kFirstResult}};
            if (c.results)
                trace.push_back({"BK_PR_PT_MAP_SCALAR_RES_ID", kFirstResult});
            // A trace and its attributes are neighbours with the same context, so the 7 seeds make
            // 14 groups.
            expected.push_back({BK_CT_PARTICLE_TRACE, {1, k}, trace});
            expected.push_back({BK_CT_PARTICLE_TRACE_ATTRIBUTES,
                                {1, k},
                                {{"BK_PB_TA_SHOW_TRACE", true},
                                 {"BK_PB_TA_INCREMENTAL", true},
                                 {"BK_PI_TA_TAIL_LINE_WIDTH", 2},
                                 {"BK_PI_TA_TAIL_POINT_SIZE", 3},
                                 {"BK_PB_TA_SHOW_START_POSITION", true},
                                 {"BK_PB_TA_SHOW_TAIL", true},
                                 {"BK_PI_TA_DRAW_STYLE", 1},
                                 {"BK_PI_TA_TAIL_DRAW_STYLE", 1}}});
        }
        // The list holds 2 iso surface groups, 10 for the cut planes (4 planes, 4 part groups, 2
        // clipping groups) and 14 for the traces. The view settings are thus expected at index 26.
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ExpectGroup(legacy.Group(static_cast<int>(i)), expected[i],
                        std::string(c.what) + ", group " + std::to_string(i));
            if (legacy.Group(static_cast<int>(i)))
                EXPECT_EQ(legacy.Group(static_cast<int>(i))->GetID(), static_cast<int>(i));
        }
        // The settings record's own groups follow; traces and node plots make none.
        EXPECT_EQ(legacy.ClassAt(static_cast<int>(expected.size())), BK_CT_VIEW_SETTINGS);
    }
}

// The extent is the longest edge of the bounding box. A text block, when present, decides even if
// it cannot be used; the geometry counts only without one.
TEST_P(JRFLegacyImportTest, ModelExtentFromTheInternalStringOrTheGeometry)
{
    struct Case
    {
        const char* what;
        const char* text; // null: no internal string block 20004
        float extent;
    };
    // In the first case the edges are 2, 5 and 3, so the extent is 5. In the second the last part
    // is "3;9", which counts as 0, so z runs from -7 to 0 and gives 7; reading the 3 alone would
    // give 10. In the third the unreadable and missing numbers are 0, which leaves the x edge 6.
    // The first word is case sensitive, and a mismatch gives FLT_MAX instead of the geometry's 3.
    const Case cases[] = {
        {"bounding box text", "boundingbox;0;0;0;2;5;3", 5.0f},
        // The last number is the rest of the text, here no number.
        {"more parts than six numbers", "boundingbox;0;0;-7;1;1;3;9", 7.0f},
        {"numbers that are none count as 0", "boundingbox;x;0;0;6;y", 6.0f},
        {"another first word", "BoundingBox;0;0;0;2;5;3", FLT_MAX},
        {"the first state's geometry", nullptr, 3.0f},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file = NewFile();
        // The geometry has the extent 3 in every case, a value none of the texts gives, so the
        // result shows which source was used.
        AddLegacyModel(file, 1, 3.0f);
        if (c.text)
            file.Block(JRF_INTERNALSTRING, 20004, file.NewBytes(), file.NewBytes().Raw(c.text));
        LegacyReader legacy(Save(file, "extent"));
        ASSERT_TRUE(legacy.opened) << c.what;
        EXPECT_FLOAT_EQ(legacy.reader.GetModelExtent(), c.extent) << c.what;
        // Asking a second time must give the same answer, whichever source it came from.
        EXPECT_FLOAT_EQ(legacy.reader.GetModelExtent(), c.extent) << c.what << ", again";
        EXPECT_FALSE(legacy.reader.HasError()) << c.what;
    }
    // A model whose state has no parts has no extent, and a cut plane of it no grid spacing.
    JRFFixtureBuilder file = NewFile();
    file.Block(JRF_KAVRIOGEOMETRY, 1, file.NewBytes().C80("Empty").Int(1),
               file.NewBytes().Int(1).C80("").Float(0).Ints({0, 0, 0, -1}));
    JRFLegacySettings settings;
    settings.settings = JRFLegacyBytes(Kind::Settings);
    JRFLegacyItems items;
    // Counts of 10 and 10 would give a spacing with a known extent, so a missing spacing below can
    // only be due to the missing extent.
    items.cutPlanes = {JRFLegacyBytes(Kind::CutPlane).Int(9, 10).Int(10, 10)};
    file.Legacy(1001, items).Legacy(1002, settings);
    LegacyReader legacy(Save(file, "no-extent"));
    // FLT_MAX is the mark for no extent and is compared exactly. Having none is not an error and
    // must not stop the conversion of the cut plane.
    EXPECT_EQ(legacy.reader.GetModelExtent(), FLT_MAX);
    EXPECT_FALSE(legacy.reader.HasError()) << kavtest::JRFErrorChain(legacy.reader);
    ASSERT_TRUE(legacy.Properties()) << kavtest::JRFErrorChain(legacy.reader);
    ASSERT_EQ(legacy.ClassAt(0), BK_CT_CUTPLANE);
    // Both properties have to be absent. Dividing the mark FLT_MAX by the count would otherwise
    // yield a huge but valid looking spacing.
    EXPECT_EQ(legacy.Group(0)->GetPropertyByID(PropertyID("BK_PF_CP_GRID_SPACING")), nullptr);
    EXPECT_EQ(legacy.Group(0)->GetPropertyByID(PropertyID("BK_PB_CP_RELATIVE_GRID_SPACING")),
              nullptr);
}

// A file may hold both forms. The properties block then replaces the legacy blocks completely; the
// two are not merged.
TEST_P(JRFLegacyImportTest, PropertiesBlocksWinAndFilesWithoutEitherHaveNone)
{
    JRFLegacySettings settings;
    settings.settings = SettingsRecord();
    // A properties block of one part attribute group with one int value.
    JRFFixtureBuilder file = NewFile();
    AddLegacyModel(file);
    file.Legacy(0, JRFLegacyPartAttributes{{PartRecord()}}).Legacy(1002, settings);
    kavtest::JRFBytes data = file.NewBytes();
    data.Ints({1, 0, 0, 7, 3}).Ints({16, 4, 16001, 1, 0});
    file.Block(JRF_PROPERTIES, 1, file.NewBytes().Int(BK_CT_PART_ATTRIBUTES).Int(1).Int(20), data);
    LegacyReader both(Save(file, "both"));
    ASSERT_TRUE(both.Properties()) << kavtest::JRFErrorChain(both.reader);
    ASSERT_EQ(both.root->GetNumChildGroups(), 1);
    // The legacy block has a single part record, which would give the context number 1. The 3 can
    // only come from the properties block.
    EXPECT_EQ(both.Group(0)->GetContext(3), 3);
    // The counter for group IDs moves only when legacy records are converted, so 0 shows that they
    // were not touched.
    EXPECT_EQ(both.reader.GetNextGroupID(), 0) << "nothing converted";

    JRFFixtureBuilder plain = NewFile();
    AddLegacyModel(plain);
    LegacyReader neither(Save(plain, "neither"));
    // The root gets a property before the query so that the test can see it removed. A query that
    // finds nothing returns false, leaves the root empty and reports no error.
    neither.root->AddPropertyInt(7, 1, false);
    EXPECT_FALSE(neither.Properties());
    EXPECT_EQ(neither.root->GetNumChildGroups(), 0);
    EXPECT_EQ(neither.root->GetNumProperties(), 0) << "the root is emptied";
    EXPECT_FALSE(neither.reader.HasError());
}

// The reader keeps the ID counter between queries. The second query replaces the two groups
// instead of appending to them, and the new ones get the IDs 2 and 3, so IDs stay unique per
// reader.
TEST_P(JRFLegacyImportTest, GroupIDsContinueAcrossQueries)
{
    JRFFixtureBuilder file = NewFile();
    AddLegacyModel(file);
    file.Legacy(0, JRFLegacyPartAttributes{{PartRecord(), PartRecord()}});
    LegacyReader legacy(Save(file, "ids"));
    ASSERT_TRUE(legacy.Properties());
    ASSERT_EQ(legacy.root->GetNumChildGroups(), 2);
    EXPECT_EQ(legacy.Group(1)->GetID(), 1);
    ASSERT_TRUE(legacy.Properties());
    ASSERT_EQ(legacy.root->GetNumChildGroups(), 2);
    EXPECT_EQ(legacy.Group(0)->GetID(), 2);
    EXPECT_EQ(legacy.Group(1)->GetID(), 3);
    EXPECT_EQ(legacy.reader.GetNextGroupID(), 4);
}

// Word 4 of the first part record decides whether a default scale is defined. If it is, the scale
// comes from the first vector record, with 1 in place of a missing or unusable number. Without a
// part record the displacement block's own scale counts.
TEST_P(JRFLegacyImportTest, DefaultDisplacementScaleFromPartAndVectorRecords)
{
    struct Case
    {
        const char* what;
        // Part word 4 of the first record, none without a part record.
        std::optional<int> displaced;
        // Vector word 1, none without a vector record.
        std::optional<float> scale;
        bool damagedSettings;
        bool defined;
        float factor;
    };
    // The three scales differ, so the factor names its source: 3.5 is the vector record, 2.5 the
    // displacement block and 1 the fallback. When not displaced, the factor stays at 2.5 but is
    // marked as not defined. In the last case the vector record's 3.5 is ignored because no part
    // record asks for it.
    const Case cases[] = {
        {"displaced with a scale", 1, 3.5f, false, true, 3.5f},
        {"not displaced", 0, 3.5f, false, false, 2.5f},
        {"displaced, scale undefined", 1, FLT_MAX, false, true, 1.0f},
        {"displaced, scale not a number", 1, std::nanf(""), false, true, 1.0f},
        {"displaced, no vector record", 1, std::nullopt, false, true, 1.0f},
        {"displaced, damaged settings block", 1, 3.5f, true, true, 1.0f},
        {"no part record: the displacement block's own", std::nullopt, 3.5f, false, true, 2.5f},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file = NewFile();
        AddLegacyModel(file);
        // A displacement block with its own default scale 2.5, one step without results.
        kavtest::JRFBytes step = file.NewBytes();
        step.Int(1).C80("").Float(1).Int(0);
        file.Block(JRF_KAVRIODISPLACEMENT, 4,
                   file.NewBytes().C80("Disp").Int(1).Int(7).Int(0).Float(2.5f).Int(0), step);
        if (c.displaced)
        {
            JRFLegacyBytes first(Kind::Part);
            // The second part record has the opposite flag (1 - 1 = 0, 1 - 0 = 1), so a reader
            // that looked at the wrong record, or at all of them, would fail.
            file.Legacy(
                0, JRFLegacyPartAttributes{{first.Int(4, *c.displaced),
                                            JRFLegacyBytes(Kind::Part).Int(4, 1 - *c.displaced)}});
        }
        JRFLegacySettings settings;
        if (c.scale)
            settings.vectors = {JRFLegacyBytes(Kind::Vector).Float(1, *c.scale)};
        // The vector record exists only if the case has a scale, so a case with damaged settings
        // must give one too; otherwise this would index an empty vector.
        if (c.damagedSettings)
            settings.vectors[0].Size(8);
        file.Legacy(1002, settings);
        LegacyReader legacy(Save(file, "displacement"));
        ASSERT_TRUE(legacy.opened) << c.what << "\n" << kavtest::JRFErrorChain(legacy.reader);
        BKDatabaseMetaData meta(nullptr);
        ASSERT_TRUE(legacy.reader.GetDisplacementInfo(meta)) << c.what;
        // This has to stop the test on failure, because the next line takes element 0.
        ASSERT_EQ(meta.m_apDisplacementInfo.GetCount(), 1) << c.what;
        const BKDataResultInfo* info = meta.m_apDisplacementInfo.Get(0);
        EXPECT_EQ(info->m_bHasScaleFactor, c.defined) << c.what;
        EXPECT_FLOAT_EQ(info->m_fScaleFactor, c.factor) << c.what;
        // Holds for the damaged settings block as well: its failure is replaced by the scale 1 and
        // must not stay behind as an error of the reader.
        EXPECT_FALSE(legacy.reader.HasError()) << c.what;
    }
}

// Runs every test above with false and true as the byte order parameter. TEST_P alone only defines
// the tests; without an instantiation their bodies do not run.
INSTANTIATE_TEST_SUITE_P(ByteOrders, JRFLegacyImportTest, ::testing::Bool(), ByteOrderName);
