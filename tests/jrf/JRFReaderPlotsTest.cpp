// The curves of embedded plots from a JRF file: the data tables and series blocks numbered as
// one list, their variables' names, units and values, and what a block that cannot be read
// leaves behind. Each file in text and binary form.
#include "JRFReaderTestSupport.h"

#include "BKODataInterfaceJRF.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Data blocks 5 (time, displacement, force) and 7, then series block 3 of three series.
const char* const kPlots = R"(*2DPLOTDATA 5
%NAME "Response"
%VARIABLE_NAMES
time displacement force
%VARIABLE_UNITS
s mm N
%DATA
0 0 10
1 0.5 20
2 1.5 40
*2DPLOTDATA 7
%NAME "Second"
%VARIABLE_NAMES
a b
%DATA
1 2
*2DPLOTSERIES 3
%NAME "Series"
%XAXIS_NAME "Time"
%SERIES 1
%SERIES_NAME "Left"
%SERIES_UNIT "N"
0 1
1 2
%SERIES 2
%SERIES_NAME "Middle"
%SERIES_UNIT "kN"
0 3
%SERIES 3
%SERIES_NAME "Right"
%SERIES_UNIT "MN"
5 6
7 8
9 10
)";

std::vector<std::string> Texts(const BKStringArray& a)
{
    std::vector<std::string> out;
    for (int i = 0; i < a.GetCount(); ++i)
        out.push_back(kavtest::U8(a[i]));
    return out;
}

std::vector<float> Values(const BKFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetCount());
}

class JRFReaderPlotsText : public jrfreader::ReaderFixture
{
protected:
    BKDataJRFInterface* OpenText(const std::string& body, const std::string& name,
                                 jrfreader::Form form = jrfreader::Form::Text)
    {
        const std::string text = jrfreader::WriteText(body, name + ".jrf");
        const std::string path =
            jrfreader::Rewrite(text, form, name + "_" + FormName(form) + ".jrf");
        BKDatabase* db = Open(path);
        return db ? dynamic_cast<BKDataJRFInterface*>(db->GetInterface()) : nullptr;
    }
};

class JRFReaderPlotsTest : public JRFReaderPlotsText,
                           public ::testing::WithParamInterface<jrfreader::Form>
{
protected:
    BKDataJRFInterface* OpenForm(const std::string& body, const std::string& name)
    {
        return OpenText(body, name, GetParam());
    }
    // Units travel only in the text forms of the blocks.
    bool HasUnits() const { return GetParam() == jrfreader::Form::Text; }
};

