// The legacy conversions of part attributes, scalar and vector settings with the colour
// legend, and the items: iso surfaces, cut planes with their clip planes, particle traces.
#include "BKAUInterfaceJRFKavrio6.h"

#include "BKOArray.h"
#include "BKOClassType.h"
#include "BKOJRFLegacyBlocks.h"
#include "BKOJRFLegacyValues.h"
#include "BKOPlane.h"
#include "BKOPropertyGroup.h"

#include <cstdint>

namespace
{
// Old files name their results by ID 1 of any section.
constexpr BKIntPair kFirstResult(1, -1);

// Three words a colour make 48 words from kLegendColorWord, 252 to 299, ending right before
// kClipPlaneWord at 300.
constexpr int kNumLegendColors = 16;
// The 16 legend colours of the settings record, RGB floats from 0 to 255.
constexpr int kLegendColorWord = 252;
// Used for comparison, not as output: a file whose colours match gets an interpolated legend
// without level groups. Changing an entry changes which files count as having their own legend.
constexpr BKRGBColor kDefaultLegend[kNumLegendColors] = {
    {0, 0, 255},   {0, 125, 255}, {0, 170, 255}, {0, 215, 255}, {0, 255, 255}, {0, 255, 195},
    {0, 255, 130}, {0, 255, 65},  {75, 255, 0},  {150, 255, 0}, {220, 255, 0}, {255, 255, 0},
    {255, 215, 0}, {255, 170, 0}, {255, 125, 0}, {255, 0, 0}};
// The settings words holding the indices of the cut planes that also clip the model.
constexpr int kClipPlaneWord = 300;
// Words 300 to 305 hold cut plane indices counted from 0, with -1 for an unused entry.
constexpr int kNumClipPlaneWords = 6;

// Draw style codes 0 to 4 stay, 5 (points) is style 7.
int DrawStyle(int code)
{
    // Codes outside 0 to 5 fall back to style 0, so 9 and -3 both give 0.
    if (code >= 0 && code <= 4)
        return code;
    return code == 5 ? 7 : 0;
}

int TexturePlane(int code)
{
    return code >= 0 && code <= 4 ? code : 3;
}

// Positions along one axis of a seed box: n points from minimum to maximum.
float SeedStep(float minimum, float maximum, int n)
{
    // A single point gets step 0 and sits at the minimum, which also avoids dividing by zero. For
    // 0 to 10 with 5 points the step is 10 / 4 = 2.5, giving 0, 2.5, 5, 7.5 and 10.
    return n >= 2 ? (maximum - minimum) / static_cast<float>(n - 1) : 0.0f;
}
} // namespace

