// Checks the #include lines of the source tree against the layer rules and prints each
// offending line. Usage: KavIncludeCheck RULES-FILE SOURCE-ROOT. Exit 0 when the tree keeps
// the rules, 1 when it does not, 2 when the rules cannot be read.
#include "IncludeRules.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "Usage: %s RULES-FILE SOURCE-ROOT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
    {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    kavincludes::Rules rules;
    std::string error;
    if (!kavincludes::ParseRules(text.str(), rules, error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 2;
    }
    int files = 0;
    const std::vector<std::string> findings = kavincludes::CheckTree(argv[2], rules, &files);
    for (const std::string& finding : findings)
        std::printf("%s\n", finding.c_str());
    std::printf("%d files of %zu areas checked: %zu findings.\n", files, rules.areas.size(),
                findings.size());
    return findings.empty() ? 0 : 1;
}
