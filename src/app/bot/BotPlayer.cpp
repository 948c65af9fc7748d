#include "app/bot/BotPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "battle/GameController.h"
#include "core/BattleCheckpoint.h"
#include "core/GameUtils.h"
#include "core/PlayerData.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/World.h"
#include "platform/services/TapLoginPanel.h"
#include "platform/time/GameTime.h"
#include "ui/BattleTexts.h"
#include "ui/GameUIController.h"
#include "ui/ResultPage.h"
#include "ui/UIEnemyPointer.h"
#include "ui/home/HomeTexts.h"

namespace app {
using namespace platform;

namespace {

constexpr const char* kLoadingScene = "LoadingScene";
constexpr const char* kHomeScene = "HomeScene";
constexpr const char* kLoginButton = "tapLoginBtn";
constexpr int kContinueText = 16;  // the result page's continue button

Vec2 flat(const Vec3& v) {
    return {v.x, v.z};
}

Vec2 normalizedOrZero(Vec2 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec2{0.f};
}

}  // namespace

int chooseChapterStep(int lossesInRow, int savedChapter) {
    if (lossesInRow < 2) return 0;
    return -std::min(lossesInRow - 1, std::max(0, savedChapter - 1));
}

int cheapestWithin(const std::vector<int>& prices, int limit) {
    int best = -1;
    for (std::size_t i = 0; i < prices.size(); ++i)
        if (prices[i] >= 0 && prices[i] <= limit &&
            (best < 0 || prices[i] < prices[static_cast<std::size_t>(best)]))
            best = static_cast<int>(i);
    return best;
}

Vec2 chooseSteering(const BotView& view, float rotation) {
    const Vec2 hero = flat(view.hero);
    constexpr float kFearRadius = 9.f;  // enemies closer than this push the hero away
    constexpr float kPanicRadius = 3.5f;

    Vec2 away{0.f};
    Vec2 packCentre{0.f};
    int near = 0;
    float nearest = 1e9f;
    for (const Vec3& e : view.enemies) {
        const Vec2 d = hero - flat(e);
        const float dist = glm::length(d);
        nearest = std::min(nearest, dist);
        if (dist < kFearRadius) {
            const float w = (kFearRadius - dist) / kFearRadius;
            away += normalizedOrZero(d) * w * w * 3.f;
            packCentre += flat(e);
            ++near;
        }
    }

    // Something to pick up: props first, then the nearest gem or coin whose surroundings are clear.
    auto danger = [&](Vec2 at) {
        float d = 0.f;
        for (const Vec3& e : view.enemies) {
            const float dist = glm::length(at - flat(e));
            if (dist < 4.f) d += 4.f - dist;
        }
        return d;
    };
    Vec2 goal{0.f};
    bool haveGoal = false;
    float best = 1e9f;
    auto consider = [&](const Vec3& p, float bonus) {
        const Vec2 at = flat(p);
        const float score = glm::length(at - hero) + 3.f * danger(at) - bonus;
        if (score < best) {
            best = score;
            goal = at;
            haveGoal = true;
        }
    };
    for (const Vec3& p : view.props) consider(p, 6.f);
    for (const Vec3& p : view.pickups) consider(p, 0.f);

    Vec2 dir{0.f};
    if (nearest < kPanicRadius) {
        // Too close: run, sliding sideways so as not to run straight into the rest of the pack.
        const Vec2 run = normalizedOrZero(away);
        dir = run + Vec2{-run.y, run.x} * (0.5f * rotation);
    } else {
        if (haveGoal) dir += normalizedOrZero(goal - hero);
        dir += away;
        if (near > 0) {
            // Kite: circle round the pack's centre at a distance.
            const Vec2 toPack = normalizedOrZero(packCentre / static_cast<float>(near) - hero);
            dir += Vec2{-toPack.y, toPack.x} * (0.8f * rotation);
        } else if (!haveGoal && !view.enemies.empty()) {
            // Enemies on screen but far: drift round them so the volleys keep landing.
            Vec2 centre{0.f};
            for (const Vec3& e : view.enemies) centre += flat(e);
            centre /= static_cast<float>(view.enemies.size());
            const Vec2 toPack = centre - hero;
            const Vec2 t = normalizedOrZero(toPack);
            dir = Vec2{-t.y, t.x} * rotation + t * (glm::length(toPack) > 12.f ? 0.6f : -0.3f);
        }
    }
    // Nothing in sight and nothing to pick up: follow the arrows to the enemies left, as a player
    // would, so that a battle whose last enemies stand out of sight still ends.
    if (view.enemies.empty() && !haveGoal && !view.arrows.empty())
        dir = normalizedOrZero(view.arrows.front());
    const float len = glm::length(dir);
    return len > 1.f ? dir / len : dir;
}

int chooseUpgradeCard(const std::vector<std::vector<std::string>>& cardTexts,
                      const std::vector<std::string>& preference) {
    int best = -1;
    std::size_t bestRank = preference.size() + 1;
    for (std::size_t c = 0; c < cardTexts.size(); ++c) {
        std::size_t rank = preference.size();  // a card with no known name: a coin card
        for (const std::string& text : cardTexts[c]) {
            const auto at = std::find(preference.begin(), preference.end(), text);
            if (at != preference.end())
                rank = std::min(rank, static_cast<std::size_t>(at - preference.begin()));
        }
        if (rank < bestRank) {
            bestRank = rank;
            best = static_cast<int>(c);
        }
    }
    return best;
}

UpgradeAction chooseUpgradeAction(const std::vector<std::vector<std::string>>& cardTexts,
                                  const std::vector<std::string>& preference, bool rerollShown, int skipCoins,
                                  std::size_t wanted) {
    const int pick = chooseUpgradeCard(cardTexts, preference);
    std::size_t bestRank = preference.size();
    if (pick >= 0) {
        for (const std::string& text : cardTexts[static_cast<std::size_t>(pick)]) {
            const auto at = std::find(preference.begin(), preference.end(), text);
            if (at != preference.end())
                bestRank = std::min(bestRank, static_cast<std::size_t>(at - preference.begin()));
        }
    }
    if (rerollShown && bestRank >= wanted) return {UpgradeAction::Reroll, 0};
    if (skipCoins > 10 && bestRank >= preference.size()) return {UpgradeAction::Skip, 0};
    return {UpgradeAction::Take, pick < 0 ? 0 : pick};
}

namespace {
// The coins a skip button says it pays ("Skip +20 (1)"), or -1.
int coinsOnSkip(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        const auto plus = t.find('+');
        if (plus == std::string::npos) continue;
        int n = 0;
        bool any = false;
        for (std::size_t i = plus + 1; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            n = n * 10 + (t[i] - '0');
            any = true;
        }
        if (any) return n;
    }
    return -1;
}
}  // namespace

