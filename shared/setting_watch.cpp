#include "shared/setting_watch.h"

#include <utility>

#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/node.h"

namespace salon {

using namespace engine;

void watchUntilSet(Node* host, const Setting<bool>& key, std::function<void()> whenSet,
                   std::function<void()> beforeEachRead) {
    if (beforeEachRead) beforeEachRead();
    if (settings::read(key)) {
        if (whenSet) whenSet();
        return;
    }
    // A key names a literal: the copy in the callback stays valid for as long as it runs.
    host->runAction(
        Sequence::create({DelayTime::create(kSettingWatchInterval),
                          CallFunc::create([host, key, whenSet = std::move(whenSet),
                                            beforeEachRead = std::move(beforeEachRead)] {
                              watchUntilSet(host, key, whenSet, beforeEachRead);
                          })}));
}

}  // namespace salon
