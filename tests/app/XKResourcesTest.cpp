// The compiled resources the application names: pictures, cursor strip and translations.
#include "XKStaticSetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTranslator>

#include <gtest/gtest.h>

namespace
{
void ExpectPicture(const QString& path, int size)
{
    QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    if (size > 0)
    {
        EXPECT_EQ(image.size(), QSize(size, size)) << path.toStdString();
    }
}

TEST(XKResources, Pictures)
{
    for (const char* name : {"Beam", "Beam_3", "Hexahedron", "Hexahedron_20", "Pentahedron",
                             "Pentahedron_15", "Point", "Pyramid", "Pyramid_13", "Quad", "Quad_8",
                             "Quad_9", "Tetrahedron", "Tetrahedron_10", "Triangle", "Triangle_6"})
        ExpectPicture(QStringLiteral(":/elements/%1.png").arg(name), 0);
    for (const char* name : {"PosX", "NegX", "PosY", "NegY", "PosZ", "NegZ", "Right", "left", "Top",
                             "Bottom", "Front", "Back"})
        ExpectPicture(QStringLiteral(":/navCube/%1.png").arg(name), 0);
    for (const char* name : {"animation_play_fwd", "file_open", "view_reset", "viewports_4v",
                             "panel_results", "brondex/marlo_report", "brondex/panel_marlo"})
    {
        ExpectPicture(QStringLiteral(":/%1_16x16.png").arg(name), 16);
        ExpectPicture(QStringLiteral(":/%1_24x24.png").arg(name), 24);
    }
    for (const char* name : {"view_from_neg_z", "case_superimpose", "tab_nodes", "brondex/sync"})
        ExpectPicture(QStringLiteral(":/%1_16x16.png").arg(name), 16);
    ExpectPicture(":/draw_style_meshoutlines_24x24.png", 24);
    ExpectPicture(":/mapped_scalar.png", 0);
    ExpectPicture(":/norlind_logo_228x52.png", 0);
    ExpectPicture(":/Images/Main_Window_Layout.png", 0);
    ExpectPicture(":/qvw-ja_files/image001.jpg", 0);
}

TEST(XKResources, CursorStrip)
{
    QImage strip(XKCursorStripXPM);
    ASSERT_EQ(strip.size(), QSize(XKCursorCellSize * XKCursorCellCount, XKCursorCellSize));
    QSet<QRgb> colours;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            colours.insert(strip.pixel(x, y));
    for (QRgb c : colours)
        EXPECT_TRUE(qAlpha(c) == 0 || c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255) ||
                    c == qRgb(192, 192, 192))
            << std::hex << c;
    // Every cell a cursor is made from has a picture, with black and white in it.
    auto painted = [&](int cell)
    {
        bool black = false, white = false;
        for (int y = 0; y < XKCursorCellSize; ++y)
            for (int x = 0; x < XKCursorCellSize; ++x)
            {
                QRgb c = strip.pixel(cell * XKCursorCellSize + x, y);
                black |= c == qRgb(0, 0, 0);
                white |= c == qRgb(255, 255, 255);
            }
        return black && white;
    };
    for (const XKCursorCell& c : XKActionCursorCells)
    {
        ASSERT_LT(c.iCell, XKCursorCellCount);
        EXPECT_TRUE(painted(c.iCell)) << c.iCell;
        EXPECT_LT(c.iHotX, XKCursorCellSize);
        EXPECT_LT(c.iHotY, XKCursorCellSize);
    }
    EXPECT_TRUE(painted(XKWalkCursorCell.iCell));
}

TEST(XKResources, Translations)
{
    struct Row
    {
        const char* code;
        const char* cancel;
    };
    for (const Row& r :
         {Row{"de", "Abbrechen"}, Row{"fr", "Annuler"}, Row{"chs", "\xe5\x8f\x96\xe6\xb6\x88"},
          Row{"ja", "\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab"}})
    {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/qm/XK_%1").arg(r.code))) << r.code;
        EXPECT_EQ(translator.translate("XKStatusBar", "Cancel").toStdString(), r.cancel);
    }
    QTranslator none;
    EXPECT_FALSE(none.load(QStringLiteral(":/qm/XK_en")));
}
} // namespace
