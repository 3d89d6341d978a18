// The information pages of a view case over the in-memory reader's two-part body (part 1
// "Shell", two quadrilaterals; part 2 "Brick", one hexahedron) and its plate: the HTML
// building blocks, the part, node and element pages as golden HTML, their edge cases, the
// mended reads of inconsistent data, the pages of cut planes, iso surfaces and cut surfaces,
// and hostile names, which every page shows as spelt without loading anything.
#include "BKODataResults.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOIFSGeometry.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOQString.h"
#include "BKOQTextBrowser.h"
#include "BKOSelection.h"
#include "InMemoryCaseTest.h"

#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

namespace
{
using kavtest::U8;

// A document that records what a page asks it to load.
class RecordingDocument : public QTextDocument
{
public:
    // URLs in the order they were asked for, repeats kept. It fills while the document lays itself
    // out, so a test reads it after the layout has been forced.
    QStringList loaded;

protected:
    // QTextDocument calls this virtual when it needs an image, style sheet or other resource that
    // it does not hold yet, which makes it the one place where a page's wish to load something
    // becomes visible.
    QVariant loadResource(int type, const QUrl& name) override
    {
        loaded << name.toString();
        // The base class still answers the request, so the layout goes on as it would in a plain
        // QTextDocument; recording changes nothing in the result.
        return QTextDocument::loadResource(type, name);
    }
};

// A plain substring search on the UTF-8 form of the page. Case, blanks and line feeds count, so an
// expected text has to repeat the page's markup exactly, including double blanks.
bool Contains(const BKString& page, const std::string& text)
{
    return U8(page).find(text) != std::string::npos;
}

// Counts the places where the text starts. The search resumes one character after the last hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
int Count(const BKString& page, const std::string& text)
{
    // Converted once and kept, because the positions the loop carries from one find to the next
    // are valid for this string alone.
    const std::string html = U8(page);
    int n = 0;
    for (size_t at = html.find(text); at != std::string::npos; at = html.find(text, at + 1))
        ++n;
    return n;
}

// Each test starts with a generated case whose frame 0 holds the body. The pages are asked for
// straight from the case, so a test changes settings, meta data or result values and then compares
// the HTML of the next page.
class XKViewCasePagesTest : public InMemoryCaseTest
{
protected:
    // Also called by hand, after TearDown, from tests that need fresh data more than once. It
    // therefore assigns the case, the meta data and the frame anew and relies on nothing left from
    // an earlier run.
    void SetUp() override
    {
        InMemoryCaseTest::SetUp();
        // An ASSERT that fails in the base class returns from the base's SetUp only. Without this
        // check the code below would go on with a database or case that was not made.
        if (HasFatalFailure())
            return;
        viewCase = NewCase();
        ASSERT_NE(viewCase, nullptr);
        meta = database->GetMetaData();
        // Geometry id 7 is the one that Item() writes into its items and that the tests use in
        // GetPartInfo(BKIntPair(7, partID)), so the names added below are found under these ids.
        BKDataFEMGeometryInfo* body = meta->m_apFEMGeometryInfo.GetByID(7);
        ASSERT_NE(body, nullptr);
        // Names go to parts 1 and 2 alone, although the frame holds three parts. The pages of the
        // brick show "Brick" in their part link because of the entry made here.
        for (const auto& [id, name] : {std::pair{1, "Shell"}, std::pair{2, "Brick"}})
        {
            auto* info = new BKDataFEMPartInfo;
            info->m_iID = id;
            info->m_sName = BKString(name);
            // The array receives the raw pointer from new and nothing here deletes it; the test
            // fixture keeps no pointer of its own to the entry.
            body->m_apPartInfo.Add(info);
        }
        // Temperature (per node) as fringe, Stress of section "Top" (per element) as
        // contour lines, Velocity and Displacement.
        BKFrameGenerator& generator = *viewCase->GetFrameGenerator();
        // The result ids are set before Generate, so the frame is generated with them. The pair is
        // result id and section: Stress is result 1, section 1, while -1 as the second number
        // stands where no section is named.
        generator.SetContourResultID(kStress);
        BKIntPairArray vectors;
        vectors.Add(BKIntPair(0, -1));
        generator.SetVectorResultIDs(vectors);
        generator.SetDisplacementResultID(0);
        // The fringe's id goes in as an argument; the contour, vector and displacement ids come
        // from the generator set up above.
        Generate(*viewCase, kTemperature);
        // Must hold before GetFrame(0) is asked for and its pointer is used by the helpers.
        ASSERT_GE(viewCase->GetNumFrames(), 1);
        frame = viewCase->GetFrame(0);
        // Part() turns an id into an index by subtracting 1 and checks no range, so the number of
        // parts is pinned here.
        ASSERT_EQ(frame->GetNumParts(), 3);
    }

