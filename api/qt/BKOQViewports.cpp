/*
 * Builds a frame of one to four view widgets and hands the view manager's views to them. Control
 * enters through SetLayoutType or Relayout: the view ids are collected, CreateLayout tears down
 * the old splitters and widgets and builds new ones, AssignViews attaches the views, and the
 * container borders are refreshed. Widgets and containers share one pane number in two parallel
 * arrays, and views are dealt out in the order of that number. When a view widget signals a change
 * of the active view, the containers compare their border with their view again.
 */
#include "BKOQViewports.h"

#include "BKOArray.h"
#include "BKOQAPIViewWidget.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QSplitter>

BKQVPWidgetContainer::BKQVPWidgetContainer(QWidget* parent, const QString& name)
    : QFrame(parent), m_pViewWidget(nullptr), m_pBoxLayout(nullptr), m_Palette(palette()),
      m_bActive(false), m_bHighlight(true), m_iBorderWidth(2), m_ActiveColor(105, 255, 105, 255),
      m_InactiveColor(100, 100, 100, 255)
{
    setObjectName(name);
    m_pBoxLayout = new QHBoxLayout(this);
    m_pBoxLayout->setSpacing(0);
    m_pBoxLayout->setContentsMargins(0, 0, 0, 0);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // A line width of 0 leaves no border when highlighting is off.
    setLineWidth(m_bHighlight ? m_iBorderWidth : 0);
    setMidLineWidth(0);
    // Qt paints a plain box frame in the WindowText colour, so this palette entry is the border
    // colour.
    m_Palette.setBrush(QPalette::All, QPalette::WindowText,
                       QBrush(m_InactiveColor, Qt::SolidPattern));
    setPalette(m_Palette);
}

// Records the state even when highlighting is off, so IsActive stays right without a border. With
// force the palette is set again although the state has not changed.
void BKQVPWidgetContainer::SetActive(bool active, bool force)
{
    if (!force && active == m_bActive)
        return;
    m_bActive = active;
    if (!m_bHighlight)
        return;
    // The palette reaches the view widget too; with its updates off only the border repaints.
    // The flag is set directly: switching updates back on through Qt would repaint the view.
    const bool widgetUpdates = m_pViewWidget && m_pViewWidget->updatesEnabled();
    // A widget whose updates were already off is left alone; otherwise the end of this method
    // would switch them on behind its owner's back.
    if (widgetUpdates)
        m_pViewWidget->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_Palette.setBrush(QPalette::All, QPalette::WindowText,
                       QBrush(active ? m_ActiveColor : m_InactiveColor, Qt::SolidPattern));
    setPalette(m_Palette);
    if (widgetUpdates)
        m_pViewWidget->setAttribute(Qt::WA_UpdatesDisabled, false);
}

// A container without a view widget, or whose widget has no view, shows as inactive.
void BKQVPWidgetContainer::UpdateActiveState(bool force)
{
    const BKView* view = m_pViewWidget ? m_pViewWidget->GetView() : nullptr;
    SetActive(view && view->IsActive(), force);
}

void BKQVPWidgetContainer::childEvent(QChildEvent* event)
{
    QFrame::childEvent(event);
    QObject* child = event->child();
    // A child being destroyed is no longer a widget by type: compare the pointer only.
    if (event->type() == QEvent::ChildRemoved)
    {
        if (child == m_pViewWidget)
            m_pViewWidget = nullptr;
        return;
    }
    // Waits for the polished event because the added event comes while the child is still under
    // construction, when its class name could not yet be recognised below.
    if (event->type() != QEvent::ChildPolished || !child || !child->isWidgetType())
        return;
    // Later widget children are not put into the layout, which keeps a single pane filling the
    // frame.
    if (m_pBoxLayout->count() == 0)
        m_pBoxLayout->addWidget(static_cast<QWidget*>(child), 0);
    if (child->inherits("BKQAPIViewWidget"))
        m_pViewWidget = static_cast<BKQAPIViewWidget*>(child);
}

namespace
{
// Layout types 1-9 by their flags.
constexpr BKQViewports::LayoutFlags s_aLayoutFlags[9] = {
    {false, Qt::Vertical, false, false},  {true, Qt::Vertical, false, false},
    {true, Qt::Horizontal, false, false}, {true, Qt::Vertical, false, true},
    {true, Qt::Vertical, true, false},    {true, Qt::Horizontal, false, true},
    {true, Qt::Horizontal, true, false},  {true, Qt::Vertical, true, true},
    {true, Qt::Horizontal, true, true},
};

Qt::Orientation Opposite(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
}
} // namespace

