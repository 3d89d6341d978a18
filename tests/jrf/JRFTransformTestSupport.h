// Helpers of the tests of the transformation, position result and set blocks: parsing a
// fixture, finding a block, writing blocks through a parser, and binary blocks whose data is
// stored raw in every file kind.
#pragma once

#include "BKOArray.h"
#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jrftransform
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

// A text file of the header line and the given blocks in the sandbox; answers its path.
inline std::string SaveText(const std::string& name, const std::string& blocks)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    EXPECT_TRUE(kavtest::WriteFileBytes(path, "*JRF-1.00\n" + blocks));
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

// Creates the output file, lets write() write into it and closes it; answers the path.
inline std::string WriteFile(JRFParser& parser, const std::string& name, bool binary,
                             bool compressed, const std::function<void()>& write)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    parser.SetOutputFileName(BKString(path.c_str()));
    EXPECT_TRUE(parser.CreateOutputFile(binary, compressed)) << kavtest::JRFErrorChain(parser);
    write();
    EXPECT_TRUE(parser.CloseOutputFile());
    return path;
}

inline std::vector<int> Values(const BKIntArray& a)
{
    return a.GetCount() > 0 ? std::vector<int>(a.GetData(), a.GetData() + a.GetCount())
                            : std::vector<int>();
}

inline std::vector<int> Values(const JRFIDList& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back(list[i]);
    return ids;
}

// The file forms every binary block is read in.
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

// A block whose data follows its header record without a size word in every file kind:
// type code, id, header size (computed unless given), data size, the fields, the data and
// the end marker.
inline void RawBlock(kavtest::JRFFixtureBuilder& file, int typeIndex, int id,
                     const kavtest::JRFBytes& fields, const kavtest::JRFBytes& data,
                     int headerSize = -1)
{
    kavtest::JRFBytes block = file.NewBytes();
    block.Int(typeIndex + 1001).Int(id);
    block.Int(headerSize < 0 ? static_cast<int>(8 + fields.Size()) : headerSize);
    block.Int(static_cast<int>(data.Size()));
    block.Append(fields).Append(data).Int(-999);
    file.Raw(block);
}
} // namespace jrftransform
