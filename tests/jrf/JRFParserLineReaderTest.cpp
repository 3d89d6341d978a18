// The text line reader: byte-order marks, LF and CRLF line ends, pieces of long lines, and
// exact positions for reading a line again.
#include "TestSupport.h"

#include "BKOJRFLineReader.h"
#include "BKOString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Splits each code unit into low byte, then high byte, so the result is little-endian on any host:
// U+20AC becomes AC 20. No byte-order mark is added; callers put FF FE in front.
std::string Utf16(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
    {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Owns the handle and closes it when the scope ends, so a reader declared after it is gone before
// the handle closes. The file name is fixed, so each new instance overwrites the text of the one
// before.
struct File
{
    explicit File(const std::string& bytes)
    {
        const std::string path = kavtest::SandboxDir() + "/lines.txt";
        kavtest::WriteFileBytes(path, bytes);
        // Binary mode keeps CR LF pairs as they are on disk and makes positions plain byte
        // offsets.
        f = fopen(path.c_str(), "rb");
    }
    ~File()
    {
        if (f)
            fclose(f);
    }
    FILE* f = nullptr;
};

// An entry is what one ReadLine call returned, not necessarily a whole line: a line longer than
// maxChars fills several entries, and only the last of them ends in "\n".
std::vector<std::string> ReadAll(JRFLineReader& reader, int maxChars = JRFLineReader::kMaxLineChars)
{
    std::vector<std::string> lines;
    BKString line;
    while (reader.ReadLine(line, maxChars))
        lines.push_back(kavtest::U8(line));
    return lines;
}
} // namespace

TEST(JRFLineReader, EncodingsAndLineEnds)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        JRFLineReader::Encoding encoding;
        int markLength;
        // Expected text is UTF-8 whatever the input was. The Windows-1252 byte E9 comes back as C3
        // A9 and 80 as E2 82 AC, although Start reports the same 8-bit encoding as for UTF-8
        // without a mark.
        std::vector<std::string> lines;
    } cases[] = {
        {"LF and CRLF", "a\nb\r\nc", JRFLineReader::ENCODING_8BIT, 0, {"a\n", "b\n", "c"}},
        {"lone CR stays", "a\rb\n\r\n", JRFLineReader::ENCODING_8BIT, 0, {"a\rb\n", "\n"}},
        {"UTF-8 without mark",
         "gr\xC3\xBC\xC3\x9F\n",
         JRFLineReader::ENCODING_8BIT,
         0,
         {"gr\xC3\xBC\xC3\x9F\n"}},
        {"Windows-1252",
         "caf\xE9 \x80\n",
         JRFLineReader::ENCODING_8BIT,
         0,
         {"caf\xC3\xA9 \xE2\x82\xAC\n"}},
        {"UTF-8 mark",
         "\xEF\xBB\xBF\xC3\xA4\r\nx",
         JRFLineReader::ENCODING_UTF8,
         3,
         {"\xC3\xA4\n", "x"}},
        {"UTF-16 mark",
         "\xFF\xFE" + Utf16(u"x\r\n\u00E9\u20AC\ry\n"),
         JRFLineReader::ENCODING_UTF16LE,
         2,
         {"x\n", "\xC3\xA9\xE2\x82\xAC\ry\n"}},
        {"UTF-16 odd trailing byte",
         "\xFF\xFE" + Utf16(u"ab") + "c",
         JRFLineReader::ENCODING_UTF16LE,
         2,
         {"ab"}},
        {"empty", "", JRFLineReader::ENCODING_8BIT, 0, {}},
        {"mark only", "\xEF\xBB\xBF", JRFLineReader::ENCODING_UTF8, 3, {}},
    };
    for (const Case& c : cases)
    {
        File file(c.bytes);
        JRFLineReader reader;
        ASSERT_TRUE(reader.Start(file.f)) << c.name;
        EXPECT_EQ(reader.GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(reader.GetMarkLength(), c.markLength) << c.name;
        EXPECT_EQ(ReadAll(reader), c.lines) << c.name;
        // Holds only after ReadAll has drained the reader; for the odd trailing byte it also shows
        // that the leftover byte does not count as unread input.
        EXPECT_TRUE(reader.IsAtEnd()) << c.name;
    }
    JRFLineReader unstarted;
    BKString line;
    // A reader without a file fails softly: no line, and -1 as the position.
    EXPECT_FALSE(unstarted.ReadLine(line));
    EXPECT_FALSE(unstarted.Start(nullptr));
    EXPECT_EQ(unstarted.GetPosition(), -1);
}

