// The Brondex edition.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

// QObject stands first among the bases because moc requires that with multiple inheritance.
class XKUIMediaHintBrondex : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintBrondex();

    XKUI_MEDIA_HINT_OVERRIDES
};
