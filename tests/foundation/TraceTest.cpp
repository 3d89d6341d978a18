#include "BKOTrace.h"

#include "ConsoleCapture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const char* const kTraceFile = "APItrace.txt";
const char* const kErrorLog = "KavrioAPI.txt";

const std::string kTitle = "Trace file from KavrioAPI\n-----------------------\n\n";
const std::string kOutput = "Trace output:\n-------------\n\n";

struct Header
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = -1;
    size_t length = 0; // 0: no header at the start
};

Header ParseHeader(const std::string& bytes)
{
    Header h;
    const std::string generated = "File generated : ";
    if (bytes.compare(0, kTitle.size() + generated.size(), kTitle + generated) != 0)
        return h;
    size_t dateStart = kTitle.size() + generated.size();
    size_t dateEnd = bytes.find("\n\n", dateStart);
    if (dateEnd == std::string::npos)
        return h;
    std::string date = bytes.substr(dateStart, dateEnd - dateStart);
    char tail = 0;
    int msDigits = 0;
    if (std::sscanf(date.c_str(), "%d/%d/%d %d:%d:%d.%n%d%c", &h.year, &h.month, &h.day, &h.hour,
                    &h.minute, &h.second, &msDigits, &h.millisecond, &tail) != 7 ||
        date.size() - static_cast<size_t>(msDigits) != 3)
        return h;
    if (bytes.compare(dateEnd + 2, kOutput.size(), kOutput) != 0)
        return h;
    h.length = dateEnd + 2 + kOutput.size();
    return h;
}

// "prefix<digits>[.<six digits>]suffix"
bool IsTimingLine(const std::string& line, const std::string& prefix, bool seconds)
{
    const std::string suffix = seconds ? "s" : "ms";
    if (line.size() < prefix.size() + suffix.size() || line.compare(0, prefix.size(), prefix) ||
        line.compare(line.size() - suffix.size(), suffix.size(), suffix))
        return false;
    std::string number = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    size_t dot = number.find('.');
    if (seconds && (dot == std::string::npos || number.size() - dot - 1 != 6))
        return false;
    if (!seconds && dot != std::string::npos)
        return false;
    if (seconds)
        number.erase(dot, 1);
    return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string Record(const std::string& kind, const std::string& text)
{
    return "\n" + std::string(79, '-') + "\n!!!" + kind + "  message : \n" + text + "\n\n";
}

std::string Utf8(BKString text)
{
    const char* bytes = text.GetAscii();
    return bytes ? bytes : "";
}

// Every test starts as a new run would: no files, the first trace write still to come.
class TraceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = BKGetTraceState();
        BKGetTraceState() = BKTraceState();
        std::error_code ec;
        fs::remove_all(kTraceFile, ec);
        fs::remove_all(kErrorLog, ec);
    }
    void TearDown() override { BKGetTraceState() = m_saved; }

    // The file's text after the header, which must be there exactly once.
    static std::string Body(const std::string& bytes)
    {
        Header header = ParseHeader(bytes);
        if (header.length == 0)
            return "<no header>";
        std::string rest = bytes.substr(header.length);
        if (rest.find(kTitle) != std::string::npos)
            return "<second header>";
        return rest;
    }

    kavtest::ConsoleCapture m_console;
    BKTraceState m_saved;
};

TEST_F(TraceTest, FirstWriteOfARunRewritesLaterWritesAppend)
{
    ASSERT_TRUE(kavtest::WriteFileBytes(kTraceFile, "left from the last run\n"));
    BKTraceLine("first %d", 1);
    EXPECT_FALSE(BKGetTraceState().bFirstTraceWrite);
    BKTrace("no line feed, ");
    BKTracePrint("%s", u"printed");
    BKString(u"as it stands").TraceLine();
    std::string bytes = kavtest::ReadFileBytes(kTraceFile);
    EXPECT_EQ(Body(bytes), "first 1\nno line feed, printed\nas it stands\n");
    EXPECT_EQ(m_console.Out(), "first 1\nno line feed, printed\nas it stands\n");

    Header header = ParseHeader(bytes);
    EXPECT_GE(header.year, 2000);
    EXPECT_GE(header.month, 1);
    EXPECT_LE(header.month, 12);
    EXPECT_GE(header.day, 1);
    EXPECT_LE(header.day, 31);
    EXPECT_LE(header.hour, 23);
    EXPECT_LE(header.minute, 59);
    EXPECT_LE(header.second, 60);
    EXPECT_GE(header.millisecond, 0);
    EXPECT_LE(header.millisecond, 999);

    BKGetTraceState().bFirstTraceWrite = true;
    BKTraceLine("next run");
    EXPECT_EQ(Body(kavtest::ReadFileBytes(kTraceFile)), "next run\n");
}

