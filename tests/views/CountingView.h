// A view owning a settings block that counts the new change stamps it is given.
#pragma once

#include "BKOViewSettings.h"

namespace kavtest
{
class CountingView : public BKViewSettingsOwner
{
public:
    unsigned int UpdateStamp() override { return static_cast<unsigned int>(++stamps); }
    int stamps = 0;
};
} // namespace kavtest
