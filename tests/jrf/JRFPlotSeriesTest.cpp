/*
 * Checks the 2D plot series block, which holds named curves of x and y points with colours, axis
 * names and six axis values. The parse supplies the names, ReadBlock loads the points, GetSeries
 * hands them out as two arrays, and FreeBlock drops them again while the names stay. kTextPlots
 * describes the three blocks of plotseries.jrf, and ExpectPlot reads a block and compares it with
 * one entry. Its two flags cover what the binary form cannot carry: series units and the knowledge
 * of which axis values were given. The remaining tests pin down the written bytes and the errors
 * of parse, read and write.
 */
#include "BKOJRFPlotBlocks.h"
#include "JRFMiscTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

using jrfmisc::BinaryForm;
using jrfmisc::Find;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;
using Axis = JRF2DPlotSeriesBlock::AxisValue;

namespace
{
// One expected curve. points holds x and y in pairs, while the block returns them as separate
// arrays of equal length.
struct Series
{
    const char* name;
    const char* unit;
    BKVector colour;
    std::vector<std::pair<float, float>> points;
};

struct Plot
{
    int id;
    const char* name;
    const char* xName;
    const char* yName;
    // Axis values in the order of AxisValue; given[k] tells whether a directive gave it.
    float axis[6];
    // Set for values that a directive in the text file gave. An axis value of 0 that was given
    // thus differs from one left out, as axis[0] and axis[2] of plot 1 show.
    bool given[6];
    std::vector<Series> series;
};

// What a series without a colour reports. It is also what the binary writer stores for it, so the
// state survives a round trip.
const BKVector kNoColour(-1, -1, -1);

// Indices 0, 1 and 2 hold block IDs 1, 2 and 3; tests use both, so the order matters. Plot 3 is
// the smallest case: one axis value and one series without points.
const Plot kTextPlots[] = {
    {1,
     "Forces",
     "Time",
     "Force",
     {0, 10, 0, 0, 0, 2.5f},
     {true, true, false, false, false, true},
     {{"Left", "N", {1, 0, 0.5f}, {{0, 1}, {1, 2}, {2, 4}}},
      {"Right", "", kNoColour, {{0, -1}, {1, -2}}}}},
    // Data lines before the first "%SERIES" belong to the first series; a value that is no
    // number is undefined.
    {2,
     "",
     "",
     "",
     {0, 0, 0, 0, 0, 0},
     {false, false, false, false, false, false},
     {{"", "", kNoColour, {{0, 0}, {1, FLT_MAX}}}, {"", "", {0, 0.5f, 1}, {{2, 2}}}}},
    {3,
     "",
     "",
     "",
     {-1.5f, 0, 0, 0, 0, 0},
     {true, false, false, false, false, false},
     {{"", "", kNoColour, {}}}},
};

// units: whether the block's form carries series units; axisGiven: whether the bools of
// the axis values are expected as the plot says (binary blocks never give them).
void ExpectPlot(JRF2DPlotSeriesBlock& block, const Plot& p, bool units, bool axisGiven)
{
    SCOPED_TRACE(p.id);
    ASSERT_TRUE(block.ReadBlock()) << kavtest::JRFErrorChain(block);
    EXPECT_EQ(kavtest::U8(block.GetName()), p.name);
    EXPECT_EQ(kavtest::U8(block.GetXAxisName()), p.xName);
    EXPECT_EQ(kavtest::U8(block.GetYAxisName()), p.yName);
    for (int k = 0; k < 6; ++k)
    {
        // The cast needs the AxisValue enumerators to run from 0 to 5 in the order of Plot::axis.
        const Axis a = static_cast<Axis>(k);
        EXPECT_EQ(block.IsAxisValueGiven(a), axisGiven && p.given[k]) << "axis value " << k;
        // The value is compared even when axisGiven is false: a binary block must deliver 10 for
        // axis value 1 of plot 1 although it does not report it as given.
        if (p.given[k])
        {
            EXPECT_EQ(block.GetAxisValue(a), p.axis[k]) << "axis value " << k;
        }
    }
    ASSERT_EQ(block.GetNumEntries(), static_cast<int>(p.series.size()));
    for (int i = 0; i < block.GetNumEntries(); ++i)
    {
        const Series& s = p.series[i];
        EXPECT_EQ(kavtest::U8(block.GetSeriesNames()[i]), s.name) << "series " << i;
        // Without units each series still has an entry, an empty one. The table block differs
        // here: its list of units is empty in the binary form.
        EXPECT_EQ(kavtest::U8(block.GetSeriesUnits()[i]), units ? s.unit : "") << "series " << i;
        EXPECT_EQ(block.GetSeriesColor(i), s.colour) << "series " << i;
        BKFloatArray x, y;
        ASSERT_TRUE(block.GetSeries(i, x, y));
        ASSERT_EQ(x.GetCount(), static_cast<int>(s.points.size())) << "series " << i;
        ASSERT_EQ(y.GetCount(), x.GetCount());
        for (int k = 0; k < x.GetCount(); ++k)
        {
            EXPECT_EQ(x[k], s.points[k].first) << "series " << i << " point " << k;
            EXPECT_EQ(y[k], s.points[k].second) << "series " << i << " point " << k;
        }
    }
}

TEST(JRFPlotSeriesBlock, TextSeriesFollowTheSeriesRule)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotseries.jrf"));
    for (const Plot& p : kTextPlots)
        if (auto* block = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, p.id))
            ExpectPlot(*block, p, true, true);
}

