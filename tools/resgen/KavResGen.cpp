// Draws the program's pictures (icons, logos, navigation-cube faces, element pictures, help
// pictures, the cursor strip) and writes them with the resource list kavrio.qrc into the
// folder given as the only argument (res/). Run by tools/make-resources.
#include "KavPictograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
QString g_root;
QStringList g_files;

bool Save(const QImage& image, const QString& path)
{
    QString full = g_root + "/" + path;
    QDir().mkpath(QFileInfo(full).path());
    if (!image.save(full))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(full));
        return false;
    }
    g_files << path;
    return true;
}

bool SaveText(const QString& path, const QString& text)
{
    QString full = g_root + "/" + path;
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(text.toUtf8());
    g_files << path;
    return true;
}

QImage NewImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

bool g_bMissingPictogram = false;

// A command icon at its size and at twice that size for high-DPI screens ("@2x", which
// QIcon::addFile finds by itself).
void Icon(const QString& name, int size)
{
    for (int scale : {1, 2})
    {
        QImage image = NewImage(size * scale, size * scale);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size * scale / 24.0, size * scale / 24.0);
        if (!DrawPictogram(p, QString(name).section('/', -1), size))
        {
            std::fprintf(stderr, "no pictogram for %s\n", qPrintable(name));
            g_bMissingPictogram = true;
        }
        p.end();
        Save(image, QString("%1_%2x%2%3.png").arg(name).arg(size).arg(scale == 2 ? "@2x" : ""));
    }
}

// A logo: the name on a coloured band with a simple mark; svg also writes an SVG of it.
QImage Logo(int w, int h, const QColor& color, const QString& text)
{
    QImage image = NewImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, color.lighter(140));
    g.setColorAt(1, color.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h * 0.15, h * 0.15);
    p.setBrush(QColor(255, 255, 255, 200));
    double m = h * 0.5;
    p.drawEllipse(QRectF(h * 0.25, h * 0.25, m, m));
    QFont font("DejaVu Sans");
    font.setBold(true);
    bool wide = w > h * 2;
    int fit = int((wide ? w - h : w) * 1.5 / std::max<qsizetype>(1, text.size()));
    font.setPixelSize(std::max(6, std::min(fit, int(h * (wide ? 0.4 : 0.24)))));
    p.setFont(font);
    p.setPen(Qt::white);
    QRectF textRect = wide ? QRectF(h, 0, w - h - 4, h) : QRectF(2, h * 0.62, w - 4, h * 0.36);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text);
    p.end();
    return image;
}

void LogoPng(const QString& path, int w, int h, const QColor& color, const QString& text)
{
    Save(Logo(w, h, color, text), path);
}

void LogoSvg(const QString& path, const QColor& color, const QString& text)
{
    QString svg =
        QString(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"160\" "
            "viewBox=\"0 0 400 160\">\n"
            "  <rect x=\"4\" y=\"4\" width=\"392\" height=\"152\" rx=\"24\" fill=\"%1\" "
            "fill-opacity=\"0.15\"/>\n"
            "  <circle cx=\"80\" cy=\"80\" r=\"48\" fill=\"%1\"/>\n"
            "  <circle cx=\"80\" cy=\"80\" r=\"22\" fill=\"#ffffff\"/>\n"
            "  <text x=\"250\" y=\"92\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"30\" "
            "font-weight=\"bold\" text-anchor=\"middle\" fill=\"%1\">%2</text>\n"
            "</svg>\n")
            .arg(color.name(), text.toHtmlEscaped());
    SaveText(path, svg);
}

// One face of the navigation cube: its label on a tile coloured by the axis.
void CubeFace(const QString& name, const QString& label, const QColor& color)
{
    const int s = 128;
    QImage image(s, s, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, s, s);
    g.setColorAt(0, color.lighter(150));
    g.setColorAt(1, color);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(color.darker(170), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, s - 6, s - 6));
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(label.size() > 3 ? 26 : 44);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    p.drawText(image.rect(), Qt::AlignCenter, label);
    p.end();
    Save(image, "navCube/" + name + ".png");
}

