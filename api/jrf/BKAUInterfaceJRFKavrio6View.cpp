// The legacy conversion of the settings record into the groups of one view and one frame
// set: view settings, background, animation, navigation, frame set attributes, mirroring,
// the frame generator's choice of states and results, and the user properties.
#include "BKAUInterfaceJRFKavrio6.h"

#include "BKOClassType.h"
#include "BKOJRFLegacyBlocks.h"
#include "BKOJRFLegacyValues.h"
#include "BKOMetaData.h"
#include "BKOPropertyGroup.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>

namespace
{
// The class type of the user properties group, outside the registry's class types.
constexpr int kUserPropertiesClassType = 501;
// User property ids of the user texts and values: id, settings word, kind.
enum class UserKind
{
    Text,
    Int,
    Float
};
// One row of the table of user properties: the kind decides which getter reads the settings word
// and which by-id writer stores it.
struct UserValue
{
    int id;
    int word;
    UserKind kind;
};
// Ids rise from row to row but words do not, so each row has to be read as a pair: {50002, 173,
// Int} stores settings word 173 as an int under id 50002.
constexpr UserValue kUserValues[] = {
    {50001, 153, UserKind::Text},  {50002, 173, UserKind::Int},  {50003, 174, UserKind::Float},
    {50004, 175, UserKind::Float}, {50005, 110, UserKind::Text}, {50006, 130, UserKind::Float},
    {50007, 131, UserKind::Float},
};
// The bounding box colour is fixed, as no word of the settings record is read for it.
const BKRGBColor kMagenta(255, 0, 255);
// What an animation frame of a particle animation steps through.
constexpr int kParticleSteps = 100;

// Settings word N times 1000 (seconds to milliseconds) when it has such an int.
bool Milliseconds(float seconds, int& out)
{
    // The undefined test comes first, so an undefined word is never multiplied. 0.5 seconds gives
    // 500. On false the caller must leave its property out, as out may then hold nothing of this
    // word.
    return JRFLegacyIsDefined(seconds) && JRFLegacyToInt(seconds * 1000.0f, out);
}

// The property of a background colour set by a background type, in order; c is the colour
// number (1 to 4).
struct BackgroundColor
{
    const char16_t* name;
    int c;
};
const BackgroundColor kBackground0[] = {{u"BK_PC_BG_CENTER_COLOR", 1}};
const BackgroundColor kBackground1[] = {{u"BK_PC_BG_BOTTOM_LEFT_COLOR", 1},
                                        {u"BK_PC_BG_TOP_LEFT_COLOR", 2}};
const BackgroundColor kBackground2[] = {{u"BK_PC_BG_BOTTOM_LEFT_COLOR", 1},
                                        {u"BK_PC_BG_CENTER_COLOR", 2},
                                        {u"BK_PC_BG_TOP_LEFT_COLOR", 3}};
const BackgroundColor kBackground3[] = {{u"BK_PC_BG_BOTTOM_LEFT_COLOR", 1},
                                        {u"BK_PC_BG_BOTTOM_RIGHT_COLOR", 2},
                                        {u"BK_PC_BG_TOP_LEFT_COLOR", 3},
                                        {u"BK_PC_BG_TOP_RIGHT_COLOR", 4}};
// The four corners share colour 1 and only the centre takes colour 2, so five properties are
// filled from two colours, at words 13 and 16.
const BackgroundColor kBackground4[] = {{u"BK_PC_BG_BOTTOM_LEFT_COLOR", 1},
                                        {u"BK_PC_BG_BOTTOM_RIGHT_COLOR", 1},
                                        {u"BK_PC_BG_TOP_LEFT_COLOR", 1},
                                        {u"BK_PC_BG_TOP_RIGHT_COLOR", 1},
                                        {u"BK_PC_BG_CENTER_COLOR", 2}};
// The colour tables differ in length, so each is paired with its entry count to be walked by one
// loop.
struct BackgroundColors
{
    const BackgroundColor* colors;
    int count;
};
// Each colour takes three words, so colour c starts at 13 + 3 * (c - 1): words 13, 16, 19 and 22
// for colours 1 to 4.
constexpr int kFirstBackgroundColorWord = 13;
// The index is the background type, 0 to 4. Each count must match the length of its table, as the
// loop over the colours has no other bound.
const BackgroundColors kBackgrounds[] = {
    {kBackground0, 1}, {kBackground1, 2}, {kBackground2, 3}, {kBackground3, 4}, {kBackground4, 5}};

// Move-as modes and background types other than 1 to 4 are 0.
int OneToFourOrZero(int value)
{
    return value >= 1 && value <= 4 ? value : 0;
}
} // namespace