    // Part 1 "Shell" (index 0) or 2 "Brick" (index 1) of frame 0.
    BKPart& Part(int partID) const { return *frame->GetPart(partID - 1); }
    // A reference to the elements the pages read, not a copy: a test that writes to it changes
    // what the next page shows.
    BKDataFEMElements& Elements(int partID) const
    {
        return *Part(partID).GetDataPart()->GetElements();
    }
    // An item of the part in frame 0.
    static BKSelectItem Item(int partID, int node, int element)
    {
        BKSelectItem item;
        // The pairs of an item are index first, id second. Item(2, 3, -1) gives the part pair (1,
        // 2) and the node pair (3, -1): the fourth node, with no id of its own, which the pages
        // then label "2:#4".
        item.m_frame = BKIntPair(0, 1);
        item.m_part = BKIntPair(partID - 1, partID);
        item.m_iGeometryID = 7;
        item.m_iFEMModelID = 1;
        item.m_node = BKIntPair(node, -1);
        // The caller passes -1 for the kind it does not mean, so an element item has node index -1
        // and a node item has element index -1.
        item.m_element = BKIntPair(element, -1);
        return item;
    }
    // The elements of part 1 replaced by these (types, nodes one element after another).
    void ReplaceShellElements(const std::vector<int>& types, const std::vector<int>& nodes)
    {
        // Built in a local object and copied at the end, so the part keeps its own elements object
        // and references from Elements(1) stay good.
        BKDataFEMElements replacement;
        // Decided by the first two types, so a mixed list has to differ there, as {4, 2} does.
        // Lists with one element or none count as uniform.
        const bool mixed = types.size() > 1 && types[0] != types[1];
        // The second argument is the length of the whole node list, not of one element: for {4, 2}
        // it is 7, four nodes for the first element and three for the second.
        ASSERT_TRUE(replacement.Allocate(static_cast<int>(types.size()),
                                         static_cast<int>(nodes.size()), mixed, false, false, 0,
                                         true));
        // A uniform block carries one type for the whole, a mixed one the null type here and a
        // type per element in the loop. The empty list is tested before types[0] is read, since it
        // has no first entry.
        replacement.SetElementType(mixed ? BK_ELEMENT_NULL : (types.empty() ? 21 : types[0]));
        int start = 0;
        for (size_t e = 0; e < types.size(); ++e)
        {
            if (mixed)
                replacement.SetElementTypeAt(static_cast<int>(e), types[e]);
            // The type of a mixed element is set before its start and nodes, because
            // SetElementNodes gets a bare pointer and no count.
            replacement.SetElementStart(static_cast<int>(e), start);
            replacement.SetElementNodes(static_cast<int>(e), nodes.data() + start);
            // The running start after element e is the sum of the node counts so far: for {4, 2}
            // the starts are 0 and 4. The node list must be as long as the sum over the types, or
            // the pointer above would run past its end.
            start += BKElementTypeTable[types[e]].m_iNumNodes;
        }
        // No new Generate follows. The tests that use this helper depend on the pages reading the
        // element data when they are asked for, not when the frame was made.
        ASSERT_TRUE(Elements(1).Copy(replacement));
    }
    // The result is reached through the shell's model but is not limited to the shell: callers
    // pick the brick's values with GetPartResult(1), where 1 is the index of the brick and not its
    // id.
    BKDataScalarResult& Scalar(const BKIntPair& ids) const
    {
        return *Part(1).GetFEMModel()->GetScalarResult(ids);
    }
    // A cut plane through x = 0.5 (normal +x) mapping Temperature, with the velocity and the
    // contour lines of Stress, computed in every frame; its first part's first polygon.
    BKSelectItem CutPlaneItem()
    {
        // The plane at x = 0.5 passes between brick nodes with x = 0 and x = 1, so it cuts through
        // the hexahedron and leaves a part that FeatureItem can find.
        BKCutPlaneManager& planes = *viewCase->GetCutPlaneManager();
        const int index = planes.Add(4, false);
        BKCutPlaneSettings& plane = *planes.GetItem(index);
        plane.SetDescription(BKString(u"Mid plane"));
        plane.SetPosition(BKVector(0.5f, 0.0f, 0.0f));
        plane.SetNormal(BKVector(1.0f, 0.0f, 0.0f));
        plane.SetMapScalarResultID(kTemperature);
        plane.SetMapVectorResultID(BKIntPair(0, -1));
        plane.SetContourLinesResultID(kStress);
        // The frame gets its display cut planes from this call, so it comes after the last setting
        // and before FeatureItem looks the plane up in the frame.
        viewCase->UpdateDerivedItems(nullptr);
        return FeatureItem(BK_PART_TYPE_CUT_PLANE, index);
    }
    // The first polygon of the feature's part cut from the brick in frame 0, at its
    // centroid.
    BKSelectItem FeatureItem(int partType, int feature) const
    {
        // Finds the part of the feature that was cut from the brick and describes its polygon 0 as
        // a picked item. Cut planes and iso surfaces are looked up in the frame; another part
        // type, or a feature index past the frame's count, ends with a failed expectation and an
        // item without a part.
        BKSelectItem item;
        item.m_ucPartType = static_cast<uint8_t>(partType);
        item.m_partTypeItem = BKIntPair(feature, feature);
        item.m_frame = BKIntPair(0, 1);
        item.m_iPolygon = 0;
        // The cast gives the two branches a common type: pointers to a cut plane and to an iso
        // surface are unrelated, and the conditional would not compile without it. The index is
        // compared with the frame's count before the getter is called.
        const BKDisplaySurfaceFeature* surface =
            partType == BK_PART_TYPE_CUT_PLANE && feature < frame->GetNumDisplayCutPlanes()
                ? static_cast<const BKDisplaySurfaceFeature*>(frame->GetDisplayCutPlane(feature))
            : partType == BK_PART_TYPE_ISO_SURFACE && feature < frame->GetNumDisplayIsoSurfaces()
                ? frame->GetDisplayIsoSurface(feature)
                : nullptr;
        // Stays -1 when the surface is null, since the loop condition tests the pointer first, and
        // also when no part carries the ids (7, 2).
        int index = -1;
        for (int i = 0; surface && i < surface->GetNumParts(); ++i)
            if (surface->GetPart(i)->GetIDs().pair == BKIntPair(7, 2))
                index = i;
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and the early return keeps GetPart from being called with -1.
        EXPECT_GE(index, 0);
        if (index < 0)
            return item;
        const BKPart* part = surface->GetPart(index);
        // Here the first number is the index among the feature's own parts, not among the frame's,
        // while the second remains the id of the source part. The label of the source element and
        // its link are made from these two numbers.
        item.m_part = BKIntPair(index, part->GetIDs().pair.second);
        item.m_iGeometryID = part->GetIDs().pair.first;
        // Element index 0 without an id, which the point page labels "#1" after the part number.
        item.m_element = BKIntPair(0, -1);
        // The centroid lies on the cut polygon, so valuesAtFeaturePoint has a place on the surface
        // at which to take the scalar and the vector.
        item.m_v3DCoordinate = part->GetPolygonCentroid(0, true);
        return item;
    }

    // Pairs of result id and section. They serve both as settings of the generator and the
    // features and as keys for Scalar().
    static constexpr BKIntPair kTemperature{0, -1};
    static constexpr BKIntPair kStress{1, 1};

