// The pictograms: flat drawings on a 24-unit grid with outlines one pixel wide, in a small
// palette (ink, blue, green, red, orange, yellow, greys; the axes red, green and blue), built
// from a few shared motifs: the cube of a model, a viewport frame, a panel card, the mouse
// pointer, a magnifier and an eye.
#include "KavPictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <functional>
#include <map>

namespace
{
const QColor kInk(46, 52, 54);
const QColor kBlue(52, 101, 164), kLightBlue(114, 159, 207), kPaleBlue(214, 228, 245);
const QColor kGreen(78, 154, 6), kLightGreen(138, 226, 52);
const QColor kRed(164, 0, 0), kLightRed(239, 41, 41);
const QColor kOrange(206, 92, 0), kLightOrange(252, 175, 62);
const QColor kYellow(196, 160, 0), kLightYellow(252, 233, 79);
const QColor kGrey(136, 138, 133), kLightGrey(211, 215, 207), kPaper(252, 252, 250);
const QColor kCyan(6, 152, 154);
const QColor kNone;

// The painter with the size of one logical pixel in grid units, and helpers that put
// one-pixel lines on pixel centres and fills on pixel edges, so that small icons stay sharp.
class Canvas
{
public:
    Canvas(QPainter& painter, int logical) : p(painter), px(24.0 / logical) {}

    QPainter& p;
    const double px;

    double C(double g) const { return (std::floor(g / px) + 0.5) * px; }
    QPointF C(double x, double y) const { return {C(x), C(y)}; }

