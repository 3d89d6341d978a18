// Helpers of the geometry block tests: parsing fixture files and texts, finding blocks,
// writing blocks back through the parser's writer, and recording parser warnings.
#pragma once

#include "BKOInfoHandler.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace geotest
{
// Keeps warnings for a test to count. The parser gets it as a plain pointer and does not own it,
// so it must outlive the parser.
class WarningRecorder : public BKInfoHandler
{
public:
    void Output(int type, const BKString& text) override
    {
        // Messages of other types are dropped, so Count sees warnings only.
        if (type == WARNING)
            m_warnings.push_back(kavtest::U8(text));
    }
    // Counts messages, not hits: a message holding part twice adds 1, and an empty part matches
    // every message.
    int Count(const std::string& part) const
    {
        int n = 0;
        for (const std::string& w : m_warnings)
            n += w.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> m_warnings;
};

// Parses a file; ok tells whether ParseFile succeeded.
inline std::unique_ptr<JRFParser> ParsePath(const std::string& path, bool& ok,
                                            BKInfoHandler* handler = nullptr)
{
    // The parser is returned after a failure too, because its error chain and code are what the
    // tests then look at.
    auto parser = std::make_unique<JRFParser>(handler, BKString(path.c_str()));
    ok = parser->ParseFile(nullptr);
    return parser;
}

// For fixtures that must parse. A failure is recorded but does not stop the test, and the parser
// is still returned.
inline std::unique_ptr<JRFParser> ParseFixture(const std::string& relative,
                                               BKInfoHandler* handler = nullptr)
{
    bool ok = false;
    auto parser = ParsePath(kavtest::DataPath(relative), ok, handler);
    EXPECT_TRUE(ok) << kavtest::JRFErrorChain(*parser);
    return parser;
}

// Writes the bytes into the sandbox and parses them.
inline std::unique_ptr<JRFParser> ParseBytes(const std::string& bytes, bool& ok,
                                             BKInfoHandler* handler = nullptr,
                                             const std::string& name = "case.jrf")
{
    // A second call with the same name overwrites the file. Blocks are read from it after parsing,
    // so a parser still in use needs a name of its own.
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, bytes));
    return ParsePath(path, ok, handler);
}

// Uses its own file name, apart from the default names of ParseBytes and WriteBlocks.
inline std::unique_ptr<JRFParser> ParseBuilt(const kavtest::JRFFixtureBuilder& file,
                                             BKInfoHandler* handler = nullptr)
{
    bool ok = false;
    auto parser = ParseBytes(file.Bytes(), ok, handler, "built.jrf");
    EXPECT_TRUE(ok) << kavtest::JRFErrorChain(*parser);
    return parser;
}

// Gives null both when no such block exists and when it is not a T, so one null check covers both.
// The caller must choose T and type to match.
template <class T> T* Find(JRFParser& parser, int type, int id)
{
    return dynamic_cast<T*>(parser.FindBlock(type, id));
}

// Reads the blocks, then writes them in order into a new file of the given form through
// the parser's writer; answers the file's bytes.
inline std::string WriteBlocks(JRFParser& parser, std::initializer_list<JRFBlock*> blocks,
                               bool binary, bool compressed = false,
                               const std::string& name = "written.jrf")
{
    // Parsing alone does not load the data, so the blocks are read before the output file is
    // created.
    for (JRFBlock* block : blocks)
        EXPECT_TRUE(block && block->ReadBlock()) << (block ? kavtest::JRFErrorChain(*block) : "");
    const std::string path = kavtest::SandboxDir() + "/" + name;
    // The name must differ from the file the parser reads, or the output would replace its own
    // source.
    parser.SetOutputFileName(BKString(path.c_str()));
    EXPECT_TRUE(parser.CreateOutputFile(binary, compressed)) << kavtest::JRFErrorChain(parser);
    for (JRFBlock* block : blocks)
        EXPECT_TRUE(block->WriteBlock()) << kavtest::JRFErrorChain(*block);
    // Closed before the file is read back, so that buffered bytes have reached it.
    EXPECT_TRUE(parser.CloseOutputFile());
    return kavtest::ReadFileBytes(path);
}

inline std::vector<int> Ints(const BKIntArray& array)
{
    return std::vector<int>(array.GetData(), array.GetData() + array.GetCount());
}

inline std::vector<int> Ints(const JRFIDList& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back(list[i]);
    return ids;
}

// Adds the file header line, so a body starts directly with its first block.
inline std::string Text(const std::string& body)
{
    return "*JRF-1.00\n" + body;
}
} // namespace geotest
