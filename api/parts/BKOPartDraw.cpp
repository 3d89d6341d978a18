// Drawing of a display part: surfaces in part colour and with fringes, lines, points,
// mesh, highlight, vectors, normals and contour lines.
#include "BKOPart.h"

void BKPart::Draw(BKDrawContext&, const BKPartViewSettings&, bool, bool, int) {}
void BKPart::DrawExpandedElements(BKDrawContext&, const BKPartViewSettings&, bool) {}
void BKPart::DrawTransparentPolygons(BKDrawContext&, const BKPartViewSettings&, const BKIntArray&)
{
}
void BKPart::DrawSingleColor(BKDrawContext&, const BKPartViewSettings&, bool, int,
                             const BKIntArray*)
{
}
void BKPart::DrawPolygons(BKDrawContext&, const BKPartViewSettings&, int) {}
void BKPart::DrawUniformPolygons(BKDrawContext&, const BKPartViewSettings&, int) {}
void BKPart::DrawPolygonList(BKDrawContext&, const BKIntArray&, const BKPartViewSettings&) {}
void BKPart::DrawPolygonsPlain(BKDrawContext&) {}
bool BKPart::SetupTextureMapping(BKDrawContext&)
{
    return false;
}
void BKPart::DrawMeshLines(BKDrawContext&, const BKPartViewSettings&, bool) {}
void BKPart::DrawUndeformedMesh(BKDrawContext&, const BKPartViewSettings&) {}
void BKPart::DrawPartHighlight(BKDrawContext&, const BKPartViewSettings&) {}
void BKPart::DrawHighlightedItems(BKDrawContext&, const BKPartViewSettings&) {}
void BKPart::DrawFringes(BKDrawContext&, const BKPartViewSettings&, bool, const BKIntArray*) {}
void BKPart::DrawFringePolygons(BKDrawContext&, const BKPartColorLegend&, bool,
                                const BKPartViewSettings&)
{
}
void BKPart::DrawFringePolygonList(BKDrawContext&, const BKPartColorLegend&, bool,
                                   const BKIntArray&, const BKPartViewSettings&)
{
}
void BKPart::DrawFringePolygonsVBO(BKDrawContext&, const BKPartColorLegend&,
                                   const BKPartViewSettings&)
{
}
void BKPart::DrawPolygonsVBO(BKDrawContext&, const BKPartViewSettings&, int) {}
bool BKPart::FillFringeArrays(int, int, const BKPartColorLegend&, float*, int, float*, int, bool,
                              float*, int, int& count) const
{
    count = 0;
    return false;
}
bool BKPart::FillVertexNormalArrays(int, int, float*, int, float*, int, bool, int& count) const
{
    count = 0;
    return false;
}
void BKPart::UpdateFringeVisibility() {}
void BKPart::BeginLineDrawing(BKDrawContext&) {}
void BKPart::EndLineDrawing(BKDrawContext&) {}
bool BKPart::IsDimmed(const BKDrawContext&) const
{
    return false;
}
void BKPart::DrawEdges(BKDrawContext&, const BKPartViewSettings&, bool, int) {}
void BKPart::DrawFringeEdges(BKDrawContext&, const BKPartViewSettings&, const BKPartColorLegend&,
                             bool)
{
}
void BKPart::DrawPoints(BKDrawContext&, bool, int) {}
void BKPart::DrawFringePoints(BKDrawContext&, const BKPartColorLegend&, bool) {}
void BKPart::DrawComplementMesh(BKDrawContext&, const BKPartViewSettings&) {}
void BKPart::DrawVectors(BKDrawContext&, const BKPartColorLegend*) {}
void BKPart::DrawNormals(BKDrawContext&) {}
void BKPart::DrawContourLines(BKDrawContext&, const BKPartViewSettings&) {}
void BKPart::DrawShrunkenPolygons(BKDrawContext&, const BKRGBColor&, bool, bool) {}