// Makes one group per part record, numbered from 1 in the last context. Settings are optional:
// without a settings or vector record the properties taken from them stay unset. A failure part
// way leaves the groups made so far in the root.
bool BKAUInterfaceJRFKavrio6::ConvertAttributes(JRFPartAttributesBlock& block,
                                                JRFSettingsBlock* settings,
                                                BKPropertyGroupAPI& root)
{
    const char* location = "BKAUInterfaceJRFKavrio6::ConvertAttributes";
    // A block without part records cannot be read and has nothing to convert.
    if (block.GetNumPartRecords() <= 0)
        return true;
    if (!block.ReadBlock() || (settings && !settings->ReadBlock()))
        return false;
    const bool settingsRead = settings && settings->IsDataRead();
    const JRFSettingsRecord* t =
        settingsRead && settings->HasSettingsRecord() ? &settings->GetSettingsRecord() : nullptr;
    const JRFVectorRecord* vector = settingsRead && settings->GetNumVectorRecords() > 0
                                        ? settings->GetVectorRecords()
                                        : nullptr;
    for (int i = 0; i < block.GetNumPartRecords(); ++i)
    {
        const JRFPartRecord& p = block.GetPartRecords()[i];
        BKPropertyGroupAPI* group =
            AddGroup(root, BK_CT_PART_ATTRIBUTES, {1, 0, 1, i + 1}, location);
        if (!group)
            return false;
        JRFLegacyValues values(*group);
        // The numbers are word positions in the part record. A colour takes three words, so the
        // four colours cover words 12 to 23. They fill the front side, and the property for a
        // different back is false.
        values.Bool(u"BK_PB_PA_VISIBLE", p.GetFlag(2))
            .Int(u"BK_PI_PA_DRAW_STYLE", DrawStyle(p.GetInt(1)))
            .Bool(u"BK_PB_PA_DISPLACEMENTS", p.GetFlag(4))
            .Bool(u"BK_PB_PA_SMOOTH", p.GetFlag(3))
            .Bool(u"BK_PB_PA_MESH", p.GetFlag(7))
            .Bool(u"BK_PB_PA_DRAW_NORMALS", p.GetFlag(10))
            .Bool(u"BK_PB_PA_OUTLINE_MESH", p.GetFlag(8))
            .Bool(u"BK_PB_PA_OUTLINE_MESH_PART_COLOR", p.GetFlag(9))
            .Bool(u"BK_PB_PA_TRANSPARENT", p.GetFlag(25))
            .Bool(u"BK_PB_PA_DRAW_FRINGE_COLORS", p.GetFlag(5))
            .Bool(u"BK_PB_PA_DRAW_VECTORS", p.GetFlag(6))
            .Bool(u"BK_PB_PA_DIFFERENT_FRONT_AND_BACK", false)
            .Color(u"BK_PC_PA_AMBIENT_FRONT", p.GetVector(12))
            .Color(u"BK_PC_PA_DIFFUSE_FRONT", p.GetVector(15))
            .Color(u"BK_PC_PA_SPECULAR_FRONT", p.GetVector(18))
            .Color(u"BK_PC_PA_EMISSIVE_FRONT", p.GetVector(21));
        // Truncated to an int, then the low byte; a value without an int is left out.
        int shininess = 0;
        // Values above 255 wrap and are not clamped: 300.7 gives 300, then 300 & 255 = 44.
        if (JRFLegacyToInt(p.GetFloat(24), shininess))
            values.Int(u"BK_PI_PA_SHININESS_FRONT", shininess & 0xFF);
        int alpha = 0;
        // 0.5 gives 127.5, stored as 127, and 1 gives 255. A factor above 1 wraps: 1.5 gives 382,
        // stored as 126.
        if (JRFLegacyToInt(p.GetFloat(26) * 255.0f, alpha))
            values.Int(u"BK_PI_PA_ALPHA_FRONT", alpha & 0xFF);
        if (t)
        {
            // Word 244 is the contour level count that ConvertScalarSettings stores; here a
            // positive count turns the lines on. Word 7 has the opposite sense of its property,
            // hence the negation, and word 72 sets both line widths.
            values.Int(u"BK_PI_PA_FRINGES_TYPE", t->GetInt(36) > 0 ? 1 : 0)
                .Bool(u"BK_PB_PA_CONTOUR_LINES", t->GetInt(244) > 0)
                .Bool(u"BK_PB_PA_SHOW_REFERENCED_NODES_ONLY", !t->GetFlag(7))
                .Bool(u"BK_PB_PA_LIGHTING", t->GetFlag(70))
                .Int(u"BK_PI_PA_LINE_WIDTH", t->GetInt(72))
                .Int(u"BK_PI_PA_POINT_SIZE", t->GetInt(74))
                .Int(u"BK_PI_PA_MESH_LINE_WIDTH", t->GetInt(72));
            // Here and in the next two tests a negative value means not given, and the property
            // stays unset. For the colour the first component alone decides.
            if (t->GetFloat(248) >= 0.0f)
                values.Color(u"BK_PC_PA_CONTOUR_SINGLE_COLOR", t->GetVector(248));
            if (t->GetInt(247) >= 0)
                values.Bool(u"BK_PB_PA_CONTOUR_COLOR_BY_SCALAR", t->GetFlag(247));
            if (t->GetInt(251) >= 0)
                values.Int(u"BK_PI_PA_CONTOUR_LINE_WIDTH", t->GetInt(251));
        }
        if (vector)
            values.Bool(u"BK_PB_PA_DRAW_VECTOR_ARROW_HEADS", vector->GetFlag(2));
        values.Bool(u"BK_PB_PA_TX_ENABLE_TM", p.GetFlag(54))
            .Bool(u"BK_PB_PA_TX_ENVIRONMENTMAPPING", p.GetFlag(53))
            .Bool(u"BK_PB_PA_TX_TEXTURE_TILE", p.GetFlag(52))
            .Bool(u"BK_PB_PA_TX_TEXTURE_DECAL", p.GetFlag(51))
            .Int(u"BK_PI_PA_TX_TEXTURE_PLANE", TexturePlane(p.GetInt(50)))
            .Text(u"BK_PS_PA_TX_TEXTURE_IMAGE_NAME", p.GetText(30))
            .Bool(u"BK_PB_PA_TX_AUTO_IMAGE_SCALE", false);
        if (!values.IsComplete())
            return SetAllocError(BK_LOCATION(location));
    }
    return true;
}

