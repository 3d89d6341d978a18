// New text entries written in pieces: collected and added when closed, read back as text.
#include "BKOJRFxAccess.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using kavtest::U8;

// The writing object lives in its own block and is closed before the second one opens the same
// path, so the checks see what reached the file.
TEST(JRFxAccessNewFileTest, PiecesBecomeOneEntry)
{
    const std::string path = kavtest::SandboxDir() + "/work/new.zip";
    {
        JRFxAccess access;
        ASSERT_TRUE(access.Open(BKString(path.c_str()), 2)) << kavtest::ErrorText(access);
        ASSERT_TRUE(access.OpenNewFile(BKString(u"Database1\\Nodes.txt")));
        ASSERT_TRUE(access.WriteNewFile(BKString(u"1 0.5 2\n")));
        // An empty piece is accepted and adds nothing to the entry.
        ASSERT_TRUE(access.WriteNewFile(BKString(u"")));
        // U+00C4 is stored as the two UTF-8 bytes C3 84, as the byte comparison below expects.
        ASSERT_TRUE(access.WriteNewFile(BKString(u"\u00c4 3\n")));
        // Only one new entry at a time.
        EXPECT_FALSE(access.OpenNewFile(BKString(u"Database1\\Other.txt")));
        ASSERT_TRUE(access.CloseNewFile()) << kavtest::ErrorText(access);
        // An entry closed without any piece is still added, as FindFile confirms later.
        ASSERT_TRUE(access.OpenNewFile(BKString(u"Database1/Empty.txt")));
        ASSERT_TRUE(access.CloseNewFile()) << kavtest::ErrorText(access);
        EXPECT_FALSE(access.WriteNewFile(BKString(u"after close")));
        EXPECT_FALSE(access.CloseNewFile());
        ASSERT_TRUE(access.Close());
    }
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), 1)) << kavtest::ErrorText(access);
    BKUbyteArray bytes;
    // Written as "Database1\\Nodes.txt" but found in lower case with a forward slash: lookup
    // ignores both differences.
    ASSERT_TRUE(access.ReadData(BKString(u"database1/nodes.txt"), &bytes));
    EXPECT_EQ(std::string(bytes.GetData(), bytes.GetData() + bytes.GetCount()),
              "1 0.5 2\n\xc3\x84 3\n");
    EXPECT_GE(access.FindFile(BKString(u"Database1\\Empty.txt")), 0);
    // The refused OpenNewFile left no trace and did not disturb the entry being collected.
    EXPECT_LT(access.FindFile(BKString(u"Database1\\Other.txt")), 0);

    // Not on a read-only archive.
    EXPECT_FALSE(access.OpenNewFile(BKString(u"x.txt")));
    EXPECT_EQ(kavtest::ErrorCode(access), 1254);
}
