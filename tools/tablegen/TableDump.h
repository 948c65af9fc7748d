#pragma once
// The loaded tables as one JSON object: record class names in table order, each an array of the
// table's records in store order; fields in wire order; floats as the shortest text that reads
// back to the same float32; the int map as [key, value] pairs in its order.
#include <string>

#include "data/TableCheck.h"

namespace tablegen {

std::string dumpTables();
using data::floatText;

}  // namespace tablegen
