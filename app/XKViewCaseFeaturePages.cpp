// The information pages of items on iso surfaces, cut planes and cut surfaces: the
// feature-part page, the point page and the polygon page.
#include "XKViewCase.h"

#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOFrame.h"
#include "BKOIFSGeometry.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOSelection.h"

#include <cfloat>

namespace
{
// The definition of the feature when it is of the kind, else null.
template <class S> const S* DefinitionOf(const BKDisplaySurfaceFeature* feature)
{
    // Casting a null pointer gives null, so callers may pass a missing feature and simply get no
    // definition.
    const auto* typed = dynamic_cast<const BKDisplaySurfaceFeatureOf<S>*>(feature);
    return typed ? &typed->GetDefinition() : nullptr;
}

const BKDatabaseMetaData* MetaDataOf(const BKFrameSet& frameSet)
{
    const BKDatabase* database = frameSet.GetDatabase();
    return database ? database->GetMetaData() : nullptr;
}

// The name of the first info with the result id, null when there is none.
const BKString* InfoName(const BKDataResultInfoINPArray* infos, int id)
{
    // The id -1 stands for no result and is not looked up. A null list is accepted too, so callers
    // need not check the metadata first.
    const BKDataResultInfo* info = infos && id != -1 ? infos->GetByID(id) : nullptr;
    // The pointer leads into the metadata entry and is no copy, so it is good only as long as that
    // entry exists.
    return info ? &info->m_sName : nullptr;
}

// The feature's display part of the item, or null.
const BKPart* PartOfItem(const BKDisplaySurfaceFeature* feature, const BKSelectItem& item)
{
    // The first number of the pair is the index among the feature's display parts. The second is
    // the source part's ID, which sourcePartRow uses, so the two must not be exchanged.
    const int index = item.m_part.first;
    return feature && index >= 0 && index < feature->GetNumParts() ? feature->GetPart(index)
                                                                   : nullptr;
}
} // namespace

BKString XKViewCase::featureName(const BKSelectItem& item,
                                 const BKDisplaySurfaceFeature* feature) const
{
    // The item's part type and the feature are both checked. A definition that matches none of the
    // three kinds below ends at the same text as an unknown type.
    const bool known = item.m_ucPartType == BK_PART_TYPE_ISO_SURFACE ||
                       item.m_ucPartType == BK_PART_TYPE_CUT_PLANE ||
                       item.m_ucPartType == BK_PART_TYPE_CUT_SURFACE;
    if (!known || !feature)
        return translated("Unknown feature part.");
    if (const auto* plane = DefinitionOf<BKCutPlaneSettings>(feature))
        return escapedText(plane->GetDescription());
    if (const auto* iso = DefinitionOf<BKIsoSurfaceSettings>(feature))
        return escapedText(iso->GetDescription());
    if (const auto* surface = DefinitionOf<BKCutSurfaceSettings>(feature))
        return escapedText(surface->GetDescription());
    return translated("Unknown feature part.");
}

BKString XKViewCase::sourcePartRow(const BKSelectItem& item) const
{
    const BKDatabaseMetaData* meta = MetaDataOf(*this);
    // The part is found by geometry ID and source part ID together. Without metadata or a matching
    // part the row reads "N/A" and carries no link.
    const BKDataFEMPartInfo* info =
        meta ? meta->GetPartInfo(BKIntPair(item.m_iGeometryID, item.m_part.second)) : nullptr;
    if (!info)
        return valueRow(translated("Source Part"), translated("N/A"));
    // The third argument makes the value a link. A part with ID 7 gets the target "PART,7".
    return valueRow(translated("Source Part"), escapedText(info->m_sName),
                    BKString::Formatted(u"PART,%d", info->m_iID));
}

