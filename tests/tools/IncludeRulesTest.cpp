#include "IncludeRules.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace
{
namespace fs = std::filesystem;

// Three layers, a loan from the top one to the bottom one and a ban in the top one.
const char* const kRules = R"(# test rules
layer low
layer mid1 mid2   # independent
layer high
lend high/Word.h to low
ban X11/ in high
)";

using Tree = std::map<std::string, std::string>;

// The loan is used and the lent header is light.
const Tree kBaseTree = {
    {"low/Base.h", "#pragma once\n"},
    {"low/L.cpp", "#include \"Word.h\"\n"},
    {"high/Word.h", "#pragma once\n#include \"Base.h\"\n"},
    {"high/Heavy.h", "#pragma once\n"},
};

fs::path TreeRoot()
{
    return fs::path(kavtest::SandboxDir()) / "tree";
}

std::vector<std::string> CheckTree()
{
    kavincludes::Rules rules;
    std::string error;
    EXPECT_TRUE(kavincludes::ParseRules(kRules, rules, error)) << error;
    return kavincludes::CheckTree(TreeRoot().string(), rules);
}

std::vector<std::string> Check(const Tree& changes)
{
    Tree tree = kBaseTree;
    for (const auto& [path, text] : changes)
        tree[path] = text;
    const fs::path root = TreeRoot();
    fs::remove_all(root);
    for (const char* area : {"low", "mid1", "mid2", "high"})
        fs::create_directories(root / area);
    for (const auto& [path, text] : tree)
    {
        fs::create_directories((root / path).parent_path());
        kavtest::WriteFileBytes((root / path).string(), text);
    }
    return CheckTree();
}

struct TreeCase
{
    const char* name;
    Tree changes;
    std::vector<std::string> findings;
};

TEST(IncludeRulesTest, FindsEveryIncludeAgainstTheRules)
{
    const TreeCase cases[] = {
        {"own, lower and system headers",
         {{"mid1/A.h", "#include \"A2.h\"\n#include \"Base.h\"\n#include <vector>\n"},
          {"mid1/A2.h", ""},
          {"high/H.cpp", "#include \"A.h\"\n#include <GL/gl.h>\n"}},
         {}},
        {"an upward include, with its line",
         {{"mid1/A.cpp", "#include \"A.h\"\n\n  #  include \"Heavy.h\"  // why\n"},
          {"mid1/A.h", ""}},
         {"mid1/A.cpp:3: #  include \"Heavy.h\"  // why: mid1 may not include high (a higher "
          "layer)"}},
        {"a path before the name",
         {{"mid2/B.cpp", "#include \"../high/Heavy.h\"\n"}},
         {"mid2/B.cpp:1: #include \"../high/Heavy.h\": mid2 may not include high (a higher "
          "layer)"}},
        {"areas of one layer",
         {{"mid1/A.h", ""}, {"mid2/B.inl", "#include \"A.h\"\n"}},
         {"mid2/B.inl:1: #include \"A.h\": mid2 may not include mid1 (the same layer)"}},
        {"a loan serves its borrowers only",
         {{"mid1/M.cpp", "#include \"Word.h\"\n"}},
         {"mid1/M.cpp:1: #include \"Word.h\": mid1 may not include high (a higher layer)"}},
        {"a lent header that grows heavy",
         {{"high/Word.h", "#pragma once\n#include \"Heavy.h\"\n"}},
         {"high/Word.h:2: #include \"Heavy.h\": lent to low, but low may not include high (a "
          "higher layer)"}},
        {"a loan nobody uses",
         {{"low/L.cpp", "#include \"Base.h\"\n"}},
         {"rules line 5: low no longer includes high/Word.h; end the loan"}},
        {"a banned prefix, only where it is banned",
         {{"high/H.cpp", "#include <X11/Xlib.h>\n"}, {"low/P.cpp", "#include <X11/Xlib.h>\n"}},
         {"high/H.cpp:1: #include <X11/Xlib.h>: high includes no X11/* header"}},
        {"comments include nothing",
         {{"low/C.cpp", "// #include \"Heavy.h\"\n/* a block\n#include \"Heavy.h\"\n*/ int x;\n"
                        "/* one line */ #include \"Heavy.h\"\n"}},
         {}},
        {"one header name in two areas",
         {{"low/Same.h", ""}, {"high/Same.h", ""}},
         {"low/Same.h: the header name is also high/Same.h's, so an include of it is "
          "ambiguous"}},
    };
    for (const TreeCase& c : cases)
        EXPECT_EQ(Check(c.changes), c.findings) << c.name;
}

// A renamed area or a file that cannot be read would otherwise pass unchecked.
TEST(IncludeRulesTest, WhatCannotBeReadIsAFinding)
{
    ASSERT_EQ(Check({{"mid1/A.cpp", "#include \"Heavy.h\"\n"}}).size(), 1u);
    fs::remove_all(TreeRoot() / "mid2");
    EXPECT_EQ(CheckTree(),
              (std::vector<std::string>{"mid2: cannot be read: No such file or directory",
                                        "mid1/A.cpp:1: #include \"Heavy.h\": mid1 may not "
                                        "include high (a higher layer)"}));

    fs::permissions(TreeRoot() / "mid1/A.cpp", fs::perms::none);
    if (std::ifstream(TreeRoot() / "mid1/A.cpp"))
        GTEST_SKIP() << "the tests run with permission to read every file";
    EXPECT_EQ(CheckTree(),
              (std::vector<std::string>{"mid2: cannot be read: No such file or directory",
                                        "mid1/A.cpp: cannot be read"}));
}

TEST(IncludeRulesTest, RefusesRulesItCannotApply)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 0: no layers"},
        {"layer a\nlayer\n", "line 2: a layer names at least one folder"},
        {"layer a b\nlayer b\n", "line 2: b is in two layers"},
        {"layer a\nlend a/X.h\n", "line 2: expected: lend HEADER to FOLDER..."},
        {"layer a\nlend c/X.h to a\n", "line 2: c/X.h is not in a layer's folder"},
        {"layer a\nlayer b\nlend b/X.h to c\n", "line 3: c is not a layer's folder"},
        {"layer a b\nlend b/X.h to a\n", "line 2: a needs no loan of b/X.h: it is not below b"},
        {"layer a\nban X11/ in\n",
         "line 2: expected: ban PREFIX... in FOLDER... or ban PREFIX... below FOLDER"},
        {"layer a\nban Q below a b\n", "line 2: below names one layer's folder"},
        {"layer a\nallow everything\n", "line 2: unknown rule 'allow'"},
    };
    for (const auto& c : cases)
    {
        kavincludes::Rules rules;
        std::string error;
        EXPECT_FALSE(kavincludes::ParseRules(c.text, rules, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(IncludeRulesTest, BansBelowALayerReachEveryLowerArea)
{
    kavincludes::Rules rules;
    std::string error;
    ASSERT_TRUE(
        kavincludes::ParseRules("layer a\nlayer b c\nlayer d\nban Q below d\n", rules, error));
    ASSERT_EQ(rules.bans.size(), 1u);
    EXPECT_EQ(rules.bans[0].areas, (std::vector<std::string>{"a", "b", "c"}));
}
} // namespace
