// The pictures of the commands, draw styles, panel tabs and panel buttons: each one is a
// drawing, not a word on a badge; no two look alike; checkable entries show their state.
#include "AppTestSupport.h"
#include "XKMainWindow.h"

#include <QAction>
#include <QDirIterator>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr int kSide = 24; // every picture is compared at this size
constexpr int kGrid = 12; // shapes are compared on a grid of this size

// A picture at the comparison size, premultiplied over nothing.
QImage AtSide(const QImage& image)
{
    QImage scaled =
        image.size() == QSize(kSide, kSide)
            ? image
            : image.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.convertToFormat(QImage::Format_ARGB32);
}

// The ink of a picture, 0 to 1 per pixel: what stands out from its plate (a badge or tile
// covering most of it, of the median colour of its opaque pixels), or, without a plate,
// whatever is painted.
struct Ink
{
    std::vector<double> cover;
    bool plate = false;
    QColor plateColour;
};

Ink InkOf(const QImage& image)
{
    std::vector<int> channels[3];
    int opaque = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (const QRgb c = image.pixel(x, y); qAlpha(c) > 128)
            {
                ++opaque;
                channels[0].push_back(qRed(c));
                channels[1].push_back(qGreen(c));
                channels[2].push_back(qBlue(c));
            }
    Ink ink;
    ink.plate = opaque > 0.55 * kSide * kSide;
    if (ink.plate)
    {
        auto median = [](std::vector<int>& v)
        {
            std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
            return v[v.size() / 2];
        };
        ink.plateColour = QColor(median(channels[0]), median(channels[1]), median(channels[2]));
    }
    // The plate's own rim (its outline, smoothed into what lies around it) is no ink.
    auto inside = [&](int x, int y)
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
            {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide ||
                    qAlpha(image.pixel(nx, ny)) <= 128)
                    return false;
            }
        return true;
    };
    ink.cover.assign(kSide * kSide, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const QRgb c = image.pixel(x, y);
            const double alpha = qAlpha(c) / 255.0;
            const double away =
                std::hypot(qRed(c) - ink.plateColour.red(), qGreen(c) - ink.plateColour.green(),
                           qBlue(c) - ink.plateColour.blue()) /
                255.0;
            ink.cover[y * kSide + x] =
                ink.plate ? (inside(x, y) ? std::clamp((away - 0.15) / 0.3, 0.0, 1.0) : 0.0)
                          : alpha;
        }
    return ink;
}

// A text of one or two characters as a badge or label writes it, cut to its ink.
struct Glyph
{
    std::vector<double> coverage;
    int width = 0, height = 0;

    double At(double x, double y) const
    {
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        return ix < 0 || iy < 0 || ix >= width || iy >= height ? 0.0 : coverage[iy * width + ix];
    }
};

// The texts the program's sans-serif font writes, plain and bold: every letter and digit, the
// signs + and -, and a capital letter or sign followed by a letter or digit. Texts of bars
// alone (I, l, 1, -) are left out: a drawing of bars is no text.
const std::vector<Glyph>& Glyphs()
{
    static const std::vector<Glyph> glyphs = []
    {
        const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ+-"),
                      seconds =
                          QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789");
        QStringList texts;
        for (QChar c : seconds)
            texts << QString(c);
        for (QChar first : capitals)
            for (QChar second : seconds)
                texts << QString(first) + second;
        const QString bars = QStringLiteral("Il1-");
        std::vector<Glyph> out;
        for (bool bold : {false, true})
        {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setBold(bold);
            font.setPixelSize(48);
            for (const QString& text : texts)
            {
                if (std::all_of(text.begin(), text.end(),
                                [&](QChar c) { return bars.contains(c); }))
                    continue;
                QImage image(128, 64, QImage::Format_ARGB32);
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(image.rect(), Qt::AlignCenter, text);
                p.end();
                int x0 = 128, y0 = 64, x1 = -1, y1 = -1;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 128; ++x)
                        if (qAlpha(image.pixel(x, y)) > 128)
                        {
                            x0 = std::min(x0, x);
                            y0 = std::min(y0, y);
                            x1 = std::max(x1, x);
                            y1 = std::max(y1, y);
                        }
                if (x1 < 0)
                    continue;
                Glyph g;
                g.width = x1 - x0 + 1;
                g.height = y1 - y0 + 1;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        g.coverage.push_back(qAlpha(image.pixel(x, y)) / 255.0);
                out.push_back(std::move(g));
            }
        }
        return out;
    }();
    return glyphs;
}