TEST_P(JRFReaderPlotsTest, DataAndSeriesBlocksAsOneList)
{
    BKDataJRFInterface* reader = OpenForm(kPlots, "plots");
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->GetNumPlots(), 3);
    EXPECT_EQ(reader->FindPlotIndex(5), 0);
    EXPECT_EQ(reader->FindPlotIndex(7), 1);
    EXPECT_EQ(reader->FindPlotIndex(3), 2);
    EXPECT_EQ(reader->FindPlotIndex(4), -1);
    EXPECT_EQ(kavtest::U8(reader->GetPlotName(0)), "Response");
    EXPECT_EQ(kavtest::U8(reader->GetPlotName(2)), "Series");
    EXPECT_EQ(kavtest::U8(reader->GetPlotName(3)), "");

    // A table offers every variable as x and as y.
    EXPECT_EQ(reader->GetNumPlotXVariables(0), 3);
    EXPECT_EQ(reader->GetNumPlotYVariables(0), 3);
    const std::vector<std::string> names{"time", "displacement", "force"};
    EXPECT_EQ(Texts(reader->GetPlotXVariableNames(0)), names);
    EXPECT_EQ(Texts(reader->GetPlotYVariableNames(0)), names);
    if (HasUnits())
        EXPECT_EQ(Texts(reader->GetPlotYVariableUnits(0)),
                  (std::vector<std::string>{"s", "mm", "N"}));
    BKFloatArray x, y;
    ASSERT_TRUE(reader->GetPlotValues(0, 0, 2, x, y)) << kavtest::JRFErrorChain(*reader);
    EXPECT_EQ(Values(x), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Values(y), (std::vector<float>{10, 20, 40}));

    // A series block: its x axis, and one y variable per series.
    EXPECT_EQ(reader->GetNumPlotXVariables(2), 1);
    EXPECT_EQ(reader->GetNumPlotYVariables(2), 3);
    EXPECT_EQ(Texts(reader->GetPlotXVariableNames(2)), (std::vector<std::string>{"Time"}));
    EXPECT_EQ(Texts(reader->GetPlotXVariableUnits(2)), (std::vector<std::string>{""}));
    EXPECT_EQ(Texts(reader->GetPlotYVariableNames(2)),
              (std::vector<std::string>{"Left", "Middle", "Right"}));
    if (HasUnits())
        EXPECT_EQ(Texts(reader->GetPlotYVariableUnits(2)),
                  (std::vector<std::string>{"N", "kN", "MN"}));
    for (int xVariable : {0, 5})
    {
        ASSERT_TRUE(reader->GetPlotValues(2, xVariable, 2, x, y)) << xVariable;
        EXPECT_EQ(Values(x), (std::vector<float>{5, 7, 9})) << "the x variable is not used";
        EXPECT_EQ(Values(y), (std::vector<float>{6, 8, 10}));
    }

    // Variables and plots that do not exist give nothing, and record nothing.
    const struct
    {
        int plot, x, y;
    } refused[] = {{0, -1, 0}, {0, 0, 3}, {0, 3, 0}, {2, 0, 3}, {2, 0, -1}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& r : refused)
        EXPECT_FALSE(reader->GetPlotValues(r.plot, r.x, r.y, x, y)) << r.plot << r.x << r.y;
    EXPECT_EQ(reader->GetNumPlotXVariables(3), -1);
    EXPECT_TRUE(Texts(reader->GetPlotYVariableNames(-1)).empty());
    EXPECT_FALSE(reader->HasError());
}

// A block that cannot be read leaves its error: the next name, count or list is empty and
// takes the error away; values are refused while it is kept.
TEST_F(JRFReaderPlotsText, AnUnreadableBlockAnswersEmptyOnce)
{
    BKDataJRFInterface* reader = OpenText(std::string(kPlots) + R"(*2DPLOTDATA 9
%NAME "Broken"
%VARIABLE_NAMES
u v
%DATA
1 2
3  4
)",
                                          "broken");
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->GetNumPlots(), 4);
    const int broken = reader->FindPlotIndex(9);
    ASSERT_EQ(broken, 2) << "the data blocks come first";
    BKFloatArray x, y;
    EXPECT_FALSE(reader->GetPlotValues(broken, 0, 1, x, y));
    EXPECT_EQ(reader->GetErrorCode(false), 1252);
    EXPECT_FALSE(reader->GetPlotValues(0, 0, 1, x, y)) << "refused while the error is kept";
    EXPECT_EQ(kavtest::U8(reader->GetPlotName(0)), "");
    EXPECT_EQ(kavtest::U8(reader->GetPlotName(0)), "Response");
    EXPECT_TRUE(reader->GetPlotValues(0, 0, 1, x, y));
    EXPECT_EQ(reader->GetNumPlotYVariables(broken), -1);
    EXPECT_EQ(reader->GetNumPlotYVariables(0), 3);
}

TEST_P(JRFReaderPlotsTest, AFileWithoutPlots)
{
    BKDataJRFInterface* reader = OpenForm("*NODES 1\n0 0 0\n", "noplots");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetNumPlots(), 0);
    EXPECT_EQ(reader->FindPlotIndex(1), -1);
    EXPECT_EQ(reader->GetNumPlotXVariables(0), -1);
    EXPECT_EQ(reader->GetNumPlotYVariables(0), -1);
    EXPECT_TRUE(Texts(reader->GetPlotXVariableNames(0)).empty());
    EXPECT_TRUE(Texts(reader->GetPlotYVariableUnits(0)).empty());
    BKFloatArray x, y;
    EXPECT_FALSE(reader->GetPlotValues(0, 0, 0, x, y));
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFReaderPlotsTest,
                         testing::Values(jrfreader::Form::Text, jrfreader::Form::Binary),
                         [](const auto& info) { return std::string(FormName(info.param)); });
} // namespace