bool BotPlayer::planUpgradeChoice() {
    // The cards are the buttons named Choice1 to Choice3 (as a person sees three cards), with the
    // Reroll and Skip buttons under them while some are left.
    std::vector<std::vector<std::string>> texts;
    std::vector<std::string> names;
    bool rerollShown = false;
    int skipCoins = -1;
    for (const ScreenButton& b : buttonsOnScreen()) {
        const std::string& name = b.object->name();
        if (name == "Reroll") rerollShown = true;
        if (name == "Skip") skipCoins = coinsOnSkip(b.texts);
        if (name.rfind("Choice", 0) != 0) continue;
        texts.push_back(b.texts);
        names.emplace_back(name);
    }
    if (texts.empty()) return false;
    // Damage first, then attack speed, hit points, reach and speed (the skills' names as shown).
    std::vector<std::string> preference;
    for (int id : {1001, 1003, 1002, 1005, 1004})
        preference.push_back(game::GameUtils::getLanguageString(id));
    const UpgradeAction action = chooseUpgradeAction(texts, preference, rerollShown, skipCoins);
    const std::string target = action.kind == UpgradeAction::Reroll ? "Reroll"
                               : action.kind == UpgradeAction::Skip
                                   ? "Skip"
                                   : names[static_cast<std::size_t>(action.card)];
    screen_.plan({{0.6f, ScreenReader::named(target)}});
    return true;
}

