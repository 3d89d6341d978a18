// Generates the polygon font's glyph table (api/render/BKOPolygonFontData.cpp) from the
// outlines of Liberation Sans, tessellated with the GLU tessellator:
//
//   build/tools/MakePolygonFont api/render/BKOPolygonFontData.cpp
//
// Coordinates are whole units of 2048 per em, so every stored float is exact. The face's
// vertical zones are mapped onto the metrics the font is drawn with (capitals 1466, lower
// case 1062 to 1086, descenders -431), and the glyphs of kFitted are fitted to their boxes.
// Each glyph is moved to start at x = 0; its triangles are listed clockwise seen from +z.
#include "KavFont.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kUnitsPerEm = 2048;
constexpr int kCurveSegments = 8;
// Units by which the simplified contours may leave the flattened outline.
constexpr double kTolerance = 12;

struct Point
{
    double x, y;
};

// Face zone -> drawn zone, in units; outside the ends the map continues with slope 1.
constexpr std::array<Point, 9> kZones = {{
    {-434, -431},
    {-425, -431},
    {-20, -25},
    {0, 0},
    {1082, 1062},
    {1102, 1086},
    {1409, 1466},
    {1430, 1472},
    {1484, 1491},
}};

// Glyphs fitted to a given box (units): x from 0 to width, y from y0 to y1.
struct Fit
{
    char c;
    int width, y0, y1;
};
constexpr Fit kFitted[] = {
    {'!', 223, 0, 1466},     {'-', 553, 440, 621},   {'.', 205, 0, 205},    {'0', 956, -25, 1472},
    {'@', 1894, -431, 1493}, {'I', 194, 0, 1466},    {'M', 1399, 0, 1466},  {'W', 1885, 0, 1466},
    {'g', 936, -431, 1086},  {'j', 408, -431, 1466}, {'~', 1023, 557, 885},
};

double MapZone(double y)
{
    if (y <= kZones.front().x)
        return y - kZones.front().x + kZones.front().y;
    for (size_t i = 1; i < kZones.size(); ++i)
        if (y <= kZones[i].x)
        {
            const Point& a = kZones[i - 1];
            const Point& b = kZones[i];
            return a.y + (y - a.x) * (b.y - a.y) / (b.x - a.x);
        }
    return y - kZones.back().x + kZones.back().y;
}

double DistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSq = dx * dx + dy * dy;
    double t = lengthSq > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Douglas-Peucker over points first..last of a chain: marks the points to keep so that no
// dropped point lies farther than the tolerance from the simplified chain.
void MarkKept(const std::vector<Point>& chain, size_t first, size_t last, double tolerance,
              std::vector<bool>& keep)
{
    if (last <= first + 1)
        return;
    size_t farthest = first;
    double distance = -1;
    for (size_t i = first + 1; i < last; ++i)
    {
        const double d = DistanceToSegment(chain[i], chain[first], chain[last]);
        if (d > distance)
        {
            distance = d;
            farthest = i;
        }
    }
    if (distance <= tolerance)
        return;
    keep[farthest] = true;
    MarkKept(chain, first, farthest, tolerance, keep);
    MarkKept(chain, farthest, last, tolerance, keep);
}

// Simplifies a closed contour. The points where it reaches its extremes in x and y are kept,
// so that the glyph's box and its zones stay exact.
void Simplify(std::vector<Point>& contour, double tolerance)
{
    if (contour.size() <= 3)
        return;
    size_t extremes[4] = {0, 0, 0, 0};
    for (size_t i = 1; i < contour.size(); ++i)
    {
        const Point& p = contour[i];
        if (p.x < contour[extremes[0]].x)
            extremes[0] = i;
        if (p.x > contour[extremes[1]].x)
            extremes[1] = i;
        if (p.y < contour[extremes[2]].y)
            extremes[2] = i;
        if (p.y > contour[extremes[3]].y)
            extremes[3] = i;
    }
    std::vector<size_t> anchors(std::begin(extremes), std::end(extremes));
    std::sort(anchors.begin(), anchors.end());
    anchors.erase(std::unique(anchors.begin(), anchors.end()), anchors.end());
    // The chain runs once round from the first anchor back to it.
    std::vector<Point> chain;
    for (size_t k = 0; k <= contour.size(); ++k)
        chain.push_back(contour[(anchors[0] + k) % contour.size()]);
    std::vector<bool> keep(chain.size(), false);
    std::vector<size_t> marks;
    for (size_t a : anchors)
        marks.push_back(a - anchors[0]);
    marks.push_back(contour.size());
    for (size_t k = 0; k + 1 < marks.size(); ++k)
    {
        keep[marks[k]] = true;
        MarkKept(chain, marks[k], marks[k + 1], tolerance, keep);
    }
    std::vector<Point> kept;
    for (size_t i = 0; i < contour.size(); ++i)
        if (keep[i])
            kept.push_back(chain[i]);
    if (kept.size() >= 3)
        contour.swap(kept);
}

