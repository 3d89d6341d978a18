#include "XKResultsPanel.h"

#include "BKOColorLegend.h"
#include "BKODatabase.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOMetaData.h"
#include "BKOQString.h"
#include "BKOScalarSettings.h"
#include "BKOView.h"
#include "XKApplication.h"
#include "XKPanelSupport.h"
#include "XKTWCases.h"
#include "XKUIApplicationHint.h"
#include "XKUIHintManager.h"
#include "XKView.h"

#include <QButtonGroup>
#include <QDoubleValidator>
#include <QLocale>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The colour scales in the order of their scheme numbers; "Custom" is added by the hints.
const char* const s_astrColorScales[] = {
    QT_TRANSLATE_NOOP("XKResultsPanel", "Normal"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "Normal reverted"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "Black to white"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "White to black"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "Blue to red"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "Red to blue"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "Blue to green"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "Yellow to red"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "Metal casting"),
    QT_TRANSLATE_NOOP("XKResultsPanel", "Green to red"),
};
const char* const s_strCustom = QT_TRANSLATE_NOOP("XKResultsPanel", "Custom");
constexpr int s_iFieldDecimals = 5;
// Parts of the full extent: the gap the fields keep between the bounds, and the one a dial
// keeps from the other bound.
constexpr double s_dFieldGap = 1e-4;
constexpr double s_dDialGap = 0.005;
constexpr int s_iDialMaximum = 100;
const QColor s_colFieldValid(255, 255, 255);
const QColor s_colFieldInvalid(255, 235, 235);

// The fields take any text: what is not a number within the bounds shows light red and is
// never applied, instead of being refused key by key.
class FieldValidator : public QDoubleValidator
{
public:
    using QDoubleValidator::QDoubleValidator;
    State validate(QString& input, int& position) const override
    {
        const State state = QDoubleValidator::validate(input, position);
        return state == Invalid ? Intermediate : state;
    }
};

QPair<int, int> Key(const BKIntPair& ids)
{
    return qMakePair(ids.first, ids.second);
}

BKFloatRange ToRange(const BKFloatRangeIndex& range)
{
    return BKFloatRange(range.minimum, range.maximum);
}
} // namespace

XKResultsPanel::XKResultsPanel(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setupUi(this);
    for (int i = 0; i < int(std::size(s_astrColorScales)); ++i)
        m_pCmbColorMap->addItem(tr(s_astrColorScales[i]), i);
    for (QDoubleValidator** validator : {&m_pMinValidator, &m_pMaxValidator})
    {
        *validator = new FieldValidator(this);
        (*validator)->setNotation(QDoubleValidator::ScientificNotation);
        (*validator)->setDecimals(s_iFieldDecimals);
        (*validator)->setLocale(numberLocale());
    }
    m_pLEMin->setValidator(m_pMinValidator);
    m_pLEMax->setValidator(m_pMaxValidator);
    m_pLegendModeGroup = new QButtonGroup(this);
    m_pLegendModeGroup->addButton(m_pRBLeveled, BK_CL_MODE_LEVELS);
    m_pLegendModeGroup->addButton(m_pRBContinuous, BK_CL_MODE_INTERPOLATED);
    m_pSWResultSettings->setEnabled(false);

    connect(m_pTWResults, &QTreeWidget::itemSelectionChanged, this,
            &XKResultsPanel::slotResultItemSelectionChanged);
    connect(m_pCmbColorMap, &QComboBox::currentIndexChanged, this,
            &XKResultsPanel::slotColorMapIndexChanged);
    connect(m_pLEMin, &QLineEdit::editingFinished, this,
            &XKResultsPanel::slotMinValueEditingFinished);
    connect(m_pLEMax, &QLineEdit::editingFinished, this,
            &XKResultsPanel::slotMaxValueEditingFinished);
    connect(m_pLEMin, &QLineEdit::textEdited, this, &XKResultsPanel::slotMinValueTextEdited);
    connect(m_pLEMax, &QLineEdit::textEdited, this, &XKResultsPanel::slotMaxValueTextEdited);
    connect(m_pDialMin, &QDial::valueChanged, this, &XKResultsPanel::slotDialMinValueChanged);
    connect(m_pDialMax, &QDial::valueChanged, this, &XKResultsPanel::slotDialMaxValueChanged);
    connect(m_pDialMin, &QDial::sliderReleased, this, &XKResultsPanel::slotDialReleased);
    connect(m_pDialMax, &QDial::sliderReleased, this, &XKResultsPanel::slotDialReleased);
    connect(m_pChbLogarithmicScaling, &QCheckBox::toggled, this,
            &XKResultsPanel::slotLogarithmicScalingToggled);
    connect(m_pSBNumLevels, &QSpinBox::valueChanged, this,
            &XKResultsPanel::slotNumLevelsValueChanged);
    connect(m_pLegendModeGroup, &QButtonGroup::idClicked, this,
            &XKResultsPanel::slotLegendModeChanged);
    connect(m_pGBRangeSettings, &QGroupBox::toggled, this,
            &XKResultsPanel::slotAutomaticRangeToggled);
    connect(m_pChbOutOfRangeAsUndefined, &QCheckBox::toggled, this,
            &XKResultsPanel::slotOutOfRangeAsUndefinedToggled);
}