void BotPlayer::look() {
    static const int enemyLayer = Layers::nameToLayer("Enemy");
    static const int expLayer = Layers::nameToLayer("exp");
    static const int coinLayer = Layers::nameToLayer("coin");
    static const int propsLayer = Layers::nameToLayer("props");
    view_.enemies.clear();
    view_.pickups.clear();
    view_.props.clear();
    view_.arrows.clear();
    if (!pointer_.alive() && GameTime::time() >= pointerSearchAt_) {
        pointerSearchAt_ = GameTime::time() + 1.f;
        World::instance().forEachObject([&](SceneObject& o) {
            if (!pointer_.alive() && o.getComponent<game::UIEnemyPointer>()) pointer_ = o.ref();
        });
    }
    if (SceneObject* p = pointer_.get()) {
        if (const auto* pointer = p->getComponent<game::UIEnemyPointer>())
            for (const game::PointerArrow& a : pointer->arrows())
                view_.arrows.push_back(Vec2{a.dir.x, -a.dir.y});
    }
    SceneObject* hero = SceneObject::findWithTag("Player");
    if (!hero) return;
    view_.hero = hero->transform().position();
    const float r2 = viewRadius * viewRadius;
    World::instance().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const int layer = o.layer();
        if (layer != enemyLayer && layer != expLayer && layer != coinLayer && layer != propsLayer) return;
        // Only the root of a visible thing counts (its parts share the layer).
        if (Transform* p = o.transform().parent(); p && p->object().layer() == layer) return;
        const Vec3 pos = o.transform().position();
        if (sqrMagnitude(pos - view_.hero) > r2) return;
        if (layer == enemyLayer) {
            view_.enemies.push_back(pos);
        } else if (layer == propsLayer) {
            view_.props.push_back(pos);
        } else {
            view_.pickups.push_back(pos);
        }
    });
}

void BotPlayer::onFrame() {
    if (screen_.busy()) {
        screen_.frame();
        return;
    }
    const std::string& scene = Scenes::current();
    if (scene == kLoadingScene) {
        // Tick the consent box if it shows, press the login button, confirm the login panel.
        screen_.plan({{1.f, ScreenReader::uncheckedToggle()},
                      {0.6f, ScreenReader::named(kLoginButton)},
                      {1.f, ScreenReader::named(platform::TapLoginPanel::kConfirmName)}});
        return;
    }
    if (scene == kHomeScene) {
        Input::clearScriptedAxes();
        planHome();
        return;
    }
    if (const auto* gc = game::GameController::Instance;
        gc && (gc->gameState() == game::GameStates::Succ || gc->gameState() == game::GameStates::Fail)) {
        axes_ = Vec2{0.f};
        Input::setScriptedAxes(axes_);
        // What the page says: a loss or a win, of the highest chapter or of one won before.
        if (const game::ResultPage* page = gc->uiController ? gc->uiController->resultPage : nullptr;
            page && page->isShown() && !resultCounted_) {
            resultCounted_ = true;
            lossesInRow_ = gc->gameState() == game::GameStates::Fail ? lossesInRow_ + 1 : 0;
        }
        // Read the result for a moment, then go on to the home screen.
        // After a win the page offers "Continue", after a defeat "Home": both lead home.
        const std::string cont = game::GameUtils::getLanguageCommonString(kContinueText);
        const std::string home = game::GameUtils::getLanguageCommonString(game::BattleTexts::GoHome);
        screen_.plan({{1.5f, [cont, home](const std::vector<ScreenButton>& all) -> const ScreenButton* {
                           for (const ScreenButton& b : all)
                               for (const std::string& t : b.texts)
                                   if (t == cont || t == home) return &b;
                           return nullptr;
                       }}});
        return;
    }
    resultCounted_ = false;
    if (planUpgradeChoice()) return;
    const float now = GameTime::time();
    if (now < nextDecision_) return;
    nextDecision_ = now + reactionSeconds;
    if (now >= nextRotationChange_) {
        // Now and then a person changes the way they circle.
        rotation_ = Random::range(0, 2) == 0 ? -1.f : 1.f;
        nextRotationChange_ = now + Random::range(6.f, 14.f);
    }
    look();
    hazards_.look(view_.hero, viewRadius, now);
    // Stepping out of what is seen coming comes before everything else.
    const Vec2 want = withDodge(chooseSteering(view_, rotation_),
                                dodgeSteering(Vec2{view_.hero.x, view_.hero.z}, hazards_.hazards()));
    // A thumb does not jump: move most of the way towards the new direction.
    axes_ = glm::mix(axes_, want, 0.6f);
    if (glm::length(axes_) < 0.05f) axes_ = Vec2{0.f};
    Input::setScriptedAxes(axes_);
}

