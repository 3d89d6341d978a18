// The information pages of items on the model: the entry point, the HTML building blocks
// every page uses, and the part, node and element pages.
#include "XKViewCase.h"

#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKODisplayNodes.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOSelection.h"
#include "BKOSort.h"

#include <cfloat>

namespace
{
// Opens every table that spans the browser's width.
const char16_t* const kWideTable = u"<table border=0 cellpadding=2 cellspacing=0 width=100%>";
// Mappings of the results' data.
constexpr int kNodeMapping = 1;
constexpr int kSurfaceMapping = 4;
constexpr int kNoMapping = 99;

BKString ResultRow(const BKString& name, const BKString& value)
{
    return BKString::Formatted(u"<tr><td bgcolor=#f2f2f2>%s</td> <td bgcolor=#fcfcfc>%s</td></tr>",
                               name.GetText(), value.GetText());
}

// The result head row of "Result" and "Value".
BKString ResultHead(const BKString& result, const BKString& value)
{
    return BKString::Formatted(
        u"<tr><td bgcolor=#ececec><b>%s</b></td> <td bgcolor=#f7f7f7><b>%s</b></td></tr>",
        result.GetText(), value.GetText());
}

// The element's type, BK_ELEMENT_NULL when the elements name none the table knows.
int ElementTypeOf(const BKDataFEMElements& elements, int element)
{
    const int type = elements.GetElementType(element);
    return type >= 0 && type < BK_NUM_ELEMENT_TYPES ? type : BK_ELEMENT_NULL;
}

// How many of the element's nodes its node list holds: the type's count, fewer when the
// list ends before.
int ElementNodesHeld(const BKDataFEMElements& elements, int element)
{
    const int64_t start = elements.GetElementStart(element);
    const int64_t count = BKElementTypeTable[ElementTypeOf(elements, element)].m_iNumNodes;
    const int64_t held = elements.m_aiConnectivity.GetCount() - start;
    return start < 0 ? 0 : static_cast<int>(held < count ? (held > 0 ? held : 0) : count);
}

int ElementID(const BKDataFEMElements& elements, int element)
{
    const BKIntArray* ids = elements.m_paiElementIDs;
    return ids && element >= 0 && element < ids->GetCount() ? (*ids)[element] : -1;
}
} // namespace

BKString XKViewCase::escapedText(const BKString& text)
{
    BKString escaped;
    const char16_t* c = text.GetText();
    for (int i = 0; c && i < text.GetLength(); ++i)
    {
        switch (c[i])
        {
        case u'&':
            escaped += u"&amp;";
            break;
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        case u'\n':
            escaped += u"<br>";
            break;
        default:
            escaped += c[i];
            break;
        }
    }
    return escaped;
}

BKString XKViewCase::pageHeader(const BKString& title, bool showDetails)
{
    const BKString link =
        showDetails
            ? BKString::Formatted(u"<a href=\"#details\"><font color=#0000dd>%s</font></a>",
                                  translated("Show details").GetText())
            : BKString::Formatted(u"<a href=\"#nodetails\"><font color=#0000dd>%s</font></a>",
                                  translated("Hide details").GetText());
    BKString html = kWideTable;
    html += BKString::Formatted(
        u"<tr bgcolor=#dee3e7> <td align=left valign=center nowrap><font color=#314dad "
        u"size=5><b>%s</b></font></td> <td align=right valign=center>%s</td> </tr></table>",
        title.GetText(), link.GetText());
    return html;
}

BKString XKViewCase::titleTable(const BKString& title)
{
    BKString html = kWideTable;
    html += BKString::Formatted(u"<tr bgcolor=#dee3e7> <td valign=center nowrap><font "
                                u"color=#314dad size=5><b>%s%s</b></font></td> </tr></table>",
                                u"", title.GetText());
    return html;
}

BKString XKViewCase::sectionTitle(const BKString& title)
{
    BKString html = kWideTable;
    html +=
        BKString::Formatted(u"<tr bgcolor=#e7e7e7> <td align=left valign=center "
                            u"nowrap><font color=#314dad size=4><b>%s</b></font></td></tr></table>",
                            title.GetText());
    return html;
}

BKString XKViewCase::valueTableStart()
{
    return BKString(u"<table border=0 cellpadding=2 cellspacing=2>");
}

