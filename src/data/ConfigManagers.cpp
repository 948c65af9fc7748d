/*
 * Defines the single instance of each table manager through one macro.
 */
#include "data/ConfigManagers.h"

namespace data {

// The static is built on the first call, which C++ makes thread-safe, so no start-up order between
// source files matters.
#define DATA_DEFINE_INSTANCE(Manager) \
    Manager& Manager::Instance() {    \
        static Manager instance;      \
        return instance;              \
    }

// Each manager declared in the header needs its line here, or a use of its Instance() fails to
// link.
DATA_DEFINE_INSTANCE(AttriSkillCfgMgr)
DATA_DEFINE_INSTANCE(AttriSkillUpdateCfgMgr)
DATA_DEFINE_INSTANCE(BattlePropsCfgMgr)
DATA_DEFINE_INSTANCE(EnemyConfigCfgMgr)
DATA_DEFINE_INSTANCE(LanguageCfgMgr)
DATA_DEFINE_INSTANCE(LanguageCommonCfgMgr)
DATA_DEFINE_INSTANCE(LvConfigCfgMgr)
DATA_DEFINE_INSTANCE(WaveConfigCfgMgr)
DATA_DEFINE_INSTANCE(PlayerConfigCfgMgr)
DATA_DEFINE_INSTANCE(PlayerSkillConfigCfgMgr)
DATA_DEFINE_INSTANCE(PlayerUpdateCfgMgr)
DATA_DEFINE_INSTANCE(SpecialSkillCfgMgr)
DATA_DEFINE_INSTANCE(SpecialSkillUpdateCfgMgr)
DATA_DEFINE_INSTANCE(BattleLvCfgMgr)
DATA_DEFINE_INSTANCE(ChapterRuleCfgMgr)
DATA_DEFINE_INSTANCE(EndlessCfgMgr)
DATA_DEFINE_INSTANCE(ChapterLookCfgMgr)
DATA_DEFINE_INSTANCE(PayoutCfgMgr)

#undef DATA_DEFINE_INSTANCE

}  // namespace data