// Requires a settings block that is already read and has its settings record. Callers must go by
// the return value, since a failed array growth also returns false and can leave some colours in
// out.
bool BKAUInterfaceJRFKavrio6::GetLegendColors(const JRFSettingsBlock& settings,
                                              BKOArray<BKRGBColor>& out)
{
    out.SetSize(0);
    const JRFSettingsRecord& t = settings.GetSettingsRecord();
    // The 48 components are converted before any colour is stored, because whether they equal the
    // default legend is known only at the end.
    int bytes[3 * kNumLegendColors];
    bool isDefault = true;
    for (int i = 0; i < 3 * kNumLegendColors; ++i)
    {
        // Index i stands for colour i / 3 and component i % 3: i = 4 reads word 256, the green of
        // colour 1, and compares it with 125.
        const float value = t.GetFloat(kLegendColorWord + i);
        // An undefined component, or one without an int, gives no legend of the file's own.
        if (!JRFLegacyIsDefined(value) || !JRFLegacyToInt(value, bytes[i]))
            return false;
        const BKRGBColor& reference = kDefaultLegend[i / 3];
        const uint8_t component = i % 3 == 0 ? reference.r : i % 3 == 1 ? reference.g : reference.b;
        isDefault = isDefault && BKIsEqualRelative(value, static_cast<float>(component));
    }
    if (isDefault)
        return false;
    for (int k = 0; k < kNumLegendColors; ++k)
    {
        const BKRGBColor color(static_cast<uint8_t>(bytes[3 * k] & 0xFF),
                               static_cast<uint8_t>(bytes[3 * k + 1] & 0xFF),
                               static_cast<uint8_t>(bytes[3 * k + 2] & 0xFF));
        // Compares with the last stored colour alone, so A A B A becomes A B A, and sixteen equal
        // colours become one level.
        const int count = out.GetCount();
        if ((count == 0 || out[count - 1] != color) && !out.SetAtGrow(count, color))
            return false;
    }
    return true;
}

