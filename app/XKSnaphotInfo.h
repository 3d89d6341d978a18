// The settings of the command-line snapshot: target file, image size, colours, state, case,
// camera and zoom. The error holder records why the command line or the export failed.
#pragma once

#include "BKOError.h"
#include "BKOString.h"
#include "BKOValues.h"
#include "BKOViewpoint.h"

class XKAPIViewWidget;

class XKSnapshotInfo : public BKErrorBase
{
public:
    // Largest image edge a snapshot may ask for.
    static constexpr int s_iMaxImageSize = 16384;

    XKSnapshotInfo();
    ~XKSnapshotInfo() override;

    // Shows the chosen case in the widget with the state, camera, zoom and colours asked
    // for and writes the view as a JPEG image of the asked size. False with the reason held.
    bool Export(XKAPIViewWidget& widget);

    BKString m_strFileName;
    // Width and height follow each other: together they are the image-size pair.
    int m_iWidth = 1024;
    int m_iHeight = 768;
    BKRGBColor m_TextColor;
    BKRGBColor m_BackgroundColor;
    // -1: keep the case's state.
    int m_iStateID = -1;
    // -1: the first case.
    int m_iCaseID = -1;
    // All zero: no viewpoint.
    BKViewpoint m_Viewpoint;
    // 0 or less: keep the view's zoom.
    float m_fZoomFactor = -1.0f;
};
