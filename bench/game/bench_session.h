#pragma once
// The game as the scenario tests run it (real asset pack, headless services, a fresh
// writable directory), outside of a test: the benchmarks play it through the same fixture
// and the same whole-game round as the soak.

#include "engine/services/file_operations.h"
#include "tests/game/support/game_test.h"

namespace bench {

class GameSession : public game::test::GameTest {
  public:
    /// With `settingsFiles`, the settings file goes through it (a recorder counting the disk
    /// syncs); it must outlive the session.
    explicit GameSession(engine::FileOperations* settingsFiles = nullptr);
    ~GameSession() override { TearDown(); }
    void TestBody() override {}
};

/// Wall-clock seconds since an arbitrary start shared by every process of the machine.
double monotonicSeconds();

}  // namespace bench