    // Borrowed pointers into the data of the current run. After TearDown they are stale until
    // SetUp has assigned them again, so a local reference taken through them must not be carried
    // across that pair of calls.
    BKDatabaseMetaData* meta = nullptr;
    XKViewCase* viewCase = nullptr;
    BKFrame* frame = nullptr;
};

// Golden strings for the small functions that the pages are put together from. When a page test
// and this one fail together, the cause is likely in the block and not in the page.
TEST_F(XKViewCasePagesTest, BuildingBlocksWriteTheirHTML)
{
    struct Case
    {
        const char* what;
        BKString html;
        const char* expected;
    };
    // A vector marked undefined has to read N/A in the coordinate row and not print its raw
    // numbers.
    BKVector undefined;
    undefined.SetUndefined();
    // Some rules the rows pin down: the header's flag true offers "#details" and false
    // "#nodetails"; a colspan appears only when a span is passed; a link target is kind, comma,
    // label, "$" and the number given last, as in "#ELEMENT,3:#17$42". In the escaped text the
    // ampersand becomes one "&amp;" and the brackets are not escaped twice, so "&" has to be
    // replaced before the others or "&lt;" would turn into "&amp;lt;".
    const Case cases[] = {
        {"header with show details", XKViewCase::pageHeader(BKString(u"Node: 7"), true),
         "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#dee3e7> <td "
         "align=left valign=center nowrap><font color=#314dad size=5><b>Node: 7</b></font></td> "
         "<td align=right valign=center><a href=\"#details\"><font color=#0000dd>Show "
         "details</font></a></td> </tr></table>"},
        {"header with hide details", XKViewCase::pageHeader(BKString(u"T"), false),
         "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#dee3e7> <td "
         "align=left valign=center nowrap><font color=#314dad size=5><b>T</b></font></td> <td "
         "align=right valign=center><a href=\"#nodetails\"><font color=#0000dd>Hide "
         "details</font></a></td> </tr></table>"},
        {"title", XKViewCase::titleTable(BKString(u"Part A")),
         "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#dee3e7> <td "
         "valign=center nowrap><font color=#314dad size=5><b>Part A</b></font></td> "
         "</tr></table>"},
        {"section", XKViewCase::sectionTitle(BKString(u"Surfaces")),
         "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#e7e7e7> <td "
         "align=left valign=center nowrap><font color=#314dad "
         "size=4><b>Surfaces</b></font></td></tr></table>"},
        {"value table", XKViewCase::valueTableStart(),
         "<table border=0 cellpadding=2 cellspacing=2>"},
        {"row", XKViewCase::valueRow(BKString(u"ID"), BKString(u"12")),
         "<td><font color=#555555>ID</font></td><td>12</td>"},
        {"row with span", XKViewCase::valueRow(BKString(u"ID"), BKString(u"12"), BKString(), 3),
         "<td><font color=#555555>ID</font></td><td colspan=3>12</td>"},
        {"row with target",
         XKViewCase::valueRow(BKString(u"Part"), BKString(u"Shell"), BKString(u"PART,1")),
         "<td><font color=#555555>Part</font></td><td><a href=\"#PART,1\"><font "
         "color=#0000dd>Shell</font></a></td>"},
        {"int row", XKViewCase::intValueRow(BKString(u"Num Nodes"), -4),
         "<td><font color=#555555>Num Nodes</font></td><td>-4</td>"},
        {"index of", XKViewCase::indexOfRow(BKString(u"Part Index"), 3, 5),
         "<td><font color=#555555>Part Index</font></td><td>3 of 5</td>"},
        {"coordinate", viewCase->coordinateRow(BKString(u"Coordinate"), BKVector(1.5f, -2, 0)),
         "<td><font color=#555555>Coordinate</font></td><td>1.5, -2, 0</td>"},
        {"undefined coordinate", viewCase->coordinateRow(BKString(u"Coordinate"), undefined),
         "<td><font color=#555555>Coordinate</font></td><td>N/A</td>"},
        {"element link by number",
         XKViewCase::itemLink(BKString(u"ELEMENT"), BKString(u"3:#17"), 42),
         "<a href=\"#ELEMENT,3:#17$42\"><font color=#0000dd>3:#17</font></a>"},
        {"node link by id", XKViewCase::itemLink(BKString(u"NODE"), BKString(u"1001"), 5),
         "<a href=\"#NODE,1001$5\"><font color=#0000dd>1001</font></a>"},
        // A complete tag with "src": the image shows.
        {"image", XKViewCase::elementImage(BK_ELEMENT_HEXAHEDRON_20),
         "<img src=\":/elements/Hexahedron_20.png\">"},
        {"escaped", XKViewCase::escapedText(BKString(u"a<b>&\"c\"\nd")),
         "a&lt;b&gt;&amp;&quot;c&quot;<br>d"},
    };
    // The HTML was already made when the array was initialised; the loop just compares, and the
    // row's name tells which block differs.
    for (const Case& c : cases)
        EXPECT_EQ(U8(c.html), c.expected) << c.what;

    // Element 17 of part 3 without an id, and the same with id 1017.
    BKSelectItem item;
    // Index 2 with id 30: the text shows 3, which is the index plus one, and not the id 30.
    item.m_part = BKIntPair(2, 30);
    // Index 16 gives "#17" in the same way, as long as the id is -1.
    item.m_element = BKIntPair(16, -1);
    EXPECT_EQ(U8(item.FormatItemText(BK_PICK_ITEM_ELEMENT)), "3:#17");
    // With a real id the label is the id alone; part number and "#" are dropped.
    item.m_element.second = 1017;
    EXPECT_EQ(U8(item.FormatItemText(BK_PICK_ITEM_ELEMENT)), "1017");
}

TEST_F(XKViewCasePagesTest, ThePartPageOfTheBrick)
{
    // The whole page is compared, line feeds included. The numbers follow from one hexahedron: 6
    // polygons of 4 corners make 24 connects, and the 8 element nodes equal the 8 nodes because no
    // second element shares any. The part has index 1 of three, hence "2 of 3".
    EXPECT_EQ(U8(viewCase->partPage(2, -1, 0)),
              "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#dee3e7> <td "
              "valign=center nowrap><font color=#314dad size=5><b>Part Brick</b></font></td> "
              "</tr></table>\n"
              "<table border=0 cellpadding=2 cellspacing=2><tr>\n"
              "<td><font color=#555555>Num Elements</font></td><td>1</td></tr><tr>\n"
              "<td><font color=#555555>Num Nodes</font></td><td>8</td></tr><tr>\n"
              "<td><font color=#555555>Element Type</font></td><td>Hexahedron</td></tr><tr>\n"
              "<td><font color=#555555>Num Polygons</font></td><td>6</td></tr><tr>\n"
              "<td><font color=#555555>Num Connects</font></td><td>24</td></tr><tr>\n"
              "<td><font color=#555555>Num Element Nodes</font></td><td>8</td></tr><tr>\n"
              "<td><font color=#555555>Part Index</font></td><td>2 of 3</td></tr><tr>\n"
              "</table>\n");
    // Frame index -1 is frame 0; the selection of parts gives no header.
    EXPECT_EQ(U8(viewCase->partPage(2, -1, -1)), U8(viewCase->partPage(2, -1, 0)));
    // The selection's item type decides whether infoPage puts a header before the page, so it is
    // set before the call. For parts the result is the bare part page, which brings its own title.
    viewCase->GetSelectionManager()->SetItemType(BK_PICK_ITEM_PART);
    // The item supplies part index 1 where the calls above passed -1, and the page is still the
    // same: the id 2 is enough to find the part.
    EXPECT_EQ(U8(viewCase->infoPage(BK_PICK_ITEM_PART, Item(2, -1, -1), false)),
              U8(viewCase->partPage(2, 1, 0)));

    // A description shows in a row of its own.
    meta->GetPartInfo(BKIntPair(7, 2))->m_sDescription = BKString(u"Solid block");
    // The row appears once the text is in the meta data, with no new frame generated, and it
    // stands before the first count.
    EXPECT_TRUE(Contains(viewCase->partPage(2, -1, 0),
                         "<table border=0 cellpadding=2 cellspacing=2><tr>\n<td><font "
                         "color=#555555>Part Description</font></td><td>Solid block</td></tr>\n"
                         "<tr>\n"));
}

TEST_F(XKViewCasePagesTest, TheNodePageOfABrickNodeWithDetails)
{
    // The kind asked for below must match this type, or the page comes without its "Node: 2:#4"
    // header.
    viewCase->GetSelectionManager()->SetItemType(BK_PICK_ITEM_NODE);
    // Node 4 of the brick, (0, 1, 0); Stress per element reaches the node averaged.
    EXPECT_EQ(
        U8(viewCase->infoPage(BK_PICK_ITEM_NODE, Item(2, 3, -1), true)),
        "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#dee3e7> <td "
        "align=left valign=center nowrap><font color=#314dad size=5><b>Node: 2:#4</b></font></td> "
        "<td align=right valign=center><a href=\"#nodetails\"><font color=#0000dd>Hide "
        "details</font></a></td> </tr></table>"
        "<table border=0 cellpadding=2 cellspacing=2>"
        "<tr><td><font color=#555555>ID</font></td><td>2:#4</td></tr>"
        "<tr><td><font color=#555555>Index</font></td><td>4 of 8</td></tr>"
        "<tr><td><font color=#555555>Coordinate</font></td><td>0, 1, 0</td></tr>"
        "<tr><td><font color=#555555>Part</font></td><td><a href=\"#PART,2\"><font "
        "color=#0000dd>Brick</font></a></td></tr></table><br>"
        "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#e7e7e7> <td "
        "align=left valign=center nowrap><font color=#314dad size=4><b>Referenced "
        "Results</b></font></td></tr></table>"
        "<table border=0 cellpadding=2 cellspacing=2>"
        "<tr><td bgcolor=#ececec><b>Result</b></td> <td bgcolor=#f7f7f7><b>Value</b></td></tr>"
        "<tr><td bgcolor=#f2f2f2>Temperature</td> <td bgcolor=#fcfcfc>1203</td></tr>"
        "<tr><td bgcolor=#f2f2f2>Stress</td> <td bgcolor=#fcfcfc>1210 (interpolated)</td></tr>"
        "<tr><td bgcolor=#f2f2f2>Velocity</td> <td bgcolor=#fcfcfc>1, 2, 3</td></tr>"
        "<tr><td bgcolor=#f2f2f2>Displacement</td> <td bgcolor=#fcfcfc>0.5, 0, 0</td></tr>"
        "</table><br>"
        "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#e7e7e7> <td "
        "align=left valign=center nowrap><font color=#314dad size=4><b>Connectivity for Node "
        "2:#4</b></font></td></tr></table>"
        "<table border=0 cellpadding=2 cellspacing=2>"
        "<tr><td bgcolor=#ececec><b>Element</b></td><td bgcolor=#f7f7f7><b>Local "
        "Index</b></td><td bgcolor=#ececec><b>Temperature</b></td></tr>"
        "<tr><td bgcolor=#f2f2f2><a href=\"#ELEMENT,2:#1$2\"><font "
        "color=#0000dd>2:#1</font></a></td><td bgcolor=#fcfcfc>4 of 8</td><td "
        "bgcolor=#f2f2f2>1203.5 (interpolated)</td></tr></table>");
    // Without details: the show-details link and no connectivity.
    const BKString brief = viewCase->infoPage(BK_PICK_ITEM_NODE, Item(2, 3, -1), false);
    // The link now offers what the page leaves out, so header and content agree: "Show details"
    // goes with the missing connectivity section.
    EXPECT_TRUE(Contains(brief, "<a href=\"#details\"><font color=#0000dd>Show details"));
    EXPECT_FALSE(Contains(brief, "Connectivity"));
}

TEST_F(XKViewCasePagesTest, TheElementPageOfTheBrickWithDetails)
{
    // Set to the kind that is asked for, so that the page begins with the element's header.
    viewCase->GetSelectionManager()->SetItemType(BK_PICK_ITEM_ELEMENT);
    // The rows are built from the formulas of the test body instead of being written out eight
    // times; the loop has to produce the same alternating cell colours as the page.
    std::string nodeRows;
    for (int j = 0; j < 8; ++j)
    {
        // Integer divisions give the position of node j: j = 3 is (0, 1, 0), the coordinate shown
        // on the node page, and j = 7 is (1, 2, 1). The temperature in the last cell is 1200 + j,
        // so node 8 reads 1207.
        const BKVector p((j % 3), (j / 3), (j / 4));
        // The casts to int matter, because std::to_string of a float would write "1.000000" where
        // the page writes "1".
        nodeRows += "<tr> <td bgcolor=#f2f2f2>" + std::to_string(j + 1) +
                    "</td> <td bgcolor=#fcfcfc><a href=\"#NODE,2:#" + std::to_string(j + 1) +
                    "$2\"><font color=#0000dd>2:#" + std::to_string(j + 1) +
                    "</font></a></td> <td bgcolor=#f2f2f2>" + std::to_string(int(p.x)) +
                    "</td> <td bgcolor=#fcfcfc>" + std::to_string(int(p.y)) +
                    "</td> <td bgcolor=#f2f2f2>" + std::to_string(int(p.z)) +
                    "</td><td bgcolor=#fcfcfc>" + std::to_string(1200 + j) + "</td></tr>";
    }
    // The brick is a single element, so none of its six faces has a neighbour and each row reads
    // N/A. Faces are numbered from 1, and no value column appears because the fringe is a node
    // result.
    std::string surfaces;
    for (int f = 1; f <= 6; ++f)
        surfaces += "<tr><td bgcolor=#f2f2f2>" + std::to_string(f) +
                    "</td> <td bgcolor=#fcfcfc>N/A</td></tr>";
    // The mark "(interpolated)" changes sides compared with the node page. Temperature lives on
    // the nodes, so the element shows the mean of 1200 to 1207, which is 1203.5; Stress lives on
    // the element and its 1210 is shown without the mark. The vector and the displacement have no
    // row here.
    EXPECT_EQ(
        U8(viewCase->infoPage(BK_PICK_ITEM_ELEMENT, Item(2, -1, 0), true)),
        "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#dee3e7> <td "
        "align=left valign=center nowrap><font color=#314dad size=5><b>Element: "
        "2:#1</b></font></td> <td align=right valign=center><a href=\"#nodetails\"><font "
        "color=#0000dd>Hide details</font></a></td> </tr></table>"
        "<table border=0 cellpadding=2 cellspacing=2>            <tr>\n"
        "               <td><font color=#555555>ID</font></td><td>2:#1</td>\n"
        "            </tr>\n            <tr>\n"
        "               <td><font color=#555555>Index</font></td><td>1 of 1</td>\n"
        "            </tr>\n            <tr>\n"
        "               <td><font color=#555555>Part</font></td><td><a href=\"#PART,2\"><font "
        "color=#0000dd>Brick</font></a></td>\n"
        "            </tr>\n            <tr>\n"
        "               <td><font color=#555555>Type</font></td><td>Hexahedron, 8 nodes, 6 "
        "faces</td>\n"
        "            </tr>\n            <tr>\n"
        "<td><font color=#555555>Image</font></td><td><img "
        "src=\":/elements/Hexahedron.png\"></td>            </tr>\n"
        "       </table><br>\n"
        "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#e7e7e7> <td "
        "align=left valign=center nowrap><font color=#314dad size=4><b>Referenced "
        "Results</b></font></td></tr></table>"
        "<table border=0 cellpadding=2 cellspacing=2>"
        "<tr><td bgcolor=#ececec><b>Result</b></td> <td bgcolor=#f7f7f7><b>Value</b></td></tr>"
        "<tr><td bgcolor=#f2f2f2>Temperature</td> <td bgcolor=#fcfcfc>1203.5 "
        "(interpolated)</td></tr>"
        "<tr><td bgcolor=#f2f2f2>Stress</td> <td bgcolor=#fcfcfc>1210</td></tr></table><br>"
        "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#e7e7e7> <td "
        "align=left valign=center nowrap><font color=#314dad size=4><b>Element "
        "Nodes</b></font></td></tr></table>"
        "<table border=0 cellpadding=2 cellspacing=2>"
        "<tr><td bgcolor=#ececec><b>Index</b></td> <td bgcolor=#f7f7f7><b>Node ID</b></td> <td "
        "bgcolor=#ececec><b>X</b></td> <td bgcolor=#f7f7f7><b>Y</b></td> <td "
        "bgcolor=#ececec><b>Z</b></td><td bgcolor=#f7f7f7><b>Temperature</b></td></tr>" +
            nodeRows +
            "</table><br>"
            "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#e7e7e7> <td "
            "align=left valign=center nowrap><font color=#314dad "
            "size=4><b>Surfaces</b></font></td></tr></table>"
            "<table border=0 cellpadding=2 cellspacing=2>"
            "<tr><td bgcolor=#ececec><b>Surface</b></td> <td bgcolor=#f7f7f7><b>Neighbour "
            "Element</b></td></tr>" +
            surfaces + "</table>");
}

TEST_F(XKViewCasePagesTest, EdgeCasesOfTheModelPages)
{
    // The case is made again for every row: its selection is read when a page is asked for.
    const auto selection = [&] { return viewCase->GetSelectionManager(); };
    // One row of the table: change alters the fresh data, page then asks for the HTML, and the two
    // lists name texts that must and must not occur. Both are functions because the table is built
    // before the loop renews the case; a page or pointer made while building it would belong to
    // the old one.
    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::function<BKString()> page;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Makes a function that asks for the detailed node page later, with the header's selection
    // type set just before.
    const auto node = [&](int partID, int index)
    {
        // The part id and the index are copied, since the parameters are gone when the returned
        // function runs. The case is reached through the test object and so is the one current at
        // that moment.
        return [&, partID, index]
        {
            selection()->SetItemType(BK_PICK_ITEM_NODE);
            return viewCase->infoPage(BK_PICK_ITEM_NODE, Item(partID, index, -1), true);
        };
    };
    // The same for elements, with the details as a further choice, because the type row differs:
    // "Quad, 4 nodes, 1 face" with them and "Quad" without.
    const auto element = [&](int partID, int index, bool details)
    {
        return [&, partID, index, details]
        {
            selection()->SetItemType(BK_PICK_ITEM_ELEMENT);
            return viewCase->infoPage(BK_PICK_ITEM_ELEMENT, Item(partID, -1, index), details);
        };
    };
    const auto shellPage = [&] { return viewCase->partPage(1, -1, 0); };
    // The closing tag belongs to the pattern: typeRow("Quad") does not match a cell that goes on
    // with ", 4 nodes, 1 face".
    const auto typeRow = [](const char* text)
    { return std::string("<td><font color=#555555>Type</font></td><td>") + text + "</td>"; };
    // In the first row, node index 1 of the shell is used by both quadrilaterals, as second corner
    // of one and first corner of the other, hence "2 of 4" and "1 of 4". The later rows replace
    // elements, spoil results or ask for things that do not exist; those last ones expect a short
    // message in place of a page.
    const Case cases[] = {
        {"the shell's element links name part 1 and its element numbers",
         [] {},
         node(1, 1),
         {"<a href=\"#ELEMENT,1:#1$1\"><font color=#0000dd>1:#1</font></a></td><td "
          "bgcolor=#fcfcfc>2 of 4</td>",
          "<a href=\"#ELEMENT,1:#2$1\"><font color=#0000dd>1:#2</font></a></td><td "
          "bgcolor=#fcfcfc>1 of 4</td>"},
         {}},
        {"mixed element types",
         [&] {
             // A quadrilateral on nodes 0, 1, 4, 3 and a triangle on 1, 2, 5. The page has to say
             // "Multiple" for the type and count 4 + 3 = 7 element nodes.
             ReplaceShellElements({4, 2}, {0, 1, 4, 3, 1, 2, 5});
         },
         shellPage,
         {"<td>Multiple</td>", "Num Element Nodes</font></td><td>7</td>",
          "Num Elements</font></td><td>2</td>"},
         {}},
        {"a part without elements",
         [&] { ReplaceShellElements({}, {}); },
         shellPage,
         {"Element Type</font></td><td>N/A</td>", "Num Element Nodes</font></td><td>0</td>"},
         {}},
        {"a point has 1 node and 0 faces",
         [&] { ReplaceShellElements({BK_ELEMENT_POINT}, {5}); },
         element(1, 0, true),
         {typeRow("Point, 1 node, 0 faces"), "<img src=\":/elements/Point.png\">"},
         {"Surfaces"}},
        {"a beam has 2 nodes",
         [&] {
             // Two nodes are the whole element. With no faces to list, the surfaces section must
             // be left out even though details are asked for.
             ReplaceShellElements({BK_ELEMENT_BEAM}, {0, 5});
         },
         element(1, 0, true),
         {typeRow("Beam, 2 nodes, 0 faces")},
         {"Surfaces"}},
        {"a quadrilateral has 1 face and no surfaces section",
         [] {},
         element(1, 1, true),
         {typeRow("Quad, 4 nodes, 1 face")},
         {"Surfaces"}},
        {"without details the type's name alone",
         [] {},
         element(1, 1, false),
         {typeRow("Quad")},
         {"Element Nodes", "Surfaces"}},
        {"a node no element uses: the connectivity head row alone",
         [&] {
             // Only the first quadrilateral remains, so node index 2 belongs to no element. The
             // pattern ends in "</tr></table>" to show that nothing follows the head row.
             ReplaceShellElements({BK_ELEMENT_QUAD}, {0, 1, 4, 3});
         },
         node(1, 2),
         {"<b>Local Index</b></td><td bgcolor=#ececec><b>Temperature</b></td></tr></table>"},
         {"ELEMENT,"}},
        {"an undefined value of a node result reads Undefined",
         [&] { Scalar(kTemperature).GetPartResult(1)->SetValue(3, FLT_MAX); },
         node(2, 3),
         {"<td bgcolor=#f2f2f2>Temperature</td> <td bgcolor=#fcfcfc>Undefined</td>"},
         {}},
        {"an element result without node averages has no nodal result",
         [&] { Scalar(kStress).GetPartResult(1)->ClearNodeAverage(); },
         node(2, 3),
         {"<td bgcolor=#f2f2f2>Stress</td> <td bgcolor=#fcfcfc>No nodal result</td>"},
         {}},
        {"a result without values for the part reads N/A",
         [&] { Scalar(kStress).SetPartResult(1, nullptr); },
         node(2, 3),
         {"<td bgcolor=#f2f2f2>Stress</td> <td bgcolor=#fcfcfc>N/A</td>"},
         {}},
        {"and has no row on the element page",
         [&] { Scalar(kStress).SetPartResult(1, nullptr); },
         element(2, 0, false),
         {},
         {"Stress"}},
        {"a blank name with a second text",
         [&]
         {
             // Scalar id 1 is Stress. Its name becomes a single blank, which is not an empty
             // string but still has to be treated as having no name, so the row reads "N/A - Top".
             BKDataResultInfo* info = meta->m_apScalarInfo.GetByID(1);
             info->m_sName = BKString(u" ");
             info->m_sSubtitle = BKString(u"Top");
         },
         node(2, 3),
         {"<td bgcolor=#f2f2f2>N/A - Top</td>"},
         {}},
        {"no page for an element the part does not hold",
         [] {},
         element(2, 1, true),
         {"<p>No FEM Elements</p>"},
         {"Element Nodes"}},
        {"no part at the index",
         [] {},
         [&] { return viewCase->nodePage(Item(9, 0, -1), true); },
         {"<p>No Part</p>"},
         {}},
        {"no frame",
         [] {},
         [&]
         {
             // Part and element are valid, so the frame index 7 alone is what brings the message
             // about the frame.
             BKSelectItem item = Item(2, 0, 0);
             item.m_frame.first = 7;
             return viewCase->elementPage(item, true);
         },
         {"<p>No Frame</p>"},
         {}},
        {"no part id",
         [] {},
         [&] { return viewCase->partPage(-1, -1, 0); },
         {"<p>No Part ID</p>"},
         {}},
        {"an item of the selection's other kind has no header",
         [] {},
         [&]
         {
             // The selection holds parts while a node page is asked for. The content is written as
             // usual and just the header is missing.
             selection()->SetItemType(BK_PICK_ITEM_PART);
             return viewCase->infoPage(BK_PICK_ITEM_NODE, Item(2, 3, -1), false);
         },
         {"<table border=0 cellpadding=2 cellspacing=2><tr><td><font color=#555555>ID"},
         {"Node: "}},
        {"nothing to tell: the title of no information",
         [] {},
         [&]
         {
             // An item with nothing but its part type set, asked for with a kind that yields no
             // page, so infoPage falls back to its title.
             BKSelectItem item;
             item.m_ucPartType = BK_PART_TYPE_CUT_PLANE;
             return viewCase->infoPage(11, item, false);
         },
         {"<b>No information available.</b>"},
         {}},
    };
    // The data is renewed before each row, the first included, so one row's change cannot leak
    // into the next. The calls stay balanced: the framework's own SetUp pairs with the first
    // TearDown here and its final TearDown with the last SetUp.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The change comes after SetUp, which would overwrite it, and before the page, which reads
        // the data when called.
        c.change();
        const BKString page = c.page();
        // The message carries the missing text and the whole page, since the row's name alone
        // would not show what was written instead.
        for (const std::string& text : c.present)
            EXPECT_TRUE(Contains(page, text)) << text << "\nin\n" << U8(page);
        for (const std::string& text : c.absent)
            EXPECT_FALSE(Contains(page, text)) << text << "\nin\n" << U8(page);
    }
}

