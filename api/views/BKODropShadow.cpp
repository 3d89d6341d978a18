#include "BKODropShadow.h"

BKDropShadow::BKDropShadow()
{
    SetClassName("BKDropShadow");
}