// GetSeries returns false both before the first read and after the free, so its result tells
// whether points are loaded.
TEST(JRFPlotSeriesBlock, FreeDropsThePointsAndKeepsTheNames)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotseries.jrf"));
    auto* block = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 1);
    ASSERT_NE(block, nullptr);
    BKFloatArray x, y;
    EXPECT_FALSE(block->GetSeries(0, x, y));
    ExpectPlot(*block, kTextPlots[0], true, true);
    ASSERT_TRUE(block->FreeBlock());
    EXPECT_FALSE(block->GetSeries(0, x, y));
    EXPECT_EQ(kavtest::U8(block->GetName()), "Forces");
    // Reading block 2 in between shows that block 1 can be loaded again when it was not the last
    // block read from the file.
    ASSERT_TRUE(Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 2)->ReadBlock());
    ExpectPlot(*block, kTextPlots[0], true, true);
}

// The file starts with a valid series and point, so the appended line alone causes the error. Both
// too many and too few values on a line are refused. An unknown directive stops the parse here,
// whereas the table block passes over it.
TEST(JRFPlotSeriesBlock, TextCheckPassErrors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1 2 3\n", "2 values (x y) must be specified on each line."},
        {"1\n", "2 values (x y) must be specified on each line."},
        {"%SERIES_WIDTH 2\n", "Illegal directive found."},
    };
    for (const auto& [body, message] : cases)
    {
        const std::string path = jrfmisc::SaveText(
            "bad.jrf", std::string("*JRF-1.00\n*2DPLOTSERIES 6\n%SERIES\n0 0\n") + body);
        EXPECT_THAT(jrfmisc::ParseFailure(path),
                    HasSubstr(std::string(message) + "\nBlock Type: *2DPLOTSERIES. ID: 6"))
            << body;
    }
}

// The written text is compared byte for byte, then parsed again with axisGiven true: axis values
// that were not given must not appear in the text, or they would come back as given.
TEST(JRFPlotSeriesBlock, TextWriterWritesWhatWasGivenAndReadsBack)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotseries.jrf"));
    auto* first = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 1);
    auto* third = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 3);
    ASSERT_TRUE(first && first->ReadBlock() && third && third->ReadBlock());
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false,
                           [&] { return first->WriteBlock() && third->WriteBlock(); });
    EXPECT_EQ(written,
              kavtest::ReadFileBytes(kavtest::DataPath("jrf/misc/plotseries_written.jrf")));
    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    // Indices into kTextPlots, not block IDs: 0 and 2 are blocks 1 and 3, the two that were
    // written.
    for (int k : {0, 2})
        if (auto* block = Find<JRF2DPlotSeriesBlock>(*again, JRF_2DPLOTSERIES, kTextPlots[k].id))
            ExpectPlot(*block, kTextPlots[k], true, true);
}

