// Shared helpers of the test programs.
#pragma once

#include <string>
#include <vector>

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
} // namespace kavtest
