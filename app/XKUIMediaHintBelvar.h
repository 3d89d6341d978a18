// The Belvar edition, on placeholder art and texts.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

class XKUIMediaHintBelvar : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintBelvar();

    XKUI_MEDIA_HINT_OVERRIDES
};