// Turns the first scalar record into one scalar settings group and one legend group, then adds a
// level group per colour when the file has its own legend. Later scalar records are not converted.
bool BKAUInterfaceJRFKavrio6::ConvertScalarSettings(JRFSettingsBlock& settings,
                                                    BKPropertyGroupAPI& root)
{
    const char* location = "BKAUInterfaceJRFKavrio6::ConvertScalarSettings";
    if (!settings.ReadBlock())
        return false;
    // Without scalar records there is nothing to convert.
    if (settings.GetNumScalarRecords() <= 0)
        return true;
    const JRFScalarRecord& r = settings.GetScalarRecords()[0];
    const JRFSettingsRecord& t = settings.GetSettingsRecord();
    BKOArray<BKRGBColor> colors;
    const bool hasList = GetLegendColors(settings, colors);

    BKPropertyGroupAPI* group = AddGroup(root, BK_CT_SCALAR_SETTINGS, {1, 1, -1}, location);
    if (!group)
        return false;
    JRFLegacyValues scalar(*group);
    scalar.Bool(u"BK_PB_SA_FILTER", r.GetFlag(3))
        .Float(u"BK_PF_SA_VISIBLE_RANGE_MIN", r.GetFloat(5))
        .Float(u"BK_PF_SA_VISIBLE_RANGE_MAX", r.GetFloat(6))
        .Bool(u"BK_PB_SA_AUTO_FULL_RANGE", false);
    if (t.GetInt(244) >= 0)
        scalar.Int(u"BK_PI_SA_NUM_CONTOUR_LEVELS", t.GetInt(244));
    if (!scalar.IsComplete())
        return SetAllocError(BK_LOCATION(location));

    group = AddGroup(root, BK_CT_COLOR_LEGEND_SETTINGS, {1, 0, 1, -1}, location);
    if (!group)
        return false;
    JRFLegacyValues legend(*group);
    // The record holds the above, below and undefined colours at words 37, 40 and 43. Word 46 is
    // read twice, as the tick mark switch and as their maximum number. The level count is taken
    // after repeats are dropped and has to match the level groups added below.
    legend.Float(u"BK_PF_CL_RANGE_MIN", r.GetFloat(1))
        .Float(u"BK_PF_CL_RANGE_MAX", r.GetFloat(2))
        .Color(u"BK_PC_CL_BELOW_COLOR", t.GetVector(40))
        .Color(u"BK_PC_CL_ABOVE_COLOR", t.GetVector(37))
        .Color(u"BK_PC_CL_UNDEFINED_COLOR", t.GetVector(43))
        .Bool(u"BK_PB_CL_TEXTURED_FRINGES", t.GetFlag(71))
        .Bool(u"BK_PB_CL_DRAW_TICKMARKS", t.GetFlag(46))
        .Text(u"BK_PS_CL_DESCRIPTION", t.GetText(48))
        .Int(u"BK_PI_CL_MAX_NUM_TICKMARKS", t.GetInt(46))
        .Int(u"BK_PI_CL_NUM_LEVELS", hasList ? colors.GetCount() : kNumLegendColors);
    if (!hasList)
        legend.Int(u"BK_PI_CL_NUM_INTERP_CONT_LEVELS", kNumLegendColors);
    // With a colour list the mode and the above and below code are both 0; without one they are 1
    // and 2, alongside the interpolation count set above.
    legend.Int(u"BK_PI_CL_LEGEND_MODE", hasList ? 0 : 1)
        .Bool(u"BK_PB_CL_AUTO_DESCRIPTION", false)
        .Int(u"BK_PI_CL_DRAW_ABOVE_BELOW_COLORS", hasList ? 0 : 2);
    if (!legend.IsComplete())
        return SetAllocError(BK_LOCATION(location));

    // Does nothing without a colour list. The contexts are the legend's four plus the level's
    // index from 0, and equal top and bottom colours make each level one flat colour.
    for (int i = 0; hasList && i < colors.GetCount(); ++i)
    {
        group = AddGroup(root, BK_CT_COLOR_LEGEND_LEVEL, {1, 0, 1, -1, i}, location);
        if (!group)
            return false;
        JRFLegacyValues level(*group);
        level.Color(u"BK_PC_LL_TOP_COLOR", colors[i]).Color(u"BK_PC_LL_BOTTOM_COLOR", colors[i]);
        if (!level.IsComplete())
            return SetAllocError(BK_LOCATION(location));
    }
    return true;
}

