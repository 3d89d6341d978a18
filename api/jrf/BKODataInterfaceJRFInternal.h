// What the sources of the JRF data interface share: the error codes they record and the
// typed block look-ups of the parser's lists.
#pragma once

#include "BKOJRFParser.h"
#include "BKOString.h"

class BKPartIFS;
class JRFIndexedFaceSetBlock;
class JRFNodeBlock;

namespace jrfinterface
{
constexpr int kAllocError = 1002;
constexpr int kInconsistentData = 1007;
constexpr int kFileReadError = 1105;
constexpr int kJRFError = 1200;
constexpr int kBlockNotFound = 1210;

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
// Turns the face set's node references into positions in the node block it is paired with:
// node IDs are looked up first when the face-set block holds them. False, with the message
// naming both blocks, for a reference the node block does not hold.
bool ResolveNodeReferences(const JRFIndexedFaceSetBlock& faces, JRFNodeBlock& nodes, BKPartIFS& ifs,
                           BKString& message);
} // namespace jrfinterface