// Builds the groups one after another under root and stops at the first one that cannot be added
// or filled. Groups added before a failure are not taken out again here, so on false root can hold
// part of the conversion. A file without a settings record gives true and adds no group.
bool BKAUInterfaceJRFKavrio6::ConvertKavrio6Settings(JRFSettingsBlock& settings,
                                                     BKPropertyGroupAPI& root)
{
    const char* location = "BKAUInterfaceJRFKavrio6::ConvertKavrio6Settings";
    if (!settings.ReadBlock())
        return false;
    // Without a settings record there is nothing to convert.
    if (!settings.HasSettingsRecord())
        return true;
    const JRFSettingsRecord& t = settings.GetSettingsRecord();
    // The file details supply the title, the state ids and the result ids used further down. A
    // null pointer and a failed GetFileDetails both end in the allocation error, and the
    // unique_ptr frees the object on every return.
    std::unique_ptr<BKDatabaseMetaData> meta(new (std::nothrow) BKDatabaseMetaData(nullptr));
    if (!meta || !GetFileDetails(meta.get(), nullptr))
        return SetAllocError(BK_LOCATION(location));

    // Every group but the animation frame and the user properties has the one context 1.
    auto group = [&](int classType) { return AddGroup(root, classType, {1}, location); };
    // The writers are chained without a test after each call, so every group has to be passed
    // through this once after its last write. A false result ends the conversion.
    auto complete = [&](const JRFLegacyValues& values)
    { return values.IsComplete() || SetAllocError(BK_LOCATION(location)); };

    BKPropertyGroupAPI* view = group(BK_CT_VIEW_SETTINGS);
    if (!view)
        return false;
    JRFLegacyValues vs(*view);
    // The count is tested before element 0 is taken, and the title is only switched on together
    // with a name that is not blank.
    if (meta->m_apFEMGeometryInfo.GetCount() > 0 && meta->m_apFEMGeometryInfo.Get(0) &&
        !meta->m_apFEMGeometryInfo.Get(0)->GetName().IsBlank())
        vs.Text(u"BK_PS_VS_VIEW_TITLE", meta->m_apFEMGeometryInfo.Get(0)->GetName())
            .Bool(u"BK_PB_VS_SHOW_TITLE", true);
    // Some words feed two properties: vector 28 colours both the mesh and the outline mesh, and
    // flag 3 shows both the fixed and the origin axes. Flag 76 is read again for the navigation
    // group, so that projection and navigation agree.
    vs.Bool(u"BK_PB_VS_PERSPECTIVE_PROJECTION", t.GetFlag(76))
        .Bool(u"BK_PB_VS_AUTO_CLIP", t.GetFlag(77))
        .Bool(u"BK_PB_VS_SHOW_LEGEND", t.GetFlag(34))
        .Bool(u"BK_PB_VS_SHOW_ROTATION_POINT", t.GetFlag(8))
        .Bool(u"BK_PB_VS_SHOW_STATE_INFO", t.GetFlag(2))
        .Int(u"BK_PI_VS_MOVE_AS_MODE", OneToFourOrZero(t.GetInt(11)))
        .Bool(u"BK_PB_VS_IB_SHOW", t.GetFlag(1))
        .Bool(u"BK_PB_VS_RS_DITHERING", t.GetFlag(69))
        .Bool(u"BK_PB_VS_RS_USE_ZBUFFER", t.GetFlag(68))
        .Bool(u"BK_PB_VS_RS_FAST_TRANSPARENT", t.GetFlag(10))
        .Bool(u"BK_PB_VS_DS_SMOOTH_LINES", t.GetFlag(73))
        .Bool(u"BK_PB_VS_DS_SMOOTH_POINTS", t.GetFlag(75))
        .Color(u"BK_PC_VS_DS_MESH_COLOR", t.GetVector(28))
        .Color(u"BK_PC_VS_DS_OUTLINE_MESH_COLOR", t.GetVector(28))
        .Color(u"BK_PC_VS_DS_TEXT_COLOR", t.GetVector(25))
        .Bool(u"BK_PB_VS_AX_SHOW_FIXED", t.GetFlag(3))
        .Bool(u"BK_PB_VS_AX_SHOW_ORIGIN", t.GetFlag(3))
        .Bool(u"BK_PB_VS_FG_ENABLE_FOG", t.GetFlag(80));
    // Fog distances only from defined words: an undefined start makes a fog of range 0 at
    // FLT_MAX that covers the whole model.
    const float fogStart = t.GetFloat(81), fogEnd = t.GetFloat(82);
    // The property is a range, not an end: start 10 and end 35 give range 25. The difference is
    // tested as well, because two defined floats can still differ by more than a float holds. With
    // only the start defined, the start is written alone.
    if (JRFLegacyIsDefined(fogStart))
    {
        vs.Float(u"BK_PF_VS_FG_LIN_FOG_START", fogStart);
        if (JRFLegacyIsDefined(fogEnd) && JRFLegacyIsDefined(fogEnd - fogStart))
            vs.Float(u"BK_PF_VS_FG_LIN_FOG_RANGE", fogEnd - fogStart);
    }
    // Clip distances relative to the model extent; none where either is unknown.
    const float extent = GetModelExtent();
    // Name and factor are kept together so that both clip planes go through the same three tests.
    const struct
    {
        const char16_t* name;
        float factor;
    } clips[] = {{u"BK_PF_VS_CLIP_FRONT", t.GetFloat(83)}, {u"BK_PF_VS_CLIP_BACK", t.GetFloat(84)}};
    // An extent of 200 and a factor of 0.5 give a clip distance of 100. The product is tested too,
    // since it can overflow although both factors are defined.
    for (const auto& clip : clips)
        if (JRFLegacyIsDefined(extent) && JRFLegacyIsDefined(clip.factor) &&
            JRFLegacyIsDefined(extent * clip.factor))
            vs.Float(clip.name, extent * clip.factor);
    if (JRFLegacyIsDefined(t.GetFloat(237)))
        vs.Float(u"BK_PF_VS_DS_MESH_FACTOR", t.GetFloat(237));
    // These four values are constants and do not depend on the settings record.
    vs.Int(u"BK_PI_VS_STATE_INFO_TYPE", 3)
        .Bool(u"BK_PB_VS_IB_SHOW_VIEW_TITLE", false)
        .Bool(u"BK_PB_VS_IB_SHOW_MODEL_NAMES", false)
        .Bool(u"BK_PB_VS_IB_SHOW_RESULT_INFO", true);
    if (!complete(vs))
        return false;

    BKPropertyGroupAPI* background = group(BK_CT_BACKGROUND);
    if (!background)
        return false;
    const int backgroundType = t.GetInt(12);
    JRFLegacyValues bg(*background);
    // The property gets the reduced type, while the colours below are chosen by the raw one. Type
    // 7 is therefore stored as 0 and gets no colours, whereas type 0 is stored as 0 with a centre
    // colour.
    bg.Int(u"BK_PI_BG_TYPE", OneToFourOrZero(backgroundType));
    // Keeps the index inside kBackgrounds, as the type comes straight from the file and can be
    // negative or too large.
    if (backgroundType >= 0 && backgroundType < static_cast<int>(std::size(kBackgrounds)))
    {
        const BackgroundColors& colors = kBackgrounds[backgroundType];
        // For type 3 the last entry has c = 4, so the top right colour is read from word 13 + 3 *
        // 3 = 22.
        for (int i = 0; i < colors.count; ++i)
            bg.Color(colors.colors[i].name,
                     t.GetVector(kFirstBackgroundColorWord + 3 * (colors.colors[i].c - 1)));
    }
    if (!complete(bg))
        return false;

    // Particle animation changes three things below: it forces the animation to run, sets the
    // frame count to 1 and adds an animation frame group.
    const bool particles = t.GetInt(216) != 0;
    BKPropertyGroupAPI* animation = group(BK_CT_ANIMATION_CONTROL);
    if (!animation)
        return false;
    JRFLegacyValues ac(*animation);
    ac.Bool(u"BK_PB_AC_PARTICLE_ANIMATION", t.GetFlag(216))
        .Bool(u"BK_PB_AC_ANIMATION_RUNNING", t.GetFlag(152) || particles)
        .Bool(u"BK_PB_AC_CYCLE", t.GetFlag(196));
    // The variable is reused for both delays. Each property is written only when its own
    // conversion succeeds, so the first delay cannot end up in the second property.
    int delay = 0;
    if (Milliseconds(t.GetFloat(198), delay))
        ac.Int(u"BK_PI_AC_FIRST_FRAME_DELAY", delay);
    if (Milliseconds(t.GetFloat(199), delay))
        ac.Int(u"BK_PI_AC_LAST_FRAME_DELAY", delay);
    // Word 197 is divided into 1000, so 25 gives a delay of 40 and 30 gives 33 by integer
    // division. The test also keeps a zero from being divided by.
    if (t.GetInt(197) > 0)
        ac.Int(u"BK_PI_AC_FRAME_CHANGE_DELAY", 1000 / t.GetInt(197));
    if (particles)
        ac.Int(u"BK_PI_AC_NUM_ANIMATION_FRAMES", 1);
    if (!complete(ac))
        return false;
    if (particles)
    {
        // The second context number is the frame's index, 0, which agrees with the frame index
        // written below and with the single animation frame set above.
        BKPropertyGroupAPI* frame = AddGroup(root, BK_CT_ANIMATION_FRAME, {1, 0}, location);
        if (!frame)
            return false;
        JRFLegacyValues af(*frame);
        af.Int(u"BK_PI_AF_FRAME_SET_INDEX", 0)
            .Int(u"BK_PI_AF_FRAME_INDEX", 0)
            .Int(u"BK_PI_AF_NUM_PARTICLE_STEPS", kParticleSteps);
        if (!complete(af))
            return false;
    }

    BKPropertyGroupAPI* navigation = group(BK_CT_NAVIGATION_SETUP);
    if (!navigation)
        return false;
    JRFLegacyValues ns(*navigation);
    // Flag 76, the perspective flag, picks one of the two modes: walking when it is set, zooming
    // when it is not, never both.
    ns.Float(u"BK_PF_NS_ZOOM_FACTOR", 1.0f)
        .Vector(u"BK_PV_NS_ROTATION_POINT", t.GetVector(107))
        .Bool(u"BK_PB_NS_ALLOW_ZOOM", !t.GetFlag(76))
        .Bool(u"BK_PB_NS_ALLOW_WALK", t.GetFlag(76));
    // Words 98 to 106 are the components of the three vectors handed to BKLookAt. One undefined
    // component is enough to leave the matrix out.
    bool cameraDefined = true;
    for (int w = 98; w <= 106; ++w)
        cameraDefined = cameraDefined && JRFLegacyIsDefined(t.GetFloat(w));
    BKMatrix4 matrix;
    // The test order matters: BKLookAt is called only with defined vectors, and the matrix is
    // stored only if it reports success.
    if (cameraDefined && BKLookAt(t.GetVector(98), t.GetVector(101), t.GetVector(104), matrix))
        ns.Matrix(u"BK_PM_NS_NAVIGATION_MATRIX", matrix);
    if (!complete(ns))
        return false;

    BKPropertyGroupAPI* frameSet = group(BK_CT_FRAME_SET_ATTRIBUTES);
    if (!frameSet)
        return false;
    JRFLegacyValues fs(*frameSet);
    fs.Bool(u"BK_PB_FS_SHOW_UNDEFORMED_MODEL", t.GetFlag(6))
        .Color(u"BK_PC_FS_UNDEFORMED_COLOR", t.GetVector(31))
        .Bool(u"BK_PB_FS_SHOW_BOUNDING_BOX", t.GetFlag(5))
        .Bool(u"BK_PB_FS_SHOW_BBOX_ANNOTATIONS", true)
        .Color(u"BK_PC_FS_BOUNDING_BOX_COLOR", kMagenta);
    if (!complete(fs))
        return false;

    BKPropertyGroupAPI* mirror = group(BK_CT_MIRROR_SETTINGS);
    if (!mirror)
        return false;
    JRFLegacyValues mi(*mirror);
    // The plane words are written whether or not mirroring is enabled: 206 to 209 for plane 1 and
    // 210 to 213 for plane 2, in the order A, B, C, D.
    mi.Bool(u"BK_PB_MI_ENABLE_MIRRORING", t.GetFlag(201))
        .Bool(u"BK_PB_MI_REFLECTIVE_SYMMETRY", t.GetFlag(203))
        .Int(u"BK_PI_MI_NUM_PASSES", t.GetInt(202))
        .Bool(u"BK_PB_MI_SHOW_PLANE_1", t.GetFlag(204))
        .Bool(u"BK_PB_MI_SHOW_PLANE_2", t.GetFlag(205))
        .Float(u"BK_PF_MI_PLANE_1_A", t.GetFloat(206))
        .Float(u"BK_PF_MI_PLANE_1_B", t.GetFloat(207))
        .Float(u"BK_PF_MI_PLANE_1_C", t.GetFloat(208))
        .Float(u"BK_PF_MI_PLANE_1_D", t.GetFloat(209))
        .Float(u"BK_PF_MI_PLANE_2_A", t.GetFloat(210))
        .Float(u"BK_PF_MI_PLANE_2_B", t.GetFloat(211))
        .Float(u"BK_PF_MI_PLANE_2_C", t.GetFloat(212))
        .Float(u"BK_PF_MI_PLANE_2_D", t.GetFloat(213));
    if (!complete(mi))
        return false;

    // Without states there is nothing to generate frames from, so the whole group is left out and
    // the conversion goes on with the user properties.
    const int numStates = meta->m_apStateInfo.GetCount();
    if (numStates > 0)
    {
        BKPropertyGroupAPI* generator = group(BK_CT_FRAME_GENERATOR_SETTINGS);
        if (!generator)
            return false;
        JRFLegacyValues fg(*generator);
        const bool animated = t.GetInt(152) >= 1;
        // Looked up once, as the loop writes the same property for every state.
        const int stateIDs = JRFLegacyPropertyID(u"BK_PI_FG_STATE_IDS");
        // An animated view lists all states, any other only the first. A null entry is skipped
        // without ending the loop.
        for (int i = 0; i < (animated ? numStates : 1); ++i)
            if (const BKDataStateInfo* state = meta->m_apStateInfo.Get(i))
                fg.IntByID(stateIDs, state->GetID(), false);
        if (meta->m_apFEMModelInfo.GetCount() > 0 && meta->m_apFEMModelInfo.Get(0))
            fg.Int(u"BK_PI_FG_FEM_MODEL_IDS", meta->m_apFEMModelInfo.Get(0)->GetID());
        // Gives -1 for an empty array and also for a null first entry.
        auto firstID = [](const BKDataResultInfoINPArray& infos)
        { return infos.GetCount() > 0 && infos.Get(0) ? infos.Get(0)->GetID() : -1; };
        const int scalarID = firstID(meta->m_apScalarInfo);
        if (meta->m_apScalarInfo.GetCount() > 0)
        {
            // Fringe and contour show the same first scalar result; the contour is added only when
            // word 244 is positive.
            fg.Pair(u"BK_PR_FG_FRINGE_RESULT_ID", BKIntPair(scalarID, -1));
            if (t.GetInt(244) > 0)
                fg.Pair(u"BK_PR_FG_CONTOUR_RESULT_ID", BKIntPair(scalarID, -1));
        }
        if (meta->m_apVectorInfo.GetCount() > 0)
            fg.Pair(u"BK_PR_FG_VECTOR_RESULT_IDS", BKIntPair(firstID(meta->m_apVectorInfo), -1));
        if (meta->m_apVisibilityResultInfo.GetCount() > 0)
            fg.Int(u"BK_PI_FG_VISIBILITY_RESULT_ID", firstID(meta->m_apVisibilityResultInfo));
        // Unlike the results above, a null first entry writes no property here instead of -1.
        if (meta->m_apTransformationInfo.GetCount() > 0 && meta->m_apTransformationInfo.Get(0))
            fg.Int(u"BK_PI_FG_TRANSFORMATION_RESULT_IDS",
                   meta->m_apTransformationInfo.Get(0)->GetID());
        fg.Bool(u"BK_PB_FG_MODE_SHAPE_BOUNCE", false);
        if (t.GetInt(239) == 0)
            fg.Bool(u"BK_PB_FG_MODE_SHAPE_ONLY_POSITIVE", true);
        // Counted in 64 bits; a count beyond the int range is passed on as the largest int,
        // which the generator refuses like any count above its cap.
        const int64_t frames =
            std::max<int64_t>(static_cast<int64_t>(t.GetInt(240)) + t.GetInt(239) + 1, 0);
        // The count is the sum of words 240 and 239 plus one: 5 and 5 give 11 frames. A count of 0
        // or 1 is no animation and is not written, nor is any count while word 152 is not
        // positive.
        if (frames > 1 && t.GetInt(152) > 0)
            fg.Int(u"BK_PI_FG_NUM_MODE_SHAPE_FRAMES",
                   static_cast<int>(std::min<int64_t>(frames, INT32_MAX)));
        if (t.GetInt(242) > 0)
            fg.Int(u"BK_PI_FG_MODE_SHAPE_INTERPOLATE_SCL", 2);
        if (t.GetInt(238) > 0)
            fg.Int(u"BK_PI_FG_NUM_INTERSTATE_FRAMES", t.GetInt(238));
        if (!complete(fg))
            return false;
    }

    // Added for every settings record, also when the file has no states.
    BKPropertyGroupAPI* user = AddGroup(root, kUserPropertiesClassType, {1}, location);
    if (!user)
        return false;
    JRFLegacyValues up(*user);
    // These properties are addressed by number rather than by name, hence the by-id writers. Text
    // is the first case and Float the fallback, so a new kind needs its own branch here.
    for (const UserValue& value : kUserValues)
    {
        if (value.kind == UserKind::Text)
            up.TextByID(value.id, t.GetText(value.word));
        else if (value.kind == UserKind::Int)
            up.IntByID(value.id, t.GetInt(value.word));
        else
            up.FloatByID(value.id, t.GetFloat(value.word));
    }
    return complete(up);
}
