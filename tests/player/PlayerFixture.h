/*
 * Turns rows held in memory into the bytes that ConfigManager loads, then builds the player over
 * them. Small helpers fill a Tables value, table and RowWriter serialise it, and loadTables
 * replaces whatever was loaded before. PlayerTest prepares the folder, physics, listener and save
 * first; a test then calls makePlayer, which must come before skills() or any use of root_ and
 * player_, as both are null until then. Floating texts gather in one static list that SetUp
 * empties.
 */
#pragma once
// A character built from the game's own template over hand-made tables, in a clean engine with
// physics, a save in a temporary folder and a recorder of the floating texts it sends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/GameLayers.h"
#include "content/player/PlayerContent.h"
#include "core/EventManager.h"
#include "core/GameObjectPool.h"
#include "core/PlayerData.h"
#include "data/ConfigBytes.h"
#include "data/ConfigManager.h"
#include "data/ConfigRecords.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Singletons.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/GameTime.h"
#include "player/PlayerBase.h"
#include "player/PlayerSkillController.h"
#include "support/EnumNames.h"

namespace playertest {

// Rows of the tables the character reads, written in the data file's wire order.
struct Tables {
    std::vector<data::AttriSkillCfg> attri;
    std::vector<data::AttriSkillUpdateCfg> attriUpdate;
    std::vector<data::PlayerConfigCfg> roles;
    std::vector<data::PlayerUpdateCfg> roleLevels;
    std::vector<data::SpecialSkillCfg> special;
    std::vector<data::SpecialSkillUpdateCfg> specialUpdate;
};

// Passed to R::Fields, which calls it once per field; the overload is picked by the field's type.
// The name is ignored, so the order of the calls alone decides where a value lands. It keeps a
// reference, so the Bytes must outlive it.
class RowWriter {
public:
    explicit RowWriter(datatest::Bytes& b) : b_(b) {}
    void operator()(const char*, const int32_t& v) { b_.i32(v); }
    void operator()(const char*, const float& v) { b_.f32(v); }
    void operator()(const char*, const bool& v) { b_.boolean(v ? 1 : 0); }
    void operator()(const char*, const std::string& v) { b_.str(v); }
    void operator()(const char*, const data::IntList& v) { b_.str(join(v)); }
    void operator()(const char*, const data::FloatList& v) { b_.str(join(v)); }

private:
    // A list travels as one string with semicolons between the values: {1, 2} becomes "1;2", and
    // an empty list an empty string. Floats go through std::to_string, which keeps six decimals,
    // so 1.5 is written "1.500000".
    template <typename T>
    static std::string join(const std::vector<T>& v) {
        std::string s;
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ";" : "") + std::to_string(v[i]);
        return s;
    }
    datatest::Bytes& b_;
};

// The row count comes first, then the rows one after another. An empty vector still gives a valid
// table: a count of 0 and nothing behind it.
template <typename R>
std::string table(const std::vector<R>& rows) {
    datatest::Bytes b;
    b.i32(static_cast<int32_t>(rows.size()));
    for (const R& r : rows) R::Fields(r, RowWriter(b));
    return b.bytes();
}

// All six tables are written each time, so one the test left empty is loaded as empty rather than
// missing.
inline void loadTables(const Tables& t) {
    data::ConfigManager::Clear();
    data::ConfigManager::LoadConfigBytes(datatest::file({
        {datatest::AttriSkill, table(t.attri)},
        {datatest::AttriSkillUpdate, table(t.attriUpdate)},
        {datatest::PlayerConfig, table(t.roles)},
        {datatest::PlayerUpdate, table(t.roleLevels)},
        {datatest::SpecialSkill, table(t.special)},
        {datatest::SpecialSkillUpdate, table(t.specialUpdate)},
    }));
}