void BotPlayer::planHome() {
    using game::HomeTexts::StartBattle;
    using game::HomeTexts::TabHome;
    using game::HomeTexts::TabRole;
    using game::HomeTexts::Upgrade;
    const std::string role = game::GameUtils::getLanguageCommonString(TabRole);
    const std::string home = game::GameUtils::getLanguageCommonString(TabHome);
    const std::string start = game::GameUtils::getLanguageCommonString(StartBattle);
    const std::string upgrade = game::GameUtils::getLanguageCommonString(Upgrade);
    // A battle cut short is gone on with first, as a player coming back to it would.
    if (const auto checkpoint = game::BattleCheckpoint::load();
        checkpoint && checkpoint->chapter <= game::PlayerData::Instance().GameLv()) {
        screen_.plan({{1.f, ScreenReader::named("ResumeBtn")}});
        return;
    }
    // Look at the role page and buy a level when the price shown is within the coins owned; then
    // the magic page, where the cheapest prop upgrade is bought when it costs at most half the
    // coins left; back to the home page, a step down the chapters after two losses in a row at
    // the top, and into the next battle.
    const std::string magic = game::GameUtils::getLanguageCommonString(game::HomeTexts::TabMagic);
    const ScreenReader::Choice cheapestProp =
        [](const std::vector<ScreenButton>& all) -> const ScreenButton* {
        std::vector<int> prices;
        std::vector<const ScreenButton*> buttons;
        for (const ScreenButton& b : all) {
            if (b.object->name() != "UpLvBtn") continue;
            for (const std::string& t : b.texts)
                if (!t.empty() && t.size() < 9 &&
                    std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
                    prices.push_back(std::stoi(t));
                    buttons.push_back(&b);
                    break;
                }
        }
        const int pick = cheapestWithin(prices, game::PlayerData::Instance().CoinCount() / 2);
        return pick < 0 ? nullptr : buttons[static_cast<std::size_t>(pick)];
    };
    const int coins = game::PlayerData::Instance().CoinCount();
    std::vector<ScreenReader::Step> steps{{1.f, ScreenReader::captioned(role)},
                                          {0.8f, ScreenReader::affordable(upgrade, coins)},
                                          {0.8f, ScreenReader::captioned(magic)},
                                          {0.8f, cheapestProp},
                                          {0.8f, ScreenReader::captioned(home)}};
    for (int i = chooseChapterStep(lossesInRow_, game::PlayerData::Instance().GameLv()); i < 0; ++i)
        steps.push_back({0.5f, ScreenReader::named("PrevChapterBtn")});
    steps.push_back({0.8f, ScreenReader::captioned(start)});
    screen_.plan(std::move(steps));
}

void BotPlayer::onDeactivated() {
    Input::clearScriptedAxes();
}

}  // namespace app
