// Saves the settings once into the folder named on the command line, as the game does when it
// goes to the background: a store over the settings file, one change, flushed. The disk test
// runs it under strace to see the real file operations.
//   settings_save_probe DIR

#include <cstdio>
#include <memory>

#include "engine/services/settings_file.h"
#include "engine/services/settings_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_save_probe DIR\n");
        return 2;
    }
    engine::SettingsStore store(std::make_unique<engine::FileSettingsStorage>(argv[1]));
    store.setBool("soundState", false);
    if (!store.flushIfDirty()) {
        std::fprintf(stderr, "settings_save_probe: the save into %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}
