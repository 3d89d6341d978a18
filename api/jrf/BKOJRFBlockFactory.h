// Creation of JRF blocks by type index. The parser asks each group of block kinds in turn;
// a creator answers nullptr for a type index that is not one of its own kinds, and the
// parser keeps such a block as an unknown block.
#pragma once

class JRFBlock;
class JRFParser;

JRFBlock* JRFCreateNodeBlock(int typeIndex, JRFParser* parser);      // node, state info
JRFBlock* JRFCreateGeometryBlock(int typeIndex, JRFParser* parser);  // face sets, elements, geometry, cross-sections
JRFBlock* JRFCreateStepBlock(int typeIndex, JRFParser* parser);      // results, scalar/vector/displacement steps, visibility
JRFBlock* JRFCreateTransformBlock(int typeIndex, JRFParser* parser); // transformations, position results, sets
JRFBlock* JRFCreateOtherBlock(int typeIndex, JRFParser* parser);     // colours, materials, texts, views, plots, textures, properties