BKString XKViewCase::valueRow(const BKString& caption, const BKString& value,
                              const BKString& target, int span)
{
    const BKString spanText = span > 0 ? BKString::Formatted(u" colspan=%d", span) : BKString();
    if (target.IsEmpty())
        return BKString::Formatted(u"<td><font color=#555555>%s</font></td><td%s>%s</td>",
                                   caption.GetText(), spanText.GetText(), value.GetText());
    return BKString::Formatted(u"<td><font color=#555555>%s</font></td><td%s><a "
                               u"href=\"#%s\"><font color=#0000dd>%s</font></a></td>",
                               caption.GetText(), spanText.GetText(), target.GetText(),
                               value.GetText());
}

BKString XKViewCase::intValueRow(const BKString& caption, int value, const BKString& target)
{
    return valueRow(caption, BKString::Formatted(u"%d", value), target, 0);
}

BKString XKViewCase::indexOfRow(const BKString& caption, int number, int total)
{
    return valueRow(caption,
                    BKString::Formatted(u"%d %s %d", number, translated("of").GetText(), total));
}

BKString XKViewCase::coordinateRow(const BKString& caption, const BKVector& point) const
{
    return valueRow(caption,
                    BKIsUndefinedVector(point) ? translated("N/A") : formatVector(point, false));
}

BKString XKViewCase::itemLink(const BKString& kind, const BKString& label, int partID)
{
    const BKString target = BKString::Formatted(u"%s$%d", label.GetText(), partID);
    return BKString::Formatted(u"<a href=\"#%s,%s\"><font color=#0000dd>%s</font></a>",
                               kind.GetText(), target.GetText(), label.GetText());
}

BKString XKViewCase::elementImage(int elementType)
{
    // Without the closing bracket and with "source" for "src" the browser shows no image.
    return BKString::Formatted(u"<img src=\":/elements/%s.png\">",
                               escapedText(BKElementTypeGetName(elementType)).GetText());
}

BKString XKViewCase::resultName(int kind, const BKIntPair& ids) const
{
    if (ids.first == -1)
        return translated("N/A");
    const BKDatabase* database = GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const BKDataResultInfoINPArray* infos = !meta       ? nullptr
                                            : kind == 0 ? &meta->m_apScalarInfo
                                            : kind == 1 ? &meta->m_apVectorInfo
                                                        : &meta->m_apDisplacementInfo;
    const BKDataResultInfo* info = infos ? infos->GetByID(ids.first) : nullptr;
    BKString name =
        info && !info->m_sName.IsBlank() ? escapedText(info->m_sName) : translated("N/A");
    if (info && !info->m_sSubtitle.IsBlank())
        name += BKString::Formatted(u" - %s", escapedText(info->m_sSubtitle).GetText());
    return name;
}

BKString XKViewCase::infoPage(int kind, const BKSelectItem& item, bool details) const
{
    BKString page;
    if (item.m_ucPartType != BK_PART_TYPE_FEM)
    {
        if (kind == BK_PICK_ITEM_NODE)
            page = pointPage(item, true);
        else if (kind == BK_PICK_ITEM_ELEMENT)
            page = polygonPage(item, true);
        else if (kind == BK_PICK_ITEM_PART)
            page = featurePartPage(item);
    }
    else
    {
        const BKSelectionManager* selection = GetSelectionManager();
        const int type = selection ? selection->GetItemType() : BK_PICK_ITEM_NONE;
        const BKString text = item.FormatItemText(kind);
        if (type == BK_PICK_ITEM_NODE || type == BK_PICK_ITEM_ELEMENT)
            page =
                pageHeader(BKString::Formatted(u"%s: %s",
                                               (type == BK_PICK_ITEM_NODE ? translated("Node")
                                                                          : translated("Element"))
                                                   .GetText(),
                                               text.GetText()),
                           !details);
        if (kind == BK_PICK_ITEM_NODE)
            page += nodePage(item, details);
        else if (kind == BK_PICK_ITEM_ELEMENT)
            page += elementPage(item, details);
        else if (kind == BK_PICK_ITEM_PART)
            page += partPage(item.m_part.second, item.m_iFEMModelID, item.m_frame.first);
    }
    if (page.GetTrimmed().IsEmpty())
        page = titleTable(translated("No information available."));
    return page;
}