// The outlines of a coverage map: how much each pixel differs from its four neighbours,
// spread over its eight neighbours so that a shape a pixel off still meets them.
std::vector<double> Edges(const std::vector<double>& v)
{
    auto at = [&](int x, int y)
    { return x < 0 || y < 0 || x >= kSide || y >= kSide ? 0.0 : v[y * kSide + x]; };
    std::vector<double> edge(kSide * kSide, 0), spread(kSide * kSide, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            edge[y * kSide + x] =
                std::max({std::abs(at(x, y) - at(x + 1, y)), std::abs(at(x, y) - at(x - 1, y)),
                          std::abs(at(x, y) - at(x, y + 1)), std::abs(at(x, y) - at(x, y - 1))});
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            double sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide)
                        sum += edge[ny * kSide + nx] * (dx == 0 && dy == 0 ? 1.0 : 0.2);
                }
            spread[y * kSide + x] = std::min(1.0, sum);
        }
    return spread;
}

// Overlap over union of two maps.
double Overlap(const std::vector<double>& a, const std::vector<double>& b)
{
    double both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        both += std::min(a[i], b[i]);
        either += std::max(a[i], b[i]);
    }
    return either > 0 ? both / either : 0;
}

// How well a text of one or two characters explains a picture's ink: the text scaled evenly
// onto the ink's bounding box and centred on it, compared by the ink itself and by its
// outlines (a blob is not a bold letter, whose counters have outlines of their own); the
// better text's lower score, 0 to 1.
double TextLikeness(const std::vector<double>& ink)
{
    int x0 = kSide, y0 = kSide, x1 = -1, y1 = -1;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (ink[y * kSide + x] > 0.5)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return 0;
    const double w = x1 - x0 + 1, h = y1 - y0 + 1, cx = (x0 + x1 + 1) / 2.0,
                 cy = (y0 + y1 + 1) / 2.0;
    const std::vector<double> inkEdges = Edges(ink);
    double best = 0;
    std::vector<double> text(kSide * kSide);
    for (const Glyph& g : Glyphs())
    {
        if (std::abs(std::log((g.width / w) / (g.height / h))) > std::log(1.25))
            continue;
        // Text pixels per picture pixel.
        const double scale = (g.width / w + g.height / h) / 2;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
            {
                double t = 0;
                for (double sy : {0.25, 0.75})
                    for (double sx : {0.25, 0.75})
                        t += g.At((x + sx - cx) * scale + g.width / 2.0,
                                  (y + sy - cy) * scale + g.height / 2.0) /
                             4;
                text[y * kSide + x] = t;
            }
        const double byInk = Overlap(ink, text);
        if (byInk > best)
            best = std::max(best, std::min(byInk, Overlap(inkEdges, Edges(text))));
    }
    return best;
}

// Whether a picture's ink is of one colour, as written text is: smoothing only blends it
// with what lies behind (the plate, or nothing: then only its opacity changes). A drawing
// has fills and outlines of its own colours.
bool OneColour(const QImage& image, const Ink& ink)
{
    std::vector<std::array<double, 3>> colours;
    std::array<double, 3> mean{};
    double weights = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const QRgb c = image.pixel(x, y);
            const double cover = ink.cover[y * kSide + x];
            if (ink.plate ? cover <= 0.5 : qAlpha(c) < 50)
                continue;
            const std::array<double, 3> rgb{double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
            colours.push_back(rgb);
            // The ink's own colour: its strongest pixels.
            const double weight = ink.plate ? (cover >= 0.9 ? 1.0 : 0.0) : qAlpha(c) / 255.0;
            for (int k = 0; k < 3; ++k)
                mean[k] += rgb[k] * weight;
            weights += weight;
        }
    if (weights <= 0)
        return false;
    for (double& m : mean)
        m /= weights;
    const std::array<double, 3> plate{ink.plateColour.red() * 1.0, ink.plateColour.green() * 1.0,
                                      ink.plateColour.blue() * 1.0};
    // Distance from the ink's colour, or from the line from the plate through it (the mean of
    // the strongest pixels still holds some blends, so the pure ink lies beyond it).
    auto distance = [&](const std::array<double, 3>& c)
    {
        double t = 1;
        if (ink.plate)
        {
            double along = 0, length = 0;
            for (int k = 0; k < 3; ++k)
            {
                along += (c[k] - plate[k]) * (mean[k] - plate[k]);
                length += (mean[k] - plate[k]) * (mean[k] - plate[k]);
            }
            t = length > 0 ? std::max(along / length, 0.0) : 1;
        }
        double d = 0;
        for (int k = 0; k < 3; ++k)
        {
            const double p = ink.plate ? plate[k] + t * (mean[k] - plate[k]) : mean[k];
            d += (c[k] - p) * (c[k] - p);
        }
        return std::sqrt(d);
    };
    const size_t near = std::count_if(colours.begin(), colours.end(),
                                      [&](const auto& c) { return distance(c) < 45; });
    return near >= 0.9 * colours.size();
}