// The fringe is written ahead of the model's other results. As the model holds it too, the page
// has to skip it there, or Stress would appear twice.
TEST_F(XKViewCasePagesTest, TheFringeResultIsListedOnceAndFirst)
{
    // The model holds Temperature, then Stress; Stress becomes the fringe.
    viewCase->GetFrameGenerator()->SetFringeResultID(kStress);
    // These pages are called directly and not through infoPage, so no header is part of the HTML
    // that is searched.
    viewCase->GetSelectionManager()->SetItemType(BK_PICK_ITEM_NODE);
    for (const BKString& page :
         {viewCase->nodePage(Item(2, 3, -1), false), viewCase->elementPage(Item(2, -1, 0), false)})
    {
        const std::string html = U8(page);
        // The pattern is the complete name cell, so a mention of the name in another place would
        // not be counted.
        EXPECT_EQ(Count(page, "<td bgcolor=#f2f2f2>Stress</td>"), 1);
        // The model's own order would put Temperature first; comparing the positions shows that
        // the fringe has moved ahead of it.
        EXPECT_LT(html.find("Stress</td>"), html.find("Temperature</td>"));
    }
}

TEST_F(XKViewCasePagesTest, InconsistentDataReadsUndefined)
{
    viewCase->GetSelectionManager()->SetItemType(BK_PICK_ITEM_ELEMENT);
    // The row expected for a node that cannot be read: its number j, counted from 1, stays, while
    // the id, the three coordinates and the temperature become Undefined. The colours alternate as
    // in a good row.
    const auto nodeRow = [](int j)
    {
        return "<tr> <td bgcolor=#f2f2f2>" + std::to_string(j) +
               "</td> <td bgcolor=#fcfcfc>Undefined</td> <td bgcolor=#f2f2f2>Undefined</td> <td "
               "bgcolor=#fcfcfc>Undefined</td> <td bgcolor=#f2f2f2>Undefined</td><td "
               "bgcolor=#fcfcfc>Undefined</td></tr>";
    };
    // A node index past the part's nodes, and a node list that ends before the element's.
    BKDataFEMElements& brick = Elements(2);
    // Entry 2 is the third corner, so row 3 is hit. The brick has 8 nodes, and index 99 must be
    // caught before it is used to read a coordinate or a value.
    brick.m_aiConnectivity[2] = 99;
    BKString page = viewCase->elementPage(Item(2, -1, 0), true);
    EXPECT_TRUE(Contains(page, nodeRow(3))) << U8(page);
    EXPECT_TRUE(Contains(page, "2:#4$2")) << "the rows after it read on";
    // The list now holds six entries while the element's type still asks for eight. Rows 7 and 8
    // must not be read from past the end, and row 6 is the last good one.
    brick.m_aiConnectivity.SetCount(6);
    page = viewCase->elementPage(Item(2, -1, 0), true);
    EXPECT_TRUE(Contains(page, nodeRow(7)));
    EXPECT_TRUE(Contains(page, nodeRow(8)));
    EXPECT_TRUE(Contains(page, "2:#6$2"));

    // Surface values of a fringe per element face: none without the element's first face.
    TearDown();
    // Fresh data, because the connectivity above is damaged. References such as brick belong to
    // the old run and are fetched again below.
    SetUp();
    viewCase->GetSelectionManager()->SetItemType(BK_PICK_ITEM_ELEMENT);
    // The mapping is changed in the meta data alone; the stored values are left until the face
    // starts are known.
    meta->m_apScalarInfo.GetByID(0)->m_mapping = 4;
    BKDataPartScalarResult& faces = *Scalar(kTemperature).GetPartResult(1);
    BKDataFEMElements& elements = Elements(2);
    // The elements object owns these arrays. They are set to null after the delete, so that it
    // neither reads nor frees them again, and GetElementFaceStart can answer -1 for a missing
    // table.
    delete elements.m_paiFaceNeighbours;
    elements.m_paiFaceNeighbours = nullptr;
    delete elements.m_paiElementFaceStart;
    elements.m_paiElementFaceStart = nullptr;
    // Confirms the state that the next page is meant to meet: no first face, so there is no place
    // from which to count the values.
    ASSERT_EQ(elements.GetElementFaceStart(0), -1);
    page = viewCase->elementPage(Item(2, -1, 0), true);
    EXPECT_TRUE(Contains(page, "<b>Surface</b></td> <td bgcolor=#f7f7f7><b>Temperature</b></td> "
                               "<td bgcolor=#ececec><b>Neighbour Element</b></td>"));
    // Six rows, one per face of the hexahedron: no value can be assigned and the lone brick has no
    // neighbours either.
    EXPECT_EQ(Count(page, "<td bgcolor=#fcfcfc>Undefined</td> <td bgcolor=#f2f2f2>N/A</td>"), 6)
        << U8(page);
    // With the neighbours known, face f reads value f; past the values Undefined.
    ASSERT_TRUE(elements.ComputeNeighbourInformation());
    // The brick is the first element of its part, so its faces begin at 0 and face f takes value 0
    // + f.
    ASSERT_EQ(elements.GetElementFaceStart(0), 0);
    // Four values for six faces, on purpose: the last two faces then point past the end of the
    // list.
    ASSERT_TRUE(faces.SetNumResults(4, false));
    // Values 10, 11, 12 and 13. The page counts faces from 1, so surface 4 is f = 3 and reads 13.
    for (int f = 0; f < 4; ++f)
        faces.SetValue(f, 10.0f + f);
    page = viewCase->elementPage(Item(2, -1, 0), true);
    EXPECT_TRUE(Contains(page, "<td bgcolor=#f2f2f2>4</td> <td bgcolor=#fcfcfc>13</td>"));
    // Surfaces 5 and 6 are the ones left without a value.
    EXPECT_EQ(Count(page, "<td bgcolor=#fcfcfc>Undefined</td> <td bgcolor=#f2f2f2>N/A</td>"), 2);

    // A displacement scale of 0 and a displaced-node list that ends before the node.
    TearDown();
    SetUp();
    // Index 1 is the brick. The object holds displaced node positions and a scale factor, not the
    // displacements themselves, so the page has to work them out.
    BKDataPartDisplacements& displaced =
        *Part(2).GetFEMModel()->GetDisplacementAt(0)->GetPartDisplacements(1);
    const std::string undefinedRow =
        "<td bgcolor=#f2f2f2>Displacement</td> <td bgcolor=#fcfcfc>Undefined</td>";
    // The page takes the displaced position minus the original and divides by the scale. Node 4 is
    // off by 0.5 in x, so a scale of 2 gives 0.25.
    displaced.SetScaleFactor(2.0f);
    EXPECT_TRUE(
        Contains(viewCase->nodePage(Item(2, 3, -1), false),
                 "<td bgcolor=#f2f2f2>Displacement</td> <td bgcolor=#fcfcfc>0.25, 0, 0</td>"));
    // A scale of 0 would mean a division by zero; the page has to say Undefined before it comes to
    // that.
    displaced.SetScaleFactor(0.0f);
    EXPECT_TRUE(Contains(viewCase->nodePage(Item(2, 3, -1), false), undefinedRow));
    // Also a node that did not move, whose offset over a zero scale would be no number.
    (*displaced.GetNodes()->GetCoordinates())[3] = BKVector(0, 1, 0);
    // Offset and scale are now both zero, and 0 / 0 would give a NaN and not an infinity, so
    // testing the result for being too large would not be enough.
    EXPECT_TRUE(Contains(viewCase->nodePage(Item(2, 3, -1), false), undefinedRow));
    // Back to a usable scale, so that the short list alone can explain the Undefined that follows.
    displaced.SetScaleFactor(1.0f);
    // Two positions remain, indices 0 and 1. Index 3 is past the end, while index 1, checked last,
    // still gives its 0.5.
    ASSERT_TRUE(displaced.GetNodes()->SetNumNodes(2));
    EXPECT_TRUE(Contains(viewCase->nodePage(Item(2, 3, -1), false), undefinedRow));
    EXPECT_TRUE(
        Contains(viewCase->nodePage(Item(2, 1, -1), false),
                 "<td bgcolor=#f2f2f2>Displacement</td> <td bgcolor=#fcfcfc>0.5, 0, 0</td>"));
}

