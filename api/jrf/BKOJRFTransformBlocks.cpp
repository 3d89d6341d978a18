#include "BKOJRFBlockFactory.h"

JRFBlock* JRFCreateTransformBlock(int, JRFParser*)
{
    return nullptr;
}
