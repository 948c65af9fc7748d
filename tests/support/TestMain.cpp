// The tests' main: every test starts from a clean process, whatever the test before it left
// behind (the engine's worlds, the pools, the save, the store, the tables), and the run ends
// with everything put back while every facility is still there.
#include <gtest/gtest.h>

#include "support/FreshProcess.h"

namespace {

class FreshStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::restartAsFreshProcess(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    const int result = RUN_ALL_TESTS();
    testsupport::restartAsFreshProcess();
    return result;
}