TEST_F(XKViewCasePagesTest, PagesOfACutPlane)
{
    // The item names the plane's part that came from the brick; the page describes the whole plane
    // and uses the part for the source link.
    const BKSelectItem item = CutPlaneItem();
    const BKDisplayCutPlane& plane = *frame->GetDisplayCutPlane(0);
    ASSERT_GT(plane.GetNumParts(), 0);
    // The sums run over all parts of the plane, because the counts on the page are those of the
    // plane and not of the picked part. They are taken from the frame, since they depend on how
    // the cut divides the elements.
    int nodes = 0;
    int polygons = 0;
    int connects = 0;
    for (int i = 0; i < plane.GetNumParts(); ++i)
    {
        nodes += plane.GetPart(i)->GetNumNodes();
        polygons += plane.GetPart(i)->GetNumPolygons();
        connects += plane.GetPart(i)->GetNumPolygonNodes();
    }
    const std::string row = "<td><font color=#555555>";
    // Looked up with the geometry id and the source part's id, the two values the page has for
    // finding the name.
    const std::string sourcePart =
        U8(meta->GetPartInfo(BKIntPair(item.m_iGeometryID, item.m_part.second))->m_sName);
    // Position, normal and result rows repeat the settings made in CutPlaneItem. The link leads to
    // the source part by its id.
    EXPECT_EQ(U8(viewCase->featurePartPage(item)),
              "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#dee3e7> <td "
              "valign=center nowrap><font color=#314dad size=5><b>Part Mid plane</b></font></td> "
              "</tr></table>\n<table border=0 cellpadding=2 cellspacing=2><tr>" +
                  row + "Type</font></td><td>Cut plane</td></tr><tr>" + row +
                  "Source Part</font></td><td><a href=\"#PART," +
                  std::to_string(item.m_part.second) + "\"><font color=#0000dd>" + sourcePart +
                  "</font></a></td></tr><tr>" + row +
                  "Position</font></td><td>0.5, 0, 0</td></tr><tr>" + row +
                  "Normal</font></td><td>1, 0, 0</td></tr><tr>" + row +
                  "Scalar</font></td><td>Temperature</td></tr><tr>" + row +
                  "Vector</font></td><td>Velocity</td></tr><tr>" + row +
                  "Contour Lines</font></td><td>Stress</td></tr><tr>" + row +
                  "Num Nodes</font></td><td>" + std::to_string(nodes) + "</td></tr><tr>" + row +
                  "Num Polygons</font></td><td>" + std::to_string(polygons) + "</td></tr><tr>" +
                  row + "Num Connects</font></td><td>" + std::to_string(connects) +
                  "</td></tr><tr></tr></table>");

    // Vectors on a grid; a plane whose parts are all empty shows no counts.
    viewCase->GetCutPlaneManager()->GetItem(0)->SetComputeGrid(true);
    // The new setting reaches the frame's plane through this call; the same item can be used
    // again, as it holds indices and ids and no pointers.
    viewCase->UpdateDerivedItems(nullptr);
    EXPECT_TRUE(Contains(viewCase->featurePartPage(item),
                         "Vector</font></td><td>Velocity<br>computed on grid</td>"));
    // At x = 50 the plane misses the body, so after the update it has no parts. The item still
    // names a part index that is gone, and the page must cope with that.
    viewCase->GetCutPlaneManager()->GetItem(0)->SetPosition(BKVector(50, 0, 0));
    viewCase->UpdateDerivedItems(nullptr);
    ASSERT_EQ(frame->GetDisplayCutPlane(0)->GetNumParts(), 0);
    // "Num " is common to the three count rows, so one search covers nodes, polygons and connects.
    EXPECT_FALSE(Contains(viewCase->featurePartPage(item), "Num "));
}

