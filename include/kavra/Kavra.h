//===- Kavra.h - The whole public interface of the dialect ------*- C++ -*-===//
//
// One include for a host: the dialect, its level types, encoding and slice
// attributes, enumerations, types, operations and interfaces, the encoding
// queries, the `KavraType` view of a tensor type and the storage layout.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRA_H
#define KAVRA_KAVRA_H

#include "kavra/KavraDialect.h"

#include "kavra/BlockSparsity.h"
#include "kavra/I64BitSet.h"
#include "kavra/KavraAttrs.h"
#include "kavra/KavraEncodingQueries.h"
#include "kavra/KavraEncodingQueryTypes.h"
#include "kavra/KavraEnums.h"
#include "kavra/KavraInterfaces.h"
#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"
#include "kavra/KavraTypes.h"
#include "kavra/LevelType.h"
#include "kavra/StorageLayout.h"

#endif // KAVRA_KAVRA_H