BKString XKViewCase::featurePartPage(const BKSelectItem& item) const
{
    const BKFrame* frame = frameAt(item.m_frame.first);
    if (!frame)
        return translated("<p>No Frame</p>");
    // The feature may be null. Then no definition matches below, and the page holds only its title
    // and a table without values.
    const BKDisplaySurfaceFeature* feature = displayFeature(*frame, item);
    BKString page = titleTable(BKString::Formatted(u"%s %s", translated("Part").GetText(),
                                                   featureName(item, feature).GetText()));
    page += u"\n";
    page += valueTableStart();
    page += u"<tr>";
    // The page always has one open row: this helper fills it, closes it and opens the next. The
    // first row is opened before the helper and the last is closed after all the rows, so a new
    // row needs to bring only its cells.
    const auto row = [&page](const BKString& cells)
    {
        page += cells;
        page += u"</tr><tr>";
    };
    // Stays null when the feature is of no known kind. The common rows below depend on it, and a
    // definition also proves that the feature is not null when its parts are counted.
    const BKFeatureDefinition* definition = nullptr;
    const BKDatabaseMetaData* meta = MetaDataOf(*this);
    const BKDataResultInfoINPArray* scalars = meta ? &meta->m_apScalarInfo : nullptr;
    bool vectorsOnGrid = false;
    if (const auto* iso = DefinitionOf<BKIsoSurfaceSettings>(feature))
    {
        definition = iso;
        row(valueRow(translated("Type"), translated("Iso surface")));
        row(sourcePartRow(item));
        const BKString* isoScalar = InfoName(scalars, iso->GetIsoScalarResultID().first);
        row(valueRow(translated("Iso Scalar"),
                     isoScalar ? escapedText(*isoScalar) : translated("N/A")));
        row(valueRow(translated("Iso Value"), formatValue(iso->GetIsoValue())));
    }
    else if (const auto* plane = DefinitionOf<BKCutPlaneSettings>(feature))
    {
        definition = plane;
        // Only a cut plane can set this. For the other two kinds the vector row appears without
        // the grid remark.
        vectorsOnGrid = plane->GetComputeGrid();
        row(valueRow(translated("Type"), translated("Cut plane")));
        row(sourcePartRow(item));
        row(valueRow(translated("Position"), formatVector(plane->GetPosition(), false)));
        row(valueRow(translated("Normal"), formatVector(plane->GetNormal(), false)));
    }
    else if (const auto* surface = DefinitionOf<BKCutSurfaceSettings>(feature))
    {
        definition = surface;
        row(valueRow(translated("Type"), translated("Cut surface")));
        row(sourcePartRow(item));
    }
    if (definition)
    {
        // The mapped results get a row only when their name is found, unlike the iso scalar above,
        // which shows "N/A" instead.
        if (const BKString* name = InfoName(scalars, definition->GetMapScalarResultID().first))
            row(valueRow(translated("Scalar"), escapedText(*name)));
        if (const BKString* name = InfoName(meta ? &meta->m_apVectorInfo : nullptr,
                                            definition->GetMapVectorResultID().first))
        {
            BKString text = escapedText(*name);
            if (vectorsOnGrid)
            {
                // The break is added after the name was escaped. Escaping the joined text would
                // show the tag as letters.
                text += u"<br>";
                text += translated("computed on grid");
            }
            row(valueRow(translated("Vector"), text));
        }
        if (const BKString* name = InfoName(scalars, definition->GetContourLinesResultID().first))
            row(valueRow(translated("Contour Lines"), escapedText(*name)));
        int nodes = 0;
        int polygons = 0;
        int connects = 0;
        // The counts cover all display parts of the feature, not just the picked one. Two parts
        // with 100 and 50 nodes show 150.
        for (int i = 0; i < feature->GetNumParts(); ++i)
            if (const BKPart* part = feature->GetPart(i))
            {
                nodes += part->GetNumNodes();
                polygons += part->GetNumPolygons();
                connects += part->GetNumPolygonNodes();
            }
        const std::pair<const char*, int> counts[] = {
            {"Num Nodes", nodes}, {"Num Polygons", polygons}, {"Num Connects", connects}};
        // Totals of zero get no row, so a feature without geometry shows none of the three. The
        // captions are translated here because the table holds only their source texts.
        for (const auto& [caption, total] : counts)
            if (total > 0)
                row(intValueRow(translated(caption), total));
    }
    page += u"</tr>";
    page += u"</table>";
    return page;
}