TEST_F(XKViewCasePagesTest, PointAndPolygonPagesOfACutPlane)
{
    const BKSelectItem item = CutPlaneItem();
    const BKPart& part = *frame->GetDisplayCutPlane(0)->GetPart(item.m_part.first);
    // FLT_MAX is the undefined value, so the check below fails if the call succeeds without
    // writing a scalar.
    float scalar = FLT_MAX;
    BKVector vector;
    // Supplies the expected numbers: the page has to show the same scalar and vector, formatted.
    // The checks that they are defined keep the comparison from passing on two undefined values.
    ASSERT_TRUE(viewCase->valuesAtFeaturePoint(item, scalar, vector));
    ASSERT_FALSE(BKIsUndefinedFloat(scalar));
    ASSERT_FALSE(BKIsUndefinedVector(vector));
    // The node type goes with the point page for a feature item, as the element type goes with the
    // polygon page further down.
    viewCase->GetSelectionManager()->SetItemType(BK_PICK_ITEM_NODE);
    const BKString point = viewCase->infoPage(BK_PICK_ITEM_NODE, item, false);
    // The part index plus one and element index 0 plus one, for instance "1:#1" for the feature's
    // first part. The number after "$" in the link is the source part's id instead.
    const std::string label = std::to_string(item.m_part.first + 1) + ":#1";
    EXPECT_TRUE(Contains(point, "<b>Point on  Mid plane</b>"));
    EXPECT_TRUE(Contains(point, "<td><font color=#555555>Coordinate</font></td><td>" +
                                    U8(viewCase->formatVector(item.m_v3DCoordinate, false)) +
                                    "</td></tr><tr><td><font color=#555555>Source "
                                    "Element</font></td><td><a href=\"#ELEMENT," +
                                    label + "$" + std::to_string(item.m_part.second) + "\">"))
        << U8(point);
    // The two rows are matched as one text, which also fixes their order: the mapped scalar, then
    // the vector directly after it.
    EXPECT_TRUE(Contains(point, "<tr><td bgcolor=#f2f2f2>Temperature</td> <td bgcolor=#fcfcfc>" +
                                    U8(viewCase->formatResultValue(scalar, true)) +
                                    "</td></tr><tr><td bgcolor=#f2f2f2>Velocity</td> <td "
                                    "bgcolor=#fcfcfc>" +
                                    U8(viewCase->formatVector(vector, true)) + "</td></tr>"));

    // Kind 4 on a cut plane is the polygon page: no coordinate, an uncoloured vector row and
    // the polygon's nodes counted from 0.
    viewCase->GetSelectionManager()->SetItemType(BK_PICK_ITEM_ELEMENT);
    // Details are asked for, and still the section "Element Nodes" must not appear, because the
    // polygon page lists its corners in a table of its own.
    const BKString polygon = viewCase->infoPage(BK_PICK_ITEM_ELEMENT, item, true);
    EXPECT_TRUE(Contains(polygon, "<b>Polygon on  Mid plane</b>"));
    EXPECT_FALSE(Contains(polygon, "Coordinate"));
    EXPECT_FALSE(Contains(polygon, "Element Nodes"));
    EXPECT_TRUE(Contains(polygon, "<tr><td>Velocity</td> <td>"));
    // Taken from the geometry, as a plane can cut a hexahedron into polygons with different
    // numbers of corners; fewer than three would be no polygon.
    const int corners = part.GetPartIFS()->GetPolygonNumNodes(0);
    ASSERT_GE(corners, 3);
    // The polygon's node numbers are indices into these drawn coordinates, so the page's X values
    // are compared with them and not with the source part's nodes.
    const BKVectorArray& drawn = *part.GetDrawNodes()->GetCoordinateArray();
    for (int i = 0; i < corners; ++i)
    {
        const BKVector& p = drawn[part.GetPartIFS()->GetPolygonNodes(0)[i]];
        EXPECT_TRUE(Contains(polygon, "<tr><td bgcolor=#f2f2f2>" + std::to_string(i) +
                                          "</td> <td bgcolor=#fcfcfc>" +
                                          U8(viewCase->formatValue(p.x)) + "</td>"))
            << i;
    }
    // A row with the number corners would be one too many. With the rows 0 to corners - 1 found
    // above, this shows that the list ends where it should.
    EXPECT_FALSE(Contains(polygon, "<tr><td bgcolor=#f2f2f2>" + std::to_string(corners) +
                                       "</td> <td bgcolor=#fcfcfc>"));

    // Without the source part's info both source rows read N/A, without a link.
    BKSelectItem unknown = item;
    // The part index stays valid, so the polygon can be found; just the lookup of the source part
    // by id 77 comes back empty.
    unknown.m_part.second = 77;
    const BKString orphan = viewCase->pointPage(unknown, false);
    // One N/A for the source part and one for the source element. The element's link needs the
    // part too, so neither row may contain an href.
    EXPECT_EQ(Count(orphan, "</font></td><td>N/A</td>"), 2);
    // The title is added by infoPage; pointPage, called directly here, starts with the table.
    EXPECT_FALSE(Contains(orphan, "<b>Point on"));
    EXPECT_FALSE(Contains(orphan, "href"));
}

