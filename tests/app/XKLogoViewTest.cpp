// The logo page: which paths give a drawing or a picture, and the share of the width an SVG
// logo spans.
#include "XKLogoView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSvgItem>

#include <gtest/gtest.h>

namespace
{
const QString s_strSvg = QStringLiteral(":/norlind_blend_ungrouped.svg");
const QString s_strPng = QStringLiteral(":/norlind_logo_228x52.png");

TEST(XKLogoView, PathDecidesTheItem)
{
    struct Case
    {
        QString path;
        bool svg;
        bool picture;
    };
    const Case cases[] = {
        {s_strSvg, true, false},
        {s_strPng, false, true},
        // The extension test is case-sensitive.
        {QStringLiteral(":/norlind_blend_ungrouped.SVG"), false, false},
        {QString(), false, false},
    };
    XKLogoView view(s_strPng, nullptr);
    for (const Case& c : cases)
    {
        view.setCentralLogo(c.path);
        EXPECT_EQ(view.svgItem() != nullptr, c.svg) << c.path.toStdString();
        EXPECT_EQ(view.pictureItem() != nullptr, c.picture) << c.path.toStdString();
        EXPECT_EQ(view.scene()->items().size(), c.svg || c.picture ? 1 : 0);
        EXPECT_EQ(view.centralLogo(), c.path);
    }
    view.setCentralLogo(s_strPng);
    EXPECT_EQ(view.pictureItem()->pixmap().size(), QSize(228, 52));
    // The same path again keeps the item.
    QGraphicsPixmapItem* item = view.pictureItem();
    view.setCentralLogo(s_strPng);
    EXPECT_EQ(view.pictureItem(), item);
}

TEST(XKLogoView, SvgLogoSpansAFixedShareOfTheWidth)
{
    XKLogoView view(s_strSvg, nullptr);
    ASSERT_NE(view.svgItem(), nullptr);
    const double svgWidth = view.svgItem()->boundingRect().width();
    ASSERT_GT(svgWidth, 0.0);
    for (int width : {1764, 882})
    {
        view.resize(width, 400);
        view.show();
        const double shown = view.transform().m11() * svgWidth;
        EXPECT_NEAR(shown, view.width() / 1.764, 0.5) << width;
    }
}
} // namespace