TEST_F(TraceTest, TextsAreNeverFormatsAndAreWrittenAsUtf8)
{
    BKTraceLine("%s", u"100%d %s");
    BKString(u"50% done").TraceLine();
    BKTracePrint("%s", u"Grüße € \U0001F600");
    const std::string expected = "100%d %s\n50% done\nGrüße € \U0001F600\n";
    EXPECT_EQ(Body(kavtest::ReadFileBytes(kTraceFile)), expected);
    EXPECT_EQ(m_console.Out(), expected);
}

TEST_F(TraceTest, UnwritableTraceFileStillReachesTheConsole)
{
    // A directory in the file's place cannot be opened as a file, even by root.
    fs::create_directory(kTraceFile);
    BKTraceLine("lost");
    EXPECT_FALSE(BKGetTraceState().bFirstTraceWrite);
    EXPECT_EQ(m_console.Out(), "lost\n");

    fs::remove(kTraceFile);
    BKTraceLine("appended");
    EXPECT_EQ(kavtest::ReadFileBytes(kTraceFile), "appended\n");
}

TEST_F(TraceTest, SymbolicLinkIsNotWrittenThrough)
{
    for (bool first : {true, false})
    {
        const std::string target = kavtest::SandboxDir() + "/elsewhere.txt";
        ASSERT_TRUE(kavtest::WriteFileBytes(target, "untouched\n"));
        std::error_code ec;
        fs::remove(kTraceFile, ec);
        fs::create_symlink(target, kTraceFile);
        BKGetTraceState().bFirstTraceWrite = first;
        m_console.Clear();

        BKTraceLine("through the link?");
        EXPECT_EQ(kavtest::ReadFileBytes(target), "untouched\n") << first;
        EXPECT_TRUE(fs::is_symlink(kTraceFile)) << first;
        EXPECT_EQ(m_console.Out(), "through the link?\n") << first;
    }
}

TEST_F(TraceTest, OpenTraceFileModes)
{
    EXPECT_EQ(BKString(u" \t").OpenTraceFile(true), nullptr);
    EXPECT_EQ(BKString().OpenTraceFile(false), nullptr);

    const BKString name(u"other trace.txt");
    ASSERT_TRUE(kavtest::WriteFileBytes("other trace.txt", "old\n"));
    FILE* file = name.OpenTraceFile(false);
    ASSERT_NE(file, nullptr);
    std::fputs("more\n", file);
    std::fclose(file);
    EXPECT_EQ(kavtest::ReadFileBytes("other trace.txt"), "old\nmore\n");

    file = name.OpenTraceFile(true);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(Body(kavtest::ReadFileBytes("other trace.txt")), "");
    EXPECT_EQ(fs::status("other trace.txt").permissions() & fs::perms::others_write,
              fs::perms::none);
}

TEST_F(TraceTest, ConsolePrintfAddsALineFeed)
{
    BKConsolePrintf(u"%d files in %s", 3, u"ä");
    BKConsolePrintfW(u"%S", "wide");
    BKString(u"raw %d").WriteToConsole();
    EXPECT_EQ(m_console.Out(), "3 files in ä\nwide\nraw %d");
    EXPECT_EQ(m_console.Err(), "");
    EXPECT_FALSE(fs::exists(kTraceFile));
}

TEST_F(TraceTest, ErrorEchoGoesToStandardErrorOnly)
{
    BKLogError("ERROR", BKString(u"File open error\n100% %s"));
    EXPECT_EQ(m_console.Err(), Record("ERROR", "File open error\n100% %s") + "\n");
    EXPECT_EQ(m_console.Out(), "");
    EXPECT_FALSE(fs::exists(kErrorLog));
    EXPECT_FALSE(fs::exists(kTraceFile));
}

