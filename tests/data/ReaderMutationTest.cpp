// Seeded random mutations of a good file: every load either succeeds or throws
// ConfigFormatError; nothing else escapes (run it under the asan preset to catch stray reads).
// The libFuzzer target in fuzz/ does the same without a bound where clang is installed.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "data/ConfigBytes.h"
#include "data/ConfigManager.h"
#include "data/ConfigManagers.h"
#include "data/DynamicPacket.h"

namespace {

using datatest::Bytes;

// Builds a small valid file of seven tables. Each table opens with its int32 row count, so the
// skill bytes read as 2, then the rows 1, 1001, 5, 1, 1101 and 2, 1002, 5, 2, 1102. List cells, an
// exponent and multi-byte text give mutate() varied syntax to break.
std::string seedFile() {
    Bytes skills;
    skills.i32(2).i32(1).i32(1001).i32(5).i32(1).i32(1101).i32(2).i32(1002).i32(5).i32(2).i32(1102);
    Bytes updates;
    updates.i32(2).i32(1).i32(1).f32(10).i32(1).i32(2).f32(20);
    Bytes props;
    props.i32(1).i32(1).i32(2001).str("Props_AddHp").str("Icon").i32(0).str("0;50;100").str("20;25.5;1e1");
    props.i32(2101).i32(1);
    Bytes enemies;
    enemies.i32(1).i32(1).str("Grunt").f32(20).f32(5).f32(2).f32(1.5f).f32(1.5f).f32(2).f32(0.4f).str("1;3");
    enemies.boolean(0).str("0.3;0.8;0.2");
    Bytes texts;
    texts.i32(1);
    datatest::languageRow(texts, 2001, "治疗", "Heal");
    Bytes waves;
    waves.i32(1).i32(101).i32(2).f32(6).str("1;8|2;3");
    Bytes levels;
    levels.i32(1).i32(1).str("101;101").f32(1).f32(1.2f).i32(0).str("NULL");
    return datatest::file({{datatest::AttriSkill, skills.bytes()},
                           {datatest::AttriSkillUpdate, updates.bytes()},
                           {datatest::BattleProps, props.bytes()},
                           {datatest::EnemyConfig, enemies.bytes()},
                           {datatest::Language, texts.bytes()},
                           {datatest::LvConfig, levels.bytes()},
                           {datatest::WaveConfig, waves.bytes()}});
}

// Applies one to four random edits to its own copy, one after another, so a later edit works on
// the size the earlier ones left.
std::string mutate(std::string bytes, std::mt19937& rng) {
    // Picks an index from 0 to n - 1, both included. n must be at least 1: for 0 the subtraction
    // wraps to the largest size_t.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const int edits = 1 + static_cast<int>(pick(4));
    // A truncation can leave no bytes at all, and pick(0) must not happen, so the edits stop
    // there.
    for (int i = 0; i < edits && !bytes.empty(); ++i) {
        switch (pick(6)) {
            case 0:  // flip a bit
                bytes[pick(bytes.size())] ^= static_cast<char>(1 << pick(8));
                break;
            case 1:  // overwrite an int32 with an edge value
            {
                static const int32_t edges[] = {
                    0,      -1, 1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                    0x7FFF, 3};
                const int32_t v = edges[pick(std::size(edges))];
                const std::size_t at = pick(bytes.size());
                // The low byte goes first, so 0x7FFF is written as FF 7F 00 00. Near the end of
                // the data just the bytes that fit are written.
                for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k) {
                    bytes[at + k] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
                }
                break;
            }
            case 2:  // truncate
                bytes.resize(pick(bytes.size()));
                break;
            case 3:  // delete a run
            {
                const std::size_t at = pick(bytes.size());
                bytes.erase(at, 1 + pick(8));
                break;
            }
            case 4:  // insert cell syntax characters
            {
                static const char chars[] = ";|-+.eE 0129NUL\xFF\xE4";
                // sizeof chars - 1 keeps the literal's closing zero out of the choice; size() + 1
                // also allows an insert after the last byte.
                bytes.insert(pick(bytes.size() + 1), 1, chars[pick(sizeof chars - 1)]);
                break;
            }
            default:  // duplicate a run
            {
                const std::size_t at = pick(bytes.size());
                // substr() copies the run before the insert shifts the string, and clips a run
                // that would pass the end.
                bytes.insert(at, bytes.substr(at, 1 + pick(16)));
                break;
            }
        }
    }
    return bytes;
}

TEST(ReaderMutation, EveryMutatedFileLoadsOrFailsWithAFormatError) {
    const std::string seed = seedFile();
    // The seed has to load by itself, or the failures counted below would say nothing about the
    // mutations.
    ASSERT_NO_THROW(data::ConfigManager::LoadConfigBytes(seed));
    // The wave cell "1;8|2;3" has two parts separated by '|', hence two details.
    ASSERT_EQ(data::WaveConfigCfgMgr::Instance().GetDataByID(101)->CfgDetail.size(), 2u);

    std::mt19937 rng(20221010);
    int loaded = 0, failed = 0;
    for (int run = 0; run < 4000; ++run) {
        const std::string bytes = mutate(seed, rng);
        data::ConfigManager::Clear();
        try {
            data::ConfigManager::LoadConfigBytes(bytes);
            ++loaded;
        } catch (const data::ConfigFormatError& e) {
            ++failed;
            ASSERT_GE(e.offset(), 0);
            // The offset may equal the size, one past the last byte, but never lie beyond it.
            ASSERT_LE(e.offset(), static_cast<int64_t>(bytes.size())) << e.what();
        }
    }
    // Both outcomes must occur, or the mutations are not reaching the reader.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(failed, 100);
}

}  // namespace