struct Element
{
    const char* name;
    std::vector<std::array<double, 3>> corners;
    std::vector<std::pair<int, int>> edges;
    int extra; // 0 linear, 1 mid-edge nodes, 2 also face-centre nodes (Quad_9)
};

void ElementPicture(const Element& e)
{
    const int s = 64;
    QImage image = NewImage(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    auto project = [](const std::array<double, 3>& v)
    { return QPointF(12 + 34 * v[0] + 14 * v[1], 52 - 34 * v[2] - 10 * v[1]); };
    p.setPen(QPen(QColor(30, 60, 120), 2));
    for (auto [a, b] : e.edges)
        p.drawLine(project(e.corners[a]), project(e.corners[b]));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    std::vector<QPointF> nodes;
    for (auto& c : e.corners)
        nodes.push_back(project(c));
    if (e.extra >= 1)
        for (auto [a, b] : e.edges)
            nodes.push_back((project(e.corners[a]) + project(e.corners[b])) / 2);
    if (e.extra == 2)
    {
        QPointF centre;
        for (auto& c : e.corners)
            centre += project(c);
        nodes.push_back(centre / e.corners.size());
    }
    double r = e.corners.size() == 1 ? 6 : 3;
    for (const QPointF& n : nodes)
        p.drawEllipse(n, r, r);
    p.end();
    Save(image, QString("elements/%1.png").arg(e.name));
}

void ElementPictures()
{
    typedef std::vector<std::array<double, 3>> C;
    typedef std::vector<std::pair<int, int>> E;
    C line = {{0, 0, 0.5}, {1, 0, 0.5}};
    C tri = {{0, 0, 0}, {1, 0, 0}, {0.4, 0, 1}};
    C quad = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    C tet = {{0, 0, 0}, {1, 0, 0}, {0.3, 1, 0}, {0.4, 0.3, 1}};
    C hex = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
             {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    C penta = {{0, 0, 0}, {1, 0, 0}, {0.3, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0.3, 1, 1}};
    C pyr = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
    E triE = {{0, 1}, {1, 2}, {2, 0}}, quadE = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    E tetE = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    E hexE = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    E pentaE = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}};
    E pyrE = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}};
    const Element elements[] = {
        {"Point", {{0.5, 0, 0.5}}, {}, 0}, {"Beam", line, {{0, 1}}, 0},
        {"Beam_3", line, {{0, 1}}, 1},     {"Triangle", tri, triE, 0},
        {"Triangle_6", tri, triE, 1},      {"Quad", quad, quadE, 0},
        {"Quad_8", quad, quadE, 1},        {"Quad_9", quad, quadE, 2},
        {"Tetrahedron", tet, tetE, 0},     {"Tetrahedron_10", tet, tetE, 1},
        {"Hexahedron", hex, hexE, 0},      {"Hexahedron_20", hex, hexE, 1},
        {"Pentahedron", penta, pentaE, 0}, {"Pentahedron_15", penta, pentaE, 1},
        {"Pyramid", pyr, pyrE, 0},         {"Pyramid_13", pyr, pyrE, 1},
    };
    for (const Element& e : elements)
        ElementPicture(e);
}

// A sketch of the main window: menu, toolbar, panels on the left, views on the right.
QImage WindowSketch(const QColor& accent, const QString& title)
{
    QImage image(480, 300, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 480, 26), accent);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, 460, 26), Qt::AlignVCenter, title);
    p.fillRect(QRect(0, 26, 480, 24), QColor(210, 210, 210));
    for (int i = 0; i < 10; ++i)
        p.fillRect(QRect(8 + 24 * i, 30, 18, 16), accent.lighter(150));
    p.fillRect(QRect(6, 56, 140, 236), Qt::white);
    p.setPen(QColor(120, 120, 120));
    for (int i = 0; i < 8; ++i)
        p.drawText(QRect(14, 62 + 22 * i, 120, 18), Qt::AlignVCenter,
                   QString("Case %1").arg(i + 1));
    QLinearGradient g(0, 56, 0, 292);
    g.setColorAt(0, QColor(90, 110, 150));
    g.setColorAt(1, QColor(220, 225, 235));
    p.fillRect(QRect(152, 56, 322, 236), g);
    p.setBrush(QColor(230, 120, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(313, 174), 70, 45);
    p.end();
    return image;
}

