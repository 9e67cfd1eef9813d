#pragma once
// The real asset pack behind the game's search path, for contract tests.

#include "engine/assets/file_lookup.h"
#include "engine/assets/resource_reader.h"
#include "engine/assets/scene_contract.h"
#include "engine/assets/texture_cache.h"
#include "tests/support/engine_test.h"

namespace engine::test {

class PackTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    FileLookup files;
    TextureCache* textures = nullptr;

  private:
    ResourceReaderFn previousReader_;
};

}  // namespace engine::test