namespace
{
// The pieces of the model a page of an item reads, and the failure message of the first one
// missing.
struct ModelItem
{
    const BKPart* part = nullptr;
    const BKDataFEMPart* femPart = nullptr;
    const BKDataFEMModel* model = nullptr;
    const char* missing = nullptr;
};

ModelItem FindModelItem(const BKFrame* frame, int partIndex)
{
    ModelItem found;
    if (!frame)
        found.missing = "<p>No Frame</p>";
    else if (!(found.part = partIndex >= 0 && partIndex < frame->GetNumParts()
                                ? frame->GetPart(partIndex)
                                : nullptr))
        found.missing = "<p>No Part</p>";
    else if (!(found.femPart = found.part->GetDataPart()))
        found.missing = "<p>No FEM Part</p>";
    else if (!(found.model = found.part->GetFEMModel()))
        found.missing = "<p>No FEM Model</p>";
    return found;
}

// The part info's name and its link target, or the part's ID for both when the metadata
// has no info for it.
void PartNameAndTarget(const BKDataFEMPartInfo* info, int partID, BKString& name, BKString& target)
{
    name = info ? XKViewCase::escapedText(info->m_sName) : BKString::Formatted(u"%d", partID);
    target = BKString::Formatted(u"PART,%d", info ? info->m_iID : partID);
}
} // namespace

BKString XKViewCase::partPage(int partID, int femModelID, int frameIndex) const
{
    const BKFrame* frame = frameAt(frameIndex == -1 ? 0 : frameIndex);
    if (!frame)
        return translated("<p>No Frame</p>");
    if (partID < 0)
        return translated("<p>No Part ID</p>");
    const BKPart* part = frame->FindPart(BKPartKey(-1, femModelID, -1, partID));
    if (!part)
        return translated("<p>No Part</p>");
    if (!part->GetDataPart())
        return translated("<p>No FEM Part</p>");
    if (!part->GetFEMModel())
        return translated("<p>No FEM Model</p>");
    const BKDatabase* database = GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const BKIntPair ids(part->GetIDs().pair);
    const BKDataFEMPartInfo* info = meta ? meta->GetPartInfo(ids) : nullptr;
    const BKDataFEMElements* elements = part->GetDataPart()->GetElements();
    const bool withElements = elements && elements->GetNumElements() > 0;
    const BKString type = !withElements ? translated("N/A")
                          : elements->m_iElementType == BK_ELEMENT_NULL
                              ? translated("Multiple")
                              : BKElementTypeGetName(elements->m_iElementType);
    BKString name;
    BKString target;
    PartNameAndTarget(info, ids.second, name, target);

    BKString page =
        titleTable(BKString::Formatted(u"%s %s", translated("Part").GetText(), name.GetText()));
    page += u"\n";
    page += valueTableStart();
    if (info && !info->m_sDescription.IsBlank())
    {
        page += u"<tr>\n";
        page += valueRow(translated("Part Description"), escapedText(info->m_sDescription));
        page += u"</tr>\n";
    }
    page += u"<tr>\n";
    const BKString rows[] = {
        intValueRow(translated("Num Elements"), part->GetNumDataElements()),
        intValueRow(translated("Num Nodes"), part->GetNumNodes()),
        valueRow(translated("Element Type"), type),
        intValueRow(translated("Num Polygons"), part->GetNumPolygons()),
        intValueRow(translated("Num Connects"), part->GetNumPolygonNodes()),
        intValueRow(translated("Num Element Nodes"),
                    withElements ? elements->GetNumElementNodes(-1) : 0),
        indexOfRow(translated("Part Index"), part->GetIndex() + 1, frame->GetNumParts()),
    };
    for (const BKString& row : rows)
    {
        page += row;
        page += u"</tr><tr>\n";
    }
    page += u"</table>\n";
    return page;
}

