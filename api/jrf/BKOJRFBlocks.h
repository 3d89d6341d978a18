// Every JRF block class: the block base and database, and the headers of each group of
// block kinds.
#pragma once

#include "BKOJRFBlockBase.h"
#include "BKOJRFBlockDB.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFMiscBlocks.h"
#include "BKOJRFNodeBlocks.h"
#include "BKOJRFPlotBlocks.h"
#include "BKOJRFPropertyBlocks.h"
#include "BKOJRFSetBlock.h"
#include "BKOJRFStepBlocks.h"
#include "BKOJRFTransformBlocks.h"
