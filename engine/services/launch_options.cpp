/*
 * Keeps the launch options in one process-wide object, which holds the defaults until it is set.
 */
#include "engine/services/launch_options.h"

namespace engine {
namespace {
LaunchOptions& stored() {
    static LaunchOptions options;
    return options;
}
}  // namespace

const LaunchOptions& launchOptions() {
    return stored();
}

void setLaunchOptions(LaunchOptions options) {
    // A loop, so "x//" is stored as "x".
    while (!options.promotionBase.empty() && options.promotionBase.back() == '/')
        options.promotionBase.pop_back();
    stored() = std::move(options);
}

}  // namespace engine