TEST(JRFLineReader, PositionsReturnToTheSameLine)
{
    const std::string text =
        "first\r\nsecond line\n\r\nthi\rrd\r\n" + std::string(9000, 'z') + "\nlast";
    // Widening char by char is enough for UTF-16 because the text is pure ASCII.
    const std::string bytes[] = {text, "\xEF\xBB\xBF" + text,
                                 "\xFF\xFE" + Utf16(std::u16string(text.begin(), text.end()))};
    for (const std::string& b : bytes)
    {
        File file(b);
        JRFLineReader reader;
        ASSERT_TRUE(reader.Start(file.f));
        std::vector<int64_t> positions;
        std::vector<std::string> lines;
        BKString line;
        for (;;)
        {
            // Taken before each read, also before the one that fails, so there is one position
            // more than there are lines. The extra one is the end of the input.
            positions.push_back(reader.GetPosition());
            if (!reader.ReadLine(line))
                break;
            lines.push_back(kavtest::U8(line));
        }
        // The long line comes in two pieces.
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[1], "second line\n");
        EXPECT_EQ(lines[2], "\n");
        EXPECT_EQ(lines[3], "thi\rrd\n");
        // The first line starts behind the mark: at 0, 3 and 2 for the three inputs.
        EXPECT_EQ(positions[0], reader.GetMarkLength());
        // Back to each line in reverse order, then read on from there.
        for (size_t i = lines.size(); i-- > 0;)
        {
            // The first pass ended at the end of the file, so seeking must also clear that state.
            // Entry 5 starts inside the long line, after 8191 of its 9000 characters, so a
            // position need not be a line start.
            ASSERT_TRUE(reader.SetPosition(positions[i]));
            ASSERT_TRUE(reader.ReadLine(line));
            EXPECT_EQ(kavtest::U8(line), lines[i]) << i;
            EXPECT_EQ(reader.GetPosition(), positions[i + 1]) << i;
        }
        EXPECT_FALSE(reader.SetPosition(-1));
    }
}

TEST(JRFLineReader, LongLinesComeInPieces)
{
    {
        File file(std::string(10000, 'x') + "\n");
        JRFLineReader reader;
        ASSERT_TRUE(reader.Start(file.f));
        const std::vector<std::string> lines = ReadAll(reader);
        ASSERT_EQ(lines.size(), 2u);
        // A piece holds at most 8191 characters, which leaves 10000 - 8191 = 1809 for the second.
        EXPECT_EQ(lines[0], std::string(8191, 'x'));
        EXPECT_EQ(lines[1], std::string(1809, 'x') + "\n");
    }
    {
        // A two-byte character that would be cut by the piece limit moves to the next piece.
        File file(std::string(8190, 'a') + "\xC3\xA9" + "b\n");
        JRFLineReader reader;
        ASSERT_TRUE(reader.Start(file.f));
        const std::vector<std::string> lines = ReadAll(reader);
        ASSERT_EQ(lines.size(), 2u);
        // Byte 8191 would be C3 without its A9, so the piece stops one short at 8190.
        EXPECT_EQ(lines[0], std::string(8190, 'a'));
        EXPECT_EQ(lines[1], "\xC3\xA9"
                            "b\n");
    }
    {
        File file("\xFF\xFE" + Utf16(std::u16string(3000, u'q') + u"\n"));
        JRFLineReader reader;
        ASSERT_TRUE(reader.Start(file.f));
        const std::vector<std::string> lines = ReadAll(reader, 1022);
        ASSERT_EQ(lines.size(), 3u);
        // The limit counts characters, not bytes: 1022 of them take 2044 bytes in UTF-16. The line
        // splits into 1022 + 1022 + 956.
        EXPECT_EQ(lines[0].size(), 1022u);
        EXPECT_EQ(lines[2], std::string(3000 - 2044, 'q') + "\n");
    }
}
