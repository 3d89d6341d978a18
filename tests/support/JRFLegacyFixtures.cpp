/*
 * Lays out files of a small plate with the three legacy settings blocks and pairs each damaged
 * variant with the warnings and missing groups expected from a reader. Sound makes the undamaged
 * blocks, a row of the Damages table changes a fresh set of them, and Write puts them behind the
 * plate's model blocks. The expectations stand by hand beside each damage, so a change to a record
 * or to the block order can call for changing them too.
 */
#include "JRFLegacyFixtures.h"

#include <functional>

namespace kavtest
{
namespace
{
using Kind = JRFLegacyBytes::Kind;

// Class types of the groups the sound blocks give.
constexpr int kPartAttributes = 119;
constexpr int kScalar = 108;
constexpr int kVector = 109;
constexpr int kView = 101;
constexpr int kIsoSurface = 116;
// Everything that goes missing with a refused settings block: its own scalar, vector and view
// groups, and the iso surface too, because the items need the settings record.
const std::vector<int> kSettingsGroups = {kScalar, kVector, kView, kIsoSurface};

// The legacy blocks of the plate as the older exporter wrote them, with the framing each
// block is written with.
struct LegacyBlocks
{
    JRFLegacyPartAttributes parts;
    JRFLegacySettings settings;
    JRFLegacyItems items;
    // Frames the block correctly unless a damage sets it; the parts and items blocks have no such
    // override.
    JRFBlockFrame settingsFrame;
};

// Words not set here keep the defaults of the record's table. The damages address the one part,
// scalar, vector and iso surface record as element 0, so each list must keep at least one.
LegacyBlocks Sound()
{
    LegacyBlocks b;
    JRFLegacyBytes part(Kind::Part);
    part.Int(1, 0).Int(2, 1).Int(5, 0).Int(6, 0).Int(7, 0).Int(8, 0);
    part.Floats(12, {1, 0, 0}).Floats(15, {1, 0, 0}).Floats(18, {0, 0, 0}).Floats(21, {0, 0, 0});
    part.Float(24, 0).Int(25, 0).Float(26, 1).Int(54, 0);
    b.parts.parts = {part};
    JRFLegacyBytes settings(Kind::Settings);
    settings.Int(1, 0).Int(2, 0).Int(3, 0).Int(8, 0).Int(34, 0).Int(70, 0).Int(76, 0).Int(77, 1);
    settings.Int(80, 0);
    b.settings.settings = settings;
    b.settings.scalars = {JRFLegacyBytes(Kind::Scalar)};
    b.settings.vectors = {JRFLegacyBytes(Kind::Vector)};
    b.items.isoSurfaces = {JRFLegacyBytes(Kind::IsoSurface).Float(1, 0.5f)};
    return b;
}

struct Damage
{
    const char* name;
    std::function<void(LegacyBlocks&)> apply;
    std::vector<std::string> warnings;
    std::vector<int> leftOut;
    // The byte order in here is overwritten by the caller's; a row can only choose the other
    // options.
    JRFFileOptions options = {};
    // Further blocks after the legacy ones.
    std::function<void(JRFFixtureBuilder&)> more = {};
};

std::string Write(const LegacyBlocks& b, const JRFFileOptions& options,
                  const std::function<void(JRFFixtureBuilder&)>& more)
{
    JRFFixtureBuilder file(options);
    AddLegacyModel(file);
    // The settings block gets ID 4 and the items block ID 9, while the warnings expected in the
    // table name 1002 and 1001. Those numbers do not follow from the IDs given here.
    file.Legacy(0, b.parts).Legacy(4, b.settings, b.settingsFrame).Legacy(9, b.items);
    if (more)
        more(file);
    return file.Bytes();
}

std::vector<std::string> Left(const char* message, const char* keyword, int id)
{
    return {std::string(message) + "\nBlock Type: " + keyword + ". ID: " + std::to_string(id)};
}

// Two warnings in this order: the block's own, then one for the items block, which is sound itself
// but has lost the record it depends on.
std::vector<std::string> SettingsLeft(const char* message)
{
    std::vector<std::string> warnings = Left(message, "*SETTINGS", 1002);
    warnings.push_back("The items need the settings record");
    return warnings;
}

std::vector<std::string> ItemsLeft(const char* message)
{
    return Left(message, "*ITEMS", 1001);
}

std::vector<Damage> Damages()
{
    // Both wrappers capture change by value, because the functions they return are stored in the
    // table and run after this function has ended.
    auto settingsWith = [](std::function<void(JRFLegacySettings&)> change)
    { return [change](LegacyBlocks& b) { change(b.settings); }; };
    auto itemsWith = [](std::function<void(JRFLegacyItems&)> change)
    { return [change](LegacyBlocks& b) { change(b.items); }; };
    // A record declared too small, with room behind it for a whole record.
    auto tooSmall = [](JRFLegacyBytes record, int32_t size)
    { return record.Size(size).Written(4 * record.NumWords()); };
    // Rows using tooSmall keep the whole record in the file, so only its declared size is wrong.
    // Rows with Size alone also cut the bytes written, for instance the cut plane record to 48.
    return {
        {"part record of 219 bytes",
         [=](LegacyBlocks& b) { b.parts.parts[0] = tooSmall(b.parts.parts[0], 219); },
         Left("Wrong size of Part Attributes struct", "*PARTATTRIBUTES", 0),
         {kPartAttributes}},
        {"settings record of 944 bytes",
         settingsWith([=](JRFLegacySettings& s) { s.settings = tooSmall(*s.settings, 944); }),
         SettingsLeft("Wrong size of Kavrio Settings struct."), kSettingsGroups},
        {"scalar record of 20 bytes",
         settingsWith([=](JRFLegacySettings& s) { s.scalars[0] = tooSmall(s.scalars[0], 20); }),
         SettingsLeft("Wrong size of Scalar Settings struct."), kSettingsGroups},
        {"vector record of 68 bytes",
         settingsWith([=](JRFLegacySettings& s) { s.vectors[0] = tooSmall(s.vectors[0], 68); }),
         SettingsLeft("Wrong size of Vector Settings struct."), kSettingsGroups},
        {"cut plane record of 48 bytes",
         itemsWith([](JRFLegacyItems& i)
                   { i.cutPlanes = {JRFLegacyBytes(Kind::CutPlane).Size(48)}; }),
         ItemsLeft("Wrong size of Cutplane struct."),
         {kIsoSurface}},
        {"iso surface record of 12 bytes",
         itemsWith([](JRFLegacyItems& i) { i.isoSurfaces[0].Size(12); }),
         ItemsLeft("Wrong size of Iso Surface struct."),
         {kIsoSurface}},
        {"particle trace record of 40 bytes",
         itemsWith([=](JRFLegacyItems& i)
                   { i.particleTraces = {tooSmall(JRFLegacyBytes(Kind::ParticleTrace), 40)}; }),
         ItemsLeft("Wrong size of Particle Traces struct."),
         {kIsoSurface}},
        {"trace record of 16 bytes",
         itemsWith([](JRFLegacyItems& i) { i.traces = {JRFLegacyBytes(Kind::Trace).Size(16)}; }),
         ItemsLeft("Wrong size of Trace struct."),
         {kIsoSurface}},
        {"node plot record of 8 bytes",
         itemsWith([=](JRFLegacyItems& i)
                   { i.nodePlots = {tooSmall(JRFLegacyBytes(Kind::NodePlot), 8)}; }),
         ItemsLeft("Wrong size of Node Plot struct."),
         {kIsoSurface}},
        {"scalar count beyond the data section",
         settingsWith(
             [](JRFLegacySettings& s) {
                 // 1000 scalar records of 28 bytes would need 28000 bytes, but the section holds
                 // 1224 + 28 + 72 = 1324.
                 s.header = {1, 1000, 1, 0};
             }),
         SettingsLeft("The data section cannot hold 1000 Scalar Settings records."),
         kSettingsGroups},
        {"huge cut plane count",
         itemsWith(
             [](JRFLegacyItems& i) {
                 // The largest int32: multiplied by even a 4-byte record size it overflows 32
                 // bits, so a size check needs wider arithmetic.
                 i.header = {0x7FFFFFFF, 1, 0, 0, 0};
             }),
         ItemsLeft("The data section cannot hold 2147483647 Cutplane records."),
         {kIsoSurface}},
        {"negative item counts",
         itemsWith(
             [](JRFLegacyItems& i) {
                 // Negative counts are expected to act as no records: no warning comes, and the
                 // iso surface, whose count is 1, still arrives.
                 i.header = {-1, 1, -7, INT32_MIN, -1};
             }),
         {},
         {}},
        {"scalar record size past the data section",
         settingsWith([](JRFLegacySettings& s) { s.scalars[0].Size(1 << 30).Written(28); }),
         SettingsLeft("Wrong size of Scalar Settings struct."), kSettingsGroups},
        // The header size leaves the last two count fields to the data size, so that the
        // block's framing still holds.
        {"settings header smaller than its fields",
         [](LegacyBlocks& b)
         {
             b.settingsFrame.headerSize = 16;
             // The first 8 bytes are the two count fields pushed out of the header, the rest the
             // settings, scalar and vector records. The total stays 16 + 1332 = 24 + 1324 = 1348
             // bytes, so the next block starts where a reader looks for it. The sum must follow
             // any change in a record's length.
             b.settingsFrame.dataSize = 8 + 1224 + 28 + 72;
         },
         SettingsLeft("Illegal header size found."), kSettingsGroups},
        {"part record count of -5",
         [](LegacyBlocks& b) { b.parts.header = -5; },
         {},
         {kPartAttributes}},
        {"empty part attributes block",
         [](LegacyBlocks& b) { b.parts.parts.clear(); },
         {},
         {kPartAttributes}},
        {"settings block without scalar records",
         settingsWith([](JRFLegacySettings& s) { s.scalars.clear(); }),
         {},
         {kScalar}},
        {"huge seed grid",
         itemsWith(
             [](JRFLegacyItems& i)
             {
                 // The product, 1000000000, still fits in an int32, so an overflow check alone
                 // would not catch it. Only a warning is expected; no group goes missing.
                 i.particleTraces = {JRFLegacyBytes(Kind::ParticleTrace)
                                         .Int(2, 1000)
                                         .Int(3, 1000)
                                         .Int(4, 1000)
                                         .Floats(5, {0, 0, 0, 1, 1, 1})};
             }),
         {"Particle trace record 1 has 1000 x 1000 x 1000 seed points"},
         {}},
        {"compressed file",
         [](LegacyBlocks&) {},
         {"Wrong size of Kavrio Settings struct.", "Wrong size of Iso Surface struct.",
          "Wrong size of Part Attributes struct"},
         {kPartAttributes, kScalar, kVector, kView, kIsoSurface},
         {.compressed = true}},
        {"unknown block code beside them",
         [](LegacyBlocks&) {},
         {"An unknown block was found in the file.\nBlock Type: 1040, ID: 3."},
         {},
         {},
         [](JRFFixtureBuilder& file)
         {
             // Type index 36 alone would be written as 1037, so the frame replaces the code. The
             // sizes and the end marker stay correct, which lets a reader step over the block and
             // lose nothing else.
             JRFBlockFrame frame;
             frame.typeCode = 1040;
             file.Block(36, 3, file.NewBytes().Int(5), file.NewBytes().Ints({1, 2}), frame);
         }},
    };
}
} // namespace

// The blocks refer to each other by ID: the face set names node block 1 and each step names face
// set 10, so these numbers have to change together.
void AddLegacyModel(JRFFixtureBuilder& file, int numStates, float side, float sideY)
{
    // The defaults give a square with corners (0, 0) and (2, 2); side 1 with sideY 4 gives a plate
    // 1 by 4.
    const float y = sideY > 0.0f ? sideY : side;
    JRFBytes nodes = file.NewBytes();
    nodes.Vec(0, 0, 0).Vec(side, 0, 0).Vec(side, y, 0).Vec(0, y, 0);
    file.Block(0, 1, file.NewBytes().Int(0).Int(4), nodes);
    // Node block 1, no colour (red -1), no IDs, one polygon of four references, part 1,
    // references counted from 1.
    JRFBytes face = file.NewBytes();
    face.Int(1).C80("Plate").Float(-1).Float(-1).Float(-1).Int(0).Int(1).Int(4).Int(1).Int(0);
    // The minus sign on the last reference ends the polygon; it still means node 4.
    file.Block(5, 10, face, file.NewBytes().Ints({1, 2, 3, -4}));
    // Each step: number, name, time, no element parts, face set 10.
    JRFBytes steps = file.NewBytes();
    for (int n = 1; n <= numStates; ++n)
        steps.Int(n)
            .C80("State " + std::to_string(n))
            .Float(static_cast<float>(n))
            .Ints({0, 1, 0, -1, 10});
    file.Block(7, 1, file.NewBytes().C80("Model").Int(numStates), steps);
}

std::vector<JRFLegacyFixture> JRFLegacyMalformedFixtures(bool bigEndian)
{
    std::vector<JRFLegacyFixture> fixtures;
    for (const Damage& damage : Damages())
    {
        // Built anew for each row, since apply changes the blocks in place and damages must not
        // add up.
        LegacyBlocks blocks = Sound();
        damage.apply(blocks);
        JRFFileOptions options = damage.options;
        options.bigEndian = bigEndian;
        fixtures.push_back(
            {damage.name, Write(blocks, options, damage.more), damage.warnings, damage.leftOut});
    }
    // The old keywords in a text file, next to a keyword no one knows.
    fixtures.push_back(
        {"old keywords in a text file",
         "*JRF-1.00\n*NODES 1\n0 0 0\n2 0 0\n2 2 0\n0 2 0\n*INDEXEDFACESET 10\n%NODES #1\n"
         "%PART_ID 1\n1 2 3 -4\n*KAVRIOGEOMETRY 1\n%INDEXEDFACESET\n10\n*SETTINGS 1\n1 2\n"
         "*PARTATTRIBUTES 0\n220\n*NOSUCHBLOCK 2\nx\n",
         {"An unknown block was found in the file.\nLine: ",
          "ASCII version of Kavrio Settings Block is not implemented yet.",
          "ASCII version of Part Attributes Block is not implemented yet."},
         {kPartAttributes, kScalar, kVector, kView, kIsoSurface}});
    return fixtures;
}

// View and clip planes are worked out for this plate of 1 by 4 and must change with its size. The
// eye at z 10 is 10 away from the plate at z 0, which lies between the clip planes at 4 * 0.5 = 2
// and 4 * 20 = 80.
std::string JRFLegacyOldStyleFile(bool bigEndian)
{
    JRFFixtureBuilder file({.bigEndian = bigEndian});
    AddLegacyModel(file, 1, 1.0f, 4.0f);
    JRFLegacyBytes part(Kind::Part);
    part.Int(1, 0).Int(2, 1).Int(3, 0).Int(4, 0).Int(5, 0).Int(6, 0).Int(7, 0).Int(8, 0);
    part.Floats(12, {1, 0, 0}).Floats(15, {1, 0, 0}).Floats(18, {0, 0, 0}).Floats(21, {0, 0, 0});
    part.Float(24, 0).Int(25, 0).Float(26, 1).Int(54, 0);
    file.Legacy(0, JRFLegacyPartAttributes{{part}});
    JRFLegacyBytes t(Kind::Settings);
    // No info box, state text, axis cross, rotation point, legend, lighting or fog; parallel
    // projection.
    t.Int(1, 0).Int(2, 0).Int(3, 0).Int(5, 0).Int(6, 0).Int(8, 0).Int(34, 0).Int(70, 0);
    t.Int(76, 0).Int(77, 1).Int(80, 0);
    // Background type 1: blue at the bottom, yellow at the top.
    t.Int(12, 1).Floats(13, {0, 0, 1}).Floats(16, {1, 1, 0});
    // Clip planes at the model extent 4 times 0.5 and 20.
    t.Floats(83, {0.5f, 20});
    // Eye above the middle of the long side of the plate and its copy, x up.
    t.Floats(98, {0, 2, 10, 0, 2, 0, 1, 0, 0, 0, 2, 0});
    // Mirrored once in the plane x = 0, the plane itself not drawn.
    t.Int(201, 1).Int(202, 1).Int(203, 1).Int(204, 0).Int(205, 0);
    // The plate covers x 0 to 1 and its copy -1 to 0, so the eye at x 0 looks straight at the seam
    // between them.
    t.Floats(206, {1, 0, 0, 0, 0, 1, 0, 0});
    JRFLegacySettings settings;
    settings.settings = t;
    file.Legacy(1002, settings);
    return file.Bytes();
}
} // namespace kavtest
