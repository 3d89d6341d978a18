// The viewpoints dock's panel: viewpoints of the active view (case, state, camera, zoom, an
// off-screen snapshot) with a title and a rich-text description, reordered and edited in
// the panel. When the file closes they are written as the viewpoint report
// "marlo_report.viewpoints" (ten text lines each, LF line ends, UTF-8), optionally with one
// JPEG snapshot per viewpoint beside it, into the folder the environment names.
#pragma once

#include "ui_XKMarloViewpointsPanel_base.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QWidget>

#include <array>

class QIODevice;
class QTextCharFormat;
struct BKViewpoint;
class XKView;

// One viewpoint: the ten fields of its record and its snapshot.
class XKTWMarloViewpointItem : public QTreeWidgetItem
{
public:
    XKTWMarloViewpointItem(QTreeWidgetItem* parent, int type);
    ~XKTWMarloViewpointItem() override;

    void setCaseID(int caseID);
    void setStateID(int stateID);
    void setViewpoint(const BKViewpoint& viewpoint);
    void setZoom(float zoom);
    void setDescription(const QString& html);
    // Also the row's text.
    void setTitle(const QString& title);
    QString title() const { return m_asFields[s_iTitleField]; }
    QString description() const { return m_asFields[s_iDescriptionField]; }
    // Keeps the image; the row's icon is the image fitted into 96 x 72.
    void setSnapshot(const QImage& image);
    const QImage& snapshot() const { return m_imgSnapshot; }
    const QString& field(int k) const { return m_asFields[size_t(k)]; }

    // Writes the record of the viewpoint at the index, with snapshots its JPEG beside the
    // device's file. False when the snapshot file could not be written; its path is then in
    // failedFile. A viewpoint without a snapshot names none.
    bool write(QIODevice& device, int index, bool snapshots, QString& failedFile);

    static constexpr int s_iNumFields = 10;
    static constexpr int s_iDescriptionField = 7;
    static constexpr int s_iTitleField = 8;
    static constexpr int s_iSnapshotField = 9;
    // The record's keywords in field order.
    static const char* const s_astrKeywords[s_iNumFields];
    static constexpr int s_iJpegQuality = 95;

private:
    std::array<QString, s_iNumFields> m_asFields;
    QImage m_imgSnapshot;
};

class XKMarloViewpointsPanel : public QWidget, public Ui::XKMarloViewpointsPanel_base
{
    Q_OBJECT

public:
    XKMarloViewpointsPanel(QWidget* parent, Qt::WindowFlags flags);
    ~XKMarloViewpointsPanel() override;

    // Writes the report when there are viewpoints, then empties the list.
    void exportViewpoints();
    void clearViewpoints();
    // "KAVPRIM_MARLO_VIEWPOINTS_PANEL_AUTOSHOW" is exactly "on".
    static bool isAutoShowRequested();
    // A description as the report writes it: the editor's boilerplate and layout styles
    // removed, on one line.
    QString cleanDescription(const QString& html) const;

    static const char* const s_strReportFileName;
    static const char* const s_strSnapshotPattern;
    // The off-screen snapshot's size and the row icon's box.
    static constexpr int s_iSnapshotWidth = 1024;
    static constexpr int s_iSnapshotHeight = 768;
    static constexpr int s_iIconWidth = 96;
    static constexpr int s_iIconHeight = 72;

public slots:
    void slotViewpointItemSelectionChanged();
    void slotCreateNewViewpoint();
    void slotUpdateSelectedViewpoint();
    void slotTitleEdited(const QString& text);
    void slotDescriptionChanged();
    void slotUpdateFontButtons(const QTextCharFormat& format);
    void slotBoldToggled(bool on);
    void slotViewpointUp();
    void slotViewpointDown();

private:
    // The active view's case, state, camera and snapshot into the item.
    void takeViewpoint(XKTWMarloViewpointItem& item, XKView& view);
    // Up and Down by the current row's place.
    void updateMoveButtons();
    void moveCurrent(int step);

    XKTWMarloViewpointItem* m_pCurrentItem = nullptr;
    QStringList m_asRemoveTexts;
    QStringList m_asRemovePatterns;
};