// The cursor strip as XPM text: none, black, grey (the key colour) and white.
bool CursorStrip()
{
    const int cell = 32, count = 14;
    QImage image(cell * count, cell, QImage::Format_RGB32);
    const QRgb none = qRgb(255, 0, 255), black = qRgb(0, 0, 0), grey = qRgb(192, 192, 192),
               white = qRgb(255, 255, 255);
    image.fill(none);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto outlined = [&](const QPainterPath& path)
    {
        p.setPen(QPen(QColor(black), 1));
        p.setBrush(QColor(white));
        p.drawPath(path);
    };
    auto arrow = [&](double x, double y)
    {
        QPainterPath a;
        a.moveTo(x, y);
        a.lineTo(x, y + 16);
        a.lineTo(x + 4, y + 12);
        a.lineTo(x + 7, y + 18);
        a.lineTo(x + 9, y + 17);
        a.lineTo(x + 6, y + 11);
        a.lineTo(x + 11, y + 11);
        a.closeSubpath();
        outlined(a);
    };
    for (int i = 0; i < count; ++i)
    {
        p.save();
        p.translate(i * cell, 0);
        p.setPen(QPen(QColor(black), 1));
        p.setBrush(Qt::NoBrush);
        switch (i)
        {
        case 0: // arrow
            arrow(9, 9);
            break;
        case 1: // rubber band: arrow and a dashed box
            arrow(9, 9);
            p.setPen(QPen(QColor(black), 1, Qt::DashLine));
            p.drawRect(16, 18, 13, 10);
            break;
        case 3: // rotate: a circle with an arrow head
            p.setPen(QPen(QColor(black), 3));
            p.drawArc(QRect(7, 7, 18, 18), 30 * 16, 300 * 16);
            p.setPen(QPen(QColor(white), 1));
            p.drawArc(QRect(7, 7, 18, 18), 30 * 16, 300 * 16);
            outlined(
                []
                {
                    QPainterPath h;
                    h.moveTo(21, 4);
                    h.lineTo(27, 10);
                    h.lineTo(19, 12);
                    h.closeSubpath();
                    return h;
                }());
            break;
        case 4: // walk: two footprints
            outlined(
                []
                {
                    QPainterPath f;
                    f.addEllipse(QRectF(9, 6, 6, 10));
                    f.addEllipse(QRectF(17, 15, 6, 10));
                    return f;
                }());
            break;
        case 5: // zoom: a magnifier
            p.setPen(QPen(QColor(black), 3));
            p.drawEllipse(QRect(7, 7, 13, 13));
            p.drawLine(18, 18, 25, 25);
            p.setPen(QPen(QColor(white), 1));
            p.drawEllipse(QRect(7, 7, 13, 13));
            break;
        case 6: // pan: a four-way cross
            outlined(
                []
                {
                    QPainterPath c;
                    c.addRect(QRectF(14, 5, 4, 22));
                    c.addRect(QRectF(5, 14, 22, 4));
                    c.setFillRule(Qt::WindingFill);
                    return c;
                }());
            break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 12: // cross-hair pick cursors with a mark of their own
            p.setPen(QPen(QColor(black), 3));
            p.drawLine(10, 2, 10, 18);
            p.drawLine(2, 10, 18, 10);
            p.setPen(QPen(QColor(white), 1));
            p.drawLine(10, 2, 10, 18);
            p.drawLine(2, 10, 18, 10);
            p.setPen(QPen(QColor(black), 1));
            p.setBrush(QColor(white));
            if (i == 8)
                p.drawEllipse(QRect(18, 18, 9, 9));
            else if (i == 9)
                p.drawRect(18, 18, 4, 9);
            else if (i == 10)
                p.drawRect(18, 18, 9, 4);
            else if (i == 12)
                p.drawPolygon(QPolygon({QPoint(18, 27), QPoint(23, 17), QPoint(28, 27)}));
            break;
        case 13: // roll: an arc with arrows on both ends
            p.setPen(QPen(QColor(black), 3));
            p.drawArc(QRect(5, 8, 22, 22), 20 * 16, 140 * 16);
            p.setPen(QPen(QColor(white), 1));
            p.drawArc(QRect(5, 8, 22, 22), 20 * 16, 140 * 16);
            break;
        default: // cells 2 and 11 are not used
            break;
        }
        p.restore();
    }
    p.end();
    // Every painted pixel becomes one of the four colours (no smoothing was used).
    QString xpm = "/* XPM */\nstatic const char* const xk_cursor_strip_xpm[] = {\n";
    xpm += QString("\"%1 %2 4 1\",\n").arg(cell * count).arg(cell);
    xpm += "\"  c None\",\n\". c #000000\",\n\"X c #C0C0C0\",\n\"o c #FFFFFF\",\n";
    for (int y = 0; y < cell; ++y)
    {
        QString row;
        for (int x = 0; x < cell * count; ++x)
        {
            QRgb c = image.pixel(x, y) | 0xff000000;
            row += c == black ? '.' : c == grey ? 'X' : c == white ? 'o' : ' ';
        }
        xpm += "\"" + row + "\"" + (y + 1 < cell ? ",\n" : "\n");
    }
    xpm += "};\n";
    QString full = g_root + "/cursors/xk_cursor_strip.xpm";
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(xpm.toLatin1()) > 0;
}

