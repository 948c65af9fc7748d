/*
 * Keeps the player's progress across battles in the settings store and works out what a battle
 * pays. The payout and chapter functions are plain arithmetic on their arguments, apart from the
 * table lookup in ruleOf; the rest read or write store keys. Per-chapter records and lifetime
 * totals sit under separate keys, so submit and addBattle each update their own share of a
 * finished battle. Counters stop at the int32 maximum, and negative stored counts read as zero.
 * The first-run hints depend on the totals, because the first addBattle ends them.
 */
#include "core/Campaign.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DictText.h"
#include "core/SaveKeys.h"
#include "data/ConfigManagers.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace game::Campaign {
namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

platform::SettingsStore& storeOr(platform::SettingsStore* store) {
    return store ? *store : platform::SettingsStore::instance();
}

int32_t readCount(platform::SettingsStore& st, const SaveKey& key) {
    const int v = st.getInt(std::string(key.name), 0);
    return v > 0 ? v : 0;
}

// Adding in 64 bits keeps the sum from overflowing before the clamp: 2147483647 plus 1 stays
// 2147483647, and a negative sum becomes 0.
int32_t addClamped(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kIntMax));
}

void addCount(platform::SettingsStore& st, const SaveKey& key, int64_t n) {
    st.setInt(std::string(key.name), addClamped(readCount(st, key), n));
}

// A saved chapter -> value map; a text that is not dictionary text reads as empty (logged), so
// one broken record never stops the game, and the next battle writes it anew.
data::IntMap readMap(platform::SettingsStore& st, const SaveKey& key) {
    const std::string text = st.getString(std::string(key.name), "");
    if (text.empty()) return {};
    try {
        return readDictText(text);
    } catch (const DictTextError& e) {
        platform::logWarn("save key {} is not readable ({}); it starts again", key.name, e.what());
        return {};
    }
}

int32_t mapValue(const data::IntMap& m, int32_t id) {
    const int32_t v = m.get(id, 0);
    return v > 0 ? v : 0;
}

// Whole seconds as the battle's clock shows them (rounded down).
int32_t wholeSeconds(float seconds) {
    if (!(seconds > 0.f)) return 0;
    const double down = std::floor(static_cast<double>(seconds));
    // The cap keeps the value within int32 range, since casting a larger double is undefined
    // behaviour.
    return down < 2.0e9 ? static_cast<int32_t>(down) : 2000000000;
}

constexpr int kHintsClosedBit = 1 << 8;

}  // namespace

// top is at least 1, so the clamp bounds stay in order even when saved or maxLv is 0. Wanting 7
// with saved 5 and maxLv 10 gives 5.
int32_t clampChapter(int32_t wanted, int32_t saved, int32_t maxLv) {
    const int32_t top = std::max(1, std::min(saved, maxLv));
    return std::clamp(wanted, 1, top);
}

// With chapter, saved and maxLv all 10 the first test fails, so lastChapterWon decides whether the
// final chapter counts as a replay.
bool isReplay(int32_t chapter, int32_t saved, int32_t maxLv, bool lastChapterWon) {
    return chapter < saved || (lastChapterWon && chapter >= maxLv && chapter <= saved);
}

PayoutRule ruleOf(int32_t chapter) {
    PayoutRule rule;
    if (const auto* row = data::PayoutCfgMgr::Instance().GetDataByID(chapter)) {
        rule.winCoins = row->WinCoins;
        rule.replayPercent = row->ReplayPercent;
        rule.lossPercent = row->LossPercent;
    }
    return rule;
}

// Progress counts only for a loss, and both cuts multiply. With winCoins 200, lossPercent 50,
// replayPercent 40 and progress 0.5, a lost replay pays 200 * 0.5 * 0.5 * 0.4 = 20.
int32_t bonus(const PayoutRule& rule, bool won, bool replay, float progress) {
    const double p = std::isfinite(progress) ? std::clamp(static_cast<double>(progress), 0.0, 1.0) : 0.0;
    double coins = std::max(0, rule.winCoins);
    if (!won) coins *= std::clamp(rule.lossPercent, 0, 100) / 100.0 * p;
    if (replay) coins *= std::clamp(rule.replayPercent, 0, 100) / 100.0;
    // 100 coins at 29 percent come out just under 29 in doubles; the small addend keeps the floor
    // from giving 28.
    return static_cast<int32_t>(std::floor(coins + 1e-9));
}

int32_t payout(const PayoutRule& rule, bool won, bool replay, float progress, int32_t picked) {
    return addClamped(std::max(0, picked), bonus(rule, won, replay, progress));
}

ChapterRecord record(int32_t chapter, platform::SettingsStore* store) {
    platform::SettingsStore& st = storeOr(store);
    ChapterRecord r;
    r.bestSeconds = mapValue(readMap(st, SaveKeys::ChapterBestSeconds), chapter);
    r.mostKills = mapValue(readMap(st, SaveKeys::ChapterMostKills), chapter);
    r.wins = mapValue(readMap(st, SaveKeys::ChapterWins), chapter);
    r.losses = mapValue(readMap(st, SaveKeys::ChapterLosses), chapter);
    return r;
}

