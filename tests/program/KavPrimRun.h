// The built program as a child process on a machine without a display: no X or Wayland
// display and no Qt platform given, so the program picks its platform itself.
#pragma once

#include "ProgramRun.h"

#include <string>
#include <vector>

namespace kavtest
{
inline ProgramRun HeadlessKavPrim(const std::vector<std::string>& arguments)
{
    ProgramRun run;
    run.program = KAV_KAVPRIM_PATH;
    run.arguments = arguments;
    run.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return run;
}
} // namespace kavtest