// Converts the first vector record alone. Its word 1, the displacement scale, is not used here;
// GetDisplacementInfo reads it.
bool BKAUInterfaceJRFKavrio6::ConvertVectorSettings(JRFSettingsBlock& settings,
                                                    BKPropertyGroupAPI& root)
{
    const char* location = "BKAUInterfaceJRFKavrio6::ConvertVectorSettings";
    if (!settings.ReadBlock())
        return false;
    // Without vector records there is nothing to convert.
    if (settings.GetNumVectorRecords() <= 0)
        return true;
    const JRFVectorRecord& v = settings.GetVectorRecords()[0];
    const JRFSettingsRecord& t = settings.GetSettingsRecord();
    BKPropertyGroupAPI* group = AddGroup(root, BK_CT_VECTOR_SETTINGS, {1, 1, -1}, location);
    if (!group)
        return false;
    JRFLegacyValues values(*group);
    // Vectors are switched on in general here, while word 6 of a part record decides whether that
    // part draws them. The line width is the settings word 72 that the parts use too, and a colour
    // mode other than 1 becomes 0.
    values.Bool(u"BK_PB_VA_SHOW_VECTORS", true)
        .Float(u"BK_PF_VA_ARROW_SIZE", v.GetFloat(3))
        .Int(u"BK_PI_VA_LINE_WIDTH", t.GetInt(72))
        .Int(u"BK_PI_VA_COLOR_MODE", v.GetInt(7) == 1 ? 1 : 0)
        .Color(u"BK_PC_VA_VECTOR_COLOR", v.GetVector(4))
        .Bool(u"BK_PB_VA_SHOW_ONLY_REF_NODES", v.GetFlag(8))
        .Bool(u"BK_PB_VA_AUTO_SCALE", v.GetFlag(9))
        .Float(u"BK_PF_VA_MAX_VECTOR_MODEL_EXT_RAT", v.GetFloat(10))
        .Bool(u"BK_PB_VA_FILTER", v.GetFlag(16))
        .Float(u"BK_PF_VA_VISIBLE_RANGE_MIN", v.GetFloat(14))
        .Float(u"BK_PF_VA_VISIBLE_RANGE_MAX", v.GetFloat(15))
        .Bool(u"BK_PB_VA_CLAMP", v.GetFlag(13))
        .Float(u"BK_PF_VA_CLAMP_RANGE_MIN", v.GetFloat(11))
        .Float(u"BK_PF_VA_CLAMP_RANGE_MAX", v.GetFloat(12));
    return values.IsComplete() || SetAllocError(BK_LOCATION(location));
}