// A block that was parsed but not read has names and no points; the writer refuses it and leaves
// the file with its first line alone.
TEST(JRFPlotSeriesBlock, WriterNeedsSeriesData)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotseries.jrf"));
    auto* block = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 1);
    ASSERT_NE(block, nullptr);
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false, [&] { return !block->WriteBlock(); });
    EXPECT_EQ(written, "*JRF-1.00\n\n");
    EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
}

class JRFPlotSeriesBinary : public testing::TestWithParam<BinaryForm>
{
protected:
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
    // Header fields after header size and data size.
    static JRFBytes Header(const JRFFixtureBuilder& file, const Plot& p, int count)
    {
        JRFBytes h = file.NewBytes();
        h.C80(p.name).C80(p.xName).C80(p.yName);
        for (float v : p.axis)
            h.Float(v);
        return h.Int(count);
    }
    // A record is 96 bytes, for name, colour and count, plus 8 per point. numPoints is written as
    // given while the points come from the series, so the two may disagree on purpose.
    static void AddSeries(JRFBytes& data, const Series& s, int numPoints)
    {
        data.C80(s.name).Vec(s.colour.x, s.colour.y, s.colour.z).Int(numPoints);
        for (const auto& [x, y] : s.points)
            data.Float(x).Float(y);
    }
};

// The plot from the text file serves as expectation for a binary file built from it; the unit "N"
// of the first series and the given flags are not stored, hence the two false arguments.
TEST_P(JRFPlotSeriesBinary, ReadsHeaderAndSeriesRecords)
{
    Plot p = kTextPlots[0];
    JRFFixtureBuilder file = NewFile();
    JRFBytes data = file.NewBytes();
    for (const Series& s : p.series)
        AddSeries(data, s, static_cast<int>(s.points.size()));
    file.Block(JRF_2DPLOTSERIES, 1, Header(file, p, 2), data);
    auto parser = jrfmisc::Parse(file.Save("series.jrf"));
    if (auto* block = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 1))
        ExpectPlot(*block, p, false, false);
}

// The data section holds one record with three points, 120 bytes. 2000000000 series need at least
// 96 bytes each, and 1000000000 points need 8000000000 bytes, so both checks must hold for sizes
// beyond 32 bits. Messages count series from 1.
TEST_P(JRFPlotSeriesBinary, CountsBeyondTheDataSectionFailTheRead)
{
    const Series s = kTextPlots[0].series[0];
    struct Case
    {
        int count;
        int numPoints;
        const char* message;
    };
    const Case cases[] = {
        {2000000000, 3, "series do not fit into a data section"},
        {1, 1000000000, "Illegal number of points in series 1: 1000000000"},
        {1, -1, "Illegal number of points in series 1: -1"},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file = NewFile();
        JRFBytes data = file.NewBytes();
        AddSeries(data, s, c.numPoints);
        file.Block(JRF_2DPLOTSERIES, 1, Header(file, kTextPlots[0], c.count), data);
        auto parser = jrfmisc::Parse(file.Save("series.jrf"));
        auto* block = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        // After a failure within the series the block must not pass for read, or GetSeries could
        // hand out part of it.
        EXPECT_FALSE(block->IsDataRead());
    }
}

