#include "BKOJRFBlockFactory.h"

JRFBlock* JRFCreateStepBlock(int, JRFParser*)
{
    return nullptr;
}
