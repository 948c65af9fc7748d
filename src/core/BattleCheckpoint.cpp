/*
 * Turns a battle's resume point into one line of text and back, and keeps that line under a single
 * settings key. Saving encodes and overwrites the key, while loading decodes it and deletes a line
 * that fails. encode and decode must agree on field order and separators, since the text carries
 * no field names. Passing no store selects the shared instance.
 */
#include "core/BattleCheckpoint.h"

#include <cmath>
#include <sstream>

#include "core/SaveKeys.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace game {
namespace {

// Raise this when the fields or their order change, or an older line would be read into the wrong
// members.
constexpr int kVersion = 1;

platform::SettingsStore& storeOr(platform::SettingsStore* store) {
    return store ? *store : platform::SettingsStore::instance();
}

const std::string& key() {
    static const std::string k(SaveKeys::BattleCheckpoint.name);
    return k;
}

}  // namespace

std::string BattleCheckpoint::encode() const {
    std::ostringstream out;
    out << kVersion << ' ' << chapter << ' ' << wave << ' ' << hp << ' ' << exp << ' ' << gems << ' ' << coins
        << ' ' << kills << ' ' << seconds << ' ';
    for (std::size_t i = 0; i < skills.size(); ++i)
        out << (i ? "," : "") << static_cast<int>(skills[i].skillType) << ':' << skills[i].skillId;
    return out.str();
}

std::optional<BattleCheckpoint> BattleCheckpoint::decode(const std::string& text) {
    std::istringstream in(text);
    int version = 0;
    BattleCheckpoint c;
    if (!(in >> version) || version != kVersion) return std::nullopt;
    if (!(in >> c.chapter >> c.wave >> c.hp >> c.exp >> c.gems >> c.coins >> c.kills >> c.seconds))
        return std::nullopt;
    // NaN or infinity could pass the plain comparisons, hence isfinite.
    if (c.chapter < 1 || c.wave < 1 || !std::isfinite(c.hp) || c.hp <= 0.f || c.exp < 0 || c.gems < 0 ||
        c.coins < 0 || c.kills < 0 || !std::isfinite(c.seconds) || c.seconds < 0.f)
        return std::nullopt;
    std::string list;
    in >> list;
    // No skills leaves the list empty with the stream at its end, which is valid; a further word
    // after the list makes the whole text invalid.
    if (!in.eof() && !(in >> std::ws).eof()) return std::nullopt;
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        int type = -1;
        int id = 0;
        char colon = 0;
        std::istringstream one(item);
        if (!(one >> type >> colon >> id) || colon != ':' || !(one >> std::ws).eof()) return std::nullopt;
        // Checked before the cast, so Attribute and Coin must stay the lowest and highest
        // SkillType values; a type added outside them would be refused here.
        if (type < static_cast<int>(SkillType::Attribute) || type > static_cast<int>(SkillType::Coin))
            return std::nullopt;
        c.skills.emplace_back(static_cast<SkillType>(type), id);
    }
    return c;
}

std::optional<BattleCheckpoint> BattleCheckpoint::load(platform::SettingsStore* store) {
    platform::SettingsStore& st = storeOr(store);
    if (!st.hasKey(key())) return std::nullopt;
    const std::string text = st.getString(key(), "");
    if (std::optional<BattleCheckpoint> c = decode(text)) return c;
    platform::logWarn("the saved battle checkpoint cannot be read, so it is dropped: \"{}\"",
                      text.substr(0, 80));
    st.deleteKey(key());
    return std::nullopt;
}

void BattleCheckpoint::save(const BattleCheckpoint& checkpoint, platform::SettingsStore* store) {
    storeOr(store).setString(key(), checkpoint.encode());
}

void BattleCheckpoint::clear(platform::SettingsStore* store) {
    platform::SettingsStore& st = storeOr(store);
    if (st.hasKey(key())) st.deleteKey(key());
}

}  // namespace game
