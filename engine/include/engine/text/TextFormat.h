// The invariant text forms in one include: number formatting, parsing and composite formatting.
#pragma once

#include "engine/text/CompositeFormat.h"
#include "engine/text/FormatException.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/NumberParse.h"
