// The HTML browser of the case and selection panels: Ctrl with plus or minus zooms the
// text and reports it; every other key goes on to the parent widget.
#pragma once

#include "BKOQTextBrowser.h"

class XKTextBrowser : public BKQTextBrowser
{
    Q_OBJECT

public:
    explicit XKTextBrowser(QWidget* parent);

signals:
    void signalZoomedByKey(bool zoomedIn);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
