// The HVQ edition, an add-on with company and product names of its own.
#pragma once

#include "XKUIMediaHint.h"

#include <QObject>

class XKUIMediaHintHVQ : public QObject, public XKUIMediaHint
{
    Q_OBJECT
    Q_INTERFACES(XKUIMediaHint)

public:
    XKUIMediaHintHVQ();

    XKUI_MEDIA_HINT_OVERRIDES
    QString companyName() const override;
    QString productName() const override;
};
