// Helpers of the tests of the colour, text, view, plot, texture and properties blocks:
// parsing a fixture, finding a block of a kind, and writing blocks through a parser.
#pragma once

#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace jrfmisc
{
inline std::unique_ptr<JRFParser> NewParser(const std::string& path)
{
    return std::make_unique<JRFParser>(nullptr, BKString(path.c_str()));
}

// Parses the file, expecting success; the parser keeps it open for the blocks' reads.
inline std::unique_ptr<JRFParser> Parse(const std::string& path)
{
    auto parser = NewParser(path);
    EXPECT_TRUE(parser->ParseFile(nullptr)) << kavtest::JRFErrorChain(*parser);
    return parser;
}

// A text file of the given lines in the sandbox; answers its path.
inline std::string SaveText(const std::string& name, const std::string& content)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, content));
    return path;
}

// The error chain a failed parse leaves in the parser.
inline std::string ParseFailure(const std::string& path)
{
    auto parser = NewParser(path);
    EXPECT_FALSE(parser->ParseFile(nullptr));
    return kavtest::JRFErrorChain(*parser);
}

template <class T> T* Find(JRFParser& parser, int type, int id)
{
    T* block = dynamic_cast<T*>(parser.FindBlock(type, id));
    EXPECT_NE(block, nullptr) << "type " << type << " id " << id;
    return block;
}

// Creates the output file, lets write() write into it and closes it; answers the file's
// bytes.
inline std::string WriteFile(JRFParser& parser, const std::string& name, bool binary,
                             bool compressed, const std::function<bool()>& write)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    parser.SetOutputFileName(BKString(path.c_str()));
    EXPECT_TRUE(parser.CreateOutputFile(binary, compressed)) << kavtest::JRFErrorChain(parser);
    EXPECT_TRUE(write());
    EXPECT_TRUE(parser.CloseOutputFile());
    return kavtest::ReadFileBytes(path);
}

// The three file forms every binary block is read in.
struct BinaryForm
{
    bool bigEndian;
    bool compressed;
};
inline std::string FormName(const testing::TestParamInfo<BinaryForm>& info)
{
    return std::string(info.param.bigEndian ? "Big" : "Little") +
           (info.param.compressed ? "Compressed" : "Plain");
}
inline const BinaryForm kBinaryForms[] = {
    {false, false}, {true, false}, {false, true}, {true, true}};
} // namespace jrfmisc
