/*
 * Exercises the *TEXTURES block from parse through read to write. Tests assemble a small file with
 * JRFFixtureBuilder or as plain text, save it, parse it and, where the parse succeeds, look the
 * block up by type and ID. The parse supplies name, size and category; GetPixels() stays null
 * until ReadBlock() and is null again after FreeBlock(), so a read has to come before pixel checks
 * and before writing. The parameterized tests repeat the work for each entry of kBinaryForms,
 * which sets byte order and compression.
 */
#include "BKOImage.h"
#include "BKOJRFMiscBlocks.h"
#include "JRFMiscTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using jrfmisc::BinaryForm;
using jrfmisc::Find;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::EndsWith;
using testing::HasSubstr;

namespace
{
// Because 37 is odd, the values run through all 256 byte values before they repeat, so a shifted,
// swapped or missing byte shows up in a comparison. Bytes 0, 1 and 2 are 11, 48 and 85.
std::string Pixels(int width, int height)
{
    std::string bytes;
    for (int i = 0; i < width * height * 3; ++i)
        bytes += static_cast<char>((i * 37 + 11) & 0xff);
    return bytes;
}

// The refusal comes from the parse itself, so no block object is ever available for the text form.
TEST(JRFTextureBlock, TextFormIsRefused)
{
    const std::string path = jrfmisc::SaveText("tex.jrf", "*JRF-1.00\n*TEXTURES 1\n");
    EXPECT_THAT(jrfmisc::ParseFailure(path),
                HasSubstr("ASCII version of Textures Block is not implemented yet."));
}

class JRFTextureBinary : public testing::TestWithParam<BinaryForm>
{
protected:
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
    // Header fields after header size and data size; no category when it is not given.
    JRFBytes Header(const JRFFixtureBuilder& file, const char* name, int width, int height,
                    std::optional<int> category, int extraBytes = 0) const
    {
        JRFBytes h = file.NewBytes();
        h.C80(name).Int(width).Int(height);
        // The header size counts its two leading size fields: 8 + 80 for the name + 4 + 4 gives 96
        // bytes, 100 with a category and 108 with 8 extra bytes after it.
        if (category)
            h.Int(*category);
        return h.Zeros(static_cast<size_t>(extraBytes));
    }
};

TEST_P(JRFTextureBinary, HeaderFormsAndPixels)
{
    struct Case
    {
        int id;
        std::optional<int> category; // none: a 96-byte header
        int extraBytes;
        int width, height;
    };
    // The pixel data take 12, 9, 6 and 4800 bytes, so only the last case passes the 4096-byte
    // mark.
    const Case cases[] = {
        {1, 1, 0, 2, 2},
        {2, std::nullopt, 0, 3, 1},
        // 108 bytes: the category, then 8 bytes skipped.
        {3, 5, 8, 1, 2},
        // Above 4096 bytes: a compressed file stores the pixels bzip2-compressed.
        {4, 0, 0, 40, 40},
    };
    JRFFixtureBuilder file = NewFile();
    // All cases go into one file, so a header whose size was misjudged would also upset the blocks
    // that follow it.
    for (const Case& c : cases)
        file.Block(JRF_TEXTURES, c.id,
                   Header(file, "wood", c.width, c.height, c.category, c.extraBytes),
                   file.NewBytes().Raw(Pixels(c.width, c.height)));
    auto parser = jrfmisc::Parse(file.Save("tex.jrf"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto* block = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, c.id);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(kavtest::U8(block->GetName()), "wood");
        EXPECT_EQ(block->GetWidth(), c.width);
        EXPECT_EQ(block->GetHeight(), c.height);
        // A header without a category reads as category 0, the same as one that stores 0.
        EXPECT_EQ(block->GetCategory(), c.category.value_or(0));
        EXPECT_EQ(block->GetNumEntries(), c.width * c.height);
        // Size and entry count are known from the header alone; the buffer must not exist yet.
        EXPECT_EQ(block->GetPixels(), nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        const std::string expected = Pixels(c.width, c.height);
        ASSERT_NE(block->GetPixels(), nullptr);
        EXPECT_EQ(std::memcmp(block->GetPixels(), expected.data(), expected.size()), 0);
    }
    auto* first = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, 1);
    ASSERT_TRUE(first->FreeBlock());
    EXPECT_EQ(first->GetPixels(), nullptr);
    // A freed block can be read again from the same parser, which has to keep access to the file.
    ASSERT_TRUE(first->ReadBlock());
    // The layout the image registry takes: red, green, blue per pixel, row after row.
    BKRGBImage image;
    ASSERT_TRUE(image.SetRGBData(first->GetPixels(), 2, 2));
    const std::string p = Pixels(2, 2);
    // Pixel (1, 1) of a 2 x 2 image has index 1 * 2 + 1 = 3 and starts at byte 9. Bytes 9 and 11
    // are 88 and 162; the casts matter because 162 would be negative in a signed char.
    const BKRGBColor last = image.GetPixel(1, 1);
    EXPECT_EQ(last.r, static_cast<uint8_t>(p[9]));
    EXPECT_EQ(last.b, static_cast<uint8_t>(p[11]));
}

TEST_P(JRFTextureBinary, Description)
{
    JRFFixtureBuilder file = NewFile();
    // Block 1 claims 640 x 480 but carries no pixels. It still parses, and its description is
    // built without a read.
    file.Block(JRF_TEXTURES, 1, Header(file, "Shot", 640, 480, 1), file.NewBytes());
    file.Block(JRF_TEXTURES, 2, Header(file, "Grid", 1, 1, 3), file.NewBytes().Raw("abc"));
    auto parser = jrfmisc::Parse(file.Save("tex.jrf"));
    auto* snapshot = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, 1);
    auto* texture = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, 2);
    ASSERT_TRUE(snapshot && texture);
    EXPECT_EQ(kavtest::U8(snapshot->GetDescription()),
              "*TEXTURES - ID: 1\nName: Shot\nSize: 640 x 480\nCategory: Snapshot (1)");
    EXPECT_THAT(kavtest::U8(texture->GetDescription()), EndsWith("\nCategory: Texture (3)"));
}