struct Tessellation
{
    std::deque<std::array<double, 3>> vertices; // stable addresses for GLU
    std::vector<const double*> current;
    std::vector<std::array<Point, 3>> triangles;
    bool failed = false;
};

void OnVertex(void* vertex, void* user)
{
    auto* t = static_cast<Tessellation*>(user);
    t->current.push_back(static_cast<const double*>(vertex));
    if (t->current.size() == 3)
    {
        t->triangles.push_back({{{t->current[0][0], t->current[0][1]},
                                 {t->current[1][0], t->current[1][1]},
                                 {t->current[2][0], t->current[2][1]}}});
        t->current.clear();
    }
}

void OnBegin(GLenum type, void* user)
{
    auto* t = static_cast<Tessellation*>(user);
    if (type != GL_TRIANGLES)
        t->failed = true;
    t->current.clear();
}

// An edge-flag callback makes the tessellator emit separate triangles only.
void OnEdgeFlag(GLboolean, void*) {}

void OnCombine(const GLdouble coords[3], void* [4], const GLfloat[4], void** out, void* user)
{
    auto* t = static_cast<Tessellation*>(user);
    t->vertices.push_back({std::round(coords[0]), std::round(coords[1]), 0.0});
    *out = t->vertices.back().data();
}

void OnError(GLenum, void* user)
{
    static_cast<Tessellation*>(user)->failed = true;
}

