// The settings record of a legacy settings block, in both byte orders, converted into the
// groups of the view and the frame set: view settings, background, animation, navigation,
// frame set attributes, mirroring, the frame generator's states and results, and the user
// properties, compared value by value with the tables of the format.
#include "JRFLegacyTestSupport.h"

#include "BKOClassType.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace jrflegacy;
using kavtest::JRFFixtureBuilder;
using kavtest::JRFLegacySettings;

namespace
{
// Fixture for converting a single settings record. A test calls Convert first, then looks at the
// groups through Root, Find or m_legacy. The byte order comes from the bool test parameter of
// ByteOrderTest.
class JRFLegacyViewSettingsTest : public ByteOrderTest
{
protected:
    // The groups of the settings record converted for a file of the model (side 10) with
    // numStates states, scalar and vector results, and the settings block.
    void Convert(const JRFLegacyBytes& record, int numStates = 5, bool withModel = true)
    {
        JRFLegacySettings settings;
        settings.settings = record;
        JRFFixtureBuilder file = NewFile();
        // Without the model the file holds just the settings block, and numStates is then not
        // used.
        if (withModel)
        {
            // The side of 10 is the model extent that the expected clip distances in kClip are
            // scaled by. Changing it changes those values too.
            AddLegacyModel(file, numStates, 10.0f);
            // The scalar and the vector result both get ID 1, which is why the fringe, contour and
            // vector entries in GeneratorValues all expect the pair (1, -1).
            AddResultBlock(file, JRF_KAVRIOSCALAR, 1);
            AddResultBlock(file, JRF_KAVRIOVECTOR, 1);
        }
        file.Legacy(1002, settings);
        // The new reader is complete before the assignment destroys the previous one, whose
        // destructor releases its root. Group pointers from Find or Root must therefore not be
        // kept across a second Convert.
        m_legacy = std::make_unique<LegacyReader>(Save(file, "view"));
        // A fatal assertion leaves only Convert, and the calling test goes on. That holds up
        // because m_legacy is already set and its constructor makes a root even when opening
        // fails, so the later checks report missing groups and do not dereference null.
        ASSERT_TRUE(m_legacy->opened) << kavtest::JRFErrorChain(m_legacy->reader);
        ASSERT_TRUE(m_legacy->Properties()) << kavtest::JRFErrorChain(m_legacy->reader);
        EXPECT_FALSE(m_legacy->reader.HasError()) << kavtest::JRFErrorChain(m_legacy->reader);
    }
    // Needs an earlier Convert, since m_legacy is null until then.
    const BKPropertyGroupAPI& Root() const { return *m_legacy->root; }
    // The first converted group of the class type; null when there is none.
    const BKPropertyGroupAPI* Find(int classType) const
    {
        // GroupsOf keeps the order of the root's children, so front() is the earliest match. A
        // null result is reported by ExpectGroup as a failure of its own.
        const auto groups = GroupsOf(Root(), classType);
        return groups.empty() ? nullptr : groups.front();
    }

