// The program as a subprocess on Qt's offscreen platform: the runs that end by themselves,
// their exit codes and what they print.
#include "ProgramRun.h"

#include <gtest/gtest.h>

namespace
{
kavtest::ProgramResult RunKavPrim(const std::vector<std::string>& arguments)
{
    kavtest::ProgramRun run;
    run.program = KAV_KAVPRIM_PATH;
    run.arguments = arguments;
    run.environment = {{"QT_QPA_PLATFORM", "offscreen"}};
    return run.Run();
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
        {{"model.jrf", "-associateJRFandquit"}, "", "Registering the file types is not available"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.back());
        const kavtest::ProgramResult result = RunKavPrim(c.arguments);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
}
} // namespace