XKResultsPanel::~XKResultsPanel()
{
    clear();
}

QLocale XKResultsPanel::numberLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QString XKResultsPanel::formatBound(float value)
{
    return QString::number(double(value), 'g', 6);
}

bool XKResultsPanel::parseBound(const QString& text, float& value)
{
    bool ok = false;
    const double number = numberLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number) || std::fabs(number) > double(FLT_MAX))
        return false;
    value = float(number);
    return true;
}

bool XKResultsPanel::isDialRange(const BKFloatRange& full)
{
    const float extent = full.GetExtent();
    return full.IsValid() && std::isfinite(full.minimum) && std::isfinite(full.maximum) &&
           std::isfinite(extent) && extent > 0.0f;
}

int XKResultsPanel::dialPosition(float bound, const BKFloatRange& full)
{
    if (!isDialRange(full))
        return 0;
    const double position =
        (double(bound) - full.minimum) * s_iDialMaximum / double(full.GetExtent()) + 0.5;
    return int(std::clamp(position, 0.0, double(s_iDialMaximum)));
}

float XKResultsPanel::dialValue(int position, const BKFloatRange& full)
{
    return full.minimum + full.GetExtent() * (float(position) * 0.01f);
}

XKResultsPanel::FieldBounds XKResultsPanel::fieldBounds(const BKFloatRange& full,
                                                        const BKFloatRange& legend)
{
    // Without a usable full range the fields are bounded only by each other.
    const bool usable = isDialRange(full);
    const double gap = usable ? s_dFieldGap * double(full.GetExtent()) : 0.0;
    return {usable ? double(full.minimum) : -double(FLT_MAX), double(legend.maximum) - gap,
            double(legend.minimum) + gap, usable ? double(full.maximum) : double(FLT_MAX)};
}

void XKResultsPanel::updateColorScales()
{
    XKUIApplicationHint* features = XKUIHintManager::instance()->currentApplicationHint();
    if (!features)
        return;
    const int custom = m_pCmbColorMap->findText(tr(s_strCustom), Qt::MatchExactly);
    if (features->hasCustomColorScale() && custom < 0)
    {
        XKSignalBlocker blocker(m_pCmbColorMap);
        m_pCmbColorMap->addItem(tr(s_strCustom), s_iCustomColorScale);
    }
    else if (!features->hasCustomColorScale() && custom >= 0)
    {
        XKSignalBlocker blocker(m_pCmbColorMap);
        m_pCmbColorMap->removeItem(custom);
    }
    m_pChbOutOfRangeAsUndefined->setVisible(features->hasOutOfRangeOption());
}

void XKResultsPanel::clear()
{
    while (m_pTWResults->topLevelItemCount() > 0)
        m_pTWResults->takeTopLevelItem(0);
    qDeleteAll(m_mapCaseGroupItems);
    m_mapCaseGroupItems.clear();
    m_mapFullRanges.clear();
    m_pTWResults->clear();
}

bool XKResultsPanel::fullRange(const BKFrameSet* frameSet, const BKIntPair& resultID,
                               BKFloatRange* range) const
{
    if (range)
        range->SetUndefined();
    if (!frameSet || !range || resultID.first == -1)
        return false;
    const auto ranges = m_mapFullRanges.constFind(frameSet->GetID());
    if (ranges == m_mapFullRanges.constEnd())
        return false;
    const auto stored = ranges->constFind(Key(resultID));
    if (stored == ranges->constEnd())
        return false;
    *range = *stored;
    return range->IsValid();
}

