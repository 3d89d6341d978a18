#include "TestSupport.h"

#include "BKOArray.h"
#include "BKOPropertyGroup.h"
#include "BKOString.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string kavtest::ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool kavtest::WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string kavtest::DataPath(const std::string& relative)
{
    return std::string(KAV_TEST_DATA_DIR) + "/" + relative;
}

std::string kavtest::U8(const BKString& s)
{
    BKString copy = s;
    const char* text = copy.GetAscii();
    return text ? text : "";
}

std::vector<float> kavtest::Components(const BKVectorArray* vectors)
{
    std::vector<float> out;
    for (int i = 0; vectors && i < vectors->GetCount(); ++i)
        out.insert(out.end(), {(*vectors)[i].x, (*vectors)[i].y, (*vectors)[i].z});
    return out;
}

BKPropertyGroupAPI& kavtest::AddChildGroup(BKPropertyGroupAPI& root, int classType,
                                           const std::vector<int>& contexts)
{
    auto* group = new BKPropertyGroupAPI;
    group->SetClassType(classType);
    BKIntArray list;
    for (int c : contexts)
        list.Add(c);
    EXPECT_TRUE(group->SetContextList(list));
    EXPECT_TRUE(root.AddChildGroup(group));
    return *group;
}

std::string kavtest::DescribeChildGroups(const BKPropertyGroup& tree)
{
    std::string text;
    for (int i = 0; i < tree.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = tree.GetChildGroup(i);
        if (!group)
        {
            text += "null\n";
            continue;
        }
        text += "class " + std::to_string(group->GetClassType()) + " (";
        if (const auto* api = dynamic_cast<const BKPropertyGroupAPI*>(group))
        {
            for (int k = 0; k < api->GetNumContexts(); ++k)
                text += (k ? " " : "") + std::to_string(api->GetContext(k));
        }
        text += ")\n";
        for (int k = 0; k < group->GetNumProperties(); ++k)
        {
            const BKPropertyValue* value = group->GetProperty(k);
            text += "  " + std::to_string(value->GetID()) + " type " +
                    std::to_string(value->GetType()) + " = " + U8(value->GetAsString()) + "\n";
        }
    }
    return text;
}

void kavtest::ExpectSameChildGroups(const BKPropertyGroup& expected, const BKPropertyGroup& actual)
{
    const std::string described = DescribeChildGroups(expected);
    ASSERT_EQ(described, DescribeChildGroups(actual));
    // The display forms may round; the stored bytes must agree as well.
    for (int i = 0; i < expected.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* a = expected.GetChildGroup(i);
        const BKPropertyGroup* b = actual.GetChildGroup(i);
        if (!a || !b)
            continue;
        for (int k = 0; k < a->GetNumProperties(); ++k)
            EXPECT_TRUE(*a->GetProperty(k) == *b->GetProperty(k))
                << "group " << i << ", value " << a->GetProperty(k)->GetID();
    }
}
