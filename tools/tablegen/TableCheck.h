#pragma once
// `tablegen check` runs the game's own checks of the loaded tables (data/TableCheck.h).
#include "data/TableCheck.h"

namespace tablegen {

using data::checkTables;
using data::kCommonTextIds;
using data::kDefaultMagicCount;
using data::kDefaultRoleId;
using data::kMaxGameLv;
using data::kMaxPropLv;

}  // namespace tablegen