TEST_F(XKViewCasePagesTest, PagesOfAnIsoSurfaceACutSurfaceAndAnUnknownFeature)
{
    // The same pages for a surface of constant temperature. It has a scalar of its own beside the
    // mapped one, and no plane position or normal.
    BKIsoSurfaceManager& isos = *viewCase->GetIsoSurfaceManager();
    const int index = isos.Add(2, false);
    BKIsoSurfaceSettings& iso = *isos.GetItem(index);
    iso.SetDescription(BKString(u"T 1203.5"));
    iso.SetIsoScalarResultID(kTemperature);
    // The brick's temperatures run from 1200 to 1207, so 1203.5 lies inside the range and the
    // surface passes through the brick; FeatureItem would find no part otherwise.
    iso.SetIsoValue(1203.5f);
    // Different from the iso scalar, so that the rows "Iso Scalar" and "Scalar" cannot be mixed up
    // unnoticed.
    iso.SetMapScalarResultID(kStress);
    // Builds the frame's iso surfaces from the settings above, which FeatureItem then searches.
    viewCase->UpdateDerivedItems(nullptr);
    const BKSelectItem item = FeatureItem(BK_PART_TYPE_ISO_SURFACE, index);
    const BKString page = viewCase->featurePartPage(item);
    const std::string row = "<td><font color=#555555>";
    for (const std::string& text :
         {std::string("<b>Part T 1203.5</b>"), row + "Type</font></td><td>Iso surface</td>",
          row + "Iso Scalar</font></td><td>Temperature</td>",
          row + "Iso Value</font></td><td>1203.5</td>", row + "Scalar</font></td><td>Stress</td>"})
        EXPECT_TRUE(Contains(page, text)) << text << "\n" << U8(page);
    // No contour lines and no vector were set for this surface, and a result that is not set gets
    // no row at all, not one with N/A.
    EXPECT_FALSE(Contains(page, "Contour Lines"));
    EXPECT_FALSE(Contains(page, "Vector"));
    // The mapped scalar at a point of the iso surface, interpolated and scaled by its legend.
    const BKString point = viewCase->pointPage(item, true);
    EXPECT_TRUE(Contains(point, "<tr><td bgcolor=#f2f2f2>Stress</td> <td bgcolor=#fcfcfc>"));
    EXPECT_TRUE(Contains(point, " (interpolated)</td></tr>"));

    // An item of a cut surface that the frame does not hold, and one of another part type.
    BKSelectItem surface = item;
    // The item keeps its indices, which belong to the iso surface. The changed type alone makes
    // the page look among the cut surfaces, where the frame holds none.
    surface.m_ucPartType = BK_PART_TYPE_CUT_SURFACE;
    EXPECT_TRUE(Contains(viewCase->featurePartPage(surface), "<b>Part Unknown feature part.</b>"));
    EXPECT_FALSE(Contains(viewCase->pointPage(surface, true), "Referenced Results"));
    // Starts from the good item again, so the part type is the one thing that differs.
    BKSelectItem other = item;
    other.m_ucPartType = 7;
    // For an unknown type the page is its title and an empty table; not even the source part is
    // named, although the item still holds its ids.
    EXPECT_EQ(U8(viewCase->featurePartPage(other)),
              "<table border=0 cellpadding=2 cellspacing=0 width=100%><tr bgcolor=#dee3e7> <td "
              "valign=center nowrap><font color=#314dad size=5><b>Part Unknown feature "
              "part.</b></font></td> </tr></table>\n<table border=0 cellpadding=2 "
              "cellspacing=2><tr></tr></table>");
    EXPECT_TRUE(Contains(viewCase->polygonPage(other, false), "<b>Z</b></td></tr></table>"))
        << "the polygon's table keeps its head only";
}

