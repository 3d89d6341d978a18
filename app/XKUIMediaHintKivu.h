// The Kivu partner product on the maker's art.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

class XKUIMediaHintKivu : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintKivu();

    XKUI_MEDIA_HINT_OVERRIDES
};
