// The Brondex edition's navigation profile.
#pragma once

#include "XKUIInputHint.h"

// Only Shift alone or Ctrl alone makes this mapping win over a special mouse mode.
class XKUIInputHintBrondex : public XKUIInputHint
{
public:
    XKUIInputHintBrondex();

    QString name() const override;
    XKUIMouseAction mouseAction(const QMouseEvent* event) const override;
    bool hasActionModifier(const QMouseEvent* event) const override;
};
