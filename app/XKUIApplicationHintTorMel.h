// The TorMel edition's features: the results panel and multi-case animation.
#pragma once

#include "XKUIApplicationHint.h"

class XKUIApplicationHintTorMel : public XKUIApplicationHint
{
public:
    XKUIApplicationHintTorMel();

    bool hasResultsPanel() const override;
    bool hasMultiCaseAnimation() const override;
};