BKString XKViewCase::featurePointResults(const BKSelectItem& item, bool coloured) const
{
    // Both values start undefined because valuesAtFeaturePoint leaves them untouched when it
    // returns false. Its result is not needed then: the test below sees two undefined values and
    // the section is left out.
    float scalar = FLT_MAX;
    BKVector vector;
    vector.SetUndefined();
    valuesAtFeaturePoint(item, scalar, vector);
    if (BKIsUndefinedFloat(scalar) && BKIsUndefinedVector(vector))
        return BKString();
    const BKFrame* frame = frameAt(item.m_frame.first);
    // The part is fetched again because the interpolation hands back values only, while the names
    // and the legend need the result IDs stored with the part.
    const BKPart* part = frame ? PartOfItem(displayFeature(*frame, item), item) : nullptr;
    BKString page = sectionTitle(translated("Referenced Results"));
    page += valueTableStart();
    page += BKString::Formatted(
        u"<tr><td bgcolor=#ececec><b>%s</b></td> <td bgcolor=#f7f7f7><b>%s</b></td></tr>",
        translated("Result").GetText(), translated("Value").GetText());
    if (!BKIsUndefinedFloat(scalar))
    {
        const BKPartScalarResult* result = part ? part->GetScalarResult() : nullptr;
        // Without a scalar result the pair of -1 is the undefined id, for which resultName gives
        // "N/A".
        const BKIntPair ids = result ? result->GetResultIDs() : BKIntPair(-1, -1);
        page +=
            BKString::Formatted(u"<tr><td bgcolor=#f2f2f2>%s</td> <td bgcolor=#fcfcfc>%s</td></tr>",
                                resultName(0, ids).GetText(),
                                formatResultValue(applyLegendScaling(scalar, ids), true).GetText());
    }
    if (!BKIsUndefinedVector(vector))
    {
        // Result 0 is the one whose vectors valuesAtFeaturePoint interpolated, so this name
        // belongs to the value shown beside it.
        const BKPartVectorResult* result =
            part && part->GetNumVectorResults() > 0 ? part->GetVectorResult(0) : nullptr;
        const BKDatabaseMetaData* meta = MetaDataOf(*this);
        const BKString* name = InfoName(meta ? &meta->m_apVectorInfo : nullptr,
                                        result ? result->GetResultIDs().first : -1);
        const BKString nameText = name ? escapedText(*name) : translated("N/A");
        // Either format takes the same two texts in the same order, name and then value, so a
        // change to one row layout has to keep the arguments of the other.
        page += BKString::Formatted(coloured ? u"<tr><td bgcolor=#f2f2f2>%s</td> <td "
                                               u"bgcolor=#fcfcfc>%s</td></tr>"
                                             : u"<tr><td>%s</td> <td>%s</td></tr>",
                                    nameText.GetText(), formatVector(vector, true).GetText());
    }
    page += u"</table>";
    return page;
}

BKString XKViewCase::sourceRows(const BKSelectItem& item) const
{
    const BKDatabaseMetaData* meta = MetaDataOf(*this);
    const bool known =
        meta && meta->GetPartInfo(BKIntPair(item.m_iGeometryID, item.m_part.second)) != nullptr;
    // The label is built even when the part is unknown, but it is shown only as a link, and the
    // link needs the source part's ID. Otherwise the cell reads "N/A".
    const BKString label =
        BKFormatElementID(item.m_element.second, item.m_element.first, item.m_part.first);
    BKString rows =
        valueRow(translated("Source Element"),
                 known ? itemLink(u"ELEMENT", label, item.m_part.second) : translated("N/A"));
    rows += u"</tr><tr>";
    rows += sourcePartRow(item);
    // Closes the row and the table that the caller opened. The caller must have started both, and
    // can add no more rows to that table afterwards.
    rows += u"</tr></table><br>";
    return rows;
}

