// The viewports frame: its nine layouts of splitters, containers and view widgets, the
// order in which views are handed to the widgets and the active-view borders.
#include "BKOArray.h"
#include "BKOQAPIViewWidget.h"
#include "BKOQViewports.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QSplitter>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The arrangement as text: a splitter is H(...) or V(...) with its panes in order, a view
// widget its index; "c" marks a pane that is a container holding that widget.
std::string Describe(const BKQViewports& viewports, QWidget* w)
{
    // Recurses from the given widget down: a splitter lists its panes from index 0 up, and a
    // container passes the call on to the widget it holds. Layout 4 with containers on thus reads
    // V(c0,H(c1,c2)).
    if (auto* splitter = qobject_cast<QSplitter*>(w))
    {
        std::string s = splitter->orientation() == Qt::Horizontal ? "H(" : "V(";
        for (int i = 0; i < splitter->count(); ++i)
            s += (i ? "," : "") + Describe(viewports, splitter->widget(i));
        return s + ")";
    }
    if (auto* container = qobject_cast<BKQVPWidgetContainer*>(w))
        return "c" + Describe(viewports, container->GetViewWidget());
    // The number is the index under which the frame knows the widget, found by comparing pointers,
    // not its place in the tree. The test for null matters: GetViewWidget gives null for an index
    // without a widget, so a null w would otherwise match the first empty index instead of giving
    // "?".
    for (int i = 0; i < 4; ++i)
        if (w && viewports.GetViewWidget(i) == w)
            return std::to_string(i);
    return "?";
}

std::string Describe(const BKQViewports& viewports)
{
    QLayout* layout = viewports.layout();
    // Exactly one top item is accepted, so an arrangement left behind by an earlier layout shows
    // up as a mismatch in the tests.
    if (!layout || layout->count() != 1)
        return "no layout";
    return Describe(viewports, layout->itemAt(0)->widget());
}

// One row of the layout table; EveryLayoutBuildsItsArrangement runs each row with containers and
// again without them.
struct LayoutCase
{
    int type;
    const char* arrangement; // with containers
    int widgets;
};

// Indices run row by row whichever way the main splitter lies: layouts 8 and 9 both have 0 and 1
// on top and 2 and 3 below, and so 9 pairs 0 with 2 in its left column. Layout 1 has no "c"
// because a single widget gets no container even when containers are in use.
const LayoutCase kLayouts[] = {
    {1, "0", 1},
    {2, "V(c0,c1)", 2},
    {3, "H(c0,c1)", 2},
    {4, "V(c0,H(c1,c2))", 3},
    {5, "V(H(c0,c1),c2)", 3},
    {6, "H(c0,V(c1,c2))", 3},
    {7, "H(V(c0,c2),c1)", 3},
    {8, "V(H(c0,c1),H(c2,c3))", 4},
    {9, "H(V(c0,c2),V(c1,c3))", 4},
};

std::string WithoutContainers(std::string s)
{
    // Removing the letter is enough, since the table texts use "c" for containers and nothing
    // else: V(c0,c1) becomes V(0,1).
    std::erase(s, 'c');
    return s;
}
} // namespace

TEST(QViewports, FlagsAndTypesMapBothWays)
{
    for (int type = 1; type <= 9; ++type)
    {
        BKQViewports::LayoutFlags f{};
        ASSERT_TRUE(BKQViewports::GetFlagsFromLayoutType(type, f)) << type;
        EXPECT_EQ(
            BKQViewports::GetLayoutTypeFromFlags(f.split, f.orientation, f.firstSub, f.secondSub),
            type);
    }
    BKQViewports::LayoutFlags f{};
    ASSERT_TRUE(BKQViewports::GetFlagsFromLayoutType(7, f));
    EXPECT_TRUE(f.split);
    EXPECT_EQ(f.orientation, Qt::Horizontal);
    EXPECT_TRUE(f.firstSub);
    EXPECT_FALSE(f.secondSub);
    // f still holds the values of layout 7, where the orientation is horizontal, so reading
    // vertical afterwards shows that the call wrote the field rather than left it alone.
    BKQViewports::GetFlagsFromLayoutType(1, f);
    EXPECT_EQ(f.orientation, Qt::Vertical) << "no split reads vertical";
    // A vertical split with its second pane split again is V(c0,H(c1,c2)), the row of type 4.
    EXPECT_EQ(BKQViewports::GetLayoutTypeFromFlags(true, Qt::Vertical, false, true), 4);
    // Without a split the other three flags do not count: each combination, even with a horizontal
    // orientation, is type 1.
    for (bool a : {false, true})
        for (bool b : {false, true})
            EXPECT_EQ(BKQViewports::GetLayoutTypeFromFlags(false, Qt::Horizontal, a, b), 1);
    for (int bad : {0, -1, 10})
        EXPECT_FALSE(BKQViewports::GetFlagsFromLayoutType(bad, f)) << bad;
}