BKQViewports::BKQViewports(QWidget* parent, const QString& name)
    : QFrame(parent), m_iLayoutType(0), m_bUseContainers(true), m_apViewWidgets{}, m_apContainers{},
      m_pSplitterMain(nullptr), m_pSplitterSub1(nullptr), m_pSplitterSub2(nullptr),
      m_pBoxLayout(nullptr)
{
    setObjectName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Finds the type by searching the table, for example split, horizontal, no first and a second
// sub-splitter gives 6. Any orientation other than horizontal counts as vertical. Types 2 to 9
// cover the eight combinations of the three remaining flags, so a split layout finds its entry;
// type 1 ignores those flags and is answered up front.
int BKQViewports::GetLayoutTypeFromFlags(bool split, int orientation, bool firstSub, bool secondSub)
{
    if (!split)
        return 1;
    const bool vertical = orientation != Qt::Horizontal;
    for (int type = 2; type <= 9; ++type)
    {
        const LayoutFlags& f = s_aLayoutFlags[type - 1];
        if ((f.orientation == Qt::Vertical) == vertical && f.firstSub == firstSub &&
            f.secondSub == secondSub)
            return type;
    }
    return 1;
}

// Leaves flags untouched when the type is out of range, so callers must test the result first.
bool BKQViewports::GetFlagsFromLayoutType(int type, LayoutFlags& flags)
{
    if (type < 1 || type > 9)
        return false;
    flags = s_aLayoutFlags[type - 1];
    return true;
}

// Gives 0 while no layout exists, since type 0 has no flags. A split has two halves and each
// sub-splitter adds one pane: type 6 gives 3, type 8 gives 4.
int BKQViewports::GetNumViewports() const
{
    LayoutFlags flags;
    if (!GetFlagsFromLayoutType(m_iLayoutType, flags))
        return 0;
    if (!flags.split)
        return 1;
    return 2 + (flags.firstSub ? 1 : 0) + (flags.secondSub ? 1 : 0);
}

BKQAPIViewWidget* BKQViewports::GetViewWidget(int index) const
{
    return index >= 0 && index < 4 ? m_apViewWidgets[index] : nullptr;
}

BKQVPWidgetContainer* BKQViewports::GetContainer(int index) const
{
    return index >= 0 && index < 4 ? m_apContainers[index] : nullptr;
}

BKQAPIViewWidget* BKQViewports::GetViewWidgetWithoutView() const
{
    for (BKQAPIViewWidget* widget : m_apViewWidgets)
        if (widget && !widget->GetView())
            return widget;
    return nullptr;
}

int BKQViewports::FindViewIndex(int viewId) const
{
    for (int i = 0; i < 4; ++i)
        if (m_apViewWidgets[i] && m_apViewWidgets[i]->GetView() &&
            m_apViewWidgets[i]->GetView()->GetID() == viewId)
            return i;
    return -1;
}

void BKQViewports::SetSplitterRatio(QSplitter* splitter, int a, int b)
{
    if (!splitter)
        return;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2)
        return;
    // Testing the sum avoids a division by zero. With weights 1 and 3 and panes of 300 and 100, f
    // is 0.25 and the panes become 100 and 300.
    const double f =
        a != b && a + b > 0 ? static_cast<double>(a) / static_cast<double>(a + b) : 0.5;
    int total = sizes[0] + sizes[1];
    // Panes that have not been laid out yet may report sizes of 0, which could not carry a ratio;
    // the minimum gives 5 and 5 for even weights.
    if (total < 10)
        total = 10;
    sizes[0] = static_cast<int>(total * f);
    // Taking the remainder keeps the sum exact when the first size was rounded down.
    sizes[1] = total - sizes[0];
    splitter->setSizes(sizes);
}

// Deletes the topmost widget and lets Qt's parent ownership delete the splitters, containers and
// view widgets below it. The pointers to them are stale from then on, so they are all cleared
// before anything can use them.
void BKQViewports::DestroyLayout()
{
    QWidget* top = m_pSplitterMain;
    if (!top)
        top = m_apContainers[0];
    if (!top)
        top = m_apViewWidgets[0];
    delete top;
    // The box layout belongs to this frame and not to the deleted widget. It has to go as well,
    // because a widget accepts a new layout only when it has none.
    delete m_pBoxLayout;
    m_pBoxLayout = nullptr;
    for (int i = 0; i < 4; ++i)
    {
        m_apViewWidgets[i] = nullptr;
        m_apContainers[i] = nullptr;
    }
    m_pSplitterMain = nullptr;
    m_pSplitterSub1 = nullptr;
    m_pSplitterSub2 = nullptr;
    m_iLayoutType = 0;
}

QSplitter* BKQViewports::CreateSplitter(QWidget* parent, const char* name,
                                        Qt::Orientation orientation)
{
    QSplitter* splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(QString::fromLatin1(name));
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return splitter;
}