    std::unique_ptr<LegacyReader> m_legacy;
};

// A settings record of the older exporter's view: every word the conversion reads set.
JRFLegacyBytes ViewRecord()
{
    // The first argument is the word index, and Floats fills consecutive words from there:
    // Floats(81, {2, 10, 0.01f, 8}) sets 81 and 82 for fog and 83 and 84 for clipping. A text
    // takes 20 words, so "second" at 110 ends right before the floats at 130, and "first" at 153
    // right before the int at 173.
    JRFLegacyBytes t(Kind::Settings);
    t.Int(1, 1).Int(2, 0).Int(3, 1).Int(5, 1).Int(6, 0).Int(8, 1).Int(10, 0).Int(11, 3);
    t.Int(12, 1).Floats(13, {0, 0, 1}).Floats(16, {1, 1, 1}).Floats(25, {1, 1, 1});
    t.Floats(28, {0, 0, 0}).Floats(31, {0.5f, 0.5f, 0.5f}).Int(34, 1).Int(68, 1).Int(69, 0);
    t.Int(73, 1).Int(75, 0).Int(76, 0).Int(77, 1).Int(80, 1).Floats(81, {2, 10, 0.01f, 8});
    t.Floats(98, {0, 0, 10, 0, 0, 0, 0, 1, 0, 1, 1, 0})
        .Text(110, "second")
        .Floats(130, {1.5f, 2.5f});
    t.Int(152, 1).Text(153, "first").Int(173, 42).Floats(174, {3.5f, 4.5f}).Int(196, 1);
    t.Int(197, 25).Floats(198, {0.04f, 2.5f}).Int(201, 1).Int(202, 1).Int(203, 1).Int(204, 1);
    t.Int(205, 0).Floats(206, {1, 0, 0, -1, 0, 1, 0, 0}).Int(216, 0).Float(237, 1.5f);
    t.Int(238, 4).Int(239, 0).Int(240, 10).Int(242, 1).Int(244, 5);
    return t;
}

// The model extent 10 times the clip words 0.01 and 8.
const std::vector<Expected> kClip = {{"BK_PF_VS_CLIP_FRONT", 0.1f}, {"BK_PF_VS_CLIP_BACK", 80.0f}};

// Fog words 81 and 82 of 2 and 10.
const std::vector<Expected> kFog = {{"BK_PF_VS_FG_LIN_FOG_START", 2.0f},
                                    {"BK_PF_VS_FG_LIN_FOG_RANGE", 8.0f}};

// The parameters cover the values that can drop out of the group. An explicit empty list means
// that no such values are expected, while leaving the argument out takes kClip or kFog.
std::vector<Expected> ViewValues(std::vector<Expected> clip = kClip, bool meshFactor = true,
                                 std::vector<Expected> fog = kFog)
{
    // ExpectGroup compares by position and Matches also checks the stored type, so the order of
    // this list matters, and so does the kind of each literal: 3 is an int, 1.5f a float.
    std::vector<Expected> values = {{"BK_PS_VS_VIEW_TITLE", std::string("Model")},
                                    {"BK_PB_VS_SHOW_TITLE", true},
                                    {"BK_PB_VS_PERSPECTIVE_PROJECTION", false},
                                    {"BK_PB_VS_AUTO_CLIP", true},
                                    {"BK_PB_VS_SHOW_LEGEND", true},
                                    {"BK_PB_VS_SHOW_ROTATION_POINT", true},
                                    {"BK_PB_VS_SHOW_STATE_INFO", false},
                                    {"BK_PI_VS_MOVE_AS_MODE", 3},
                                    {"BK_PB_VS_IB_SHOW", true},
                                    {"BK_PB_VS_RS_DITHERING", false},
                                    {"BK_PB_VS_RS_USE_ZBUFFER", true},
                                    {"BK_PB_VS_RS_FAST_TRANSPARENT", false},
                                    {"BK_PB_VS_DS_SMOOTH_LINES", true},
                                    {"BK_PB_VS_DS_SMOOTH_POINTS", false},
                                    {"BK_PC_VS_DS_MESH_COLOR", Color{0, 0, 0}},
                                    {"BK_PC_VS_DS_OUTLINE_MESH_COLOR", Color{0, 0, 0}},
                                    {"BK_PC_VS_DS_TEXT_COLOR", Color{255, 255, 255}},
                                    {"BK_PB_VS_AX_SHOW_FIXED", true},
                                    {"BK_PB_VS_AX_SHOW_ORIGIN", true},
                                    {"BK_PB_VS_FG_ENABLE_FOG", true}};
    // Fog comes before clipping and clipping before the mesh factor. A value that is left out
    // moves the later ones up, so the optional parts have to be inserted here in sequence and not
    // appended at the end.
    values.insert(values.end(), fog.begin(), fog.end());
    values.insert(values.end(), clip.begin(), clip.end());
    if (meshFactor)
        values.push_back({"BK_PF_VS_DS_MESH_FACTOR", 1.5f});
    // These four close the group whether or not the mesh factor precedes them, so the shortened
    // record is expected to have them as well.
    values.insert(values.end(), {{"BK_PI_VS_STATE_INFO_TYPE", 3},
                                 {"BK_PB_VS_IB_SHOW_VIEW_TITLE", false},
                                 {"BK_PB_VS_IB_SHOW_MODEL_NAMES", false},
                                 {"BK_PB_VS_IB_SHOW_RESULT_INFO", true}});
    return values;
}

// The three flags are expected in every case, while a delay appears only when its word gives a
// usable number. Callers therefore pass exactly the delays that should remain.
std::vector<Expected> AnimationValues(bool running, std::vector<Expected> delays)
{
    std::vector<Expected> values = {{"BK_PB_AC_PARTICLE_ANIMATION", false},
                                    {"BK_PB_AC_ANIMATION_RUNNING", running},
                                    {"BK_PB_AC_CYCLE", true}};
    values.insert(values.end(), delays.begin(), delays.end());
    return values;
}

// Delays are whole milliseconds. The durations in words 198 and 199 are seconds, so 0.04 gives 40
// and 2.5 gives 2500. Word 197 is a rate per second, so 25 gives 1000 / 25 = 40.
const std::vector<Expected> kDelays = {{"BK_PI_AC_FIRST_FRAME_DELAY", 40},
                                       {"BK_PI_AC_LAST_FRAME_DELAY", 2500},
                                       {"BK_PI_AC_FRAME_CHANGE_DELAY", 40}};

// Looking from (0, 0, 10) at the origin with y up: the translation by -10 along z.
const Matrix kLookDownZ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1};

