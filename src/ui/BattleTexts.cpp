/*
 * Turns an upgrade choice into the words, sign, colour and picture of its card, and a battle's
 * list of choices into the lines of the result page. Coin and special choices are answered early
 * in choiceWords; an attribute skill takes its look from attriLook and its words and numbers from
 * the config tables. upgradesTaken gets its names from choiceWords, so both screens name a skill
 * alike. A table row that is not found leaves its fields empty instead of stopping the card.
 */
#include "ui/BattleTexts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameUtils.h"
#include "data/ConfigManagers.h"

namespace game {
namespace {

// The coins a coin choice pays (the battle pays them when the choice is applied).
constexpr int kCoinChoiceCoins = 10;

struct AttriLook {
    const char* symbol;
    platform::Vec4 color;
    bool percent;  // the bonus is a share; attack speed is in points
};

// Ids 1 to 5 have a look of their own; any other id gets a grey question mark and counts as a
// percentage.
AttriLook attriLook(int32_t id) {
    switch (id) {
        case 1:
            return {"ATK", {0.92f, 0.33f, 0.27f, 1.f}, true};
        case 2:
            return {"HP", {0.32f, 0.8f, 0.38f, 1.f}, true};
        case 3:
            return {">>", {0.98f, 0.7f, 0.2f, 1.f}, false};
        case 4:
            return {"SPD", {0.35f, 0.68f, 0.98f, 1.f}, true};
        case 5:
            return {"()", {0.72f, 0.5f, 0.95f, 1.f}, true};
        default:
            return {"?", {0.6f, 0.6f, 0.65f, 1.f}, true};
    }
}

std::string number(float v) {
    return GameUtils::getFormatString("&1", v);
}

// No skills at all and a skill not yet held both give level 0, so a first pick reads as going from
// 0 to 1.
int32_t heldLevel(int32_t id, const HeldAttriSkills* skills) {
    if (!skills) return 0;
    const auto found = skills->find(id);
    return found == skills->end() ? 0 : found->second.skillLv;
}

std::string levelText(int32_t lv) {
    return GameUtils::getLanguageCommonString(BattleTexts::LevelPrefix) + std::to_string(lv);
}

}  // namespace

namespace BattleTexts {

std::string chapterName(int chapter) {
    return GameUtils::getLanguageString(kChapterNameBase + chapter);
}

int choiceHintFor(platform::InputKind kind) {
    switch (kind) {
        case platform::InputKind::Keys:
            return ChoiceKeysHint;
        case platform::InputKind::Pad:
            return ChoicePadHint;
        case platform::InputKind::Touch:
        case platform::InputKind::Mouse:
            break;
    }
    // Touch and mouse break out of the switch to end here, as would a value outside the enum.
    return ChoiceTapHint;
}

std::string clock(float seconds) {
    // Part seconds are dropped: 125.9 becomes 125, which gives 2 minutes and 5 seconds, and the
    // padding makes it "2:05". Minutes never roll over into hours, so 3600 shows as "60:00".
    const int whole = seconds > 0.f ? static_cast<int>(std::floor(seconds)) : 0;
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace BattleTexts

ChoiceWords choiceWords(const SkillLvUpInfo& choice, const HeldAttriSkills* skills) {
    ChoiceWords w;
    if (choice.skillType == SkillType::Coin) {
        w.name = GameUtils::getLanguageCommonString(BattleTexts::CoinChoiceName);
        w.desc = GameUtils::getFormatString(GameUtils::getLanguageCommonString(BattleTexts::CoinChoiceDesc),
                                            kCoinChoiceCoins);
        w.value = "+" + std::to_string(kCoinChoiceCoins);
        w.symbol = "$";
        w.iconColor = platform::Vec4{1.f, 0.82f, 0.2f, 1.f};
        w.icon = "UI/Icons/Coins";
        return w;
    }
    if (choice.skillType == SkillType::Special) {
        // Draws never offer special skills; should one come, it still reads sensibly.
        if (const auto* row = data::SpecialSkillCfgMgr::Instance().GetDataByID(choice.skillId)) {
            w.name = GameUtils::getLanguageString(row->Name);
            w.desc = GameUtils::getLanguageString(row->Desc);
        }
        w.symbol = "*";
        w.iconColor = platform::Vec4{0.95f, 0.95f, 1.f, 1.f};
        w.icon = "UI/Icons/Special";
        return w;
    }
    const AttriLook look = attriLook(choice.skillId);
    w.symbol = look.symbol;
    w.iconColor = look.color;
    // The range matches the ids attriLook knows, so skill 3 gets "UI/Icons/Attri3"; a new
    // attribute skill has to be added in both places.
    w.icon = choice.skillId >= 1 && choice.skillId <= 5 ? "UI/Icons/Attri" + std::to_string(choice.skillId)
                                                        : "UI/Icons/Special";
    const auto* row = data::AttriSkillCfgMgr::Instance().GetDataByID(choice.skillId);
    // The look is already filled in, so a skill without a table row keeps its sign, colour and
    // picture but has no words, levels or value.
    if (!row) return w;
    w.name = GameUtils::getLanguageString(row->Name);
    w.desc = GameUtils::getLanguageString(row->Desc);
    w.currentLv = heldLevel(choice.skillId, skills);
    // Capped at the table's top level: with Maxlv 5, a held level 4 offers 5, and a held level 5
    // stays at 5, so both sides of the arrow then read the same.
    w.nextLv = std::min(w.currentLv + 1, row->Maxlv);
    w.level = levelText(w.currentLv) + " → " + levelText(w.nextLv);
    if (const auto* next =
            data::AttriSkillUpdateCfgMgr::Instance().GetDataByIDAndLv(choice.skillId, w.nextLv))
        w.value = "+" + number(next->Value) + (look.percent ? "%" : "");
    return w;
}

std::vector<std::string> upgradesTaken(const std::vector<SkillLvUpInfo>& taken,
                                       const HeldAttriSkills* skills) {
    std::vector<std::string> out;
    std::vector<int32_t> seen;
    int coins = 0;
    // For skill 1, coin, skill 1, skill 4, coin, the list is skill 1, skill 4, then coins ×2: the
    // coins are only counted here and come last, whenever they were taken.
    for (const SkillLvUpInfo& c : taken) {
        if (c.skillType == SkillType::Coin) {
            ++coins;
            continue;
        }
        // Special skills get no line on the result page.
        if (c.skillType != SkillType::Attribute) continue;
        if (std::find(seen.begin(), seen.end(), c.skillId) != seen.end()) continue;
        seen.push_back(c.skillId);
        const ChoiceWords w = choiceWords(c, skills);
        // The level comes from the skills held, not from how often the choice appears in the list.
        out.push_back(w.name + " " + levelText(heldLevel(c.skillId, skills)));
    }
    if (coins > 0)
        out.push_back(GameUtils::getLanguageCommonString(BattleTexts::CoinChoiceName) + " ×" +
                      std::to_string(coins));
    return out;
}

}  // namespace game