TEST(QViewports, EveryLayoutBuildsItsArrangement)
{
    for (bool containers : {true, false})
        for (const LayoutCase& c : kLayouts)
        {
            BKQViewports viewports(nullptr, QStringLiteral("viewports"));
            viewports.SetUseContainers(containers);
            // The null manager leaves the widgets without views, so this test covers the widgets
            // and their arrangement alone.
            viewports.SetLayoutType(c.type, nullptr, false);
            const std::string expected =
                containers ? c.arrangement : WithoutContainers(c.arrangement);
            EXPECT_EQ(Describe(viewports), expected) << c.type;
            EXPECT_EQ(viewports.GetLayoutType(), c.type);
            EXPECT_EQ(viewports.GetNumViewports(), c.widgets) << c.type;
            for (int i = 0; i < 4; ++i)
            {
                BKQAPIViewWidget* widget = viewports.GetViewWidget(i);
                EXPECT_EQ(widget != nullptr, i < c.widgets) << c.type << " widget " << i;
                // A container is expected when three things hold: containers are on, the layout is
                // not the single one, and the index belongs to the layout. For type 4 that is
                // indices 0 to 2, and index 3 has neither widget nor container.
                const bool container = containers && c.type != 1 && i < c.widgets;
                ASSERT_EQ(viewports.GetContainer(i) != nullptr, container) << c.type << " " << i;
                if (container)
                {
                    EXPECT_EQ(viewports.GetContainer(i)->objectName(),
                              QStringLiteral("pVPWidgetContainer%1").arg(i));
                    EXPECT_EQ(viewports.GetContainer(i)->GetViewWidget(), widget);
                    EXPECT_EQ(viewports.GetContainer(i)->lineWidth(), 2);
                }
                if (widget)
                {
                    EXPECT_TRUE(widget->GetRenderContext()) << "made with its render context";
                }
            }
            const QString names[] = {QStringLiteral("m_pSplitterMain"),
                                     QStringLiteral("m_pSplitterSub1"),
                                     QStringLiteral("m_pSplitterSub2")};
            QSplitter* splitters[] = {viewports.GetMainSplitter(), viewports.GetFirstSubSplitter(),
                                      viewports.GetSecondSubSplitter()};
            // A layout has just the splitters it needs, for instance the main one alone in type 2,
            // so a null entry is skipped and the name is checked where a splitter exists.
            for (int s = 0; s < 3; ++s)
                if (splitters[s])
                {
                    EXPECT_EQ(splitters[s]->objectName(), names[s]);
                }
            EXPECT_TRUE(viewports.isVisible()) << "shown once built";
        }
}

TEST(QViewports, LayoutChangesReplaceWidgetsAndIgnoreBadTypes)
{
    BKQViewports viewports(nullptr, QStringLiteral("viewports"));
    EXPECT_EQ(viewports.GetNumViewports(), 0);
    EXPECT_EQ(viewports.GetViewWidget(0), nullptr);
    // Type 0 asks for the current layout to be built again. Nothing has been built yet, so the
    // type stays 0.
    viewports.SetLayoutType(0, nullptr, false);
    EXPECT_EQ(viewports.GetLayoutType(), 0) << "no current type to rebuild";

    viewports.SetLayoutType(8, nullptr, false);
    // A QPointer turns null when its object is deleted. No events run between the rebuild below
    // and the checks, so the old widgets have to be gone by the time SetLayoutType returns.
    QPointer<BKQAPIViewWidget> old = viewports.GetViewWidget(3);
    QPointer<QSplitter> oldSplitter = viewports.GetMainSplitter();
    // Types outside 0 to 9 change nothing at all: the type stays 8 and widget 3 is still the same
    // object.
    viewports.SetLayoutType(10, nullptr, false);
    viewports.SetLayoutType(-1, nullptr, false);
    EXPECT_EQ(viewports.GetLayoutType(), 8);
    EXPECT_EQ(viewports.GetViewWidget(3), old.data());

    viewports.SetLayoutType(0, nullptr, false);
    EXPECT_EQ(viewports.GetLayoutType(), 8);
    EXPECT_TRUE(old.isNull()) << "a rebuild makes new widgets";
    EXPECT_TRUE(oldSplitter.isNull());

    viewports.SetLayoutType(1, nullptr, false);
    EXPECT_EQ(viewports.GetMainSplitter(), nullptr);
    EXPECT_EQ(viewports.GetViewWidget(1), nullptr);
    EXPECT_EQ(Describe(viewports), "0");
    // With no manager, widget 0 has no view, so it is the first free one, and no widget can be
    // found for view 0.
    EXPECT_EQ(viewports.GetViewWidgetWithoutView(), viewports.GetViewWidget(0));
    EXPECT_EQ(viewports.FindViewIndex(0), -1);
}

