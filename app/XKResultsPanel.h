// The results dock's panel: the scalar results of the active view's case (its fringe result
// and the results mapped on its cut planes and iso surfaces) and the colour legend of the
// selected one: value range (automatic, typed or by dial), colour scale, leveled or
// continuous colouring, level count, logarithmic scaling and out-of-range colours. Every
// change goes straight to the active view's frame set and repaints the views showing it.
//
// The range fields are written, validated and read in one number format, the C locale's,
// whatever the user's locale: a comma-decimal locale would otherwise refuse the program's
// own numbers.
#pragma once

#include "BKOValues.h"
#include "ui_XKResultsPanel_base.h"

#include <QMap>
#include <QPair>
#include <QWidget>

class BKColorLegend;
class BKFrameSet;
class QButtonGroup;
class QDoubleValidator;
class XKTWResultItem;

class XKResultsPanel : public QWidget, public Ui::XKResultsPanel_base
{
    Q_OBJECT

public:
    XKResultsPanel(QWidget* parent, Qt::WindowFlags flags);
    ~XKResultsPanel() override;

    // "Custom" and the out-of-range box as the current feature hint allows them.
    void updateColorScales();
    // Forgets every case's list and stored ranges (the file was closed).
    void clear();
    // The full range stored for the result when its case was listed; false (the range
    // undefined) without one, and for a stored range that is not valid.
    bool fullRange(const BKFrameSet* frameSet, const BKIntPair& resultID,
                   BKFloatRange* range) const;

    // The numbers behind the range controls.
    //
    // A full range the dials can map: valid, finite and of a finite extent above 0.
    static bool isDialRange(const BKFloatRange& full);
    // The dial position (0 to 100) of a bound; 0 for a range the dials cannot map.
    static int dialPosition(float bound, const BKFloatRange& full);
    // The bound at a dial position.
    static float dialValue(int position, const BKFloatRange& full);
    // The ranges the two fields accept: the minimum below the legend's maximum and the
    // maximum above its minimum, each by a ten-thousandth of the full extent.
    struct FieldBounds
    {
        double minimumLow;
        double minimumHigh;
        double maximumLow;
        double maximumHigh;
    };
    static FieldBounds fieldBounds(const BKFloatRange& full, const BKFloatRange& legend);
    // A bound as the fields show it: 'g' with 6 significant digits, point as decimal mark.
    static QString formatBound(float value);
    // A field's text as a finite float in that same format; false for anything else.
    static bool parseBound(const QString& text, float& value);
    // The locale of the fields and their validators.
    static QLocale numberLocale();

    // The combo-box index of "Custom" (the legend's colour scheme number).
    static constexpr int s_iCustomColorScale = 10;
    // Contour levels of the continuous mode.
    static constexpr int s_iContinuousLevels = 512;

public slots:
    void slotActiveCaseChanged(int caseID);
    void slotResultItemSelectionChanged();
    void slotColorMapIndexChanged(int index);
    void slotMinValueEditingFinished();
    void slotMaxValueEditingFinished();
    void slotMinValueTextEdited();
    void slotMaxValueTextEdited();
    void slotDialMinValueChanged(int position);
    void slotDialMaxValueChanged(int position);
    void slotDialReleased();
    void slotLogarithmicScalingToggled(bool on);
    void slotNumLevelsValueChanged(int count);
    void slotLegendModeChanged(int id);
    void slotAutomaticRangeToggled(bool on);
    void slotOutOfRangeAsUndefinedToggled(bool on);

private:
    // The active view's current frame set and the legend of the current result there; both
    // null while there is no current result or either is missing.
    BKFrameSet* currentFrameSet() const;
    BKColorLegend* currentLegend(BKFrameSet** frameSet) const;
    // Lists the case's fringe result and the results its features map, once per case.
    QTreeWidgetItem* buildCaseGroup(int caseID);
    // The validators from the full range and the legend's range; the dials are enabled
    // exactly when the full range is one they can map.
    void setFieldBounds(const BKFloatRange& full, const BKFloatRange& legend);
    // Both fields parsed; false when either is not a number.
    bool fieldRange(BKFloatRange& range) const;
    // Applies the range and repaints.
    void applyRange(BKFrameSet& frameSet, const BKFloatRange& range);
    // A typed bound (minimum or maximum) applied at once.
    void applyTypedBound(bool minimum);
    // A dial moved: the other field's number limits it; refused positions step back.
    void dialMoved(bool minimum, int position);
    // The field's base colour from its validator's verdict.
    static void markField(QLineEdit* field);

    QMap<int, QTreeWidgetItem*> m_mapCaseGroupItems;
    QMap<int, QMap<QPair<int, int>, BKFloatRange>> m_mapFullRanges;
    XKTWResultItem* m_pCurrentResultItem = nullptr;
    QDoubleValidator* m_pMinValidator = nullptr;
    QDoubleValidator* m_pMaxValidator = nullptr;
    QButtonGroup* m_pLegendModeGroup = nullptr;
};