// Triangles of the contours (units), non-zero winding as the face fills them.
bool Tessellate(const std::vector<std::vector<Point>>& contours,
                std::vector<std::array<Point, 3>>& out)
{
    Tessellation t;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return false;
    using Callback = _GLUfuncptr;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &t);
    for (const std::vector<Point>& contour : contours)
    {
        gluTessBeginContour(tess);
        for (const Point& p : contour)
        {
            t.vertices.push_back({p.x, p.y, 0.0});
            gluTessVertex(tess, t.vertices.back().data(), t.vertices.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    out.clear();
    for (std::array<Point, 3> tri : t.triangles)
    {
        const double area2 = (tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) -
                             (tri[2].x - tri[0].x) * (tri[1].y - tri[0].y);
        if (area2 == 0)
            continue;
        if (area2 > 0)
            std::swap(tri[1], tri[2]);
        out.push_back(tri);
    }
    return !t.failed;
}

std::string Number(double units)
{
    char buffer[32];
    const float value = static_cast<float>(units / kUnitsPerEm);
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string s(buffer, result.ptr);
    if (s == "-0" || s == "0")
        return "0";
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s + "f";
}

struct Glyph
{
    std::vector<std::array<Point, 3>> triangles;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

bool MakeGlyph(KavFont& font, char c, Glyph& glyph)
{
    std::vector<KavOutlineContour> outline;
    if (!font.GetGlyphOutline(static_cast<unsigned char>(c), kCurveSegments, outline, nullptr))
        return false;
    std::vector<std::vector<Point>> contours;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const KavOutlineContour& contour : outline)
    {
        contours.emplace_back();
        for (const KavOutlinePoint& p : contour)
        {
            const Point u = {std::round(p.x * kUnitsPerEm), std::round(p.y * kUnitsPerEm)};
            contours.back().push_back(u);
        }
        Simplify(contours.back(), kTolerance);
        for (const Point& u : contours.back())
        {
            x0 = std::min(x0, u.x);
            x1 = std::max(x1, u.x);
            y0 = std::min(y0, u.y);
            y1 = std::max(y1, u.y);
        }
    }
    const Fit* fit = nullptr;
    for (const Fit& f : kFitted)
        if (f.c == c)
            fit = &f;
    for (std::vector<Point>& contour : contours)
    {
        for (Point& p : contour)
        {
            if (fit)
            {
                p.x = (p.x - x0) * fit->width / (x1 - x0);
                p.y = fit->y0 + (p.y - y0) * (fit->y1 - fit->y0) / (y1 - y0);
            }
            else
            {
                p.x -= x0;
                p.y = MapZone(p.y);
            }
            p.x = std::round(p.x);
            p.y = std::round(p.y);
        }
        // Points that the rounding made coincide with their neighbour.
        contour.erase(std::unique(contour.begin(), contour.end(),
                                  [](const Point& a, const Point& b)
                                  { return a.x == b.x && a.y == b.y; }),
                      contour.end());
    }
    if (!Tessellate(contours, glyph.triangles) || glyph.triangles.empty())
        return false;
    glyph.x0 = glyph.y0 = 1e9;
    glyph.x1 = glyph.y1 = -1e9;
    for (const auto& tri : glyph.triangles)
        for (const Point& p : tri)
        {
            glyph.x0 = std::min(glyph.x0, p.x);
            glyph.x1 = std::max(glyph.x1, p.x);
            glyph.y0 = std::min(glyph.y0, p.y);
            glyph.y1 = std::max(glyph.y1, p.y);
        }
    return glyph.x0 == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: MakePolygonFont OUTPUT.cpp\n");
        return 2;
    }
    KavLogFont lf;
    lf.faceName = "Liberation Sans";
    std::unique_ptr<KavFont> font(KavFont::Create(lf));
    if (!font || font->GetFamilyName() != "Liberation Sans")
    {
        std::fprintf(stderr, "MakePolygonFont: Liberation Sans is not installed\n");
        return 1;
    }
    std::vector<Glyph> glyphs(126 - 33 + 1);
    for (int c = 33; c <= 126; ++c)
        if (!MakeGlyph(*font, static_cast<char>(c), glyphs[c - 33]))
        {
            std::fprintf(stderr, "MakePolygonFont: glyph %d failed\n", c);
            return 1;
        }
    std::string out;
    out += "// Generated by tools/polyfont/MakePolygonFont from Liberation Sans; do not edit.\n";
    out += "// clang-format off\n";
    out += "#include \"BKOPolygonFontTable.h\"\n\n";
    out += "const float g_afBKPolygonFontVertices[] = {\n";
    size_t total = 0;
    std::string entries;
    for (int c = 33; c <= 126; ++c)
    {
        const Glyph& g = glyphs[c - 33];
        char line[160];
        std::snprintf(line, sizeof(line), "    {%zu, %zu, %s, %s, %s, %s}, // '%c'\n",
                      g.triangles.size(), total * 9, Number(g.x0).c_str(), Number(g.x1).c_str(),
                      Number(g.y0).c_str(), Number(g.y1).c_str(), c);
        entries += line;
        out += "    // '" + std::string(1, static_cast<char>(c)) + "'\n";
        for (const auto& tri : g.triangles)
        {
            out += "   ";
            for (const Point& p : tri)
                out += " " + Number(p.x) + ", " + Number(p.y) + ", 0,";
            out += "\n";
        }
        total += g.triangles.size();
    }
    out += "};\n\n";
    out += "const int g_iBKPolygonFontNumFloats =\n";
    out += "    static_cast<int>(sizeof(g_afBKPolygonFontVertices) / sizeof(float));\n\n";
    out += "const BKPolygonFontTableEntry g_aBKPolygonFontTable[BK_POLYGON_FONT_NUM_CHARS] = {\n";
    out += entries;
    out += "};\n";
    FILE* file = std::fopen(argv[1], "wb");
    if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size() || std::fclose(file))
    {
        std::fprintf(stderr, "MakePolygonFont: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%zu triangles for 94 characters\n", total);
    return 0;
}
