// Readers of what the file-type association writes, independent of the writers under test:
// a desktop entry's keys with their values unescaped, an Exec line split into its arguments
// by the Desktop Entry rules, and fake database update tools that record their arguments.
#pragma once

#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kavtest::prefs
{
// A path inside the test's sandbox.
inline std::string Sandbox(const std::string& relative)
{
    return kavtest::SandboxDir() + "/" + relative;
}

// Where the association writes the desktop entry of progID (XDG_DATA_HOME in the sandbox).
inline std::string EntryPath(const char* progID)
{
    return Sandbox("data/applications/") + progID + ".desktop";
}

// The keys of the [Desktop Entry] group; a string value's escapes \s \n \t \r \\ resolved.
inline std::map<std::string, std::string> ReadDesktopEntry(const std::string& path)
{
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line))
    {
        if (!line.empty() && line[0] == '[')
        {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const size_t eq = line.find('=');
        if (!inGroup || line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        std::string value;
        const std::string raw = line.substr(eq + 1);
        for (size_t i = 0; i < raw.size(); ++i)
        {
            if (raw[i] != '\\' || i + 1 == raw.size())
            {
                value += raw[i];
                continue;
            }
            const char c = raw[++i];
            value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        }
        keys[line.substr(0, eq)] = value;
    }
    return keys;
}

// The arguments of an (unescaped) Exec value: blanks separate, double quotes group, inside
// quotes a backslash takes the next '"', '`', '$' or '\' literally, and "%%" is '%'. Field
// codes such as %f stay as they are. Nothing when the quoting is broken.
inline std::optional<std::vector<std::string>> ExecArguments(const std::string& exec)
{
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, any = false;
    for (size_t i = 0; i < exec.size(); ++i)
    {
        const char c = exec[i];
        if (quoted)
        {
            if (c == '"')
                quoted = false;
            else if (c == '\\')
            {
                if (i + 1 == exec.size())
                    return std::nullopt;
                const char n = exec[++i];
                if (n != '"' && n != '`' && n != '$' && n != '\\')
                    return std::nullopt;
                current += n;
            }
            else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
                current += exec[++i];
            else
                current += c;
        }
        else if (c == ' ')
        {
            if (any)
                args.push_back(current);
            current.clear();
            any = false;
            continue;
        }
        else if (c == '"')
            quoted = true;
        else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
            current += exec[++i];
        else
            current += c;
        any = true;
    }
    if (quoted)
        return std::nullopt;
    if (any)
        args.push_back(current);
    return args;
}

inline bool HasProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream list(path ? path : "");
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

// update-mime-database and update-desktop-database in folder, each appending its name and
// arguments (one a line, then an empty line) to log and ending with exitCode. The caller
// puts folder first in PATH.
inline void WriteFakeUpdateTools(const std::string& folder, const std::string& log, int exitCode)
{
    std::filesystem::create_directories(folder);
    for (const char* tool : {"update-mime-database", "update-desktop-database"})
    {
        const std::string path = folder + "/" + tool;
        std::ofstream(path) << "#!/bin/sh\n{ echo " << tool
                            << "; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo; } >> '"
                            << log << "'\n"
                            << (exitCode ? std::string("echo ") + tool + " failed on purpose >&2\n"
                                         : std::string())
                            << "exit " << exitCode << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
}

// PATH with folder first.
inline std::string PathWithFirst(const std::string& folder)
{
    const char* path = std::getenv("PATH");
    return folder + ":" + (path ? path : "");
}
} // namespace kavtest::prefs
