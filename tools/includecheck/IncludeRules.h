// The include rules of the source tree and their check: the areas from the bottom layer up,
// the light "vocabulary" headers an area lends to lower ones, and the headers some areas
// never include. KavIncludeCheck applies tools/includecheck/layers.txt to the repository.
#pragma once

#include <string>
#include <vector>

namespace kavincludes
{
struct Area
{
    // Folder below the source root, e.g. "api/frames"; its files are not searched further down.
    std::string folder;
    // Layer, counted from the bottom; areas of one layer are independent of each other.
    int layer = 0;
};

// A header of one area that lower areas may include.
struct Loan
{
    std::string header; // path below the source root, e.g. "api/views/BKOSelection.h"
    std::vector<std::string> borrowers; // area folders
    int line = 0;
};

// Includes whose name starts with one of the prefixes are refused in the areas.
struct Ban
{
    std::vector<std::string> prefixes;
    std::vector<std::string> areas;
};

struct Rules
{
    std::vector<Area> areas;
    std::vector<Loan> loans;
    std::vector<Ban> bans;
};

// Parses the rules text. Lines: "layer FOLDER...", "lend HEADER to FOLDER...",
// "ban PREFIX... in FOLDER..." or "ban PREFIX... below FOLDER"; '#' starts a comment. False
// with "line N: reason" in error.
bool ParseRules(const std::string& text, Rules& rules, std::string& error);

// Checks every header and source file of the areas below root. Each finding is one line,
// "path:line: what: why", in the order of the files' paths; empty when the tree keeps the
// rules. checkedFiles receives the number of files read.
std::vector<std::string> CheckTree(const std::string& root, const Rules& rules,
                                   int* checkedFiles = nullptr);
} // namespace kavincludes
