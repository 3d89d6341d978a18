// The Talvo edition.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

class XKUIMediaHintTalvo : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintTalvo();

    // The macro declares the getters that the source file defines for this class.
    XKUI_MEDIA_HINT_OVERRIDES
};