TEST_P(JRFTextureBinary, SizesTheFileCannotHoldAreRefused)
{
    struct Case
    {
        int width, height;
        const char* message;
        bool parses;
    };
    // 20000 x 20000 x 3 is 1,200,000,000 bytes, which a 32-bit int still holds, so only the
    // comparison with the 12 bytes present can reject it, and that happens in ReadBlock(). 65536 x
    // 65536 is 2^32, which wraps to 0 in 32 bits; it and the negative width already fail the
    // parse.
    const Case cases[] = {
        // The header names more pixels than the section holds: no buffer is made for them.
        {20000, 20000, "is shorter than the 20000 x 20000 pixels need", true},
        {65536, 65536, "Illegal texture size: 65536 x 65536", false},
        {-1, 4, "Illegal texture size: -1 x 4", false},
    };
    for (const Case& c : cases)
    {
        JRFFixtureBuilder file = NewFile();
        file.Block(JRF_TEXTURES, 1, Header(file, "big", c.width, c.height, 0),
                   file.NewBytes().Raw(Pixels(2, 2)));
        const std::string path = file.Save("tex.jrf");
        if (!c.parses)
        {
            EXPECT_THAT(jrfmisc::ParseFailure(path), HasSubstr(c.message));
            continue;
        }
        auto parser = jrfmisc::Parse(path);
        auto* block = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, 1);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        // A refused read leaves the block as it was before, without a buffer.
        EXPECT_EQ(block->GetPixels(), nullptr);
    }
}

