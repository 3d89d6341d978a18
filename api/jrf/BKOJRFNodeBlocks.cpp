#include "BKOJRFBlockFactory.h"

JRFBlock* JRFCreateNodeBlock(int, JRFParser*)
{
    return nullptr;
}
