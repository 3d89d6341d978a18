// What the example writers share: locale-free numbers, text JRF lines written through the
// library's writer and the groups of case properties.
#pragma once

#include "BKOJRFParser.h"
#include "BKOMath.h"
#include "BKOPropertyGroup.h"
#include "BKOString.h"

#include <charconv>
#include <functional>
#include <string>
#include <vector>

namespace kavexamples
{
// Locale-free shortest form, read back to the same float.
inline std::string Num(float v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return std::string(buffer, result.ptr);
}

inline std::string Vec(const BKVector& v)
{
    return Num(v.x) + " " + Num(v.y) + " " + Num(v.z);
}

// Text lines through the library's writer.
class TextWriter
{
public:
    explicit TextWriter(const std::string& path) : m_path(path)
    {
        m_writer.SetOutputFileName(BKString(path.c_str()));
        m_ok = m_writer.CreateOutputFile(false, false);
    }
    void Line(const std::string& text)
    {
        if (m_ok)
            m_writer.WriteLine(BKString(text.c_str()));
    }
    bool Close(std::string& error)
    {
        m_ok = m_ok && m_writer.CloseOutputFile() && !m_writer.HasError();
        if (!m_ok)
            error = "cannot write " + m_path;
        return m_ok;
    }

private:
    std::string m_path;
    JRFParser m_writer;
    bool m_ok = false;
};

// "%STEP n" with its result block ids, for steps 1..states, the result block of step s
// being first + s - 1.
inline void StepList(TextWriter& out, int states, int first)
{
    for (int s = 1; s <= states; ++s)
    {
        out.Line("%STEP " + std::to_string(s));
        out.Line(std::to_string(first + s - 1));
    }
}

// "*RESULTS first + s - 1" of each state s from 1 to states, per node of node block 1: the
// line value(s, i) for each of the count nodes.
inline void NodalResultBlocks(TextWriter& out, int first, int states, int count, bool vector,
                              const std::function<std::string(int state, int node)>& value)
{
    for (int s = 1; s <= states; ++s)
    {
        out.Line("*RESULTS " + std::to_string(first + s - 1));
        out.Line("%PER_NODE #1");
        out.Line(vector ? "%DIMENSION 3" : "%DIMENSION 1");
        for (int i = 0; i < count; ++i)
            out.Line(value(s, i));
    }
}

// A group of the class with the contexts given, the others 0 (the case, the view); the
// caller holds one reference.
inline BKPropertyGroupAPI* NewGroup(int classType, const std::vector<int>& contexts = {})
{
    auto* group = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(group);
    group->SetClassType(classType);
    for (int k = 0; k < group->GetNumContexts(); ++k)
        group->SetContext(k, k < static_cast<int>(contexts.size()) ? contexts[k] : 0);
    return group;
}
} // namespace kavexamples