// Contrast to the huge count above: a negative number of series is refused by the parse already,
// before a block can be read.
TEST_P(JRFPlotSeriesBinary, NegativeCountFailsTheParse)
{
    JRFFixtureBuilder file = NewFile();
    file.Block(JRF_2DPLOTSERIES, 1, Header(file, kTextPlots[0], -2), file.NewBytes());
    EXPECT_THAT(jrfmisc::ParseFailure(file.Save("series.jrf")),
                HasSubstr("Illegal number of series: -2"));
}

// All three plots are converted, so the undefined value FLT_MAX, the missing colour and the series
// without points must all come through the binary form unchanged.
TEST_P(JRFPlotSeriesBinary, WrittenAndReadBackKeepsAllButUnitsAndGivenFlags)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotseries.jrf"));
    std::vector<JRF2DPlotSeriesBlock*> blocks;
    for (const Plot& p : kTextPlots)
    {
        blocks.push_back(Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, p.id));
        ASSERT_TRUE(blocks.back() && blocks.back()->ReadBlock());
    }
    jrfmisc::WriteFile(*parser, "out.jrf", true, GetParam().compressed,
                       [&]
                       {
                           bool ok = true;
                           // Every block is tried even after one has failed, since WriteBlock is
                           // evaluated before ok.
                           for (auto* b : blocks)
                               ok = b->WriteBlock() && ok;
                           return ok;
                       });
    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    for (const Plot& p : kTextPlots)
        if (auto* block = Find<JRF2DPlotSeriesBlock>(*again, JRF_2DPLOTSERIES, p.id))
            ExpectPlot(*block, p, false, false);
}

// Zero series is a valid thing to read but not to write: the read succeeds with no entries, then
// the writer refuses. Plot 3 differs, as it has a series that is merely empty.
TEST_P(JRFPlotSeriesBinary, BlockWithoutSeriesCannotBeWritten)
{
    JRFFixtureBuilder file = NewFile();
    file.Block(JRF_2DPLOTSERIES, 4, Header(file, kTextPlots[2], 0), file.NewBytes());
    auto parser = jrfmisc::Parse(file.Save("series.jrf"));
    auto* block = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 4);
    ASSERT_TRUE(block && block->ReadBlock());
    EXPECT_EQ(block->GetNumEntries(), 0);
    jrfmisc::WriteFile(*parser, "out.jrf", true, GetParam().compressed,
                       [&] { return !block->WriteBlock(); });
    EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("No series in block"));
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFPlotSeriesBinary, testing::ValuesIn(jrfmisc::kBinaryForms),
                         jrfmisc::FormName);
} // namespace

namespace
{
TEST(JRFPlotSeriesBlock, BinaryFormAsWritten)
{
    auto parser = jrfmisc::Parse(kavtest::DataPath("jrf/misc/plotseries.jrf"));
    auto* block = Find<JRF2DPlotSeriesBlock>(*parser, JRF_2DPLOTSERIES, 1);
    ASSERT_TRUE(block && block->ReadBlock());
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", true, false, [&] { return block->WriteBlock(); });
    // The 276-byte header record, then per series name, colour, point count and points.
    JRFFixtureBuilder expected;
    JRFBytes header = expected.NewBytes();
    header.C80("Forces").C80("Time").C80("Force");
    // The six axis values in the order of AxisValue, then the series count. Values that were not
    // given are written as 0, which is why a reader cannot tell them from given ones.
    header.Float(0).Float(10).Float(0).Float(0).Float(0).Float(2.5f).Int(2);
    JRFBytes data = expected.NewBytes();
    data.C80("Left").Vec(1, 0, 0.5f).Int(3).Float(0).Float(1).Float(1).Float(2).Float(2).Float(4);
    // The second series has no colour and is stored with -1 three times. Points are written as x
    // and y in turn: (0, -1), then (1, -2).
    data.C80("Right").Vec(-1, -1, -1).Int(2).Float(0).Float(-1).Float(1).Float(-2);
    expected.Block(JRF_2DPLOTSERIES, 1, header, data);
    EXPECT_EQ(written, expected.Bytes());
}
} // namespace