// A file-type icon: a page with a folded corner over a small mesh, the format's name on a
// coloured band (from 32 pixels up; the colour alone tells the formats apart at 16).
void FileTypeIcon(const QString& stem, const QString& label, const QColor& color, int size)
{
    QImage image = NewImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size, fold = s * 0.28, left = s * 0.14, right = s * 0.86, top = s * 0.04,
                 bottom = s * 0.96;
    QPainterPath page;
    page.moveTo(left, top);
    page.lineTo(right - fold, top);
    page.lineTo(right, top + fold);
    page.lineTo(right, bottom);
    page.lineTo(left, bottom);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, s / 32)));
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(page);
    QPolygonF corner;
    corner << QPointF(right - fold, top) << QPointF(right - fold, top + fold)
           << QPointF(right, top + fold);
    p.setBrush(QColor(210, 210, 210));
    p.drawPolygon(corner);
    // Three triangles of a mesh.
    p.setPen(QPen(color.darker(130), std::max(1.0, s / 40)));
    p.setBrush(color.lighter(170));
    const double mx = left + s * 0.1, my = top + fold + s * 0.04, m = s * 0.26;
    const QPointF a(mx, my + m), b(mx + m, my + m), c(mx + m * 0.5, my), d(mx + m * 1.5, my),
        e(mx + m * 2, my + m);
    p.drawPolygon(QPolygonF() << a << b << c);
    p.drawPolygon(QPolygonF() << c << b << d);
    p.drawPolygon(QPolygonF() << b << e << d);
    const QRectF band(left, bottom - s * 0.3, right - left, s * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRect(band);
    if (size >= 32)
    {
        QFont font("DejaVu Sans");
        font.setBold(true);
        font.setPixelSize(std::max(8, int(s * (label.size() > 3 ? 0.19 : 0.22))));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(band, Qt::AlignCenter, label);
    }
    p.end();
    Save(image, QString("filetypes/%1_%2x%2.png").arg(stem).arg(size));
}