    QPen Line(const QColor& c, double pixels = 1, Qt::PenStyle style = Qt::SolidLine) const
    {
        QPen pen(c, pixels * px, style, Qt::FlatCap, Qt::MiterJoin);
        if (style == Qt::DashLine)
            pen.setDashPattern({2.0, 1.5});
        return pen;
    }
    void Use(const QBrush& fill, const QColor& line, double pixels = 1,
             Qt::PenStyle style = Qt::SolidLine)
    {
        p.setBrush(fill);
        if (line.isValid())
            p.setPen(Line(line, pixels, style));
        else
            p.setPen(Qt::NoPen);
    }
    // A rectangle whose one-pixel outline lies on the pixel centres of its corners.
    void Box(double x0, double y0, double x1, double y1, const QBrush& fill,
             const QColor& line = kInk)
    {
        Use(fill, line);
        p.drawRect(QRectF(C(x0, y0), C(x1, y1)));
    }
    void Seg(double x0, double y0, double x1, double y1, const QColor& c, double pixels = 1,
             Qt::PenStyle style = Qt::SolidLine)
    {
        p.setPen(Line(c, pixels, style));
        if (pixels == 1)
            p.drawLine(C(x0, y0), C(x1, y1));
        else
            p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    }
    void Poly(const QPolygonF& poly, const QBrush& fill, const QColor& line = kInk,
              double pixels = 1)
    {
        Use(fill, line, pixels);
        p.drawPolygon(poly);
    }
    void Dot(double x, double y, double r, const QBrush& fill, const QColor& line = kNone)
    {
        Use(fill, line);
        p.drawEllipse(QPointF(x, y), r, r);
    }
};

QPolygonF Points(std::initializer_list<QPointF> points)
{
    return QPolygonF(QList<QPointF>(points));
}

// Mirrors the drawing left to right (or top to bottom) for the second of a pair.
void Mirror(Canvas& g, bool horizontal)
{
    g.p.translate(horizontal ? 24 : 0, horizontal ? 0 : 24);
    g.p.scale(horizontal ? -1 : 1, horizontal ? 1 : -1);
}

// An arrow head at tip pointing along (dx, dy), of the given length and half width.
QPolygonF Head(QPointF tip, double dx, double dy, double length, double half)
{
    const double n = std::hypot(dx, dy);
    dx /= n;
    dy /= n;
    const QPointF base = tip - QPointF(dx, dy) * length;
    return Points({tip, base + QPointF(-dy, dx) * half, base - QPointF(-dy, dx) * half});
}

// A block arrow from (x0, y) to (x1, y); the width is the shaft's.
QPolygonF BlockArrow(double x0, double x1, double y, double width, double head)
{
    const double h = width / 2, d = x1 > x0 ? 1 : -1, neck = x1 - d * head;
    return Points({{x0, y - h},
                   {neck, y - h},
                   {neck, y - h - head * 0.6},
                   {x1, y},
                   {neck, y + h + head * 0.6},
                   {neck, y + h},
                   {x0, y + h}});
}

// The model: a cube seen from the front, the right and above (its top, front and right faces
// visible), centre (cx, cy), about h from the centre to the outline.
struct CubeLook
{
    QColor top = kLightBlue.lighter(115), front = kLightBlue, right = kBlue;
    bool filled = true;
    QColor edges = kInk;
    Qt::PenStyle edgeStyle = Qt::SolidLine;
    double edgeWidth = 1;
    int mesh = 0;
    QColor meshColor = kInk;
    QColor hidden = kNone; // the three hidden edges
    QColor nodes = kNone;
};

void Cube(Canvas& g, double cx, double cy, double h, const CubeLook& look)
{
    // A corner (x, y, z) of the cube from -1 to 1 on the screen.
    const auto at = [&](int x, int y, int z)
    { return QPointF(cx + h * (0.62 * x + 0.36 * y), cy + h * (0.2 * x - 0.27 * y - 0.6 * z)); };
    const QPointF faces[3][4] = {{at(-1, -1, 1), at(1, -1, 1), at(1, 1, 1), at(-1, 1, 1)},
                                 {at(-1, -1, 1), at(1, -1, 1), at(1, -1, -1), at(-1, -1, -1)},
                                 {at(1, -1, 1), at(1, 1, 1), at(1, 1, -1), at(1, -1, -1)}};
    const QColor fills[3] = {look.top, look.front, look.right};
    if (look.hidden.isValid())
    {
        g.p.setPen(g.Line(look.hidden, 1, Qt::DashLine));
        for (const QPointF& to : {at(-1, 1, 1), at(1, 1, -1), at(-1, -1, -1)})
            g.p.drawLine(at(-1, 1, -1), to);
    }
    for (int f = 0; f < 3; ++f)
    {
        const QPointF* q = faces[f];
        if (look.filled)
            g.Poly(Points({q[0], q[1], q[2], q[3]}), fills[f], kNone);
        for (int i = 1; look.meshColor.isValid() && i < look.mesh; ++i)
        {
            const double t = double(i) / look.mesh;
            g.p.setPen(g.Line(look.meshColor));
            g.p.drawLine(q[0] + (q[1] - q[0]) * t, q[3] + (q[2] - q[3]) * t);
            g.p.drawLine(q[0] + (q[3] - q[0]) * t, q[1] + (q[2] - q[1]) * t);
        }
    }
    if (look.edges.isValid())
    {
        g.Use(Qt::NoBrush, look.edges, look.edgeWidth, look.edgeStyle);
        g.p.drawPolygon(Points({at(-1, -1, 1), at(-1, 1, 1), at(1, 1, 1), at(1, 1, -1),
                                at(1, -1, -1), at(-1, -1, -1)}));
        for (const QPointF& to : {at(-1, -1, 1), at(1, 1, 1), at(1, -1, -1)})
            g.p.drawLine(at(1, -1, 1), to);
    }
    if (look.nodes.isValid())
    {
        const int n = std::max(look.mesh, 1);
        for (const auto& q : faces)
            for (int i = 0; i <= n; ++i)
                for (int j = 0; j <= n; ++j)
                {
                    const double s = double(i) / n, t = double(j) / n;
                    const QPointF a = q[0] + (q[1] - q[0]) * s, b = q[3] + (q[2] - q[3]) * s;
                    const QPointF point = a + (b - a) * t;
                    g.Dot(point.x(), point.y(), 1.3, look.nodes);
                }
    }
}

// The mouse pointer with its tip at (x, y).
void Pointer(Canvas& g, double x, double y, double s = 1)
{
    QPolygonF a =
        Points({{0, 0}, {0, 11}, {2.6, 8.4}, {4.4, 12.4}, {6.4, 11.5}, {4.6, 7.6}, {8, 7.6}});
    for (QPointF& point : a)
        point = QPointF(x, y) + point * s;
    g.Poly(a, Qt::white, kInk);
}

void Magnifier(Canvas& g, double cx, double cy, double r, double handle)
{
    const double d = r * 0.7071;
    g.Seg(cx + d, cy + d, cx + d + handle, cy + d + handle, kInk, 3);
    QColor lens = kPaleBlue;
    lens.setAlpha(200);
    g.Use(lens, kInk, 1.5);
    g.p.drawEllipse(QPointF(cx, cy), r, r);
}

void Eye(Canvas& g, double cx, double cy, double w, bool crossed)
{
    QPainterPath eye;
    eye.moveTo(cx - w, cy);
    eye.quadTo(cx, cy - w * 1.05, cx + w, cy);
    eye.quadTo(cx, cy + w * 1.05, cx - w, cy);
    g.Use(Qt::white, kInk);
    g.p.drawPath(eye);
    g.Dot(cx, cy, w * 0.42, kBlue);
    g.Dot(cx, cy, w * 0.18, kInk);
    if (crossed)
        g.Seg(cx - w * 0.9, cy + w * 0.8, cx + w * 0.9, cy - w * 0.8, kRed, 2);
}

// A viewport: a frame with a light pane.
void Viewport(Canvas& g, double x0, double y0, double x1, double y1)
{
    g.Box(x0, y0, x1, y1, kPaleBlue);
}

// A panel: a card with a blue title bar; the content is drawn over it.
void Card(Canvas& g)
{
    g.Box(3, 2, 21, 22, kPaper);
    g.Box(3, 2, 21, 6, kBlue);
}

// Stacked sheets: the results of a file's cases.
void Sheets(Canvas& g, double x, double y)
{
    for (double k : {0.0, 3.0})
    {
        g.Box(x + k, y + k, x + k + 10, y + k + 12, kPaper);
        g.Box(x + k, y + k, x + k + 10, y + k + 3, kLightOrange, kOrange);
    }
}

// The coloured bands of a fringe plot, top to bottom.
const QColor kBands[] = {QColor(220, 30, 30), QColor(245, 200, 20), QColor(60, 190, 60),
                         QColor(30, 190, 220), QColor(40, 70, 220)};

void LegendBar(Canvas& g, double x0, double y0, double x1, double y1)
{
    const int n = 5;
    const double step = (y1 - y0) / n;
    for (int i = 0; i < n; ++i)
    {
        g.Use(kBands[i], kNone);
        g.p.drawRect(QRectF(QPointF(x0, y0 + i * step), QPointF(x1, y0 + (i + 1) * step)));
    }
    g.Use(Qt::NoBrush, kInk);
    g.p.drawRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
}

// A 2 x 2 patch of quadrilateral elements from (x0, y0) to (x1, y1).
void Mesh(Canvas& g, double x0, double y0, double x1, double y1)
{
    g.Box(x0, y0, x1, y1, kPaleBlue);
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    g.Seg(mx, y0, mx, y1, kInk);
    g.Seg(x0, my, x1, my, kInk);
}

// A dimension: two points and the arrow between them, at height y.
void Dimension(Canvas& g, double x0, double x1, double y)
{
    g.Seg(x0 + 2, y, x1 - 2, y, kInk);
    g.Poly(Head({x0 + 1.2, y}, -1, 0, 3, 1.8), kInk, kNone);
    g.Poly(Head({x1 - 1.2, y}, 1, 0, 3, 1.8), kInk, kNone);
    g.Seg(x0, y - 4, x0, y + 3, kInk);
    g.Seg(x1, y - 4, x1, y + 3, kInk);
}

// A camera: the viewpoints of a report.
void Camera(Canvas& g, double x, double y)
{
    g.Box(x, y + 2, x + 12, y + 10, kGrey, kInk);
    g.Box(x + 2, y, x + 5, y + 2, kLightOrange, kOrange);
    g.Dot(x + 6.5, y + 6, 2.6, Qt::white, kInk);
    g.Dot(x + 6.5, y + 6, 1.2, kBlue);
}

// A rotation arc around (cx, cy) with its head at the end.
void RotationArc(Canvas& g, double cx, double cy, double r, double from, double span,
                 const QColor& color = kBlue)
{
    g.p.setBrush(Qt::NoBrush);
    g.p.setPen(g.Line(color, 2));
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    g.p.drawArc(box, int(from * 16), int(span * 16));
    const double end = (from + span) * M_PI / 180;
    const QPointF tip(cx + r * std::cos(end), cy - r * std::sin(end));
    const double dir = span > 0 ? 1 : -1;
    g.Poly(Head(tip + QPointF(-std::sin(end), -std::cos(end)) * 2.0 * dir, -std::sin(end) * dir,
                -std::cos(end) * dir, 4.5, 3),
           color, kNone);
}

// One face of the cube seen head-on, in the colour of its axis: the axis towards the eye as a
// dot in a ring (away from it as a cross), the two axes in the face as arrows from the corner.
void ViewFrom(Canvas& g, int axis, bool positive)
{
    const QColor axisColors[3] = {QColor(200, 40, 40), QColor(40, 150, 40), QColor(40, 80, 200)};
    const QColor c = axisColors[axis];
    g.Box(5, 1, 23, 19, c.lighter(170), c.darker(130));
    g.Use(Qt::white, c.darker(140), 1.5);
    g.p.drawEllipse(QPointF(14, 10), 5, 5);
    if (positive)
        g.Dot(14, 10, 2, c.darker(140));
    else
    {
        g.Seg(11, 7, 17, 13, c.darker(140), 1.5);
        g.Seg(17, 7, 11, 13, c.darker(140), 1.5);
    }
    // The screen's right and up in model axes for the six views (up Z, or Y for the Z views).
    struct Frame
    {
        int right, rightSign, up;
    };
    const Frame frames[3][2] = {
        {{1, -1, 2}, {1, 1, 2}}, {{0, 1, 2}, {0, -1, 2}}, {{0, -1, 1}, {0, 1, 1}}};
    const Frame f = frames[axis][positive ? 1 : 0];
    g.Seg(2, 22, 2, 10, axisColors[f.up], 1.5);
    g.Poly(Head({2, 7}, 0, -1, 4, 2.2), axisColors[f.up], kNone);
    const double x0 = f.rightSign > 0 ? 2 : 14, x1 = f.rightSign > 0 ? 14 : 3;
    g.Seg(x0, 22, x1, 22, axisColors[f.right], 1.5);
    g.Poly(Head({f.rightSign > 0 ? 17.0 : 0.5, 22}, f.rightSign, 0, 4, 2.2), axisColors[f.right],
           kNone);
}

// Lines of text as bars, each from x over the length, one below the other.
void TextBars(Canvas& g, double x, double y, std::initializer_list<double> lengths, double gap,
              double pixels, const QColor& c = kInk, double slant = 0)
{
    for (double length : lengths)
    {
        if (slant == 0)
            g.Seg(x, y, x + length, y, c, pixels);
        else
        {
            const double h = pixels * g.px / 2;
            g.Poly(Points({{x + slant, y - h},
                           {x + length + slant, y - h},
                           {x + length - slant, y + h},
                           {x - slant, y + h}}),
                   c, kNone);
        }
        y += gap;
    }
}

// The layouts of one to four views: the frame and its dividers.
void Viewports(Canvas& g, const QString& layout)
{
    const double x0 = 2, y0 = 3, x1 = 22, y1 = 21, cx = 12, cy = 12;
    Viewport(g, x0, y0, x1, y1);
    // A left and a right view, or a top and a bottom one; three: one and two.
    const bool split = layout != "1";
    const bool sideBySide = layout == "2h" || layout == "3h_12" || layout == "4v";
    const bool stacked = layout == "2v" || layout == "3v_12" || layout == "4v";
    if (!split)
        return;
    if (sideBySide)
        g.Seg(cx, y0, cx, y1, kInk);
    if (stacked)
        g.Seg(x0, cy, x1, cy, kInk);
    if (layout == "3h_12")
        g.Seg(cx, cy, x1, cy, kInk);
    if (layout == "3v_12")
        g.Seg(cx, cy, cx, y1, kInk);
}

using Painter = std::function<void(Canvas&)>;

const std::map<QString, Painter>& Pictograms()
{
    static const std::map<QString, Painter> table = {
        // Animation.
        {"animation_play_fwd",
         [](Canvas& g) {
             g.Poly(Points({{6, 3}, {20, 12}, {6, 21}}), kLightGreen, kGreen);
         }},
        {"animation_play_bwd",
         [](Canvas& g) {
             g.Poly(Points({{18, 3}, {4, 12}, {18, 21}}), kLightGreen, kGreen);
         }},
        {"animation_pause",
         [](Canvas& g)
         {
             g.Box(5, 4, 10, 20, kLightBlue, kBlue);
             g.Box(14, 4, 19, 20, kLightBlue, kBlue);
         }},
        {"animation_stop", [](Canvas& g) { g.Box(5, 5, 19, 19, kLightRed, kRed); }},
        {"animation_step_fwd",
         [](Canvas& g)
         {
             g.Poly(Points({{4, 4}, {15, 12}, {4, 20}}), kLightGreen, kGreen);
             g.Box(16, 4, 20, 20, kLightBlue, kBlue);
         }},
        {"animation_step_bwd",
         [](Canvas& g)
         {
             g.Box(4, 4, 8, 20, kLightBlue, kBlue);
             g.Poly(Points({{20, 4}, {9, 12}, {20, 20}}), kLightGreen, kGreen);
         }},
        // Cases.
        {"case_next",
         [](Canvas& g)
         {
             Sheets(g, 1, 2);
             g.Poly(BlockArrow(9, 23, 17, 4, 5), kLightOrange, kOrange);
         }},
        {"case_prev",
         [](Canvas& g)
         {
             Mirror(g, true);
             Sheets(g, 1, 2);
             g.Poly(BlockArrow(9, 23, 17, 4, 5), kLightOrange, kOrange);
         }},
        {"case_superimpose",
         [](Canvas& g)
         {
             QColor a = kLightBlue, b = kLightOrange;
             a.setAlpha(220);
             b.setAlpha(190);
             g.Box(2, 2, 15, 15, a, kBlue);
             g.Box(9, 9, 22, 22, b, kOrange);
         }},
        {"file_open",
         [](Canvas& g)
         {
             g.Poly(Points({{2, 5}, {9, 5}, {11, 7}, {20, 7}, {20, 20}, {2, 20}}),
                    kLightYellow.darker(115), kYellow.darker(120));
             g.Poly(Points({{5.5, 10.5}, {23, 10.5}, {20, 20}, {2, 20}}), kLightYellow,
                    kYellow.darker(120));
         }},
        // Panels.
        {"panel_cases",
         [](Canvas& g)
         {
             Card(g);
             const QColor thumbs[3] = {kLightOrange, kLightGreen, kLightBlue};
             for (int i = 0; i < 3; ++i)
             {
                 const double y = 8 + i * 4.5;
                 g.Box(5, y, 9, y + 3, thumbs[i], kInk);
                 g.Seg(11, y + 1.5, 19, y + 1.5, kGrey, 1.5);
             }
         }},
        {"panel_results",
         [](Canvas& g)
         {
             Card(g);
             LegendBar(g, 6, 8, 10, 20);
             for (int i = 0; i < 3; ++i)
                 g.Seg(12, 9.5 + i * 4.5, 18.5, 9.5 + i * 4.5, kGrey, 1.5);
         }},
        {"panel_selection",
         [](Canvas& g)
         {
             Card(g);
             g.Use(kLightOrange, kNone);
             g.p.drawRect(QRectF(4, 12, 16.5, 4));
             for (int i = 0; i < 3; ++i)
                 g.Seg(6, 9.5 + i * 4.5, 18, 9.5 + i * 4.5, kGrey, 1.5);
             Pointer(g, 11, 12.5, 0.85);
         }},
        {"panel_settings",
         [](Canvas& g)
         {
             Card(g);
             for (int i = 0; i < 2; ++i)
             {
                 const double y = 11 + i * 6, knob = i ? 8 : 14;
                 g.Seg(5.5, y, 18.5, y, kGrey, 1.5);
                 g.Box(knob, y - 2.5, knob + 3, y + 2.5, kLightBlue, kBlue);
             }
         }},
        {"panel_marlo",
         [](Canvas& g)
         {
             Card(g);
             Camera(g, 6, 9);
         }},
        // Display switches.
        {"view_info",
         [](Canvas& g)
         {
             Viewport(g, 1, 3, 23, 21);
             g.Box(11, 12, 21, 19, kBlue, kBlue.darker(130));
             g.Seg(13, 14.5, 19, 14.5, Qt::white);
             g.Seg(13, 16.5, 17.5, 16.5, Qt::white);
         }},
        {"view_text",
         [](Canvas& g)
         {
             Viewport(g, 1, 3, 23, 21);
             TextBars(g, 3.5, 6.5, {12}, 0, 2);
             TextBars(g, 3.5, 15.5, {7, 5}, 3, 1);
         }},
        {"view_legend",
         [](Canvas& g)
         {
             LegendBar(g, 4, 2, 10, 22);
             for (int i = 0; i <= 5; ++i)
             {
                 const double y = std::min(2 + i * 4.0, 21.0);
                 g.Seg(10, y, 12.5, y, kInk);
                 if (i % 2 == 0)
                     g.Seg(14, y, 20, y, kGrey, 1.5);
             }
         }},
        {"view_nav_cube",
         [](Canvas& g)
         {
             Cube(g, 12, 12, 7.5,
                  {QColor(140, 170, 235), QColor(130, 200, 130), QColor(235, 140, 140)});
             g.Poly(Head({0.5, 12}, -1, 0, 2.5, 2), kInk, kNone);
             g.Poly(Head({23.5, 12}, 1, 0, 2.5, 2), kInk, kNone);
         }},
        {"view_dropshadow",
         [](Canvas& g)
         {
             QColor shadow(0, 0, 0, 110);
             g.Poly(Points({{8, 20}, {16, 16}, {23, 19.5}, {15, 23.5}}), shadow, kNone);
             Cube(g, 10, 9, 6.5, {});
         }},
        {"view_fringes",
         [](Canvas& g)
         {
             QPainterPath clip;
             clip.addRect(QRectF(2, 2, 20, 20));
             g.p.save();
             g.p.setClipPath(clip);
             // Bands between the diagonals x + y = s0 and x + y = s1 across the square.
             for (int i = 0; i < 5; ++i)
             {
                 const double s0 = 4 + i * 8, s1 = s0 + 8;
                 g.Poly(Points({{s0, 0}, {s1, 0}, {0, s1}, {0, s0}}), kBands[4 - i], kNone);
             }
             g.p.restore();
             g.Box(2, 2, 22, 22, Qt::NoBrush);
         }},
        // Modify, zoom and projection.
        {"view_reset",
         [](Canvas& g)
         {
             g.Box(5, 11, 19, 21, kLightOrange.lighter(120), kInk);
             g.Box(10, 14, 14, 21, kBlue, kInk);
             g.Poly(Points({{1.5, 12.5}, {12, 2.5}, {22.5, 12.5}}), kLightRed, kRed);
         }},
        {"view_frame_model",
         [](Canvas& g)
         {
             Cube(g, 12, 12, 5.5, {});
             for (int corner = 0; corner < 4; ++corner)
             {
                 const double x = corner % 2 ? 22 : 2, y = corner / 2 ? 22 : 2;
                 const double dx = corner % 2 ? -1 : 1, dy = corner / 2 ? -1 : 1;
                 g.Seg(x, y, x + 6 * dx, y, kInk, 2);
                 g.Seg(x, y, x, y + 6 * dy, kInk, 2);
             }
         }},
        {"view_rubberband_zoom",
         [](Canvas& g)
         {
             g.Use(Qt::NoBrush, kInk, 1, Qt::DashLine);
             g.p.drawRect(QRectF(g.C(1, 2), g.C(17, 14)));
             Magnifier(g, 14.5, 13.5, 5, 5.5);
         }},
        {"view_perspective",
         [](Canvas& g)
         {
             g.Poly(Points({{3, 8}, {9, 8}, {21, 2}, {21, 22}, {9, 16}, {3, 16}}), kPaleBlue,
                    kNone);
             g.Box(3, 8, 9, 16, kLightBlue);
             g.Seg(9, 8, 21, 2, kInk);
             g.Seg(9, 16, 21, 22, kInk);
             g.Seg(21, 2, 21, 22, kInk);
             g.Seg(3, 8, 21, 2, kGrey, 1, Qt::DashLine);
             g.Seg(3, 16, 21, 22, kGrey, 1, Qt::DashLine);
         }},
        // Navigation.
        {"view_move_as_outline",
         [](Canvas& g)
         {
             Cube(g, 9.5, 9.5, 7, {.filled = false, .edgeStyle = Qt::DashLine});
             const double cx = 17.5, cy = 17.5;
             g.Seg(cx - 5, cy, cx + 5, cy, kBlue, 1.5);
             g.Seg(cx, cy - 5, cx, cy + 5, kBlue, 1.5);
             for (const QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
                 g.Poly(Head(QPointF(cx, cy) + d * 6.3, d.x(), d.y(), 2.8, 2.2), kBlue, kNone);
         }},
        {"view_sync",
         [](Canvas& g)
         {
             for (double x : {1.0, 14.0})
             {
                 Viewport(g, x, 2, x + 9, 11);
                 Cube(g, x + 4.5, 6.5, 2.6, {.edges = kNone});
             }
             g.Seg(5.5, 14, 5.5, 18, kBlue, 1.5);
             g.Seg(18.5, 14, 18.5, 18, kBlue, 1.5);
             g.Seg(5.5, 18, 18.5, 18, kBlue, 1.5);
             g.Poly(Head({5.5, 12}, 0, -1, 3, 2.2), kBlue, kNone);
             g.Poly(Head({18.5, 12}, 0, -1, 3, 2.2), kBlue, kNone);
         }},
        {"view_auto_rotation_point",
         [](Canvas& g)
         {
             RotationArc(g, 12, 12, 8.5, 110, 290);
             g.Dot(12, 12, 2.8, kLightRed, kRed);
         }},
        {"view_set_rotation_point",
         [](Canvas& g)
         {
             g.Use(Qt::NoBrush, kRed, 1.5);
             g.p.drawEllipse(QPointF(9, 9), 6, 6);
             g.Seg(9, 1, 9, 17, kRed);
             g.Seg(1, 9, 17, 9, kRed);
             Pointer(g, 12, 11, 0.95);
         }},
        {"view_zoom_navigation",
         [](Canvas& g)
         {
             Magnifier(g, 10, 10, 7.5, 6);
             g.Seg(6, 10, 14, 10, kInk, 2);
             g.Seg(10, 6, 10, 14, kInk, 2);
         }},
        {"view_walk_navigation",
         [](Canvas& g)
         {
             for (const QPointF at : {QPointF(7, 9), QPointF(16, 4)})
             {
                 g.Use(kGrey, kInk);
                 g.p.drawEllipse(QRectF(at.x() - 3, at.y(), 6, 8.5));
                 g.p.drawEllipse(QRectF(at.x() - 2.4, at.y() + 10, 4.8, 4));
             }
         }},
        // Selection.
        {"view_pick_part",
         [](Canvas& g)
         {
             Cube(g, 10, 10, 7, {kLightOrange.lighter(110), kLightOrange, kOrange});
             Pointer(g, 12, 11);
         }},
        {"view_pick_element",
         [](Canvas& g)
         {
             Mesh(g, 2, 2, 18, 18);
             g.Box(10, 2, 18, 10, kLightOrange, kInk);
             Pointer(g, 13, 6.5);
         }},
        {"view_pick_node",
         [](Canvas& g)
         {
             Mesh(g, 2, 2, 18, 18);
             g.Dot(10.5, 10.5, 3, kLightOrange, kOrange.darker(120));
             Pointer(g, 12, 12);
         }},
        {"view_measure_distance",
         [](Canvas& g)
         {
             Dimension(g, 2, 22, 8);
             g.Box(1, 14, 23, 21, kLightYellow, kYellow.darker(120));
             for (int i = 1; i < 7; ++i)
                 g.Seg(1 + i * 3.1, 14, 1 + i * 3.1, i % 2 ? 16.5 : 18, kInk);
         }},
        {"view_delete_distance_measurement",
         [](Canvas& g)
         {
             Dimension(g, 2, 22, 8);
             g.Seg(9, 12, 20, 23, kRed, 3);
             g.Seg(20, 12, 9, 23, kRed, 3);
         }},
        {"view_fullscreen",
         [](Canvas& g)
         {
             g.Box(6, 7, 18, 17, kPaleBlue);
             for (int corner = 0; corner < 4; ++corner)
             {
                 const double dx = corner % 2 ? 1 : -1, dy = corner / 2 ? 1 : -1;
                 const QPointF tip(12 + 11 * dx, 12 + 11 * dy);
                 g.Seg(12 + 5 * dx, 12 + 4 * dy, tip.x() - 2 * dx, tip.y() - 2 * dy, kBlue, 1.5);
                 g.Poly(Head(tip, dx, dy, 4, 2.4), kBlue, kNone);
             }
         }},
        // Report extras.
        {"marlo_report",
         [](Canvas& g)
         {
             g.Poly(Points({{g.C(4), g.C(1)},
                            {g.C(15), g.C(1)},
                            {g.C(20), g.C(6)},
                            {g.C(20), g.C(23)},
                            {g.C(4), g.C(23)}}),
                    kPaper, kInk);
             g.Poly(Points({{g.C(15), g.C(1)}, {g.C(15), g.C(6)}, {g.C(20), g.C(6)}}), kLightGrey,
                    kInk);
             g.Box(7, 14, 9.5, 20, kLightBlue, kBlue);
             g.Box(10.5, 11, 13, 20, kLightGreen, kGreen);
             g.Box(14, 8, 16.5, 20, kLightOrange, kOrange);
         }},
        {"up",
         [](Canvas& g)
         {
             g.p.translate(24, 0);
             g.p.rotate(90);
             g.Poly(BlockArrow(21, 3, 12, 6, 8), kLightBlue, kBlue);
         }},
        {"down",
         [](Canvas& g)
         {
             g.p.translate(24, 0);
             g.p.rotate(90);
             g.Poly(BlockArrow(3, 21, 12, 6, 8), kLightBlue, kBlue);
         }},
        {"create",
         [](Canvas& g)
         {
             Camera(g, 1, 9);
             g.Seg(18, 2, 18, 14, kGreen, 3);
             g.Seg(12, 8, 24, 8, kGreen, 3);
         }},
        {"sync",
         [](Canvas& g)
         {
             RotationArc(g, 12, 12, 8, 20, 140);
             RotationArc(g, 12, 12, 8, 200, 140, kGreen);
         }},
        {"font_style_bold",
         [](Canvas& g)
         {
             TextBars(g, 3, 4, {18}, 0, 1, kGrey);
             TextBars(g, 3, 11, {15}, 0, 4);
             TextBars(g, 3, 19, {17}, 0, 1, kGrey);
         }},
        {"font_style_italic",
         [](Canvas& g) {
             TextBars(g, 3, 6, {18, 14, 17}, 6, 2, kInk, 2.2);
         }},
        {"font_style_underlined",
         [](Canvas& g)
         {
             TextBars(g, 4, 5, {16, 12}, 6, 1.5);
             g.Seg(2, 19, 22, 19, kBlue, 2.5);
         }},
        // Panel tabs and the element-set filter of the settings panel.
        {"tab_part", [](Canvas& g) { Cube(g, 12, 12, 9, {}); }},
        {"tab_elements",
         [](Canvas& g)
         {
             g.Poly(Points({{4, 6}, {18, 3}, {21, 18}, {6, 21}}), kPaleBlue, kInk);
             for (const QPointF n :
                  {QPointF(4, 6), QPointF(18, 3), QPointF(21, 18), QPointF(6, 21)})
                 g.Dot(n.x(), n.y(), 2.2, kLightOrange, kOrange);
         }},
        {"tab_nodes",
         [](Canvas& g)
         {
             for (const QPointF n : {QPointF(3, 5), QPointF(21, 7), QPointF(7, 21)})
             {
                 g.Seg(12, 12, n.x(), n.y(), kGrey, 1.5);
                 g.Dot(n.x(), n.y(), 2, kLightGrey, kInk);
             }
             g.Dot(12, 12, 4, kLightOrange, kOrange.darker(120));
         }},
        {"set_draw_style_all",
         [](Canvas& g)
         {
             g.Box(1, 1, 12, 12, kLightBlue, kBlue);
             g.Box(6.5, 6.5, 17.5, 17.5, kLightGreen, kGreen);
             g.Box(12, 12, 23, 23, kLightOrange, kOrange);
         }},
        {"set_draw_style_visible",
         [](Canvas& g)
         {
             g.Box(1, 1, 12, 12, kLightBlue, kBlue);
             g.Box(6, 6, 17, 17, kLightGreen, kGreen);
             Eye(g, 14.5, 18.5, 8.5, false);
         }},
        {"set_draw_style_invisible",
         [](Canvas& g)
         {
             g.Use(Qt::NoBrush, kGrey, 1, Qt::DashLine);
             g.p.drawRect(QRectF(g.C(1, 1), g.C(12, 12)));
             g.p.drawRect(QRectF(g.C(6, 6), g.C(17, 17)));
             Eye(g, 14.5, 18.5, 8.5, true);
         }},
        // Draw styles of the parts: the cube as each style shows it.
        {"draw_style_surface", [](Canvas& g) { Cube(g, 12, 12, 10, {.edges = kNone}); }},
        {"draw_style_meshlines",
         [](Canvas& g) { Cube(g, 12, 12, 10, {.mesh = 3, .meshColor = kInk}); }},
        {"draw_style_meshoutlines",
         [](Canvas& g)
         {
             Cube(g, 12, 12, 10, {.edges = kNone});
             Cube(g, 12, 12, 10, {.filled = false, .edges = kInk, .edgeWidth = 2});
         }},
        {"draw_style_lines",
         [](Canvas& g) {
             Cube(g, 12, 12, 10, {.filled = false, .mesh = 3, .meshColor = kBlue, .hidden = kGrey});
         }},
        {"draw_style_outlines",
         [](Canvas& g) { Cube(g, 12, 12, 10, {.filled = false, .hidden = kGrey}); }},
        {"draw_style_hiddenlines",
         [](Canvas& g) {
             Cube(g, 12, 12, 10,
                  {.top = Qt::white, .front = Qt::white, .right = Qt::white, .mesh = 3});
         }},
        {"draw_style_points",
         [](Canvas& g)
         {
             Cube(g, 12, 12, 10,
                  {.filled = false,
                   .edges = kLightGrey,
                   .mesh = 2,
                   .meshColor = kNone,
                   .nodes = kBlue});
         }},
        {"draw_style_visible",
         [](Canvas& g)
         {
             Cube(g, 9, 9, 8, {});
             Eye(g, 15, 18, 8.5, false);
         }},
        {"draw_style_invisible",
         [](Canvas& g)
         {
             Cube(g, 9, 9, 8, {.filled = false, .edges = kGrey, .edgeStyle = Qt::DashLine});
             Eye(g, 15, 18, 8.5, true);
         }},
    };
    return table;
}
} // namespace

bool DrawPictogram(QPainter& painter, const QString& name, int logicalSize)
{
    Canvas g(painter, logicalSize);
    if (name.startsWith("viewports_"))
    {
        Viewports(g, name.mid(10));
        return true;
    }
    if (name.startsWith("view_from_"))
    {
        ViewFrom(g, name.back().toLatin1() - 'x', name.contains("_pos_"));
        return true;
    }
    const auto& table = Pictograms();
    const auto it = table.find(name);
    if (it == table.end())
        return false;
    it->second(g);
    return true;
}
