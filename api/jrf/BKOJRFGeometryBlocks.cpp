#include "BKOJRFBlockFactory.h"

JRFBlock* JRFCreateGeometryBlock(int, JRFParser*)
{
    return nullptr;
}