void Qrc(const QStringList& hand)
{
    QStringList all = g_files + hand;
    all.sort();
    QString qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString& f : all)
        qrc += "    <file>" + f.toHtmlEscaped() + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    QFile file(g_root + "/kavrio.qrc");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(qrc.toUtf8());
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <res folder>\n", argv[0]);
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);

    const char* const twoSizes[] = {"animation_pause",
                                    "animation_play_bwd",
                                    "animation_play_fwd",
                                    "animation_step_bwd",
                                    "animation_step_fwd",
                                    "animation_stop",
                                    "case_next",
                                    "case_prev",
                                    "file_open",
                                    "panel_cases",
                                    "panel_results",
                                    "panel_selection",
                                    "panel_settings",
                                    "view_auto_rotation_point",
                                    "view_delete_distance_measurement",
                                    "view_dropshadow",
                                    "view_frame_model",
                                    "view_fringes",
                                    "view_fullscreen",
                                    "view_info",
                                    "view_legend",
                                    "view_measure_distance",
                                    "view_move_as_outline",
                                    "view_nav_cube",
                                    "view_perspective",
                                    "view_pick_element",
                                    "view_pick_node",
                                    "view_pick_part",
                                    "view_reset",
                                    "view_rubberband_zoom",
                                    "view_set_rotation_point",
                                    "view_sync",
                                    "view_text",
                                    "view_walk_navigation",
                                    "view_zoom_navigation",
                                    "viewports_1",
                                    "viewports_2h",
                                    "viewports_2v",
                                    "viewports_3h_12",
                                    "viewports_3v_12",
                                    "viewports_4v",
                                    "brondex/marlo_report",
                                    "brondex/panel_marlo"};
    for (const char* name : twoSizes)
    {
        Icon(name, 16);
        Icon(name, 24);
    }
    const char* const small[] = {"case_superimpose",
                                 "set_draw_style_all",
                                 "set_draw_style_invisible",
                                 "set_draw_style_visible",
                                 "tab_elements",
                                 "tab_nodes",
                                 "tab_part",
                                 "view_from_neg_x",
                                 "view_from_neg_y",
                                 "view_from_neg_z",
                                 "view_from_pos_x",
                                 "view_from_pos_y",
                                 "view_from_pos_z",
                                 "brondex/up",
                                 "brondex/down",
                                 "brondex/create",
                                 "brondex/sync",
                                 "brondex/font_style_bold",
                                 "brondex/font_style_italic",
                                 "brondex/font_style_underlined"};
    for (const char* name : small)
        Icon(name, 16);
    const char* const large[] = {
        "draw_style_hiddenlines", "draw_style_invisible",    "draw_style_lines",
        "draw_style_meshlines",   "draw_style_meshoutlines", "draw_style_outlines",
        "draw_style_points",      "draw_style_surface",      "draw_style_visible"};
    for (const char* name : large)
        Icon(name, 24);

    // Results tree markers.
    Save(Logo(16, 16, QColor(52, 101, 164), ""), "mapped_scalar.png");
    Save(Logo(16, 16, QColor(170, 40, 40), ""), "mapped_scalar_extrfeat.png");

    const QColor maker(36, 84, 140), tormel(0, 120, 90), brondex(170, 40, 40), hvq(120, 60, 140),
        talvo(200, 110, 20), placeholder(128, 128, 128);
    LogoPng("vessa_window_16x16.png", 16, 16, maker, "");
    LogoPng("vessa_app_32x32.png", 32, 32, maker, "");
    LogoPng("vessa_logo_72x72.png", 72, 72, maker, "Vessa");
    LogoPng("norlind_logo_228x52.png", 228, 52, maker, "Norlind");
    LogoPng("norlind_logo_293x72.png", 293, 72, maker, "Norlind");
    LogoSvg("norlind_blend_ungrouped.svg", maker, "Kavrio Vessa");
    LogoPng("tormel/1-title-bar-16x16-Tormel.png", 16, 16, tormel, "");
    LogoPng("tormel/9-application-icon-32x32-Tormel.png", 32, 32, tormel, "");
    LogoPng("tormel/5-product-logo-Tormel.png", 96, 96, tormel, "Flowsight");
    LogoSvg("tormel/2-central-logo-Tormel.svg", tormel, "Flowsight");
    LogoPng("brondex/marlo_window_16x16.png", 16, 16, brondex, "");
    LogoPng("brondex/marlo_app_32x32.png", 32, 32, brondex, "");
    LogoPng("brondex/MARLO_LATTICE_Media_Customizations_PRODUCT_LOGO.png", 96, 96, brondex,
            "MARLO");
    LogoPng("brondex/BRX-Logo-228x204.png", 228, 204, brondex, "Brondex");
    LogoPng("brondex/Marlo_Lattice.png", 400, 160, brondex, "MARLO Lattice");
    LogoPng("hvq/hvq_mirgol_32x32.png", 32, 32, hvq, "");
    LogoPng("hvq/hvq_mirgol_64x64.png", 64, 64, hvq, "Mirgol");
    LogoPng("hvq/HVQ_logo.png", 192, 64, hvq, "HVQS");
    LogoPng("talvo/talvo_talvino_16x16.png", 16, 16, talvo, "");
    LogoPng("talvo/talvo_talvino_32x32.png", 32, 32, talvo, "");
    LogoPng("talvo/talvo_talvino_72x72.png", 72, 72, talvo, "Talvino");
    LogoPng("talvo/talvo-logo-about.png", 250, 80, talvo, "Talvo");
    LogoSvg("talvo/talvo_logo.svg", talvo, "Talvino");
    LogoPng("placeholder/window_16x16.png", 16, 16, placeholder, "");
    LogoPng("placeholder/app_32x32.png", 32, 32, placeholder, "");
    LogoPng("placeholder/logo_64x64.png", 64, 64, placeholder, "Logo");
    LogoPng("placeholder/logo_192x64.png", 192, 64, placeholder, "Partner");
    LogoSvg("placeholder/logo.svg", placeholder, "Viewer");

    const QColor xColor(230, 110, 110), yColor(110, 200, 110), zColor(110, 140, 230);
    CubeFace("PosX", "+X", xColor);
    CubeFace("NegX", "-X", xColor.darker(115));
    CubeFace("PosY", "+Y", yColor);
    CubeFace("NegY", "-Y", yColor.darker(115));
    CubeFace("PosZ", "+Z", zColor);
    CubeFace("NegZ", "-Z", zColor.darker(115));
    CubeFace("Right", "Right", xColor);
    CubeFace("left", "Left", xColor.darker(115));
    CubeFace("Top", "Top", yColor);
    CubeFace("Bottom", "Bottom", yColor.darker(115));
    CubeFace("Front", "Front", zColor);
    CubeFace("Back", "Back", zColor.darker(115));

    ElementPictures();

    Save(WindowSketch(maker, "Kavrio Vessa"), "Images/Main_Window_Layout.png");
    Save(WindowSketch(talvo, "Talvino"), "Images/Talvo/Main_Window_Layout.png");
    Save(WindowSketch(tormel, "Quillan Flowsight Viewer"), "qvw_files/image001.jpg");
    Save(WindowSketch(tormel, "Quillan Flowsight Viewer"), "qvw-ja_files/image001.jpg");

    if (!CursorStrip())
        return 1;

    // The icons of JRF and JRFx files, as the file-type association installs them.
    for (int size : {16, 32, 48, 64, 128})
    {
        FileTypeIcon("jrf", "JRF", maker, size);
        FileTypeIcon("jrfx", "JRFx", tormel, size);
    }
    if (g_bMissingPictogram)
        return 1;
    Qrc({"Kavrio Vessa Help.html", "Talvo_Talvino_Help.html", "Tormel Help_en.html",
         "Tormel Help_ja.html"});
    return 0;
}
