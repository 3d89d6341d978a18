// The system details dialog: the program's modules, the system, the OpenGL driver and the
// display mode of the active view's render context, and the GL and GLU extensions, gathered
// once while the dialog is made; the whole of it can be copied, saved or printed as text.
#pragma once

#include "ui_XKSystemDetailsDialog_base.h"

#include "BKOString.h"
#include "BKOTemplateArray.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class BKRenderContext;
struct BKPixelFormatDescriptor;
class QLabel;

// The ten display-mode texts, in the dialog's row order.
struct XKDisplayModeTexts
{
    QString acceleration;
    QString doubleBuffering;
    QString stereoView;
    QString colorDepth;
    QString depthBufferSize;
    QString stencilBufferSize;
    QString colorBuffer;
    QString accumulationBuffer;
    QString offscreenRendering;
    QString auxiliaryBuffers;
};

// Everything the dialog shows, as read from the system (or set by a test): the texts as
// shown, and the two extension strings as the driver gives them (null: none).
struct XKSystemDetailsValues
{
    QString osVersion;
    QString cpuVendorIdentifier;
    QString cpuName;
    QString cpuIdentifier;
    QString physicalMemory;
    QString apiVersion;
    QString qtVersion;
    QString zipVersion;
    QString tinyXmlVersion;
    QString vendor;
    QString renderer;
    QString glVersion;
    QString gluVersion;
    XKDisplayModeTexts displayMode;
    QString glExtensions;
    QString gluExtensions;
};

class XKSystemDetailsDialog : public QDialog, public Ui::XKSystemDetailsDialog_base
{
    Q_OBJECT

public:
    // context: the active view's render context, current on this thread, or null.
    XKSystemDetailsDialog(BKRenderContext* context, QWidget* parent, Qt::WindowFlags flags);
    // The dialog over values gathered before.
    XKSystemDetailsDialog(const XKSystemDetailsValues& values, QWidget* parent,
                          Qt::WindowFlags flags);
    ~XKSystemDetailsDialog() override;

    // Shows the main software version row with these texts, or hides it when either is blank.
    void setMainVersion(const BKString& label, const BKString& text);
    // Appends a row below the software modules (nothing for a blank label or text).
    void addVersionRow(const BKString& label, const BKString& text);

    QString reportText() const;
    QString reportLine(const QLabel* label, const QLabel* value, const QString& fallback) const;

    // The values of the system and of the context (null: none), read now.
    static XKSystemDetailsValues gatherValues(BKRenderContext* context);
    static QString osVersionText();
    // From the cpuinfo file.
    static void cpuInfo(QString& vendorIdentifier, QString& name, QString& identifier,
                        const BKString& cpuinfoPath = BKString(u"/proc/cpuinfo"));
    static QString physicalMemoryText();
    static QString physicalMemoryText(uint64_t bytes);
    static void pixelFormatInfo(BKRenderContext* context, QString& acceleration,
                                QString& doubleBuffering, QString& stereoView, QString& colorDepth,
                                QString& depthBufferSize, QString& stencilBufferSize,
                                QString& colorBuffer, QString& accumulationBuffer,
                                QString& offscreenRendering, QString& auxiliaryBuffers);
    // The texts of one described pixel format.
    static XKDisplayModeTexts displayModeTexts(const BKPixelFormatDescriptor& format);

public slots:
    void slotCopyToClipboard();
    void slotSaveToFile();
    void slotPrint();

private:
    void fillValues(const XKSystemDetailsValues& values);

    // Per added row its label, then its value; Qt's parents own the widgets.
    BKOArray<QLabel*, QLabel*> m_addedRows;
};
