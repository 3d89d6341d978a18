// The maker's edition; it also serves the partner ids without art of their own.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

class XKUIMediaHintNorlind : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintNorlind();

    XKUI_MEDIA_HINT_OVERRIDES
};
