// The Olvan edition, on placeholder art and texts.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

class XKUIMediaHintOlvan : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintOlvan();

    XKUI_MEDIA_HINT_OVERRIDES
};
