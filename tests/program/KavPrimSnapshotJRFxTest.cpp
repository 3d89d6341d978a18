// The command-line snapshot of JRFx files on a machine without a display: the picture of the
// example, and the questions no one could answer, which end the run at once.
#include "BKOJRFxAccess.h"
#include "KavPrimRun.h"
#include "TestSupport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
const std::string kExample = std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx";
const std::string kEncrypted = std::string(KAV_EXAMPLES_DIR) + "/hexblock_encrypted.jrfx";

std::string OutFile(const std::string& name)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    std::remove(path.c_str());
    return path;
}

// The headless program with its standard input closed: nothing may wait for an answer.
kavtest::ProgramResult SnapshotWithoutInput(const std::vector<std::string>& arguments)
{
    kavtest::ProgramRun run = kavtest::HeadlessKavPrim(arguments);
    run.arguments.insert(run.arguments.begin(), {"-c", "exec \"$0\" \"$@\" <&-", run.program});
    run.program = "/bin/sh";
    run.timeoutMs = 20000;
    return run.Run();
}

int ColourfulPixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += QColor(image.pixel(x, y)).hsvSaturation() > 100 ? 1 : 0;
    return n;
}

TEST(KavPrimSnapshotJRFx, TheExampleGivesTheModelWithFringesLegendAndInfoBox)
{
    const std::string out = OutFile("jrfx.jpg");
    const kavtest::ProgramResult result = SnapshotWithoutInput({kExample, "-snapshot", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const QImage image(QString::fromStdString(out), "JPG");
    ASSERT_EQ(image.size(), QSize(1024, 768));
    EXPECT_GT(ColourfulPixels(image, QRect(412, 284, 200, 200)), 30000);
    // The legend bar: saturated pixels down the left edge, red at the top, blue below.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
    {
        const QColor c(image.pixel(26, y));
        if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) >
            150)
        {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    ASSERT_GT(last - first, 300) << "no legend bar along the left edge";
    EXPECT_GT(QColor(image.pixel(26, first + 4)).red(), 200);
    EXPECT_GT(QColor(image.pixel(26, last - 4)).blue(), 200);
    const QColor info(image.pixel(1000, 725));
    EXPECT_GT(info.blue(), 100);
    EXPECT_LT(info.red(), 60);
}

// The example's second case is the velocity, as its description says: its white arrows stand
// out of the block, where the first case's picture has none.
TEST(KavPrimSnapshotJRFx, TheSecondCaseOfTheExampleDrawsTheVelocity)
{
    const auto arrowPixels = [](const QImage& image)
    {
        int n = 0;
        // Right of the legend, above the info box, beside the navigation cube.
        for (int y = image.height() / 20; y < image.height() * 3 / 4; ++y)
            for (int x = image.width() / 4; x < image.width() * 19 / 20; ++x)
            {
                if (x > image.width() * 4 / 5 && y < image.height() / 4)
                    continue;
                const QColor c(image.pixel(x, y));
                const int high = std::max({c.red(), c.green(), c.blue()});
                const int low = std::min({c.red(), c.green(), c.blue()});
                n += low > 150 && high - low < 50 ? 1 : 0;
            }
        return n;
    };
    int arrows[2] = {};
    for (int c = 0; c < 2; ++c)
    {
        const std::string out = OutFile("case" + std::to_string(c + 1) + ".jpg");
        const kavtest::ProgramResult result = SnapshotWithoutInput(
            {kExample, "-snapshot", out, "w400", "h300", "s5", "c" + std::to_string(c + 1)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage image(QString::fromStdString(out), "JPG");
        ASSERT_EQ(image.size(), QSize(400, 300));
        arrows[c] = arrowPixels(image);
    }
    EXPECT_LT(arrows[0], 10);
    EXPECT_GT(arrows[1], 80);
}

TEST(KavPrimSnapshotJRFx, QuestionsNoOneCouldAnswerEndTheRunAtOnce)
{
    // A copy whose signed case folder changed after signing.
    const std::string changed = kavtest::SandboxDir() + "/changed.jrfx";
    ASSERT_TRUE(kavtest::WriteFileBytes(changed, kavtest::ReadFileBytes(kExample)));
    {
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(changed.c_str()), BKZipArchive::kModify));
        ASSERT_TRUE(access.WriteDataRaw(BKString(u"Case1\\Description.txt"), "Changed.", 8, true));
        ASSERT_TRUE(access.Close());
    }
    struct Case
    {
        const char* name;
        std::string file;
        std::string text;
    };
    const Case cases[] = {
        {"encrypted", kEncrypted, "The JRFx file '" + kEncrypted + "' is encrypted.\n"},
        {"changed", changed,
         "The content of file '" + changed +
             "' has changed since it was exported.\n\nDo you want to continue loading this "
             "file?\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string out = OutFile("question.jpg");
        const auto start = std::chrono::steady_clock::now();
        const kavtest::ProgramResult result = SnapshotWithoutInput({c.file, "-snapshot", out});
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        EXPECT_FALSE(result.timedOut);
        EXPECT_LT(seconds, 10);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err.find(c.text), 0u) << result.err;
        EXPECT_NE(result.err.find("No cases available."), std::string::npos) << result.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    }
}
} // namespace
