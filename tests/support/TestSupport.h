// Shared helpers of the test programs.
#pragma once

#include <string>
#include <vector>

class BKPropertyGroup;
class BKPropertyGroupAPI;
class BKString;
class BKVectorArray;

namespace kavtest
{
// The temporary folder this test process runs in (also HOME, TEMP and the working directory).
const std::string& SandboxDir();

// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Writes the bytes, replacing the file; false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// UTF-8 copy of a string's text; empty for a null text.
std::string U8(const BKString& s);

// Path of a fixture below tests/data.
std::string DataPath(const std::string& relative);

// The vectors' components one after the other (x, y, z, x, ...); empty for null.
std::vector<float> Components(const BKVectorArray* vectors);

// A new child group of the root, which owns it, with the class type and the context list.
BKPropertyGroupAPI& AddChildGroup(BKPropertyGroupAPI& root, int classType,
                                  const std::vector<int>& contexts);

// The child groups of the tree as text: a line per group with its class type and contexts,
// a line per value with its id, type and display form.
std::string DescribeChildGroups(const BKPropertyGroup& tree);
// The two trees have the same child groups in the same order: class types, contexts and
// values (ids, types and bytes) alike.
void ExpectSameChildGroups(const BKPropertyGroup& expected, const BKPropertyGroup& actual);
} // namespace kavtest