TEST(QViewports, SplittersStartEven)
{
    // Types 8 and 9 have both sub splitters, 4 has the second one and 7 the first one, so each
    // splitter is met in both situations.
    for (int type : {8, 9, 4, 7})
    {
        BKQViewports viewports(nullptr, QStringLiteral("viewports"));
        // Odd sizes may leave one pixel that cannot be shared, which is why the two panes may
        // differ by 1 below.
        viewports.resize(401, 301);
        viewports.SetLayoutType(type, nullptr, false);
        QApplication::processEvents();
        for (QSplitter* s : {viewports.GetMainSplitter(), viewports.GetFirstSubSplitter(),
                             viewports.GetSecondSubSplitter()})
        {
            if (!s)
                continue;
            const QList<int> sizes = s->sizes();
            ASSERT_EQ(sizes.size(), 2);
            // The lower bound rules out two collapsed panes, which would also count as even.
            EXPECT_GT(sizes[0], 50) << type;
            EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1)
                << type << " " << s->objectName().toStdString();
        }
    }
}

TEST(QViewports, SplitterRatio)
{
    struct Case
    {
        // a and b are the wanted shares and first is the resulting width of the first pane out of
        // 200: 1:3 gives 200 * 1 / 4 = 50. Shares of 0:0 fall back to an even split, and 2:0 gives
        // the first pane everything.
        int a, b, first;
    } cases[] = {{1, 1, 100}, {1, 3, 50}, {3, 1, 150}, {0, 0, 100}, {2, 0, 200}};
    QSplitter splitter(Qt::Horizontal);
    // A QSplitter takes a widget created with it as parent as its next pane, so no addWidget call
    // is needed, and it deletes the panes with itself.
    new QWidget(&splitter);
    new QWidget(&splitter);
    // The handle takes its width from the splitter, so it is added here to leave exactly 200
    // pixels for the two panes.
    splitter.resize(200 + splitter.handleWidth(), 50);
    splitter.show();
    QApplication::processEvents();
    for (const Case& c : cases)
    {
        // Starts each case from the same uneven sizes, so that the result cannot come from the
        // case before.
        splitter.setSizes({120, 80});
        BKQViewports::SetSplitterRatio(&splitter, c.a, c.b);
        const QList<int> sizes = splitter.sizes();
        EXPECT_EQ(sizes[0], c.first) << c.a << ":" << c.b;
        EXPECT_EQ(sizes[0] + sizes[1], 200) << c.a << ":" << c.b;
    }
    // One pane or no splitter gives nothing to divide. There is no value to check here; the calls
    // just have to return.
    QSplitter single;
    new QWidget(&single);
    BKQViewports::SetSplitterRatio(&single, 1, 1);
    BKQViewports::SetSplitterRatio(nullptr, 1, 1);
}

TEST(QViewports, OrderOfViewIds)
{
    struct Case
    {
        const char* name;
        std::vector<int> ids;
        // Tells a null list from an empty one, which the vector alone cannot express. Null keeps
        // the ids untouched, even -1.
        bool withPreferred;
        std::vector<int> preferred;
        int n;
        // The first n preferred ids that occur in ids come first, in the order of ids, and the
        // rest follow in that order too. Ids 5 6 7 with preferred 9 7 9 5 and n = 2: each 9 is
        // skipped without being counted, 7 and 5 are picked and written as 5 7, then 6 follows.
        std::vector<int> order;
    } cases[] = {
        {"no preferred list keeps the ids", {3, -1, 1}, false, {}, 2, {3, -1, 1}},
        // Layout 8 -> 2 with four views: the two most recently activated, in list order.
        {"most recent two first", {0, 1, 2, 3}, true, {3, 1, 0, 2}, 2, {1, 3, 0, 2}},
        {"unknown preferred ids skipped", {5, 6, 7}, true, {9, 7, 9, 5}, 2, {5, 7, 6}},
        {"-1 dropped", {-1, 4, -1, 2}, true, {2}, 4, {2, 4}},
        {"more preferred than widgets", {1, 2, 3}, true, {3, 2, 1}, 1, {3, 1, 2}},
        {"empty preferred list", {1, 2}, true, {}, 2, {1, 2}},
    };
    for (const Case& c : cases)
    {
        BKIntArray ids;
        for (int id : c.ids)
            ids.Add(id);
        BKIntArray preferred;
        for (int id : c.preferred)
            preferred.Add(id);
        BKIntArray order;
        // The value left in the output array must not appear in the result: the call replaces the
        // contents and does not append to them.
        order.Add(99);
        BKQViewports::OrderViewIds(ids, c.withPreferred ? &preferred : nullptr, c.n, order);
        std::vector<int> got(order.GetData(), order.GetData() + order.GetCount());
        EXPECT_EQ(got, c.order) << c.name;
    }
}

