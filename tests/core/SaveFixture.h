/*
 * Gives each test a SettingsStore on disk, in a folder named after the process id and the test, so
 * that parallel processes do not share files.
 */
#pragma once
// A settings store of its own in a fresh folder for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/SettingsStore.h"

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("save-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        store_ = std::make_unique<platform::SettingsStore>(dir_ / platform::SettingsStore::kFileName);
    }
    void TearDown() override {
        // The store is destroyed before its folder, so nothing it does on closing meets a missing
        // directory.
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    platform::SettingsStore& store() { return *store_; }

    std::filesystem::path dir_;
    std::unique_ptr<platform::SettingsStore> store_;
};
