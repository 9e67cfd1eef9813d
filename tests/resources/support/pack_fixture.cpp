/*
 * Points resource reading and texture lookup at the real pack for the length of one test, then
 * puts the previous reader back.
 */
#include "tests/resources/support/pack_fixture.h"

#include "engine/assets/scene_file.h"

namespace engine::test {

void PackTest::SetUp() {
    EngineTest::SetUp();
    files.setResourceRoot(std::string(SALON_SOURCE_DIR) + "/resources");
    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        files.addSearchPath(folder);
    previousReader_ = files.installAsResourceReader();
    textures = new TextureCache(files);
    textures->install();
    SceneFile::clearCache();
}

void PackTest::TearDown() {
    SceneFile::clearCache();
    // Drops the running scene while the texture cache still exists, since the next line deletes
    // it.
    director.reset();
    delete textures;
    setResourceReader(previousReader_);
    EngineTest::TearDown();
}

}  // namespace engine::test
