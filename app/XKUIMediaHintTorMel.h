// The TorMel edition, with a navigation cube of its own.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

class XKUIMediaHintTorMel : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintTorMel();

    XKUI_MEDIA_HINT_OVERRIDES
    bool setupNavigationCube(XKUINavigationCubeSetup& cube) const override;
};
