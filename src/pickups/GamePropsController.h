#pragma once
// Decides which props a level can drop, creates them near kills and counts those in play.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace game {

class PropsBase;

class GamePropsController : public platform::Component {
public:
    std::vector<PropsBase*> propScripts;
    int32_t nowExitPropsCount = 0;
    int32_t maxExitPropsCount = 100;
    std::vector<int32_t> nowLvPropsIds;

    void initLv(int lv);
    void createNewProps(const platform::Vec3& pos);
    int32_t getNowPropsCount() const { return static_cast<int32_t>(propScripts.size()); }
    void handleGetProps(PropsBase* script);
    void recycleAllProps();
};

}  // namespace game
