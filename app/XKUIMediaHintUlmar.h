// The Ulmar edition, on placeholder art and texts.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

class XKUIMediaHintUlmar : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintUlmar();

    XKUI_MEDIA_HINT_OVERRIDES
};