QTreeWidgetItem* XKResultsPanel::buildCaseGroup(int caseID)
{
    bool found = false;
    const XKCaseInfo& info = XKApplication::instance()->caseInfo(caseID, found);
    auto* group = new XKTWResultItem(nullptr, XK_TW_RESULT_ITEM);
    group->setText(0, tr("Scalars"));
    group->m_iCaseID = caseID;
    group->m_iDatabaseID = info.m_iDatabaseID;
    group->m_iResultType = 0;
    QMap<QPair<int, int>, BKFloatRange>& ranges = m_mapFullRanges[caseID];
    ranges.clear();
    m_mapCaseGroupItems.insert(caseID, group);

    auto addResult =
        [&](const BKIntPair& ids, const QString& name, const char* icon, const BKFloatRange& range)
    {
        auto* item = new XKTWResultItem(group, XK_TW_RESULT_ITEM);
        item->m_iCaseID = caseID;
        item->m_iDatabaseID = info.m_iDatabaseID;
        item->m_iResultType = 0;
        item->m_resultID = ids;
        item->m_sName = name;
        item->setText(0, name);
        item->setToolTip(0, XKPlainToolTip(name));
        item->setIcon(0, QIcon(QLatin1String(icon)));
        ranges.insert(Key(ids), range);
    };

    XKView* view = XKApplication::activeView();
    BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    if (!frameSet || frameSet->GetID() != caseID)
        frameSet = XKFindCaseFrameSet(caseID);
    const BKFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    if (!generator)
        return group;
    const BKIntPair fringe = generator->GetFringeResultID();
    const BKDatabase* database = XKFindDatabase(info.m_iDatabaseID);
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (const BKDataResultInfo* result =
            fringe.first >= 0 && meta ? meta->m_apScalarInfo.GetByID(fringe.first) : nullptr)
    {
        BKFloatRangeIndex range;
        frameSet->ComputeScalarRange(fringe, range);
        addResult(fringe, BKQToQString(result->GetName()), ":/mapped_scalar.png", ToRange(range));
    }
    for (const BKFeatureManager* manager :
         {static_cast<const BKFeatureManager*>(frameSet->GetCutPlaneManager()),
          static_cast<const BKFeatureManager*>(frameSet->GetIsoSurfaceManager())})
    {
        for (int i = 0; manager && i < manager->GetNumItems(); ++i)
        {
            const BKIntPair ids = manager == frameSet->GetCutPlaneManager()
                                      ? frameSet->GetCutPlaneManager()->GetMapScalarResultID(i)
                                      : frameSet->GetIsoSurfaceManager()->GetMapScalarResultID(i);
            const BKColorLegend* legend =
                ids.first >= 0 ? frameSet->FindColorLegend(BK_CL_TYPE_SCALAR, ids) : nullptr;
            if (!legend || ranges.contains(Key(ids)))
                continue;
            const QString title = BKQToQString(legend->GetDescription());
            addResult(ids, title.section(QChar(u'\n'), 0, 0), ":/mapped_scalar_extrfeat.png",
                      legend->GetRange());
        }
    }
    return group;
}

void XKResultsPanel::slotActiveCaseChanged(int caseID)
{
    XKApplication* app = XKApplication::instance();
    if (!app)
        return;
    bool found = false;
    const XKCaseInfo& info = app->caseInfo(caseID, found);
    if (!found)
    {
        // No case (a view without one, id -1): nothing to list, nor the last case's name.
        m_pLblActiveCase->clear();
        if (m_pTWResults->topLevelItemCount() > 0)
            m_pTWResults->takeTopLevelItem(0);
        m_pCurrentResultItem = nullptr;
        slotResultItemSelectionChanged();
        return;
    }
    m_pLblActiveCase->setText(info.m_strName);
    QTreeWidgetItem* group = m_mapCaseGroupItems.value(caseID);
    if (!group)
        group = buildCaseGroup(caseID);
    const bool reselect = !m_pCurrentResultItem || m_pCurrentResultItem->m_iCaseID != caseID;
    if (reselect)
        m_pCurrentResultItem = nullptr;
    if (m_pTWResults->topLevelItem(0) != group)
    {
        if (m_pTWResults->topLevelItemCount() > 0)
            m_pTWResults->takeTopLevelItem(0);
        m_pTWResults->addTopLevelItem(group);
        m_pTWResults->expandAll();
    }
    const BKFrameSet* frameSet = currentFrameSet();
    const BKFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    if (reselect && generator && generator->GetFringeResultID().first >= 0)
    {
        for (QTreeWidgetItemIterator it(m_pTWResults); *it; ++it)
        {
            auto* item = dynamic_cast<XKTWResultItem*>(*it);
            if (item && item != group && item->m_resultID == generator->GetFringeResultID())
            {
                item->setSelected(true);
                break;
            }
        }
    }
    slotResultItemSelectionChanged();
}

