// A profile after the mouse handling of an outside CAD application: as Faldmark with Shift and Ctrl
// of the middle button swapped.
#pragma once

#include "XKUIInputHint.h"

class XKUIInputHintGlowmere : public XKUIInputHint
{
public:
    XKUIInputHintGlowmere();

    QString name() const override;
    XKUIMouseAction mouseAction(const QMouseEvent* event) const override;
    bool hasActionModifier(const QMouseEvent* event) const override;
};