BKString XKViewCase::nodePage(const BKSelectItem& item, bool details) const
{
    const ModelItem found = FindModelItem(frameAt(item.m_frame.first), item.m_part.first);
    if (found.missing)
        return translated(found.missing);
    const BKPart& part = *found.part;
    const BKDataFEMModel& model = *found.model;
    const int femIndex = found.femPart->GetIndex();
    const BKDatabase* database = GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const BKDataFEMPartInfo* info =
        meta ? meta->GetPartInfo(BKIntPair(part.GetIDs().pair)) : nullptr;
    const BKDataFEMElements* elements = found.femPart->GetElements();
    const int nodeIndex = item.m_node.first;
    BKNode node;
    BKVector position;
    position.SetUndefined();
    if (part.GetNodeCoordinate(nodeIndex, node, false))
        position = node.m_vCoordinate;
    BKString name;
    BKString target;
    PartNameAndTarget(info, part.GetIDs().pair.second, name, target);
    const BKString nodeText = item.FormatItemText(BK_PICK_ITEM_NODE);

    BKString page = valueTableStart();
    page += u"<tr>";
    page += valueRow(translated("ID"), nodeText);
    page += u"</tr><tr>";
    page += indexOfRow(translated("Index"), nodeIndex + 1, part.GetNumNodes());
    page += u"</tr><tr>";
    page += coordinateRow(translated("Coordinate"), position);
    page += u"</tr><tr>";
    page += valueRow(translated("Part"), name, target);
    page += u"</tr></table><br>";

    const BKFrameGenerator* generator = GetFrameGenerator();
    const BKIntPair fringeIDs = generator ? generator->GetFringeResultID() : BKIntPair(-1, -1);
    const BKDataScalarResult* fringe = model.GetScalarResult(fringeIDs);
    if (model.GetNumScalarResults() > 0 || model.GetNumVectorResults() > 0 ||
        model.GetNumDisplacements() > 0)
    {
        page += sectionTitle(translated("Referenced Results"));
        page += valueTableStart();
        page += ResultHead(translated("Result"), translated("Value"));
        const auto scalarRow = [&](const BKDataScalarResult& result)
        {
            BKIntPair ids;
            result.GetResultID(ids);
            const BKDataPartScalarResult* values = result.GetPartResult(femIndex);
            if (!values)
                return ResultRow(resultName(0, ids), translated("N/A"));
            bool interpolated = false;
            const float value = values->GetNodeValue(nodeIndex, &interpolated);
            if (values->GetNumValues() == 0 || BKIsUndefinedFloat(value))
                return ResultRow(resultName(0, ids), values->GetMapping() == kNodeMapping
                                                         ? translated("Undefined")
                                                         : translated("No nodal result"));
            return ResultRow(resultName(0, ids),
                             formatResultValue(applyLegendScaling(value, ids), interpolated));
        };
        if (fringe)
            page += scalarRow(*fringe);
        for (int i = 0; i < model.GetNumScalarResults(); ++i)
        {
            const BKDataScalarResult* result = model.GetScalarResultAt(i);
            BKIntPair ids;
            if (result && !(result->GetResultID(ids) == fringeIDs && fringe))
                page += scalarRow(*result);
        }
        for (int i = 0; i < model.GetNumVectorResults(); ++i)
        {
            const BKDataVectorResult* result = model.GetVectorResultAt(i);
            if (!result)
                continue;
            BKIntPair ids;
            result->GetResultID(ids);
            const BKDataPartVectorResult* values = result->GetPartResult(femIndex);
            const BKVectorArray* vectors = values ? values->GetVectors() : nullptr;
            page += ResultRow(resultName(1, ids),
                              vectors && nodeIndex >= 0 && nodeIndex < vectors->GetCount()
                                  ? formatVector((*vectors)[nodeIndex], false)
                                  : translated("Undefined"));
        }
        const BKNodes* undisplaced = BKDisplayNodes::GetNodes(part.GetDisplayNodes());
        for (int i = 0; i < model.GetNumDisplacements(); ++i)
        {
            const BKDataDisplacements* result = model.GetDisplacementAt(i);
            const BKDataPartDisplacements* displaced =
                result ? result->GetPartDisplacements(femIndex) : nullptr;
            const BKNodes* moved = BKDataPartDisplacements::GetNodes(displaced);
            if (!moved || moved->GetNumNodes() < 1)
                continue;
            // A node the lists do not hold or a scale of 0 has no displacement to show.
            const float scale = displaced->GetScaleFactor();
            const bool held = nodeIndex >= 0 && nodeIndex < moved->GetNumNodes() && undisplaced &&
                              nodeIndex < undisplaced->GetNumNodes();
            BKString value = translated("Undefined");
            if (held && scale != 0.0f)
            {
                const BKVector offset = ((*moved->GetCoordinates())[nodeIndex] -
                                         (*undisplaced->GetCoordinates())[nodeIndex]) /
                                        scale;
                if (!BKIsUndefinedVector(offset))
                    value = formatVector(offset, false);
            }
            page += ResultRow(resultName(2, BKIntPair(result->GetID(), -1)), value);
        }
        page += u"</table><br>";
    }

    if (!details || !elements || elements->GetNumElements() == 0)
        return page;
    page += sectionTitle(BKString::Formatted(
        u"%s %s", translated("Connectivity for Node").GetText(), nodeText.GetText()));
    page += valueTableStart();
    const BKDataPartScalarResult* fringeValues = fringe ? fringe->GetPartResult(femIndex) : nullptr;
    if (fringeValues)
        page += BKString::Formatted(
            u"<tr><td bgcolor=#ececec><b>%s</b></td><td bgcolor=#f7f7f7><b>%s</b></td><td "
            u"bgcolor=#ececec><b>%s</b></td></tr>",
            translated("Element").GetText(), translated("Local Index").GetText(),
            resultName(0, fringeIDs).GetText());
    else
        page += BKString::Formatted(
            u"<tr><td bgcolor=#ececec><b>%s</b></td><td bgcolor=#f7f7f7><b>%s</b></td></tr>",
            translated("Element").GetText(), translated("Local Index").GetText());
    for (int e = 0; e < elements->GetNumElements(); ++e)
    {
        const int held = ElementNodesHeld(*elements, e);
        const int local =
            held > 0 ? BKFindNthInt(elements->GetElementNodes(e), held, nodeIndex, 1) : -1;
        if (local < 0)
            continue;
        const BKString label = BKFormatElementID(ElementID(*elements, e), e, item.m_part.first);
        const BKString link = itemLink(u"ELEMENT", label, item.m_part.second);
        const int count = BKElementTypeTable[ElementTypeOf(*elements, e)].m_iNumNodes;
        if (!fringeValues)
        {
            page += BKString::Formatted(
                u"<tr><td bgcolor=#f2f2f2>%s</td><td bgcolor=#fcfcfc>%d %s %d</td></tr>",
                link.GetText(), local + 1, translated("of").GetText(), count);
            continue;
        }
        bool interpolated = false;
        const float value = fringeValues->GetNumValues() > 0
                                ? fringeValues->GetElementValue(e, *elements, &interpolated)
                                : FLT_MAX;
        const BKString valueText =
            BKIsUndefinedFloat(value)
                ? translated("Undefined")
                : formatResultValue(applyLegendScaling(value, fringeIDs), interpolated);
        page += BKString::Formatted(u"<tr><td bgcolor=#f2f2f2>%s</td><td bgcolor=#fcfcfc>%d %s "
                                    u"%d</td><td bgcolor=#f2f2f2>%s</td></tr>",
                                    link.GetText(), local + 1, translated("of").GetText(), count,
                                    valueText.GetText());
    }
    page += u"</table>";
    return page;
}

