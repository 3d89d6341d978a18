// What the sources of the JRF data interface share: the error codes they record, the typed
// block look-ups of the parser's lists and the loop over the data blocks a step block lists.
#pragma once

#include "BKOJRFBlockBase.h"
#include "BKOJRFParser.h"
#include "BKOProgress.h"
#include "BKOString.h"

class BKPartIFS;
class JRFIndexedFaceSetBlock;
class JRFKavrioPositionResultBlock;
class JRFNodeBlock;

namespace jrfinterface
{
constexpr int kAllocError = 1002;
constexpr int kInconsistentData = 1007;
constexpr int kFileReadError = 1105;
constexpr int kJRFError = 1200;
constexpr int kBlockNotFound = 1210;
// The "*KAVRIOGEOMETRY" block the reader takes the geometry from.
constexpr int kGeometryBlockID = 1;

// The data model's mapping code of a "*RESULTS" block's mapping kind (99 for none).
int JRFResultMappingToData(int kind);
// Text files store no result id for element results; those go by their block id, as the
// other result step blocks do, since the database loads no result of a negative id.
int PositionResultID(const JRFKavrioPositionResultBlock& block);

// The block of the type with the ID; null when there is none or it is of another class.
template <class T> T* FindTyped(const JRFParser* parser, int type, int id)
{
    return parser ? dynamic_cast<T*>(parser->FindBlock(type, id)) : nullptr;
}

// Block i of the type's list, in block ID order.
template <class T> T* GetTyped(const JRFParser* parser, int type, int i)
{
    return parser ? dynamic_cast<T*>(parser->GetBlock(type, i)) : nullptr;
}

// The loop shared by the result getters: every "*RESULTS" (or "*POSITIONRESULTS") block the
// step block lists for the state index is found, read, applied and freed again.
template <class STEPBLOCK, class APPLY>
bool ApplyListedBlocks(BKErrorBase& errors, const BKString& location, JRFParser& parser,
                       STEPBLOCK& stepBlock, int stateIndex, int dataType,
                       const char16_t* stepKeyword, const char16_t* applyMessage,
                       BKProgress* progress, APPLY apply)
{
    const int m = stepBlock.GetNumResultBlockIDs(stateIndex);
    for (int i = 0; i < m; ++i)
    {
        BKProgress::SetPercent(progress, i * 100 / m);
        const int id = stepBlock.GetResultBlockID(stateIndex, i);
        JRFBlock* block = parser.FindBlock(dataType, id);
        if (!block)
            return errors.SetError(location, kJRFError,
                                   u"Could not find %s block with ID #%d. Referenced by %s block "
                                   u"with ID #%d",
                                   JRFBlockTypeToKeyword(dataType), id, stepKeyword,
                                   stepBlock.GetID());
        if (!block->ReadBlock())
            return errors.PropagateError(location, block, BKString());
        const bool ok = apply(*block);
        block->FreeBlock();
        if (!ok)
            return errors.SetErrorChained(location, kJRFError, BKString(applyMessage));
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}

// Turns the face set's node references into positions in the node block it is paired with:
// node IDs are looked up first when the face-set block holds them. False, with the message
// naming both blocks, for a reference the node block does not hold.
bool ResolveNodeReferences(const JRFIndexedFaceSetBlock& faces, JRFNodeBlock& nodes, BKPartIFS& ifs,
                           BKString& message);
} // namespace jrfinterface