// The matrix is the one value here that depends on a valid view direction and up vector. When it
// cannot be formed, the other four values are still expected. The rotation point (1, 1, 0) comes
// from words 107 to 109.
std::vector<Expected> NavigationValues(bool withMatrix)
{
    std::vector<Expected> values = {{"BK_PF_NS_ZOOM_FACTOR", 1.0f},
                                    {"BK_PV_NS_ROTATION_POINT", Vec{1, 1, 0}},
                                    {"BK_PB_NS_ALLOW_ZOOM", true},
                                    {"BK_PB_NS_ALLOW_WALK", false}};
    if (withMatrix)
        values.push_back({"BK_PM_NS_NAVIGATION_MATRIX", kLookDownZ});
    return values;
}

// A list is held as repeated properties with the same name, one per entry. For n = 3 this gives
// three values with the IDs 1, 2 and 3, in that order.
std::vector<Expected> StateIDs(int n)
{
    std::vector<Expected> values;
    for (int id = 1; id <= n; ++id)
        values.push_back({"BK_PI_FG_STATE_IDS", id});
    return values;
}

// The state IDs come first and the mode shape values last, after the bounce flag. Only these two
// ends vary between the cases that use this function.
std::vector<Expected> GeneratorValues(int numStateIDs, std::vector<Expected> modeShapes)
{
    std::vector<Expected> values = StateIDs(numStateIDs);
    values.insert(values.end(), {{"BK_PI_FG_FEM_MODEL_IDS", 1},
                                 {"BK_PR_FG_FRINGE_RESULT_ID", Pair{1, -1}},
                                 {"BK_PR_FG_CONTOUR_RESULT_ID", Pair{1, -1}},
                                 {"BK_PR_FG_VECTOR_RESULT_IDS", Pair{1, -1}},
                                 {"BK_PB_FG_MODE_SHAPE_BOUNCE", false}});
    values.insert(values.end(), modeShapes.begin(), modeShapes.end());
    return values;
}

// The frame count of 11 belongs to words 239 and 240 holding 0 and 10, and the 4 interstate frames
// to word 238. The edge cases below change these words: counts of INT_MAX must stay at INT_MAX and
// not wrap around, and negative counts give no frame count at all.
const std::vector<Expected> kModeShapes = {{"BK_PB_FG_MODE_SHAPE_ONLY_POSITIVE", true},
                                           {"BK_PI_FG_NUM_MODE_SHAPE_FRAMES", 11},
                                           {"BK_PI_FG_MODE_SHAPE_INTERPOLATE_SCL", 2},
                                           {"BK_PI_FG_NUM_INTERSTATE_FRAMES", 4}};

// The undeformed color shows how color floats become bytes: 0.5 * 255 = 127.5 is cut to 127, not
// rounded to 128.
const ExpectedGroup kFrameSet = {BK_CT_FRAME_SET_ATTRIBUTES,
                                 {1},
                                 {{"BK_PB_FS_SHOW_UNDEFORMED_MODEL", false},
                                  {"BK_PC_FS_UNDEFORMED_COLOR", Color{127, 127, 127}},
                                  {"BK_PB_FS_SHOW_BOUNDING_BOX", true},
                                  {"BK_PB_FS_SHOW_BBOX_ANNOTATIONS", true},
                                  {"BK_PC_FS_BOUNDING_BOX_COLOR", Color{255, 0, 255}}}};