BKFrameSet* XKResultsPanel::currentFrameSet() const
{
    XKView* view = XKApplication::activeView();
    return view ? view->GetCurrentFrameSet() : nullptr;
}

BKColorLegend* XKResultsPanel::currentLegend(BKFrameSet** frameSet) const
{
    *frameSet = m_pCurrentResultItem ? currentFrameSet() : nullptr;
    BKColorLegend* legend =
        *frameSet
            ? (*frameSet)->FindColorLegend(BK_CL_TYPE_SCALAR, m_pCurrentResultItem->m_resultID)
            : nullptr;
    if (!legend)
        *frameSet = nullptr;
    return legend;
}

void XKResultsPanel::slotResultItemSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = m_pTWResults->selectedItems();
    auto* item = selected.isEmpty() ? nullptr : dynamic_cast<XKTWResultItem*>(selected.first());
    if (!item || item->m_resultID.first == -1)
    {
        m_pCurrentResultItem = nullptr;
        m_pSWResultSettings->setEnabled(false);
        return;
    }
    m_pCurrentResultItem = item;
    m_pSWResultSettings->setEnabled(true);
    if (item->m_iResultType != 0)
        return;
    m_pSWResultSettings->setCurrentWidget(m_pScalarsPage);
    BKFrameSet* frameSet = currentFrameSet();
    const BKScalarSettings* settings =
        frameSet ? frameSet->GetScalarSettings(item->m_resultID) : nullptr;
    BKColorLegend* legend = settings ? currentLegend(&frameSet) : nullptr;
    if (!legend)
        return;
    {
        XKSignalBlocker blocker(m_pGBRangeSettings);
        m_pGBRangeSettings->setChecked(settings->GetAutoFullRange());
    }
    m_pFrmRangeSettings->setEnabled(!settings->GetAutoFullRange());
    BKFloatRange full;
    fullRange(frameSet, item->m_resultID, &full);
    const BKFloatRange range = legend->GetRange();
    m_pLEMin->setText(formatBound(range.minimum));
    m_pLEMax->setText(formatBound(range.maximum));
    setFieldBounds(full, range);
    for (auto [dial, bound] : {std::pair(m_pDialMin, range.minimum), {m_pDialMax, range.maximum}})
    {
        XKSignalBlocker blocker(dial);
        dial->setValue(dialPosition(bound, full));
    }
    {
        XKSignalBlocker blocker(m_pCmbColorMap);
        m_pCmbColorMap->setCurrentIndex(m_pCmbColorMap->findData(legend->GetColorScheme()));
    }
    XKSignalBlocker logBlocker(m_pChbLogarithmicScaling);
    m_pChbLogarithmicScaling->setChecked(legend->GetLogarithmicMode());
    XKSignalBlocker levelsBlocker(m_pSBNumLevels);
    if (legend->GetLegendMode() == BK_CL_MODE_INTERPOLATED)
    {
        m_pRBContinuous->setChecked(true);
        m_pSBNumLevels->setEnabled(false);
        m_pChbLogarithmicScaling->setChecked(false);
    }
    else
    {
        m_pRBLeveled->setChecked(true);
        m_pSBNumLevels->setEnabled(true);
        m_pSBNumLevels->setValue(legend->GetNumLevels());
    }
    XKSignalBlocker outOfRangeBlocker(m_pChbOutOfRangeAsUndefined);
    m_pChbOutOfRangeAsUndefined->setChecked(legend->GetAboveColor() == legend->GetUndefinedColor());
}