// Converts iso surfaces, then cut planes, then particle traces. Clip plane indices and the look of
// traces come from the settings record, so missing settings fail the conversion before a group is
// added and without an interface error; the caller turns that into a warning.
bool BKAUInterfaceJRFKavrio6::ConvertItems(JRFItemsBlock& items, BKPropertyGroupAPI& root,
                                           JRFSettingsBlock* settings)
{
    const char* location = "BKAUInterfaceJRFKavrio6::ConvertItems";
    if (!items.ReadBlock() || (settings && !settings->ReadBlock()))
        return false;
    if (!settings || !settings->IsDataRead() || !settings->HasSettingsRecord())
        return false;
    const JRFSettingsRecord& t = settings->GetSettingsRecord();

    for (int i = 0; i < items.GetNumIsoSurfaceRecords(); ++i)
    {
        BKPropertyGroupAPI* group = AddGroup(root, BK_CT_ISO_SURFACE, {1, i + 1}, location);
        if (!group)
            return false;
        JRFLegacyValues values(*group);
        values.Float(u"BK_PF_IS_ISO_SCALAR_VALUE", items.GetIsoSurfaceRecords()[i].GetFloat(1))
            .Pair(u"BK_PR_IS_ISO_SCALAR_RESULT_ID", kFirstResult)
            .Pair(u"BK_PR_IS_MAP_SCALAR_RESULT_ID", kFirstResult)
            .Pair(u"BK_PR_IS_MAP_VECTOR_RESULT_ID", kFirstResult);
        if (!values.IsComplete())
            return SetAllocError(BK_LOCATION(location));
    }

    BKIntArray clipList;
    for (int w = kClipPlaneWord; w < kClipPlaneWord + kNumClipPlaneWords; ++w)
        if (!clipList.Add(t.GetInt(w)))
            return SetAllocError(BK_LOCATION(location));
    // Words 0, 2, 2, -1, -1, -1 end as 0 and 2. With duplicates removed first, at most one -1 is
    // left to take out. An index without a cut plane matches nothing in the loop below.
    clipList.RemoveDuplicates(false);
    clipList.RemoveValue(-1);

    const bool hasScalars = GetParser()->GetNumBlocks(JRF_KAVRIOSCALAR) > 0;
    const bool hasVectors = GetParser()->GetNumBlocks(JRF_KAVRIOVECTOR) > 0;
    for (int j = 0; j < items.GetNumCutPlaneRecords(); ++j)
    {
        const JRFCutPlaneRecord& c = items.GetCutPlaneRecords()[j];
        // A cut plane gives up to three groups: the plane, its part attributes and, when listed,
        // its clipping settings. The first two count planes from 1, the last from 0 like the clip
        // list.
        BKPropertyGroupAPI* group = AddGroup(root, BK_CT_CUTPLANE, {1, j + 1}, location);
        if (!group)
            return false;
        JRFLegacyValues plane(*group);
        plane.Vector(u"BK_PV_CP_POSITION", c.GetVector(1))
            .Vector(u"BK_PV_CP_NORMAL", c.GetVector(4));
        if (hasScalars)
            plane.Pair(u"BK_PR_CP_MAP_SCALAR_RES_ID", kFirstResult);
        if (hasVectors)
            plane.Pair(u"BK_PR_CP_MAP_VECTOR_RES_ID", kFirstResult);
        plane.Bool(u"BK_PB_CP_COMPUTE_GRID", c.GetFlag(8));
        // The grid counts' sum sets the spacing, which needs the model's extent.
        const int64_t gridCounts = static_cast<int64_t>(c.GetInt(9)) + c.GetInt(10);
        // The sum is 64-bit because two large int counts could overflow. The spacing is the extent
        // over the mean of the counts: 10 and 30 with extent 200 give 200 / 20 = 10. A sum of 1 or
        // less leaves the spacing unset and keeps the divisor positive.
        if (gridCounts > 1)
        {
            const float extent = GetModelExtent();
            if (JRFLegacyIsDefined(extent))
                plane
                    .Float(u"BK_PF_CP_GRID_SPACING",
                           static_cast<float>(extent / (static_cast<double>(gridCounts) * 0.5)))
                    .Bool(u"BK_PB_CP_RELATIVE_GRID_SPACING", false);
        }
        if (!plane.IsComplete())
            return SetAllocError(BK_LOCATION(location));

        // The second context is 2 here but 0 in ConvertAttributes, which keeps a cut plane's
        // attributes apart from those of the part with the same number.
        group = AddGroup(root, BK_CT_PART_ATTRIBUTES, {1, 2, 1, j + 1}, location);
        if (!group)
            return false;
        JRFLegacyValues part(*group);
        part.Bool(u"BK_PB_PA_VISIBLE", c.GetFlag(7)).Bool(u"BK_PB_PA_DRAW_VECTORS", false);
        if (!part.IsComplete())
            return SetAllocError(BK_LOCATION(location));

        if (clipList.Find(j) < 0)
            continue;
        group = AddGroup(root, BK_CT_CLIPPING_SETTINGS, {1, j}, location);
        if (!group)
            return false;
        BKPlane clip;
        clip.SetFromPointNormal(c.GetVector(1), c.GetVector(4));
        JRFLegacyValues clipping(*group);
        clipping.Float(u"BK_PF_CS_PLANE_A", clip.a)
            .Float(u"BK_PF_CS_PLANE_B", clip.b)
            .Float(u"BK_PF_CS_PLANE_C", clip.c)
            .Float(u"BK_PF_CS_PLANE_D", clip.d)
            .Bool(u"BK_PB_CS_ENABLE_PLANE", true);
        if (!clipping.IsComplete())
            return SetAllocError(BK_LOCATION(location));
    }
    return ConvertParticleTraces(items, root, t);
}

