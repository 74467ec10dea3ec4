//===- umbrella-header.cpp - The umbrella header alone --------------------===//
//
// The umbrella header as the first and only include of a translation unit:
// it must compile on its own, and what it brings into a host's code must
// add no static initialiser there.
//
//===----------------------------------------------------------------------===//

#include "kavra/Kavra.h"
