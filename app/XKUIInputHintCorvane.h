// A profile after the mouse handling of an outside CAD application: the held F2, F3 or F4
// key turns the mouse into pan, zoom or rotate.
#pragma once

#include "XKUIInputHint.h"

class XKUIInputHintCorvane : public XKUIInputHint
{
public:
    XKUIInputHintCorvane();

    QString name() const override;
    XKUIMouseAction mouseAction(const QMouseEvent* event) const override;
    bool hasActionModifier(const QMouseEvent* event) const override;
};
