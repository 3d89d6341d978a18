// The maker's feature set: none of the optional panels and commands.
#pragma once

#include "XKUIApplicationHint.h"

class XKUIApplicationHintNorlind : public XKUIApplicationHint
{
public:
    XKUIApplicationHintNorlind();
};