// How much of its convex hull a picture's ink fills: a letter leaves counters and notches
// open, a plain blob (a square, a triangle) fills it.
double Solidity(const std::vector<double>& cover)
{
    std::vector<QPointF> corners;
    double area = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (cover[y * kSide + x] > 0.5)
            {
                area += 1;
                for (int k = 0; k < 4; ++k)
                    corners.push_back(QPointF(x + k % 2, y + k / 2));
            }
    if (corners.size() < 3)
        return 1;
    std::sort(corners.begin(), corners.end(),
              [](const QPointF& a, const QPointF& b)
              { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b)
    { return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x()); };
    std::vector<QPointF> hull(2 * corners.size());
    size_t k = 0;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0)
            --k;
        hull[k++] = corners[i];
    }
    for (size_t i = corners.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], corners[i]) <= 0)
            --k;
        hull[k++] = corners[i];
    }
    hull.resize(k - 1);
    double hullArea = 0;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const QPointF& a = hull[i];
        const QPointF& b = hull[(i + 1) % hull.size()];
        hullArea += a.x() * b.y() - b.x() * a.y();
    }
    return hullArea > 0 ? area / (hullArea / 2) : 1;
}

// Whether a picture is only text: its ink is of one colour, leaves room in its hull as
// letters do, and one or two characters cover it almost exactly.
bool OnlyText(const QImage& picture)
{
    const QImage image = AtSide(picture);
    const Ink ink = InkOf(image);
    return OneColour(image, ink) && Solidity(ink.cover) < 0.85 && TextLikeness(ink.cover) > 0.55;
}

// How many pixels of two pictures differ clearly (by a quarter in a premultiplied channel).
int DifferingPixels(const QImage& a, const QImage& b)
{
    const QImage pa = AtSide(a).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 pb = AtSide(b).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const QRgb ca = pa.pixel(x, y), cb = pb.pixel(x, y);
            n += std::max({std::abs(qRed(ca) - qRed(cb)), std::abs(qGreen(ca) - qGreen(cb)),
                           std::abs(qBlue(ca) - qBlue(cb)), std::abs(qAlpha(ca) - qAlpha(cb))}) > 64
                     ? 1
                     : 0;
        }
    return n;
}

// The command pictures the program carries: name_16x16.png and name_24x24.png in the
// resource root and its brondex folder, the window icons of the brandings left out. Each
// name maps to its largest picture.
QMap<QString, QImage> CommandPictures()
{
    const QRegularExpression pattern(
        QStringLiteral("^:/((?:brondex/)?[a-z0-9_]+)_(16x16|24x24)\\.png$"));
    QMap<QString, QImage> pictures;
    for (const QString& folder : {QStringLiteral(":/"), QStringLiteral(":/brondex")})
    {
        QDirIterator it(folder, QDir::Files);
        while (it.hasNext())
        {
            const QString path = it.next();
            const QRegularExpressionMatch m = pattern.match(path);
            if (!m.hasMatch() || m.captured(1).endsWith(QLatin1String("window")))
                continue;
            const QImage image(path);
            QImage& kept = pictures[m.captured(1)];
            if (kept.isNull() || image.width() > kept.width())
                kept = image;
        }
    }
    return pictures;
}

// A badge of letters, as the program's first icons were drawn.
QImage Badge(const QString& text, int size, const QColor& color)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size, size);
    QLinearGradient g(0, 0, 0, 1);
    g.setColorAt(0, color.lighter(130));
    g.setColorAt(1, color.darker(120));
    p.setPen(QPen(color.darker(160), 1.0 / size));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.06, 0.06, 0.88, 0.88), 0.18, 0.18);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    p.scale(0.0048, 0.0048);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 208, 208), Qt::AlignCenter, text);
    p.end();
    return image;
}

// A word with nothing around it.
QImage Label(const QString& text, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size * 2 / 3);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(image.rect(), Qt::AlignCenter, text);
    p.end();
    return image;
}