// The plane coefficients are words 206 to 213 in order: 1, 0, 0, -1 for A to D of plane 1, then 0,
// 1, 0, 0 for plane 2.
const ExpectedGroup kMirror = {BK_CT_MIRROR_SETTINGS,
                               {1},
                               {{"BK_PB_MI_ENABLE_MIRRORING", true},
                                {"BK_PB_MI_REFLECTIVE_SYMMETRY", true},
                                {"BK_PI_MI_NUM_PASSES", 1},
                                {"BK_PB_MI_SHOW_PLANE_1", true},
                                {"BK_PB_MI_SHOW_PLANE_2", false},
                                {"BK_PF_MI_PLANE_1_A", 1.0f},
                                {"BK_PF_MI_PLANE_1_B", 0.0f},
                                {"BK_PF_MI_PLANE_1_C", 0.0f},
                                {"BK_PF_MI_PLANE_1_D", -1.0f},
                                {"BK_PF_MI_PLANE_2_A", 0.0f},
                                {"BK_PF_MI_PLANE_2_B", 1.0f},
                                {"BK_PF_MI_PLANE_2_C", 0.0f},
                                {"BK_PF_MI_PLANE_2_D", 0.0f}}};

// Names that start with a digit are taken by PropertyID as the ID itself, with no registry lookup.
// The order is not that of the words: the values from word 153 on come first, then those from word
// 110 on.
const ExpectedGroup kUser = {501,
                             {1},
                             {{"50001", std::string("first")},
                              {"50002", 42},
                              {"50003", 3.5f},
                              {"50004", 4.5f},
                              {"50005", std::string("second")},
                              {"50006", 1.5f},
                              {"50007", 2.5f}}};

ExpectedGroup Background(std::vector<Expected> values)
{
    return {BK_CT_BACKGROUND, {1}, values};
}
} // namespace

TEST_P(JRFLegacyViewSettingsTest, TheViewAndFrameSetGroupsOfASettingsRecord)
{
    Convert(ViewRecord());
    // This is the one test that checks the complete list: eight groups, their order, and IDs
    // counting up from 0. The other tests pick out single groups, so a group too many or in the
    // wrong place shows up here.
    ExpectGroups(Root(),
                 {{BK_CT_VIEW_SETTINGS, {1}, ViewValues()},
                  Background({{"BK_PI_BG_TYPE", 1},
                              {"BK_PC_BG_BOTTOM_LEFT_COLOR", Color{0, 0, 255}},
                              {"BK_PC_BG_TOP_LEFT_COLOR", Color{255, 255, 255}}}),
                  {BK_CT_ANIMATION_CONTROL, {1}, AnimationValues(true, kDelays)},
                  {BK_CT_NAVIGATION_SETUP, {1}, NavigationValues(true)},
                  kFrameSet,
                  kMirror,
                  {BK_CT_FRAME_GENERATOR_SETTINGS, {1}, GeneratorValues(5, kModeShapes)},
                  kUser},
                 0, "view record");
}