BKString XKViewCase::elementPage(const BKSelectItem& item, bool details) const
{
    const ModelItem found = FindModelItem(frameAt(item.m_frame.first), item.m_part.first);
    if (found.missing)
        return translated(found.missing);
    const BKDataFEMElements* elements = found.femPart->GetElements();
    const int element = item.m_element.first;
    // An element the list does not hold has no page of its own.
    if (!elements || element < 0 || element >= elements->GetNumElements())
        return translated("<p>No FEM Elements</p>");
    const BKPart& part = *found.part;
    const BKDataFEMModel& model = *found.model;
    const int femIndex = found.femPart->GetIndex();
    const BKDatabase* database = GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const BKDataFEMPartInfo* info =
        meta ? meta->GetPartInfo(BKIntPair(part.GetIDs().pair)) : nullptr;
    const int type = ElementTypeOf(*elements, element);
    const int numNodes = BKElementTypeTable[type].m_iNumNodes;
    const int numFaces = BKElementTypeTable[type].m_iNumFaces;
    BKString name;
    BKString target;
    PartNameAndTarget(info, part.GetIDs().pair.second, name, target);
    BKString typeText = BKElementTypeGetName(type);
    if (details)
        typeText = BKString::Formatted(
            u"%s, %d %s, %d %s", typeText.GetText(), numNodes,
            (numNodes < 2 ? translated("node") : translated("nodes")).GetText(), numFaces,
            (numFaces == 1 ? translated("face") : translated("faces")).GetText());

    BKString page = valueTableStart();
    page += u"            <tr>\n";
    const BKString rows[] = {
        valueRow(translated("ID"), item.FormatItemText(BK_PICK_ITEM_ELEMENT)),
        indexOfRow(translated("Index"), element + 1, part.GetNumDataElements()),
        valueRow(translated("Part"), name, target),
    };
    for (const BKString& row : rows)
    {
        page += u"               ";
        page += row;
        page += u"\n            </tr>\n            <tr>\n";
    }
    page += u"               ";
    page += valueRow(translated("Type"), typeText);
    page += u"\n            </tr>\n            <tr>\n";
    page += valueRow(BKString(u"Image"), elementImage(type));
    page += u"            </tr>\n       </table><br>\n";

    const BKFrameGenerator* generator = GetFrameGenerator();
    const BKIntPair fringeIDs = generator ? generator->GetFringeResultID() : BKIntPair(-1, -1);
    const BKDataScalarResult* fringe = model.GetScalarResult(fringeIDs);
    if (model.GetNumScalarResults() > 0)
    {
        BKString body;
        const auto scalarRow = [&](const BKDataScalarResult& result)
        {
            BKIntPair ids;
            result.GetResultID(ids);
            const BKDataPartScalarResult* values = result.GetPartResult(femIndex);
            if (!values)
                return;
            bool interpolated = false;
            const float value = values->GetNumValues() > 0
                                    ? values->GetElementValue(element, *elements, &interpolated)
                                    : FLT_MAX;
            body +=
                ResultRow(resultName(0, ids),
                          BKIsUndefinedFloat(value)
                              ? translated("Undefined")
                              : formatResultValue(applyLegendScaling(value, ids), interpolated));
        };
        if (fringe)
            scalarRow(*fringe);
        for (int i = 0; i < model.GetNumScalarResults(); ++i)
        {
            const BKDataScalarResult* result = model.GetScalarResultAt(i);
            BKIntPair ids;
            if (result && !(result->GetResultID(ids) == fringeIDs && fringe))
                scalarRow(*result);
        }
        if (!body.IsEmpty())
        {
            page += sectionTitle(translated("Referenced Results"));
            page += valueTableStart();
            page += ResultHead(translated("Result"), translated("Value"));
            page += body;
            page += u"</table><br>";
        }
    }

    const BKDataPartScalarResult* fringeValues = fringe ? fringe->GetPartResult(femIndex) : nullptr;
    const BKDataResultInfo* fringeInfo =
        fringe && meta ? meta->m_apScalarInfo.GetByID(fringeIDs.first) : nullptr;
    const int fringeMapping = fringeInfo ? fringeInfo->m_mapping : kNoMapping;
    if (!details)
        return page;
    page += elementNodesTable(item, part, *found.femPart, fringeValues, fringeInfo);
    page += u"<br>";
    if (numFaces <= 1)
        return page;
    page += sectionTitle(translated("Surfaces"));
    page += valueTableStart();
    const bool surfaceValues = fringeMapping == kSurfaceMapping;
    if (surfaceValues)
        page += BKString::Formatted(u"<tr><td bgcolor=#ececec><b>%s</b></td> <td "
                                    u"bgcolor=#f7f7f7><b>%s</b></td> <td "
                                    u"bgcolor=#ececec><b>%s</b></td></tr>",
                                    translated("Surface").GetText(),
                                    escapedText(fringeInfo->m_sName).GetText(),
                                    translated("Neighbour Element").GetText());
    else
        page += ResultHead(translated("Surface"), translated("Neighbour Element"));
    const int faceStart = elements->GetElementFaceStart(element);
    for (int f = 0; f < numFaces; ++f)
    {
        int neighbour = -1;
        int neighbourFace = -1;
        elements->GetFaceNeighbour(element, f, neighbour, &neighbourFace);
        BKString neighbourText = translated("N/A");
        if (neighbour >= 0 && neighbour < elements->GetNumElements())
            neighbourText =
                BKString::Formatted(u"%s (%s %d)",
                                    itemLink(u"ELEMENT",
                                             BKFormatElementID(ElementID(*elements, neighbour),
                                                               neighbour, item.m_part.first),
                                             item.m_part.second)
                                        .GetText(),
                                    translated("surface").GetText(), neighbourFace + 1);
        if (!surfaceValues)
        {
            page += BKString::Formatted(
                u"<tr><td bgcolor=#f2f2f2>%d</td> <td bgcolor=#fcfcfc>%s</td></tr>", f + 1,
                neighbourText.GetText());
            continue;
        }
        // Without the element's first face (no neighbour data) there is no value to read.
        const float value = fringeValues && faceStart >= 0 && fringeValues->GetNumValues() > 0
                                ? fringeValues->GetValue(faceStart + f)
                                : FLT_MAX;
        const BKString valueText =
            BKIsUndefinedFloat(value) ? translated("Undefined") : formatValue(value);
        page += BKString::Formatted(u"<tr><td bgcolor=#f2f2f2>%d</td> <td bgcolor=#fcfcfc>%s</td> "
                                    u"<td bgcolor=#f2f2f2>%s</td></tr>",
                                    f + 1, valueText.GetText(), neighbourText.GetText());
    }
    page += u"</table>";
    return page;
}