TEST_P(JRFTextureBinary, WrittenAndReadBack)
{
    JRFFixtureBuilder file = NewFile();
    file.Block(JRF_TEXTURES, 7, Header(file, "marble", 40, 40, 0),
               file.NewBytes().Raw(Pixels(40, 40)));
    file.Block(JRF_TEXTURES, 8, Header(file, "thumb", 2, 1, 1), file.NewBytes().Raw(Pixels(2, 1)));
    auto parser = jrfmisc::Parse(file.Save("tex.jrf"));
    auto* a = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, 7);
    auto* b = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, 8);
    // Both blocks must hold their pixels before the write, because the writer takes them from
    // memory.
    ASSERT_TRUE(a && a->ReadBlock() && b && b->ReadBlock());
    // Only the compression flag is handed on, not the byte order, so big-endian sources are
    // checked through a change of file form. The pair has 4800 and 6 bytes, one on each side of
    // the 4096 mark.
    jrfmisc::WriteFile(*parser, "out.jrf", true, GetParam().compressed,
                       [&] { return a->WriteBlock() && b->WriteBlock(); });
    auto again = jrfmisc::Parse(kavtest::SandboxDir() + "/out.jrf");
    for (JRFTextureBlock* original : {a, b})
    {
        auto* copy = Find<JRFTextureBlock>(*again, JRF_TEXTURES, original->GetID());
        ASSERT_TRUE(copy && copy->ReadBlock()) << kavtest::JRFErrorChain(*copy);
        EXPECT_EQ(kavtest::U8(copy->GetName()), kavtest::U8(original->GetName()));
        EXPECT_EQ(copy->GetWidth(), original->GetWidth());
        EXPECT_EQ(copy->GetHeight(), original->GetHeight());
        EXPECT_EQ(copy->GetCategory(), original->GetCategory());
        // Three bytes per entry: 1600 entries make 4800 bytes.
        EXPECT_EQ(std::memcmp(copy->GetPixels(), original->GetPixels(),
                              static_cast<size_t>(original->GetNumEntries()) * 3),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, JRFTextureBinary, testing::ValuesIn(jrfmisc::kBinaryForms),
                         jrfmisc::FormName);

TEST(JRFTextureBlock, BinaryFormAsWritten)
{
    JRFFixtureBuilder seed;
    seed.Block(JRF_TEXTURES, 3, seed.NewBytes().C80("tile").Int(2).Int(2).Int(0),
               seed.NewBytes().Raw(Pixels(2, 2)));
    auto parser = jrfmisc::Parse(seed.Save("seed.jrf"));
    auto* block = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, 3);
    ASSERT_TRUE(block && block->ReadBlock());
    // The seed file is written in the builder's default form, so the writer's output can be
    // compared with it byte for byte, including everything around the block.
    const std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", true, false, [&] { return block->WriteBlock(); });
    // The 100-byte header record and the 12 bytes of pixels.
    EXPECT_EQ(written, seed.Bytes());
}

TEST(JRFTextureBlock, WriterRefusals)
{
    JRFFixtureBuilder seed;
    seed.Block(JRF_TEXTURES, 3, seed.NewBytes().C80("tile").Int(1).Int(1).Int(0),
               seed.NewBytes().Raw("xyz"));
    auto parser = jrfmisc::Parse(seed.Save("seed.jrf"));
    auto* block = Find<JRFTextureBlock>(*parser, JRF_TEXTURES, 3);
    ASSERT_NE(block, nullptr);
    // Not read: nothing of the block reaches the file.
    std::string written =
        jrfmisc::WriteFile(*parser, "out.jrf", true, false, [&] { return !block->WriteBlock(); });
    // A builder without blocks yields just the file opening, which proves that not even a block
    // header was written.
    EXPECT_EQ(written, JRFFixtureBuilder().Bytes());
    EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("No texture data available"));
    // Loading the pixels removes the first reason for refusal, so the next one can only come from
    // the text form. It also shows that a refused write does not block a later read.
    ASSERT_TRUE(block->ReadBlock());
    written =
        jrfmisc::WriteFile(*parser, "out.jrf", false, false, [&] { return !block->WriteBlock(); });
    EXPECT_EQ(written, "*JRF-1.00\n\n");
    EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("Cannot write ascii texture values"));
}
} // namespace