void XKResultsPanel::setFieldBounds(const BKFloatRange& full, const BKFloatRange& legend)
{
    const FieldBounds bounds = fieldBounds(full, legend);
    m_pMinValidator->setRange(bounds.minimumLow, bounds.minimumHigh, s_iFieldDecimals);
    m_pMaxValidator->setRange(bounds.maximumLow, bounds.maximumHigh, s_iFieldDecimals);
    m_pDialMin->setEnabled(isDialRange(full));
    m_pDialMax->setEnabled(isDialRange(full));
}

bool XKResultsPanel::fieldRange(BKFloatRange& range) const
{
    float minimum = 0.0f, maximum = 0.0f;
    if (!parseBound(m_pLEMin->text(), minimum) || !parseBound(m_pLEMax->text(), maximum))
        return false;
    range.Set(minimum, maximum);
    return true;
}

void XKResultsPanel::applyRange(BKFrameSet& frameSet, const BKFloatRange& range)
{
    frameSet.SetScalarRange(range.minimum, range.maximum, m_pCurrentResultItem->m_resultID);
    XKRepaintActiveView();
}

void XKResultsPanel::slotAutomaticRangeToggled(bool on)
{
    m_pFrmRangeSettings->setEnabled(!on);
    BKFrameSet* frameSet = nullptr;
    BKColorLegend* legend = currentLegend(&frameSet);
    if (!legend)
        return;
    BKFloatRange range;
    if (on)
    {
        // An undefined stored range has its minimum above its maximum, which makes the frame
        // set compute the full range itself.
        range = m_mapFullRanges.value(frameSet->GetID())
                    .value(Key(m_pCurrentResultItem->m_resultID), BKFloatRange());
    }
    else if (!fieldRange(range))
        range = legend->GetRange();
    applyRange(*frameSet, range);
}

void XKResultsPanel::markField(QLineEdit* field)
{
    QString text = field->text();
    int position = field->cursorPosition();
    const bool acceptable = field->validator() &&
                            field->validator()->validate(text, position) == QValidator::Acceptable;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Active, QPalette::Base,
                     acceptable ? s_colFieldValid : s_colFieldInvalid);
    field->setPalette(palette);
}

void XKResultsPanel::slotMinValueTextEdited()
{
    markField(m_pLEMin);
}

void XKResultsPanel::slotMaxValueTextEdited()
{
    markField(m_pLEMax);
}

void XKResultsPanel::applyTypedBound(bool minimum)
{
    BKFrameSet* frameSet = nullptr;
    BKColorLegend* legend = currentLegend(&frameSet);
    float bound = 0.0f;
    if (!legend || !parseBound((minimum ? m_pLEMin : m_pLEMax)->text(), bound))
        return;
    BKFloatRange range = legend->GetRange();
    (minimum ? range.minimum : range.maximum) = bound;
    frameSet->SetScalarRange(range.minimum, range.maximum, m_pCurrentResultItem->m_resultID);
    BKFloatRange full;
    fullRange(frameSet, m_pCurrentResultItem->m_resultID, &full);
    {
        QDial* dial = minimum ? m_pDialMin : m_pDialMax;
        XKSignalBlocker blocker(dial);
        dial->setValue(dialPosition(bound, full));
    }
    setFieldBounds(full, range);
    XKRepaintActiveView();
}

void XKResultsPanel::slotMinValueEditingFinished()
{
    applyTypedBound(true);
}

void XKResultsPanel::slotMaxValueEditingFinished()
{
    applyTypedBound(false);
}

void XKResultsPanel::dialMoved(bool minimum, int position)
{
    BKFrameSet* frameSet = nullptr;
    BKColorLegend* legend = currentLegend(&frameSet);
    BKFloatRange full;
    if (!legend || !fullRange(frameSet, m_pCurrentResultItem->m_resultID, &full) ||
        !isDialRange(full))
        return;
    const float candidate = dialValue(position, full);
    const double gap = s_dDialGap * double(full.GetExtent());
    float other = 0.0f;
    const bool accepted = parseBound((minimum ? m_pLEMax : m_pLEMin)->text(), other) &&
                          (minimum ? double(candidate) < double(other) - gap
                                   : double(candidate) > double(other) + gap);
    if (!accepted)
    {
        // Steps the dial back until a position is accepted or it reaches its end.
        QDial* dial = minimum ? m_pDialMin : m_pDialMax;
        dial->setValue(minimum ? position - 1 : position + 1);
        return;
    }
    (minimum ? m_pLEMin : m_pLEMax)->setText(formatBound(candidate));
    BKFloatRange range = legend->GetRange();
    (minimum ? range.minimum : range.maximum) = candidate;
    setFieldBounds(full, range);
    if (m_pChbDialRangeAutoApply->isChecked())
        applyRange(*frameSet, range);
}

