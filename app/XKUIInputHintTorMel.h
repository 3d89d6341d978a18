// The TorMel edition's navigation profile; it also inverts the zoom direction.
#pragma once

#include "XKUIInputHint.h"

class XKUIInputHintTorMel : public XKUIInputHint
{
public:
    XKUIInputHintTorMel();

    QString name() const override;
    XKUIMouseAction mouseAction(const QMouseEvent* event) const override;
    bool hasActionModifier(const QMouseEvent* event) const override;
    bool invertZoom() const override;
};
