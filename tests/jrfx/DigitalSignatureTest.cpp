// The MD5 digest of the archive signature: RFC 1321's vectors, and digests of data fed in
// pieces split around the 64-byte block and its 56-byte padding limit, against md5sum.
#include "BKODigitalSignature.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace
{
std::string Digest(const std::string& data, const BKString& fixedText = BKString())
{
    BKODigitalSignature md5;
    md5.Update(data.data(), int(data.size()));
    return kavtest::U8(md5.GetDigest(fixedText));
}

// md5sum's digest of the bytes, upper-cased.
std::string Md5sum(const std::string& data)
{
    const std::string path = kavtest::SandboxDir() + "/work/md5-input.bin";
    if (!kavtest::WriteFileBytes(path, data))
        return "cannot write " + path;
    FILE* pipe = popen(("md5sum '" + path + "'").c_str(), "r");
    if (!pipe)
        return "cannot run md5sum";
    char line[128] = {};
    const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    pclose(pipe);
    if (!read)
        return "no output from md5sum";
    std::string hex(line, 32);
    for (char& c : hex)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

// Bytes that differ from block to block, so a misplaced block changes the digest.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 131 + i / 64) & 0xff);
    return s;
}
} // namespace

TEST(DigitalSignatureTest, RfcVectorsWithoutFixedText)
{
    const struct
    {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Digest(c.input), c.digest) << '"' << c.input << '"';
}

TEST(DigitalSignatureTest, SplitUpdatesMatchMd5sum)
{
    // Lengths on both sides of the padding limit (56) and of the block (64), and data that
    // spans several blocks; each is fed whole and split at every boundary of interest.
    const size_t splits[] = {55, 56, 63, 64, 65};
    for (size_t length : {size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(119),
                          size_t(120), size_t(200)})
    {
        const std::string data = Pattern(length);
        const std::string expected = Md5sum(data);
        EXPECT_EQ(Digest(data), expected) << "whole, length " << length;
        for (size_t split : splits)
        {
            if (split > length)
                continue;
            BKODigitalSignature md5;
            md5.Update(data.data(), int(split));
            md5.Update(data.data() + split, int(length - split));
            EXPECT_EQ(kavtest::U8(md5.GetDigest(BKString())), expected)
                << "length " << length << " split at " << split;
        }
        // Three pieces with one of them empty, and a null pointer, add nothing.
        BKODigitalSignature md5;
        md5.Update(data.data(), 1);
        md5.Update(data.data() + 1, 0);
        md5.Update(nullptr, 5);
        md5.Update(data.data() + 1, int(length - 1));
        EXPECT_EQ(kavtest::U8(md5.GetDigest(BKString())), expected) << "length " << length;
    }
}

TEST(DigitalSignatureTest, FixedTextIsFedAfterTheData)
{
    const std::string fixed = "KavPrim integrity text 1F0C2A84-5B3D-4E6F-9A7B-8C9D0E1F2A3B";
    const std::string data = Pattern(70);
    EXPECT_EQ(Digest(data, BKString(fixed.c_str())), Md5sum(data + fixed));
    EXPECT_EQ(Digest("", BKString(fixed.c_str())), Md5sum(fixed));
    // Non-ASCII fixed text goes in as its UTF-8 bytes.
    EXPECT_EQ(Digest("x", BKString(u"\u00e9t\u00e9")), Md5sum("x\xc3\xa9t\xc3\xa9"));
}
