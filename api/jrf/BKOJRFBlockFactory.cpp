/*
 * Asks five creators in order for a block of the given type; the first non-null answer is given
 * the block ID and handed to the caller, which owns it, and with none a JRFUnknownBlock is made.
 */
#include "BKOJRFBlockFactory.h"

#include "BKOJRFBlockBase.h"

#include <new>

JRFBlock* JRFCreateBlockForType(int typeIndex, int blockID, JRFParser* parser)
{
    JRFBlock* (*const creators[])(int, JRFParser*) = {JRFCreateNodeBlock, JRFCreateGeometryBlock,
                                                      JRFCreateStepBlock, JRFCreateTransformBlock,
                                                      JRFCreateOtherBlock};
    for (auto creator : creators)
        if (JRFBlock* block = creator(typeIndex, parser))
        {
            block->SetID(blockID);
            return block;
        }
    // The unknown block keeps the type index it was asked for; with nothrow new the result is null
    // when memory runs out.
    return new (std::nothrow) JRFUnknownBlock(parser, blockID, typeIndex);
}
