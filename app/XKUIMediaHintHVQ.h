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

    QIcon windowIcon() const override;
    QIcon applicationIcon() const override;
    QPixmap appLogo() const override;
    QString applicationName() const override;
    QString version() const override;
    QString copyright() const override;
    QPixmap oemLogo() const override;
    QString phoneNumber() const override;
    QString faxNumber() const override;
    QString skypeId() const override;
    QString emailLink() const override;
    QString webLink() const override;
    QString legalNotice() const override;
    QString centralLogo() const override;
    QString helpFile() const override;
    QString companyName() const override;
    QString productName() const override;
};
