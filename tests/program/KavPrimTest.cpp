// The program as a subprocess without a display: the runs that end by themselves, their
// exit codes and what they print.
#include "KavPrimRun.h"

#include <gtest/gtest.h>

namespace
{
kavtest::ProgramResult RunKavPrim(const std::vector<std::string>& arguments)
{
    return kavtest::HeadlessKavPrim(arguments).Run();
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(KavPrim, RunsThatEndWithoutTheEventLoop)
{
    struct Case
    {
        std::vector<std::string> arguments;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {{"-help"}, "-- Command line options:", ""},
        {{"model.jrf", "-HELP"}, "-snapshot <file.jpg> : Save JPG snapshot", ""},
        {{"model.jrf", "-snapshot", "w0", "out.jpg"}, "", "Snapshot image width 0 is outside"},
        {{"model.jrf", "-associateJRFandquit"}, "", ""},
        // The file to open must come first; the snapshot says so.
        {{"-software", "model.jrf", "-snapshot", "out.jpg"},
         "",
         "first argument:\nKavPrim.exe <filename.jrf/.jrfx> <command line options>\n"},
        {{"", "-snapshot", "out.jpg"},
         "",
         "first argument:\nKavPrim.exe <filename.jrf/.jrfx> <command line options>\n"},
        // A snapshot option first or last makes no snapshot; the run says what it needs
        // instead of asking for a display.
        {{"model.jrf", "-snapshot"}, "", "needs the JRF or JRFx file before it"},
        {{"-snapshot", "out.jpg"}, "", "needs the JRF or JRFx file before it"},
        {{"model.jrf", "-snapshot", "out.jpg", "-snapshot"},
         "",
         "needs the JRF or JRFx file before it"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.back());
        const kavtest::ProgramResult result = RunKavPrim(c.arguments);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
        // Said once: a bad parameter is not echoed by the library as well.
        if (*c.err)
        {
            EXPECT_EQ(CountOf(result.err, c.err), 1u) << result.err;
        }
    }
}
// A window cannot be shown: one line says why, instead of the platform's abort.
TEST(KavPrim, WithoutADisplayAnInteractiveRunEndsWithOneLine)
{
    const std::string example = std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrf";
    const std::vector<std::string> cases[] = {
        {},
        {example},
        {example, "-associateJRF"},
    };
    for (const std::vector<std::string>& arguments : cases)
    {
        SCOPED_TRACE(arguments.empty() ? std::string("no arguments") : arguments.back());
        const kavtest::ProgramResult result = RunKavPrim(arguments);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "No display: set DISPLAY, or use -snapshot to render without one.\n");
        EXPECT_EQ(result.out, "");
    }
}
// A display that is named but cannot be reached is no display either: the line names it, and
// the runs that need no window still work.
TEST(KavPrim, AnUnreachableDisplayIsNamedInsteadOfAnAbort)
{
    const std::string example = std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrf";
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        {{example},
         1,
         "",
         "No display: cannot open the X display ':9999'; set DISPLAY, or use -snapshot to render "
         "without one.\n"},
        {{"-help"}, 1, "-- Command line options:", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.back());
        kavtest::ProgramRun run = kavtest::HeadlessKavPrim(c.arguments);
        run.unsetEnvironment = {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        run.environment = {{"DISPLAY", ":9999"}};
        const kavtest::ProgramResult result = run.Run();
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
        EXPECT_EQ(result.err, c.err);
    }
}
} // namespace