TEST_F(TraceTest, ErrorEchoSwitches)
{
    const struct
    {
        bool errorEcho, consoleEcho, fileEcho;
        bool toConsole, toFile;
    } cases[] = {
        {true, true, false, true, false},   {false, true, true, false, false},
        {true, false, false, false, false}, {true, false, true, false, true},
        {true, true, true, true, true},
    };
    for (const auto& c : cases)
    {
        std::error_code ec;
        fs::remove(kErrorLog, ec);
        m_console.Clear();
        BKTraceState& state = BKGetTraceState();
        state.bErrorEcho = c.errorEcho;
        state.bConsoleEcho = c.consoleEcho;
        state.bFileEcho = c.fileEcho;

        BKLogError("DEBUG ERROR", BKString(u"one"));
        BKLogError("ALLOC ERROR", BKString(u"two"));
        const std::string records = Record("DEBUG ERROR", "one") + Record("ALLOC ERROR", "two");
        SCOPED_TRACE(testing::Message() << c.errorEcho << c.consoleEcho << c.fileEcho);
        EXPECT_EQ(m_console.Err(), c.toConsole ? Record("DEBUG ERROR", "one") + "\n" +
                                                     Record("ALLOC ERROR", "two") + "\n"
                                               : "");
        EXPECT_EQ(kavtest::ReadFileBytes(kErrorLog), c.toFile ? records : "");
        EXPECT_EQ(fs::exists(kErrorLog), c.toFile);
    }
}

TEST_F(TraceTest, UnopenableErrorLogIsSkippedQuietly)
{
    fs::create_directory(kErrorLog);
    BKGetTraceState().bFileEcho = true;
    BKLogError("ERROR", BKString(u"kept on the console"));
    EXPECT_EQ(m_console.Err().find(Record("ERROR", "kept on the console") + "\n"), 0u);
    EXPECT_TRUE(fs::is_directory(kErrorLog));
}

TEST_F(TraceTest, TimerIsSilentWhileTimingTracesAreOff)
{
    BKTraceTimer timer("load");
    timer.Restart("a");
    timer.Trace("b %d", 1);
    timer.TraceSeconds("c");
    timer.TraceMilliseconds();
    timer.TraceLapSeconds("d", true);
    timer.TraceLapMilliseconds("e");
    EXPECT_EQ(Utf8(timer.FormatLabel("step")), "0: step");
    EXPECT_EQ(m_console.Out(), "");
    EXPECT_FALSE(fs::exists(kTraceFile));
}

TEST_F(TraceTest, TimerNumbersItsLines)
{
    BKGetTraceState().bTimingTraces = true;
    BKTraceTimer timer("load");
    timer.Restart();
    timer.Restart("start");
    timer.Trace("%d%% of %s", 50, u"parts");
    EXPECT_EQ(Utf8(timer.FormatLabel("step")), "2: load: step");
    EXPECT_EQ(Utf8(timer.FormatLabel(nullptr)), "2: load");
    timer.TraceSeconds("read");
    timer.TraceMilliseconds();
    timer.TraceLapSeconds("lap", true);
    timer.TraceLapMilliseconds("lap");

    BKTraceTimer unlabelled;
    unlabelled.Trace("%s", u"100%");

    std::vector<std::string> lines = Lines(m_console.Out());
    ASSERT_EQ(lines.size(), 7u) << m_console.Out();
    EXPECT_EQ(lines[0], "0: load: start");
    EXPECT_EQ(lines[1], "1: load: 50% of parts");
    EXPECT_TRUE(IsTimingLine(lines[2], "2: load: read: ", true)) << lines[2];
    EXPECT_TRUE(IsTimingLine(lines[3], "3: load: ", false)) << lines[3];
    EXPECT_TRUE(IsTimingLine(lines[4], "4: load: lap: ", true)) << lines[4];
    EXPECT_TRUE(IsTimingLine(lines[5], "5: load: lap: ", false)) << lines[5];
    EXPECT_EQ(lines[6], "0: 100%");
    EXPECT_EQ(Body(kavtest::ReadFileBytes(kTraceFile)), m_console.Out());
}
} // namespace