TEST(QViewports, ContainerBorderShowsActiveState)
{
    BKQVPWidgetContainer container(nullptr, QStringLiteral("box"));
    EXPECT_EQ(container.frameShape(), QFrame::Box);
    EXPECT_EQ(container.frameShadow(), QFrame::Plain);
    EXPECT_EQ(container.lineWidth(), 2);
    EXPECT_EQ(container.midLineWidth(), 0);
    const QColor grey(100, 100, 100), green(105, 255, 105);
    auto border = [&]
    { return container.palette().color(QPalette::Inactive, QPalette::WindowText); };
    EXPECT_EQ(border(), grey);

    // The widget is merely given the container as its parent. After the events have run, the
    // container has found it as its view widget and put it into its layout.
    auto* widget = new BKQAPIViewWidget(false, &container);
    QApplication::processEvents();
    container.show();
    EXPECT_EQ(container.GetViewWidget(), widget);
    EXPECT_EQ(container.layout()->count(), 1);

    container.SetActive(true, false);
    EXPECT_TRUE(container.IsActive());
    // The frame is painted from whichever colour group is in force, so all three must be green for
    // the border to look the same with and without focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(container.palette().color(g, QPalette::WindowText), green);
    EXPECT_TRUE(widget->updatesEnabled()) << "the widget's updates are restored";

    // With updates already off, SetActive has to put back that state and must not simply switch
    // them on when it is done.
    widget->setUpdatesEnabled(false);
    container.SetActive(false, false);
    EXPECT_EQ(border(), grey);
    EXPECT_FALSE(widget->updatesEnabled()) << "the previous update state is kept";

    // Without a view the widget's view is not active.
    container.SetActive(true, false);
    container.UpdateActiveState(false);
    EXPECT_FALSE(container.IsActive());
    EXPECT_EQ(border(), grey);

    // The container's pointer to the widget clears when the widget is deleted, and a later update
    // has to cope with having none.
    delete widget;
    EXPECT_EQ(container.GetViewWidget(), nullptr);
    container.UpdateActiveState(true);
}

namespace
{
// A manager with views 0 to count - 1, deleted after the frame that shows them.
class QViewportsViewsTest : public ::testing::Test
{
protected:
    void AddViews(int count)
    {
        // The manager takes over the new view. A failed assertion ends this helper only, and the
        // test body goes on after the call.
        for (int id = 0; id < count; ++id)
            ASSERT_GE(m_Manager.AddView(new BKView(id)), 0);
    }
    // The ids shown by the widgets, -1 for a widget without a view.
    std::vector<int> Shown() const
    {
        std::vector<int> ids;
        for (int i = 0; i < m_pViewports->GetNumViewports(); ++i)
        {
            const BKView* view = m_pViewports->GetViewWidget(i)->GetView();
            ids.push_back(view ? view->GetID() : -1);
        }
        return ids;
    }
    // Destroys the frame while the manager and its views still exist. The member order gives the
    // same result, as m_pViewports is declared after m_Manager and so goes first.
    void TearDown() override { m_pViewports.reset(); }

    BKViewManager m_Manager{nullptr};
    std::unique_ptr<BKQViewports> m_pViewports =
        std::make_unique<BKQViewports>(nullptr, QStringLiteral("viewports"));
};

BKIntArray Ids(std::initializer_list<int> ids)
{
    BKIntArray a;
    for (int id : ids)
        a.Add(id);
    return a;
}
} // namespace