// Each case changes a few words of the full record and checks only the groups named in it; the
// remaining groups of that conversion are not compared.
TEST_P(JRFLegacyViewSettingsTest, EdgeCasesOfTheConversion)
{
    struct Case
    {
        const char* what;
        std::function<void(JRFLegacyBytes&)> change;
        std::vector<ExpectedGroup> groups;
    };
    // The generator values of a 948-byte record: contour levels stay -1, so no contour
    // result, and no mode shape values but the bounce.
    std::vector<Expected> shortRecord = StateIDs(5);
    // 948 bytes are 237 words, 0 to 236. The mesh factor in word 237 and the mode shape words from
    // 238 on are thus cut off, which is why this list ends with the bounce flag.
    shortRecord.insert(shortRecord.end(), {{"BK_PI_FG_FEM_MODEL_IDS", 1},
                                           {"BK_PR_FG_FRINGE_RESULT_ID", Pair{1, -1}},
                                           {"BK_PR_FG_VECTOR_RESULT_IDS", Pair{1, -1}},
                                           {"BK_PB_FG_MODE_SHAPE_BOUNCE", false}});
    // With word 152 at 0 only state 1 is listed and no number of mode shape frames is expected,
    // although words 239 and 240 are unchanged. The other mode shape values stay.
    const std::vector<Expected> firstStateOnly = {{"BK_PB_FG_MODE_SHAPE_ONLY_POSITIVE", true},
                                                  {"BK_PI_FG_MODE_SHAPE_INTERPOLATE_SCL", 2},
                                                  {"BK_PI_FG_NUM_INTERSTATE_FRAMES", 4}};
    // The four background colors in word order, from words 13, 16, 19 and 22. The first two are
    // set by ViewRecord, the last two by backgroundType.
    const Color c1{0, 0, 255}, c2{255, 255, 255}, c3{255, 0, 0}, c4{0, 255, 0};
    auto backgroundType = [](int type) {
        // The type is captured by value because the returned function runs later, in the loop over
        // the cases. Type 7, which is beyond the types 0 to 4 tested here, is expected to become
        // type 0 with no colors.
        return [type](JRFLegacyBytes& t) { t.Int(12, type).Floats(19, {1, 0, 0, 0, 1, 0}); };
    };
    const std::vector<Case> cases = {
        {"a record of 948 bytes",
         [](JRFLegacyBytes& t) { t.Size(948); },
         {{BK_CT_VIEW_SETTINGS, {1}, ViewValues(kClip, false)},
          {BK_CT_FRAME_GENERATOR_SETTINGS, {1}, shortRecord}}},
        {"no frame rate, undefined durations",
         [](JRFLegacyBytes& t) {
             // FLT_MAX marks an undefined float. A rate of 0 has no frame time to derive from it,
             // so all three delays are missing and only the flags are left.
             t.Int(197, 0).Floats(198, {FLT_MAX, FLT_MAX});
         },
         {{BK_CT_ANIMATION_CONTROL, {1}, AnimationValues(true, {})}}},
        {"durations without an int",
         [](JRFLegacyBytes& t) {
             // Neither NaN nor 3e9 seconds fits an int of milliseconds, so the first and last
             // frame delays are left out. The rate of 3 is still good and gives 1000 / 3 = 333,
             // cut to a whole number.
             t.Floats(198, {std::nanf(""), 3e9f}).Int(197, 3);
         },
         {{BK_CT_ANIMATION_CONTROL,
           {1},
           AnimationValues(true, {{"BK_PI_AC_FRAME_CHANGE_DELAY", 333}})}}},
        {"only the first state",
         [](JRFLegacyBytes& t) { t.Int(152, 0); },
         {{BK_CT_ANIMATION_CONTROL, {1}, AnimationValues(false, kDelays)},
          {BK_CT_FRAME_GENERATOR_SETTINGS, {1}, GeneratorValues(1, firstStateOnly)}}},
        {"mode shape frame counts beyond the int range",
         [](JRFLegacyBytes& t) { t.Int(239, INT_MAX).Int(240, INT_MAX).Int(242, 0).Int(238, 0); },
         {{BK_CT_FRAME_GENERATOR_SETTINGS,
           {1},
           GeneratorValues(5, {{"BK_PI_FG_NUM_MODE_SHAPE_FRAMES", INT_MAX}})}}},
        {"negative mode shape frame counts",
         [](JRFLegacyBytes& t) { t.Int(239, -3).Int(240, -2).Int(242, 0).Int(238, 0); },
         {{BK_CT_FRAME_GENERATOR_SETTINGS, {1}, GeneratorValues(5, {})}}},
        {"eye point at the reference point",
         [](JRFLegacyBytes& t) {
             // Words 98 to 100 are the eye and 101 to 103 the reference point. With both at the
             // origin there is no direction to look in, hence no matrix.
             t.Floats(98, {0, 0, 0});
         },
         {{BK_CT_NAVIGATION_SETUP, {1}, NavigationValues(false)}}},
        {"up vector undefined",
         [](JRFLegacyBytes& t) { t.Float(105, FLT_MAX); },
         {{BK_CT_NAVIGATION_SETUP, {1}, NavigationValues(false)}}},
        {"back clip distance undefined",
         [](JRFLegacyBytes& t) { t.Float(84, FLT_MAX); },
         {{BK_CT_VIEW_SETTINGS, {1}, ViewValues({kClip[0]})}}},
        {"front clip distance not a number",
         [](JRFLegacyBytes& t) { t.Float(83, std::nanf("")); },
         {{BK_CT_VIEW_SETTINGS, {1}, ViewValues({kClip[1]})}}},
        // Undefined fog words give no fog distances: the fog of FLT_MAX with range 0
        // covers the model.
        {"fog start undefined",
         [](JRFLegacyBytes& t) { t.Float(81, FLT_MAX); },
         {{BK_CT_VIEW_SETTINGS, {1}, ViewValues(kClip, true, {})}}},
        {"fog end not a number",
         [](JRFLegacyBytes& t) { t.Float(82, std::nanf("")); },
         {{BK_CT_VIEW_SETTINGS, {1}, ViewValues(kClip, true, {kFog[0]})}}},
        {"background type 0",
         backgroundType(0),
         {Background({{"BK_PI_BG_TYPE", 0}, {"BK_PC_BG_CENTER_COLOR", c1}})}},
        {"background type 2",
         backgroundType(2),
         {Background({{"BK_PI_BG_TYPE", 2},
                      {"BK_PC_BG_BOTTOM_LEFT_COLOR", c1},
                      {"BK_PC_BG_CENTER_COLOR", c2},
                      {"BK_PC_BG_TOP_LEFT_COLOR", c3}})}},
        {"background type 3",
         backgroundType(3),
         {Background({{"BK_PI_BG_TYPE", 3},
                      {"BK_PC_BG_BOTTOM_LEFT_COLOR", c1},
                      {"BK_PC_BG_BOTTOM_RIGHT_COLOR", c2},
                      {"BK_PC_BG_TOP_LEFT_COLOR", c3},
                      {"BK_PC_BG_TOP_RIGHT_COLOR", c4}})}},
        {"background type 4",
         backgroundType(4),
         {Background({{"BK_PI_BG_TYPE", 4},
                      {"BK_PC_BG_BOTTOM_LEFT_COLOR", c1},
                      {"BK_PC_BG_BOTTOM_RIGHT_COLOR", c1},
                      {"BK_PC_BG_TOP_LEFT_COLOR", c1},
                      {"BK_PC_BG_TOP_RIGHT_COLOR", c1},
                      {"BK_PC_BG_CENTER_COLOR", c2}})}},
        {"background type 7", backgroundType(7), {Background({{"BK_PI_BG_TYPE", 0}})}},
    };
    for (const Case& c : cases)
    {
        // A fresh record for each case, so that no change carries over into the next one.
        JRFLegacyBytes record = ViewRecord();
        c.change(record);
        Convert(record);
        for (const ExpectedGroup& group : c.groups)
            ExpectGroup(Find(group.classType), group, c.what);
    }
}

