#include "BKOJRFBlockFactory.h"

JRFBlock* JRFCreateOtherBlock(int, JRFParser*)
{
    return nullptr;
}