// Fills one pane number in the arrays. The container is created first because it is the parent of
// its view widget. The factory methods are virtual, and a null pane from an override is simply not
// added.
void BKQViewports::CreatePane(QSplitter* splitter, int index)
{
    QWidget* pane;
    if (m_bUseContainers)
    {
        m_apContainers[index] = CreateContainer(splitter, index);
        m_apViewWidgets[index] = CreateViewWidget(m_apContainers[index], index);
        pane = m_apContainers[index];
    }
    else
    {
        m_apViewWidgets[index] = CreateViewWidget(splitter, index);
        pane = m_apViewWidgets[index];
    }
    // Children of a splitter become its panes only when added (in creation order here).
    if (pane)
        splitter->addWidget(pane);
}

// Leaves the frame hidden while widgets are replaced and does not show it again; Relayout does
// that at the end. The panes are numbered without gaps from 0 to the returned count minus 1, which
// lets AssignViews walk them with a plain loop.
int BKQViewports::CreateLayout(bool split, int orientation, bool firstSub, bool secondSub)
{
    setVisible(false);
    DestroyLayout();

    int count = 0;
    if (!split)
    {
        // The single view widget gets no container, even when containers are in use.
        m_apViewWidgets[0] = CreateViewWidget(this, 0);
        count = 1;
    }
    else
    {
        const Qt::Orientation mainOrientation =
            orientation == Qt::Horizontal ? Qt::Horizontal : Qt::Vertical;
        const bool vertical = mainOrientation == Qt::Vertical;
        m_pSplitterMain = CreateSplitter(this, "m_pSplitterMain", mainOrientation);
        // Numbers run row by row in both orientations. With four panes, a vertical main splitter
        // holds the rows 0 1 and 2 3, while a horizontal one holds the columns 0 2 and 1 3. So the
        // second pane of the first half is 1 or 2.
        const int k = vertical ? 1 : 2;
        // Number of panes in the first half: 1, or 2 with a sub-splitter.
        int e = 1;
        if (firstSub)
        {
            m_pSplitterSub1 =
                CreateSplitter(m_pSplitterMain, "m_pSplitterSub1", Opposite(mainOrientation));
            m_pSplitterMain->addWidget(m_pSplitterSub1);
            CreatePane(m_pSplitterSub1, 0);
            CreatePane(m_pSplitterSub1, k);
            e = 2;
        }
        else
            CreatePane(m_pSplitterMain, 0);
        // First pane of the second half. In a vertical layout it follows the first half's panes;
        // in a horizontal one it is the top of the right column and therefore 1.
        const int i = vertical ? e : 1;
        // In a horizontal layout, 2 is already taken by the left column when that is split, so the
        // right column continues with 3.
        const int j = vertical ? e + 1 : (firstSub ? 3 : 2);
        if (secondSub)
        {
            m_pSplitterSub2 =
                CreateSplitter(m_pSplitterMain, "m_pSplitterSub2", Opposite(mainOrientation));
            m_pSplitterMain->addWidget(m_pSplitterSub2);
            CreatePane(m_pSplitterSub2, i);
            CreatePane(m_pSplitterSub2, j);
            count = e + 2;
        }
        else
        {
            CreatePane(m_pSplitterMain, i);
            count = e + 1;
        }
    }

    for (int n = 0; n < 4; ++n)
    {
        if (m_apContainers[n])
            m_apContainers[n]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (m_apViewWidgets[n])
            m_apViewWidgets[n]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    m_pBoxLayout = new QHBoxLayout(this);
    m_pBoxLayout->setSpacing(0);
    m_pBoxLayout->setContentsMargins(0, 0, 0, 0);
    if (QWidget* top = split ? static_cast<QWidget*>(m_pSplitterMain) : m_apViewWidgets[0])
        m_pBoxLayout->addWidget(top, 0);

    SetSplitterRatio(m_pSplitterSub1, 1, 1);
    SetSplitterRatio(m_pSplitterSub2, 1, 1);
    SetSplitterRatio(m_pSplitterMain, 1, 1);

    // Without containers there is no border to refresh. The connections end with the widgets, so a
    // rebuild need not disconnect them.
    if (m_bUseContainers)
        for (BKQAPIViewWidget* widget : m_apViewWidgets)
            if (widget)
                connect(widget, &BKQAPIViewWidget::signalActiveViewChanged, this,
                        &BKQViewports::slotRefreshActiveViewStateFromAPI);

    m_iLayoutType = GetLayoutTypeFromFlags(split, orientation, firstSub, secondSub);
    return count;
}

BKQAPIViewWidget* BKQViewports::CreateViewWidget(QWidget* parent, int /*index*/)
{
    return new BKQAPIViewWidget(true, parent);
}

BKQVPWidgetContainer* BKQViewports::CreateContainer(QWidget* parent, int index)
{
    return new BKQVPWidgetContainer(parent, QStringLiteral("pVPWidgetContainer%1").arg(index));
}

// Chooses which views get one of the n widgets without reordering them by preference. With ids 5,
// 6, 7, 8, preferred 8, 9, 6, 5 and n = 2, the chosen ones are 8 and 6, since 9 is not present,
// and the order is 6, 8, 5, 7. Without a preferred list the ids are taken as they are, entries of
// -1 included.
void BKQViewports::OrderViewIds(const BKIntArray& ids, const BKIntArray* preferredIds, int n,
                                BKIntArray& order)
{
    order.SetCount(0);
    if (!preferredIds)
    {
        order.AddGrow(ids);
        return;
    }
    BKIntArray present;
    for (int i = 0; i < ids.GetCount(); ++i)
        if (ids[i] != -1)
            present.Add(ids[i]);
    BKIntArray preferred;
    // Duplicates and absent ids are passed over and do not use up one of the n places.
    for (int i = 0; i < preferredIds->GetCount() && preferred.GetCount() < n; ++i)
        if (present.Find((*preferredIds)[i]) >= 0 && preferred.Find((*preferredIds)[i]) < 0)
            preferred.Add((*preferredIds)[i]);
    for (int i = 0; i < present.GetCount(); ++i)
        if (preferred.Find(present[i]) >= 0)
            order.Add(present[i]);
    for (int i = 0; i < present.GetCount(); ++i)
        if (preferred.Find(present[i]) < 0)
            order.Add(present[i]);
}

void BKQViewports::AssignViews(BKViewManager* viewManager, const BKIntArray* viewIds,
                               const BKIntArray* preferredIds)
{
    if (!viewManager)
        return;
    const int n = GetNumViewports();
    BKIntArray ids;
    if (viewIds)
        ids = *viewIds;
    else
        for (int i = 0; i < viewManager->GetNumViews(); ++i)
            if (const BKView* view = viewManager->GetView(i))
                ids.Add(view->GetID());
    BKIntArray order;
    OrderViewIds(ids, preferredIds, n, order);

    // Detaches the views in a pass of its own, so that no view sits in two widgets while views
    // change places.
    for (int i = 0; i < n; ++i)
        if (m_apViewWidgets[i])
            m_apViewWidgets[i]->SetView(nullptr);
    for (int i = 0; i < n && i < order.GetCount(); ++i)
    {
        BKView* view = viewManager->GetViewById(order[i]);
        // An id the manager no longer knows leaves its pane empty; the following views do not move
        // up.
        if (view && m_apViewWidgets[i])
            m_apViewWidgets[i]->SetView(view);
    }
}

void BKQViewports::RefreshActiveViewState()
{
    for (BKQVPWidgetContainer* container : m_apContainers)
        if (container)
            container->UpdateActiveState(false);
}

void BKQViewports::Relayout(bool split, int orientation, bool firstSub, bool secondSub,
                            BKViewManager* viewManager, bool shownViewsFirst)
{
    // Collected before CreateLayout, which deletes the widgets that know which views are shown. If
    // widgets show 3 and 1 and the manager holds 1, 2, 3, the order becomes 3, 1, 2, so going to
    // two panes keeps both shown views.
    BKIntArray ids;
    if (viewManager && shownViewsFirst)
        for (BKQAPIViewWidget* widget : m_apViewWidgets)
            if (widget && widget->GetView())
                ids.AddUnique(widget->GetView()->GetID());
    if (viewManager)
        for (int i = 0; i < viewManager->GetNumViews(); ++i)
            if (const BKView* view = viewManager->GetView(i))
                ids.AddUnique(view->GetID());

    CreateLayout(split, orientation, firstSub, secondSub);
    if (viewManager)
    {
        // No preferred ids here: the order built above is to be used as it stands.
        AssignViews(viewManager, &ids, nullptr);
        RefreshActiveViewState();
    }
    setVisible(true);
}

void BKQViewports::SetLayoutType(int type, BKViewManager* viewManager, bool shownViewsFirst)
{
    // Before the first layout the current type is 0 too, and the range check below then ends the
    // call.
    if (type == 0)
        type = m_iLayoutType;
    LayoutFlags flags;
    if (!GetFlagsFromLayoutType(type, flags))
        return;
    Relayout(flags.split, flags.orientation, flags.firstSub, flags.secondSub, viewManager,
             shownViewsFirst);
}

void BKQViewports::slotRefreshActiveViewStateFromAPI()
{
    RefreshActiveViewState();
}
