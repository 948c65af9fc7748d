#include "ui/HudBattle.h"

namespace game {

namespace {

class NoBattle final : public HudBattle {
public:
    bool inBattle() override { return false; }
    bool isGameing() override { return false; }
    bool isPlaying() override { return false; }
    float battleStartTime() override { return 0.f; }
    int32_t killCount() override { return 0; }
    int32_t levelId() override { return 0; }
    int32_t battleLv() override { return 0; }
    int32_t coinCount() override { return 0; }
    const std::vector<SkillLvUpInfo>& takenSkills() override { return none_; }
    const HeldAttriSkills* heroSkills() override { return nullptr; }
    HudBoss boss() override { return {}; }
    HudHero hero() override { return {}; }
    void upLv() override {}
    void showLevelUpEffect() override {}
    void chooseSkill(const SkillLvUpInfo&) override {}
    void leaveBattle() override {}

private:
    std::vector<SkillLvUpInfo> none_;
};

NoBattle noBattle;
HudBattle* installed = nullptr;

}  // namespace

HudBattle& HudBattle::current() {
    return installed ? *installed : noBattle;
}

void HudBattle::install(HudBattle* b) {
    installed = b;
}

}  // namespace game