void XKResultsPanel::slotDialMinValueChanged(int position)
{
    dialMoved(true, position);
}

void XKResultsPanel::slotDialMaxValueChanged(int position)
{
    dialMoved(false, position);
}

void XKResultsPanel::slotDialReleased()
{
    BKFrameSet* frameSet = nullptr;
    BKFloatRange range;
    if (m_pChbDialRangeAutoApply->isChecked() || !currentLegend(&frameSet) || !fieldRange(range))
        return;
    applyRange(*frameSet, range);
}

void XKResultsPanel::slotColorMapIndexChanged(int index)
{
    BKFrameSet* frameSet = nullptr;
    BKColorLegend* legend = currentLegend(&frameSet);
    const int scheme = m_pCmbColorMap->itemData(index).toInt();
    if (!legend || index < 0 || scheme == s_iCustomColorScale || scheme == legend->GetColorScheme())
        return;
    legend->SetColorScheme(scheme, !m_pChbOutOfRangeAsUndefined->isChecked());
    XKRepaintActiveView();
}

void XKResultsPanel::slotLegendModeChanged(int id)
{
    BKFrameSet* frameSet = nullptr;
    BKColorLegend* legend = currentLegend(&frameSet);
    if (!legend)
        return;
    if (id == BK_CL_MODE_LEVELS)
    {
        m_pSBNumLevels->setEnabled(true);
        legend->SetLegendMode(BK_CL_MODE_LEVELS);
        BKFloatRange range;
        if (!fieldRange(range))
            range = legend->GetRange();
        applyRange(*frameSet, range);
    }
    else if (id == BK_CL_MODE_INTERPOLATED)
    {
        legend->SetLogarithmicMode(false, true);
        {
            XKSignalBlocker blocker(m_pChbLogarithmicScaling);
            m_pChbLogarithmicScaling->setChecked(false);
        }
        m_pSBNumLevels->setEnabled(false);
        legend->SetLegendMode(BK_CL_MODE_INTERPOLATED);
        legend->SetNumInterpolatedContourLevels(s_iContinuousLevels);
        frameSet->UpdateFringes(m_pCurrentResultItem->m_resultID, true);
        XKRepaintActiveView();
    }
}

void XKResultsPanel::slotNumLevelsValueChanged(int count)
{
    BKFrameSet* frameSet = nullptr;
    if (BKColorLegend* legend = currentLegend(&frameSet))
    {
        legend->SetNumLevels(count, true);
        XKRepaintActiveView();
    }
}

void XKResultsPanel::slotLogarithmicScalingToggled(bool on)
{
    BKFrameSet* frameSet = nullptr;
    BKColorLegend* legend = currentLegend(&frameSet);
    if (!legend)
        return;
    if (on)
    {
        legend->SetLegendMode(BK_CL_MODE_LEVELS);
        {
            XKSignalBlocker blocker(m_pLegendModeGroup);
            m_pRBLeveled->setChecked(true);
        }
        m_pSBNumLevels->setEnabled(true);
    }
    legend->SetLogarithmicMode(on, true);
    frameSet->UpdateFringes(m_pCurrentResultItem->m_resultID, true);
    XKRepaintActiveView();
}

void XKResultsPanel::slotOutOfRangeAsUndefinedToggled(bool on)
{
    BKFrameSet* frameSet = nullptr;
    BKColorLegend* legend = currentLegend(&frameSet);
    if (!legend)
        return;
    const bool aboveIsUndefined = legend->GetAboveColor() == legend->GetUndefinedColor();
    if (on && !aboveIsUndefined)
    {
        legend->SetAboveColor(legend->GetUndefinedColor(), 255);
        legend->SetBelowColor(legend->GetUndefinedColor(), 255);
    }
    else if (!on && aboveIsUndefined)
        legend->SetAboveBelowFromLevels();
    legend->SetDrawAboveBelowColors(0);
    XKRepaintActiveView();
}
