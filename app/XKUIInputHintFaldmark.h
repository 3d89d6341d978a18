// A profile after the mouse handling of an outside CAD application: middle rotates, Shift+middle
// zooms, Ctrl+middle pans.
#pragma once

#include "XKUIInputHint.h"

class XKUIInputHintFaldmark : public XKUIInputHint
{
public:
    XKUIInputHintFaldmark();

    QString name() const override;
    XKUIMouseAction mouseAction(const QMouseEvent* event) const override;
    bool hasActionModifier(const QMouseEvent* event) const override;
};
