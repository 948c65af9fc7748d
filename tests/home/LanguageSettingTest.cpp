/*
 * Follows a language choice through the settings store: LanguageSetting saves it, a simulated
 * restart reopens the store, and applySaved copies it to GlobalData if the stored text names a
 * known language.
 */
#include <gtest/gtest.h>

#include "core/PlayerData.h"
#include "data/ConfigManager.h"
#include "home/HomeFixture.h"
#include "support/FreshProcess.h"
#include "ui/home/LanguageSetting.h"

using namespace game;

namespace {

using LanguageSettingTest = HomeTest;

TEST_F(LanguageSettingTest, ASavedChoiceIsAppliedAtTheNextStart) {
    EXPECT_FALSE(LanguageSetting::applySaved()) << "no choice yet: the default stays";
    EXPECT_EQ(GlobalData::Instance().language, LanguageEnum::CN);
    LanguageSetting::save(LanguageEnum::EN);
    testsupport::restartAsFreshProcess();  // the next start opens the store anew
    EXPECT_TRUE(LanguageSetting::applySaved());
    EXPECT_EQ(GlobalData::Instance().language, LanguageEnum::EN);
}

TEST_F(LanguageSettingTest, ASavedTextThatIsNoLanguageIsIgnored) {
    // Matching is exact: upper case, an unknown code and a trailing blank are refused just like an
    // empty text, and the language keeps its CN default.
    for (const char* text : {"", "EN", "fr", "en "}) {
        SCOPED_TRACE(text);
        store().setString(std::string(LanguageSetting::Key), text);
        EXPECT_EQ(LanguageSetting::load(), std::nullopt);
        EXPECT_FALSE(LanguageSetting::applySaved());
        EXPECT_EQ(GlobalData::Instance().language, LanguageEnum::CN);
    }
    store().setInt(std::string(LanguageSetting::Key), 1);
    EXPECT_EQ(LanguageSetting::load(), std::nullopt) << "an int under the key is no choice";
}

TEST_F(LanguageSettingTest, TheKeyIsItsOwnAndSurvivesRestoringTheSave) {
    // Two owners sharing a key would overwrite each other's value in the one store.
    for (std::string_view key :
         {PlayerDataKey::CreateTime, PlayerDataKey::RoleId, PlayerDataKey::RoleInfo, PlayerDataKey::MagicInfo,
          PlayerDataKey::CoinCount, PlayerDataKey::GameLv, PlayerDataKey::HasAgreeYSXY,
          PlayerDataKey::AllowVibrate, PlayerDataKey::Is20221010ver})
        EXPECT_NE(key, LanguageSetting::Key);
    LanguageSetting::save(LanguageEnum::EN);
    testsupport::restartAsFreshProcess();
    data::ConfigManager::LoadConfig(GAME_CONFIG_DATA);
    // Runs after the choice is saved, so a restore that dropped keys it does not own would lose
    // the choice and fail the next line.
    PlayerData::Instance().InitData();  // an existing save: restored, not rewritten
    EXPECT_EQ(LanguageSetting::load(), LanguageEnum::EN);
}

}  // namespace