TEST(XKIcons, TextIsToldFromDrawings)
{
    const QColor colours[] = {QColor(70, 90, 110),  QColor(46, 139, 87),  QColor(214, 120, 30),
                              QColor(52, 101, 164), QColor(117, 80, 123), QColor(0, 128, 128)};
    int k = 0;
    for (const char* text : {"In", "Te", "Le", "NC", "Se", "SM", "RZ", "+X", "-Z", "Fu", "Dr"})
        for (int size : {16, 24})
        {
            const QColor& colour = colours[k++ % std::size(colours)];
            EXPECT_TRUE(OnlyText(Badge(QString::fromLatin1(text), size, colour)))
                << text << " on a badge at " << size;
        }
    for (const char* text : {"Ab", "x", "Go", "7"})
        EXPECT_TRUE(OnlyText(Label(QString::fromLatin1(text), 24))) << text;
    // An empty badge and a plain square are no text.
    EXPECT_FALSE(OnlyText(Badge(QString(), 24, QColor(70, 90, 110))));
    QImage square(24, 24, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter(&square).fillRect(QRect(5, 5, 14, 14), Qt::red);
    EXPECT_FALSE(OnlyText(square));
}

TEST(XKIcons, EveryCommandPictureIsADrawingOfItsOwn)
{
    const QMap<QString, QImage> pictures = CommandPictures();
    for (const char* name : {"file_open", "viewports_2h", "view_from_neg_y", "draw_style_points",
                             "tab_nodes", "set_draw_style_all", "brondex/panel_marlo"})
        ASSERT_TRUE(pictures.contains(QLatin1String(name))) << name;
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        EXPECT_FALSE(OnlyText(it.value())) << it.key().toStdString() << " holds only text";
    for (auto a = pictures.cbegin(); a != pictures.cend(); ++a)
        for (auto b = std::next(a); b != pictures.cend(); ++b)
        {
            EXPECT_GE(DifferingPixels(a.value(), b.value()), 8)
                << a.key().toStdString() << " looks like " << b.key().toStdString();
        }
}

// Checkable entries get a picture of their own for the checked state, which menus and tool
// buttons show while the entry is checked.
TEST_F(MainWindowTest, CheckableEntriesShowTheirState)
{
    int checkable = 0;
    for (QAction* action : window->findChildren<QAction*>())
    {
        if (!action->isCheckable() || action->icon().isNull())
            continue;
        ++checkable;
        for (int size : {16, 24})
        {
            const QImage off = action->icon().pixmap(size, QIcon::Normal, QIcon::Off).toImage();
            const QImage on = action->icon().pixmap(size, QIcon::Normal, QIcon::On).toImage();
            EXPECT_GE(DifferingPixels(off, on), 8)
                << action->text().toStdString() << " at " << size;
        }
    }
    EXPECT_GT(checkable, 0);
}

// The viewport entries' pictures show their layouts: dividers through the middle of the
// frame, above and below its centre and left and right of it.
TEST_F(MainWindowTest, ViewportPicturesShowTheirLayouts)
{
    struct Layout
    {
        const char* tip;
        bool upper, lower, left, right; // a divider there
    };
    const Layout layouts[] = {
        {"Show one viewport only", false, false, false, false},
        {"Show two viewports, one left and one right", true, true, false, false},
        {"Show two viewports, one top and one bottom", false, false, true, true},
        {"Show three viewports, one left and two right", true, true, false, true},
        {"Show three viewports, one top and two bottom", false, true, true, true},
        {"Show four viewports", true, true, true, true},
    };
    for (const Layout& l : layouts)
    {
        QAction* action = nullptr;
        for (QAction* a : window->findChildren<QAction*>())
            if (a->statusTip() == QLatin1String(l.tip))
                action = a;
        ASSERT_NE(action, nullptr) << l.tip;
        const QImage image =
            action->icon().pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.width(), 24) << l.tip;
        auto dark = [&](int x, int y)
        {
            const QColor c(image.pixel(x, y));
            return qAlpha(image.pixel(x, y)) > 200 && c.lightnessF() < 0.4;
        };
        const int mid = 12;
        EXPECT_EQ(dark(mid, 7) || dark(mid - 1, 7), l.upper) << l.tip;
        EXPECT_EQ(dark(mid, 17) || dark(mid - 1, 17), l.lower) << l.tip;
        EXPECT_EQ(dark(7, mid) || dark(7, mid - 1), l.left) << l.tip;
        EXPECT_EQ(dark(17, mid) || dark(17, mid - 1), l.right) << l.tip;
    }
}
} // namespace