TEST_F(XKViewCasePagesTest, HostileNamesShowAsSpeltInEveryPageAndNothingIsLoaded)
{
    // Each name aims at a different way of being misread: as tags, as an entity, as an image to
    // load, as printf conversions, and as two lines.
    const char* const names[] = {"<b>bold</b> <i>x</i>", "Salt &amp; Pepper",
                                 "<img src=\"file:///etc/hostname\">", "%s%d%n", "first\nsecond"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        // Names are written into shared meta data, so each one starts on a new run.
        TearDown();
        SetUp();
        const BKString text(name);
        // The text is put wherever a page can pick up a name: part name and description, name and
        // second text of the results, and the plane's description further down.
        meta->GetPartInfo(BKIntPair(7, 2))->m_sName = text;
        meta->GetPartInfo(BKIntPair(7, 2))->m_sDescription = text;
        meta->GetPartInfo(BKIntPair(7, 1))->m_sName = text;
        for (BKDataResultInfo* info :
             {meta->m_apScalarInfo.GetByID(0), meta->m_apScalarInfo.GetByID(1),
              meta->m_apVectorInfo.GetByID(0), meta->m_apDisplacementInfo.GetByID(0)})
        {
            info->m_sName = text;
            info->m_sSubtitle = text;
        }
        // Made after the result names were changed. The helper gives the plane the description
        // "Mid plane", so the test's text has to be set after this call, and the plane updated
        // again.
        const BKSelectItem cut = CutPlaneItem();
        viewCase->GetCutPlaneManager()->GetItem(0)->SetDescription(text);
        viewCase->UpdateDerivedItems(nullptr);
        BKSelectionManager& selection = *viewCase->GetSelectionManager();
        selection.SetItemType(BK_PICK_ITEM_NODE);
        // This page and the element page are made one by one, because infoPage reads the
        // selection's type when it is called; inside one array initialiser the type could not be
        // switched between them.
        const BKString nodePage = viewCase->infoPage(BK_PICK_ITEM_NODE, Item(2, 3, -1), true);
        selection.SetItemType(BK_PICK_ITEM_ELEMENT);
        const BKString elementPage = viewCase->infoPage(BK_PICK_ITEM_ELEMENT, Item(2, -1, 0), true);
        const BKString pages[] = {viewCase->partPage(2, -1, 0),
                                  nodePage,
                                  elementPage,
                                  viewCase->featurePartPage(cut),
                                  viewCase->pointPage(cut, true),
                                  viewCase->polygonPage(cut, true)};
        // The original name, not its escaped form: the reader of the page has to see "Salt &amp;
        // Pepper" with the entity spelt out.
        const QString spelt = QString::fromUtf8(name);
        for (const BKString& page : pages)
        {
            // A new document per page, so the recorded URLs belong to the page being checked.
            RecordingDocument document;
            document.setHtml(BKQToQString(page));
            // QTextDocument lays itself out lazily and asks for images while doing so. Setting a
            // width and reading the size forces the layout; without it the list of loaded URLs
            // could be empty whatever the page contains.
            document.setTextWidth(400);
            (void)document.size();
            // The plain text gives a line break back as a line feed, so "first\nsecond" is found
            // again although the page writes it with <br>.
            const QString plain = document.toPlainText();
            EXPECT_TRUE(plain.contains(spelt)) << U8(page);
            for (const QString& loaded : document.loaded)
            {
                // The element page asks for a picture of its own, so the list may hold entries;
                // what counts is that each is a resource built into the program.
                EXPECT_TRUE(BKQTextBrowser::IsProgramResource(QUrl(loaded)))
                    << loaded.toStdString();
                // The page writes the source as ":/elements/..." and Qt asks for it as
                // "qrc:/elements/...". The prefix also rules out other resources of the program.
                EXPECT_TRUE(loaded.startsWith("qrc:/elements/")) << loaded.toStdString();
            }
        }
        // A check on the raw HTML beside the one on the layout: in an escaped name the bracket is
        // "&lt;", so this text can occur only if a name was written unescaped.
        for (const BKString& page : pages)
            EXPECT_FALSE(Contains(page, "<img src=\"file")) << "only as text";
    }
}
} // namespace
