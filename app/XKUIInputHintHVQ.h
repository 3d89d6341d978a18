// The HVQ edition's navigation profile: the left button always selects.
#pragma once

#include "XKUIInputHint.h"

class XKUIInputHintHVQ : public XKUIInputHint
{
public:
    XKUIInputHintHVQ();

    QString name() const override;
    XKUIMouseAction mouseAction(const QMouseEvent* event) const override;
    bool hasActionModifier(const QMouseEvent* event) const override;
};
