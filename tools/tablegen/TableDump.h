#pragma once
// The loaded tables as one JSON object: record class names in table order, each an array of the
// table's records in store order; fields in wire order; floats as the shortest text that reads
// back to the same float32; the int map as [key, value] pairs in its order.
#include <string>

namespace tablegen {

std::string dumpTables();
// The shortest decimal text that reads back to the same float32 ("null" when not finite,
// which JSON cannot hold).
std::string floatText(float value);

}  // namespace tablegen
