#pragma once
// The text cells of list and map fields. Int and float lists: "NULL" or "" is the empty list,
// otherwise items cut at `split`, each a number with blanks allowed around it. Int map: entries
// cut at `split1`, key and value cut at `split2`; an empty key is 0, a missing value is 0.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/OrderedMap.h"

namespace data {

// A cell that breaks its syntax; the message says which item and why.
class CellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SheetGenCommonFunc {

std::vector<int32_t> GetListInt(std::string_view str, char split);
std::vector<float> GetListFloat(std::string_view str, char split);
OrderedMap<int32_t, int32_t> GetDictIntInt(std::string_view str, char split1, char split2);

// One number as a cell item reads it (blanks around allowed); throw CellError otherwise.
int32_t parseInt(std::string_view text);
float parseFloat(std::string_view text);

}  // namespace SheetGenCommonFunc
}  // namespace data