BKString XKViewCase::elementNodesTable(const BKSelectItem& item, const BKPart& part,
                                       const BKDataFEMPart& femPart,
                                       const BKDataPartScalarResult* fringe,
                                       const BKDataResultInfo* fringeInfo) const
{
    const BKDataFEMElements* elements = femPart.GetElements();
    const int element = item.m_element.first;
    if (element < 0 || !elements || element >= elements->GetNumElements())
        return BKString();
    const bool values = fringe && fringeInfo;
    const BKIntPair fringeIDs = values ? BKIntPair(fringeInfo->m_iID, -1) : BKIntPair(-1, -1);
    BKString page = sectionTitle(translated("Element Nodes"));
    page += valueTableStart();
    page += BKString::Formatted(
        u"<tr><td bgcolor=#ececec><b>%s</b></td> <td bgcolor=#f7f7f7><b>%s</b></td> <td "
        u"bgcolor=#ececec><b>X</b></td> <td bgcolor=#f7f7f7><b>Y</b></td> <td "
        u"bgcolor=#ececec><b>Z</b></td>",
        translated("Index").GetText(), translated("Node ID").GetText());
    if (values)
        page += BKString::Formatted(u"<td bgcolor=#f7f7f7><b>%s</b></td>",
                                    resultName(0, fringeIDs).GetText());
    page += u"</tr>";

    const int count = BKElementTypeTable[ElementTypeOf(*elements, element)].m_iNumNodes;
    const int held = ElementNodesHeld(*elements, element);
    const int* nodes = held > 0 ? elements->GetElementNodes(element) : nullptr;
    const BKString undefined = translated("Undefined");
    for (int j = 0; j < count; ++j)
    {
        // Only nodes the element's list names and the part holds have a row of values.
        const int nodeIndex = j < held ? nodes[j] : -1;
        BKNode node;
        const bool known = nodeIndex >= 0 && part.GetNodeCoordinate(nodeIndex, node, false);
        const BKString link =
            known ? itemLink(u"NODE", BKFormatNodeID(node.m_iID, nodeIndex, item.m_part.first),
                             item.m_part.second)
                  : undefined;
        const BKVector& p = node.m_vCoordinate;
        page += BKString::Formatted(
            u"<tr> <td bgcolor=#f2f2f2>%d</td> <td bgcolor=#fcfcfc>%s</td> <td "
            u"bgcolor=#f2f2f2>%s</td> <td bgcolor=#fcfcfc>%s</td> <td bgcolor=#f2f2f2>%s</td>",
            j + 1, link.GetText(), (known ? formatValue(p.x) : undefined).GetText(),
            (known ? formatValue(p.y) : undefined).GetText(),
            (known ? formatValue(p.z) : undefined).GetText());
        if (values)
        {
            bool interpolated = false;
            const float value =
                known && fringe->GetNumValues() > 0
                    ? fringe->GetElementNodeValue(element, static_cast<unsigned char>(j), *elements,
                                                  &interpolated)
                    : FLT_MAX;
            page += BKIsUndefinedFloat(value)
                        ? BKString::Formatted(u"<td bgcolor=#fcfcfc>%s</td>", undefined.GetText())
                        : BKString::Formatted(
                              u"<td bgcolor=#fcfcfc>%s</td>",
                              formatResultValue(applyLegendScaling(value, fringeIDs), interpolated)
                                  .GetText());
        }
        page += u"</tr>";
    }
    page += u"</table>";
    return page;
}
