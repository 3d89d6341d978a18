// The Brondex edition's features: the results panel and the report features.
#pragma once

#include "XKUIApplicationHint.h"

class XKUIApplicationHintBrondex : public XKUIApplicationHint
{
public:
    XKUIApplicationHintBrondex();

    bool hasResultsPanel() const override;
    bool hasReportFeatures() const override;
};