// Only speed, range and ID vary; the starting skill list {1} and the top level 10 are the same for
// every role built here.
inline data::PlayerConfigCfg role(int32_t id, float moveSpeed, float pickUpRange) {
    data::PlayerConfigCfg r;
    r.ID = id;
    r.MoveSpeed = moveSpeed;
    r.PickUpRange = pickUpRange;
    r.Icon = "role";
    r.SkillIds = {1};
    r.MaxLv = 10;
    return r;
}
inline data::PlayerUpdateCfg roleLevel(int32_t id, int32_t lv, float hp, float damage, float attackSpeed) {
    data::PlayerUpdateCfg r;
    r.ID = id;
    r.Lv = lv;
    r.Hp = hp;
    r.Damage = damage;
    r.AttackSpeed = attackSpeed;
    r.UpLvCost = 100;
    return r;
}
inline data::AttriSkillCfg attri(int32_t id, int32_t maxLv) {
    data::AttriSkillCfg r;
    r.ID = id;
    r.Maxlv = maxLv;
    r.UnlockLevel = 1;
    return r;
}
// The pick-up test passes 100 for skill 5 and sees the range go from 3 to 6, so there the value
// acts as a percentage added on top.
inline data::AttriSkillUpdateCfg attriLevel(int32_t id, int32_t lv, float value) {
    data::AttriSkillUpdateCfg r;
    r.ID = id;
    r.Lv = lv;
    r.Value = value;
    return r;
}
inline data::SpecialSkillCfg special(int32_t id) {
    data::SpecialSkillCfg r;
    r.ID = id;
    return r;
}
// Always a level 1 row. The power-up tests read lastTime as seconds of game time.
inline data::SpecialSkillUpdateCfg specialLevel1(int32_t id, float param1, int32_t lastTime = 10) {
    data::SpecialSkillUpdateCfg r;
    r.ID = id;
    r.Lv = 1;
    r.Param1 = param1;
    r.LastTime = lastTime;
    return r;
}

struct FlyText {
    std::string text;
    game::FlyTextType type;
    platform::Vec3 pos;
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time in different
        // processes out of each other's folders.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("player-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an earlier run is removed before
        // the save can read it.
        std::filesystem::remove_all(dataDir_);
        platform::Files::setDataDir(dataDir_);
        content::GameLayers::define();
        platform::Physics::install();
        // The list is static and outlives the fixture, so texts from the previous test would still
        // be in it.
        texts().clear();
        game::EventManager::Instance().AddEvent(game::EventConst::ShowDamageText, &recordText);
        // Role 1 matches the ID of the rows in standardTables; a test that swaps those rows has to
        // keep the two in step.
        game::PlayerData::Instance().setRoleId(1);
        game::PlayerData::Instance().setRoleInfo({{1, 1}});
        game::PlayerData::Instance().setAllowVibrate(false);
        content::registerPlayerContent();
    }
    void TearDown() override {
        game::EventManager::Instance().RemoveEvent(game::EventConst::ShowDamageText, &recordText);
        platform::Singletons::resetAll();  // the store closes before its folder goes
        std::filesystem::remove_all(dataDir_);
    }

    // The standard role: 100 hit points, damage 10, attack speed 0, move speed 5, pick-up 3.
    static Tables standardTables() {
        Tables t;
        t.roles = {role(1, 5.f, 3.f)};
        t.roleLevels = {roleLevel(1, 1, 100.f, 10.f, 0.f)};
        return t;
    }

    // Builds the character and starts its level as the battle controller does.
    game::PlayerBase& makePlayer(const Tables& t = standardTables()) {
        // Loaded before the character is built, so its build and start hooks already find their
        // rows.
        loadTables(t);
        root_ = &content::buildPlayer(nullptr);
        player_ = root_->getComponent<game::PlayerBase>();
        platform::Engine::runFrame(1.f / 60.f);  // start hooks
        player_->initPlayer();
        player_->gameStart();
        player_->playerSkillController->initLv();
        return *player_;
    }
    game::PlayerSkillController& skills() { return *player_->playerSkillController; }

    static void runSeconds(float seconds, float frame = 0.02f) {
        // Adding 0.5 before the cast rounds to the nearest whole frame: 1 second at 0.02 gives 50
        // frames even if the division lands just under 50.
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i) platform::Engine::runFrame(frame);
    }

    // A static function-local list, because recordText is a plain callback with no fixture to
    // reach through.
    static std::vector<FlyText>& texts() {
        static std::vector<FlyText> t;
        return t;
    }
    // Arguments of another type make the cast null and are passed over. The fields are copied, so
    // an entry stays readable after the event is over.
    static void recordText(void*, game::GameEventArgs& args) {
        if (auto* d = dynamic_cast<game::ShowDamageTextData*>(&args))
            texts().push_back({d->text, d->type, d->pos});
    }

    std::filesystem::path dataDir_;
    // Neither pointer is owned here. Both are filled by makePlayer and must not be used once
    // TearDown has reset the singletons.
    platform::SceneObject* root_ = nullptr;
    game::PlayerBase* player_ = nullptr;
};

}  // namespace playertest