BKString XKViewCase::pointPage(const BKSelectItem& item, bool withTitle) const
{
    const BKFrame* frame = frameAt(item.m_frame.first);
    if (!frame)
        return translated("<p>No Frame</p>");
    BKString page;
    // Without the title the page starts directly with its table.
    if (withTitle)
        page = titleTable(
            BKString::Formatted(u"%s %s", translated("Point on ").GetText(),
                                featureName(item, displayFeature(*frame, item)).GetText()));
    page += valueTableStart();
    page += u"<tr>";
    // The coordinate row has to come before the source rows, since those end the table. The
    // results that follow open a table of their own.
    page += coordinateRow(translated("Coordinate"), item.m_v3DCoordinate);
    page += u"</tr><tr>";
    page += sourceRows(item);
    page += featurePointResults(item, true);
    return page;
}

BKString XKViewCase::polygonPage(const BKSelectItem& item, bool withTitle) const
{
    const BKFrame* frame = frameAt(item.m_frame.first);
    if (!frame)
        return translated("<p>No Frame</p>");
    // A missing feature does not stop the page: the title then names an unknown feature part, and
    // the node table below gets no rows.
    const BKDisplaySurfaceFeature* feature = displayFeature(*frame, item);
    BKString page;
    if (withTitle)
        page = titleTable(BKString::Formatted(u"%s %s", translated("Polygon on ").GetText(),
                                              featureName(item, feature).GetText()));
    page += valueTableStart();
    page += u"<tr>";
    page += sourceRows(item);
    page += featurePointResults(item, false);

    page += u"<br>";
    page += sectionTitle(translated("Polygon Nodes"));
    page += valueTableStart();
    page += BKString::Formatted(
        u"<tr><td bgcolor=#ececec><b>%s</b></td> <td bgcolor=#f7f7f7><b>X</b></td> <td "
        u"bgcolor=#ececec><b>Y</b></td> <td bgcolor=#f7f7f7><b>Z</b></td></tr>",
        translated("Index").GetText());
    // Without the feature's part, its face set or the polygon the table keeps its head only.
    const BKPart* part = PartOfItem(feature, item);
    const BKPartIFS* ifs = part ? part->GetPartIFS() : nullptr;
    const BKDisplayNodes* drawn = part ? part->GetDrawNodes() : nullptr;
    const BKVectorArray* coordinates = drawn ? drawn->GetCoordinateArray() : nullptr;
    const int polygon = item.m_iPolygon;
    if (ifs && polygon >= 0 && polygon < ifs->GetNumPolygons())
    {
        const int* nodes = ifs->GetPolygonNodes(polygon);
        const BKString undefined = translated("Undefined");
        // The first column shows the corner's position in the polygon, not its node number. A
        // triangle on nodes 40, 41 and 57 is listed as 0, 1 and 2.
        for (int i = 0; i < ifs->GetPolygonNumNodes(polygon); ++i)
        {
            // A corner outside the coordinate array keeps its row and reads "Undefined" in all
            // three columns, so the number of rows still matches the polygon.
            const bool known = coordinates && nodes[i] >= 0 && nodes[i] < coordinates->GetCount();
            // The default vector only fills the variable for an unknown corner. Its components are
            // not printed, because each cell tests the same flag again.
            const BKVector p = known ? (*coordinates)[nodes[i]] : BKVector();
            page += BKString::Formatted(
                u"<tr><td bgcolor=#f2f2f2>%d</td> <td bgcolor=#fcfcfc>%s</td> <td "
                u"bgcolor=#f2f2f2>%s</td> <td bgcolor=#fcfcfc>%s</td></tr>",
                i, (known ? formatValue(p.x) : undefined).GetText(),
                (known ? formatValue(p.y) : undefined).GetText(),
                (known ? formatValue(p.z) : undefined).GetText());
        }
    }
    page += u"</table>";
    return page;
}
