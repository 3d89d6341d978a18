// The maker's navigation profile: left pans, right rotates (context menu on a click), middle or
// both zoom; Ctrl selects.
#pragma once

#include "XKUIInputHint.h"

class XKUIInputHintNorlind : public XKUIInputHint
{
public:
    XKUIInputHintNorlind();

    QString name() const override;
    XKUIMouseAction mouseAction(const QMouseEvent* event) const override;
    bool hasActionModifier(const QMouseEvent* event) const override;
};