NewRecords submit(int32_t chapter, bool won, float seconds, int32_t kills, platform::SettingsStore* store) {
    platform::SettingsStore& st = storeOr(store);
    NewRecords news;
    // Changes this chapter's entry and writes the whole map back, so other chapters keep their
    // values. Returns true only when the value changed, which is what marks a new record.
    auto update = [&](const SaveKey& key, auto change) {
        data::IntMap m = readMap(st, key);
        const int32_t before = mapValue(m, chapter);
        const int32_t after = change(before);
        if (after == before && m.find(chapter)) return false;
        m.set(chapter, after);
        st.setString(std::string(key.name), writeDictText(m));
        return after != before;
    };
    const SaveKey& counter = won ? SaveKeys::ChapterWins : SaveKeys::ChapterLosses;
    update(counter, [](int32_t n) { return addClamped(n, 1); });
    if (won) {
        // A stored 0 means no time yet, so a win under one second is kept as 1.
        const int32_t s = std::max(1, wholeSeconds(seconds));
        news.bestTime = update(SaveKeys::ChapterBestSeconds,
                               [s](int32_t best) { return best == 0 || s < best ? s : best; });
    }
    const int32_t k = std::max(0, kills);
    if (k > 0)
        news.mostKills = update(SaveKeys::ChapterMostKills, [k](int32_t most) { return std::max(most, k); });
    return news;
}

Totals totals(platform::SettingsStore* store) {
    platform::SettingsStore& st = storeOr(store);
    Totals t;
    t.battles = readCount(st, SaveKeys::StatBattles);
    t.wins = readCount(st, SaveKeys::StatWins);
    t.coinsEarned = readCount(st, SaveKeys::StatCoinsEarned);
    t.coinsSpent = readCount(st, SaveKeys::StatCoinsSpent);
    t.secondsPlayed = readCount(st, SaveKeys::StatSecondsPlayed);
    t.killsByKind = readMap(st, SaveKeys::StatKillsByKind);
    return t;
}

void addBattle(bool won, float seconds, int32_t coins, const data::IntMap& killsByKind,
               platform::SettingsStore* store) {
    platform::SettingsStore& st = storeOr(store);
    addCount(st, SaveKeys::StatBattles, 1);
    if (won) addCount(st, SaveKeys::StatWins, 1);
    addCount(st, SaveKeys::StatCoinsEarned, std::max(0, coins));
    // Rounds to nearest, whereas the best time rounds down: 59.6 seconds adds 60 here but is
    // recorded as 59.
    addCount(st, SaveKeys::StatSecondsPlayed, seconds > 0.f ? static_cast<int64_t>(std::lround(seconds)) : 0);
    if (killsByKind.size() == 0) return;
    data::IntMap all = readMap(st, SaveKeys::StatKillsByKind);
    for (const auto& [kind, n] : killsByKind)
        if (n > 0) all.set(kind, addClamped(mapValue(all, kind), n));
    st.setString(std::string(SaveKeys::StatKillsByKind.name), writeDictText(all));
}

void addSpent(int32_t coins, platform::SettingsStore* store) {
    if (coins > 0) addCount(storeOr(store), SaveKeys::StatCoinsSpent, coins);
}

int hintText(Hint h) {
    return 640 + static_cast<int>(h);
}

bool hintsOpen(platform::SettingsStore* store) {
    platform::SettingsStore& st = storeOr(store);
    if (st.getInt(std::string(SaveKeys::FirstRunHints.name), 0) & kHintsClosedBit) return false;
    return readCount(st, SaveKeys::StatBattles) == 0 && st.getInt(std::string(SaveKeys::GameLv.name), 1) <= 1;
}

// Each hint is given once, as its bit is stored before true is returned. With shown at 1, hint
// value 2 adds 4 and stores 5. Hint values must stay below 8, since bit 8 is the closed mark.
bool takeHint(Hint h, platform::SettingsStore* store) {
    if (!hintsOpen(store)) return false;
    platform::SettingsStore& st = storeOr(store);
    const int shown = std::max(0, st.getInt(std::string(SaveKeys::FirstRunHints.name), 0));
    const int bit = 1 << static_cast<int>(h);
    if (shown & bit) return false;
    st.setInt(std::string(SaveKeys::FirstRunHints.name), shown | bit);
    return true;
}

// Adds the closed mark without losing the hints already shown, so 5 becomes 261.
void closeHints(platform::SettingsStore* store) {
    platform::SettingsStore& st = storeOr(store);
    const int shown = std::max(0, st.getInt(std::string(SaveKeys::FirstRunHints.name), 0));
    if (!(shown & kHintsClosedBit))
        st.setInt(std::string(SaveKeys::FirstRunHints.name), shown | kHintsClosedBit);
}

}  // namespace game::Campaign