TEST_P(JRFLegacyViewSettingsTest, ParticleAnimationAddsAnAnimationFrame)
{
    JRFLegacyBytes record = ViewRecord();
    // Word 152 at 0 alone stops the animation, as the case of the first state shows. With particle
    // animation switched on in word 216 it is expected to run all the same.
    record.Int(216, 1).Int(152, 0);
    Convert(record);
    ExpectGroup(Find(BK_CT_ANIMATION_CONTROL),
                {BK_CT_ANIMATION_CONTROL,
                 {1},
                 {{"BK_PB_AC_PARTICLE_ANIMATION", true},
                  {"BK_PB_AC_ANIMATION_RUNNING", true},
                  {"BK_PB_AC_CYCLE", true},
                  {"BK_PI_AC_FIRST_FRAME_DELAY", 40},
                  {"BK_PI_AC_LAST_FRAME_DELAY", 2500},
                  {"BK_PI_AC_FRAME_CHANGE_DELAY", 40},
                  {"BK_PI_AC_NUM_ANIMATION_FRAMES", 1}}},
                "particle animation");
    // The animation frame follows the animation control.
    EXPECT_EQ(m_legacy->ClassAt(3), BK_CT_ANIMATION_FRAME);
    // The group is taken by position and not with Find, so that its place right after the
    // animation control at index 2 is part of the check.
    ExpectGroup(m_legacy->Group(3),
                {BK_CT_ANIMATION_FRAME,
                 {1, 0},
                 {{"BK_PI_AF_FRAME_SET_INDEX", 0},
                  {"BK_PI_AF_FRAME_INDEX", 0},
                  {"BK_PI_AF_NUM_PARTICLE_STEPS", 100}}},
                "animation frame");
}

TEST_P(JRFLegacyViewSettingsTest, FileWithoutStatesGetsNoFrameGeneratorGroup)
{
    Convert(ViewRecord(), 0, false);
    EXPECT_EQ(Find(BK_CT_FRAME_GENERATOR_SETTINGS), nullptr);
    ExpectGroup(Find(501), kUser, "user properties");
    // Neither a title nor, without a model extent, clip distances.
    std::vector<Expected> values = ViewValues({});
    // The first two entries are the view title and the flag that shows it. They must stay at the
    // front of ViewValues for this to remove the right ones.
    values.erase(values.begin(), values.begin() + 2);
    ExpectGroup(Find(BK_CT_VIEW_SETTINGS), {BK_CT_VIEW_SETTINGS, {1}, values}, "no model");
}

// Bool() runs each test twice, with false for little-endian and true for big-endian files.
// ByteOrderName puts the byte order into the test name.
INSTANTIATE_TEST_SUITE_P(ByteOrders, JRFLegacyViewSettingsTest, ::testing::Bool(), ByteOrderName);