// Makes two groups per seed point, a trace and its attributes, on a regular grid over each
// record's box. The cap covers the whole items block, so at most 200000 groups are added. A record
// that would pass the cap is skipped with a warning and does not fail the conversion.
bool BKAUInterfaceJRFKavrio6::ConvertParticleTraces(JRFItemsBlock& items, BKPropertyGroupAPI& root,
                                                    const JRFSettingsRecord& t)
{
    const char* location = "BKAUInterfaceJRFKavrio6::ConvertItems";
    const bool hasScalars = GetParser()->GetNumBlocks(JRF_KAVRIOSCALAR) > 0;
    // 0 traces both ways, 1 forward and -1 backward; another value sets neither direction.
    const int direction = t.GetInt(233);
    int64_t totalSeeds = 0;
    for (int r = 0; r < items.GetNumParticleTraceRecords(); ++r)
    {
        const JRFParticleTraceRecord& record = items.GetParticleTraceRecords()[r];
        const int nx = record.GetInt(2);
        const int ny = record.GetInt(3);
        const int nz = record.GetInt(4);
        // Counted in 64 bits, stopping as soon as the product passes the cap.
        int64_t seeds = nx > 0 && ny > 0 && nz > 0 ? static_cast<int64_t>(nx) * ny : 0;
        // Two int counts multiply within 64 bits, but a third could overflow, so it is applied
        // only while the product is at most 100000. A larger product stays over the cap, since nz
        // is then at least 1. A count of zero or less gives no seeds, and the loops below add
        // nothing.
        if (seeds <= kMaxParticleSeeds)
            seeds *= nz;
        // A skipped record adds nothing to the total, so a later one can still fit: of 60000,
        // 50000 and 30000 seeds the first and third are converted.
        if (totalSeeds + seeds > kMaxParticleSeeds)
        {
            GetParser()->Warning(BKString::Formatted(
                u"Particle trace record %d has %d x %d x %d seed points; with the records before "
                u"it they are more than %d, so it is left out.\nBlock Type: %s. ID: %d",
                r + 1, nx, ny, nz, kMaxParticleSeeds, JRFBlockTypeToKeyword(JRF_ITEMS),
                kItemsBlockID));
            continue;
        }
        totalSeeds += seeds;
        const BKVector minimum = record.GetVector(5);
        const BKVector maximum = record.GetVector(8);
        const BKVector step(SeedStep(minimum.x, maximum.x, nx), SeedStep(minimum.y, maximum.y, ny),
                            SeedStep(minimum.z, maximum.z, nz));
        // Numbers the seeds within the record, last axis fastest: in a 2 x 3 x 4 grid the seed a =
        // 1, b = 0, c = 2 has k = 12 + 0 + 2 = 14.
        int k = 0;
        for (int a = 0; a < nx; ++a)
            for (int b = 0; b < ny; ++b)
                for (int c = 0; c < nz; ++c, ++k)
                {
                    BKPropertyGroupAPI* group =
                        AddGroup(root, BK_CT_PARTICLE_TRACE, {1, k}, location);
                    if (!group)
                        return false;
                    JRFLegacyValues trace(*group);
                    trace.Int(u"BK_PI_PT_METHOD", 0)
                        .Vector(u"BK_PV_PT_START_POSITION",
                                BKVector(minimum.x + a * step.x, minimum.y + b * step.y,
                                         minimum.z + c * step.z))
                        .Bool(u"BK_PB_PT_FORWARD", direction == 0 || direction == 1)
                        .Bool(u"BK_PB_PT_BACKWARD", direction == 0 || direction == -1)
                        .Int(u"BK_PI_PT_MAX_NUM_POINTS", t.GetInt(235))
                        .Pair(u"BK_PR_PT_TRACE_VECTOR_ID", kFirstResult);
                    if (hasScalars)
                        trace.Pair(u"BK_PR_PT_MAP_SCALAR_RES_ID", kFirstResult);
                    if (!trace.IsComplete())
                        return SetAllocError(BK_LOCATION(location));

                    // Has the same contexts as the trace group above, which pairs the two.
                    group = AddGroup(root, BK_CT_PARTICLE_TRACE_ATTRIBUTES, {1, k}, location);
                    if (!group)
                        return false;
                    // A nonzero word 220 selects style 2 for the trace and its tail alike, and
                    // below it also shows the tail when word 221 is 0.
                    const int drawStyle = t.GetInt(220) != 0 ? 2 : 1;
                    JRFLegacyValues look(*group);
                    look.Bool(u"BK_PB_TA_SHOW_TRACE", t.GetInt(217) != 0 || t.GetInt(218) != 0)
                        .Bool(u"BK_PB_TA_INCREMENTAL", t.GetFlag(218))
                        .Int(u"BK_PI_TA_TAIL_LINE_WIDTH", t.GetInt(227))
                        .Int(u"BK_PI_TA_TAIL_POINT_SIZE", t.GetInt(228))
                        .Bool(u"BK_PB_TA_SHOW_START_POSITION", t.GetFlag(224))
                        .Bool(u"BK_PB_TA_SHOW_TAIL", t.GetInt(221) != 0 || t.GetInt(220) != 0)
                        .Int(u"BK_PI_TA_DRAW_STYLE", drawStyle)
                        .Int(u"BK_PI_TA_TAIL_DRAW_STYLE", drawStyle);
                    if (!look.IsComplete())
                        return SetAllocError(BK_LOCATION(location));
                }
    }
    return true;
}