TEST_F(QViewportsViewsTest, ViewsFollowLayoutChanges)
{
    AddViews(4);
    m_pViewports->SetLayoutType(8, &m_Manager, false);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(m_pViewports->FindViewIndex(2), 2);
    EXPECT_EQ(m_pViewports->GetViewWidgetWithoutView(), nullptr);

    // 8 -> 2: the two most recently activated views stay, in the manager's list order.
    m_Manager.SetActiveViewById(3, false);
    // View 1 is now the most recent and 3 the one before it. With a null id list the manager's ids
    // 0 1 2 3 are used, so the order is 1 3 0 2 and the two widgets take 1 and 3.
    m_Manager.SetActiveViewById(1, false);
    m_pViewports->SetLayoutType(2, &m_Manager, false);
    m_pViewports->AssignViews(&m_Manager, nullptr, &m_Manager.GetViewIdsByActivation());
    EXPECT_EQ(Shown(), (std::vector<int>{1, 3}));
    EXPECT_EQ(m_Manager.GetNumViews(), 4) << "views survive a layout change";
    EXPECT_TRUE(m_Manager.GetViewById(1)->HasRenderContext());
    EXPECT_FALSE(m_Manager.GetViewById(0)->HasRenderContext()) << "an unshown view has none";

    // Shown views first: the new layout starts with what was on screen.
    m_pViewports->SetLayoutType(5, &m_Manager, true);
    // With true, views 1 and 3 from the screen lead and the first other id, 0, fills the third
    // widget. With false, the next call goes by the manager's list and shows 0, although 1 stood
    // first on screen.
    EXPECT_EQ(Shown(), (std::vector<int>{1, 3, 0}));
    m_pViewports->SetLayoutType(1, &m_Manager, false);
    EXPECT_EQ(Shown(), (std::vector<int>{0}));
}

TEST_F(QViewportsViewsTest, MissingViewsLeaveWidgetsEmpty)
{
    AddViews(2);
    m_pViewports->SetLayoutType(9, &m_Manager, false);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, -1, -1}));
    EXPECT_EQ(m_pViewports->GetViewWidgetWithoutView(), m_pViewports->GetViewWidget(2));

    const BKIntArray ids = Ids({7, 1, -1, 0, 5});
    // Without preferred ids each widget takes the id at its own position: 7 is unknown and leaves
    // widget 0 empty, -1 leaves widget 2 empty, and 5 lies beyond the four widgets.
    m_pViewports->AssignViews(&m_Manager, &ids, nullptr);
    EXPECT_EQ(Shown(), (std::vector<int>{-1, 1, -1, 0})) << "unknown ids keep their place";
    const BKIntArray preferred = Ids({0, 7});
    m_pViewports->AssignViews(&m_Manager, &ids, &preferred);
    // Order 7 0 1 5: the preferred ids first, in the order of the ids, -1 dropped; views 7
    // and 5 do not exist.
    EXPECT_EQ(Shown(), (std::vector<int>{-1, 0, 1, -1}));
    m_pViewports->AssignViews(nullptr, &ids, nullptr);
    EXPECT_EQ(m_pViewports->FindViewIndex(1), 2) << "nothing without a manager";
}

TEST_F(QViewportsViewsTest, PressHighlightsTheActiveView)
{
    AddViews(3);
    m_pViewports->resize(300, 200);
    m_pViewports->SetLayoutType(3, &m_Manager, false);
    QApplication::processEvents();
    BKQVPWidgetContainer* c0 = m_pViewports->GetContainer(0);
    BKQVPWidgetContainer* c1 = m_pViewports->GetContainer(1);
    ASSERT_TRUE(c0 && c1);
    EXPECT_TRUE(c0->IsActive()) << "the first view added is active";
    EXPECT_FALSE(c1->IsActive());

    BKQAPIViewWidget* w1 = m_pViewports->GetViewWidget(1);
    QSignalSpy activated(w1, &BKQAPIViewWidget::signalActiveViewChanged);
    for (int press = 0; press < 2; ++press)
    {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers to w1 directly and returns once it has been handled, so neither the
        // position on screen nor the event queue plays a part.
        QCoreApplication::sendEvent(w1, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w1, &up);
    }
    EXPECT_EQ(activated.count(), 1) << "pressing the active view again emits nothing";
    EXPECT_EQ(m_Manager.GetActiveViewId(), 1);
    EXPECT_TRUE(c1->IsActive());
    EXPECT_FALSE(c0->IsActive());
    EXPECT_EQ(c1->palette().color(QPalette::WindowText), QColor(105, 255, 105));
    EXPECT_EQ(c0->palette().color(QPalette::WindowText), QColor(100, 100, 100));
}
