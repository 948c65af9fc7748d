#pragma once
// Decides which props a level can drop, creates them near kills and counts those in play.
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace game {

class Chest;
class PropsBase;
enum class PropsType : int32_t;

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

    // Power-ups and chests lie apart from the battle props: they do not count among the props in
    // play (getNowPropsCount), so the props' own drops stay as they are.
    std::vector<PropsBase*> powerUpScripts;
    std::vector<Chest*> chestScripts;
    // A power-up of kind (Multi to Attack) near pos; nullptr when kind is no power-up.
    PropsBase* createPowerUp(PropsType kind, const platform::Vec3& pos);
    // A chest near pos.
    Chest* createChest(const platform::Vec3& pos);
    void handleGetChest(Chest* chest);
};

}  // namespace game
