/*
 * Passes ad requests to the host by method name with the placement as the one integer argument,
 * and keeps the device id obtained when the object is made.
 */
#include "promotion/root.h"

#include "engine/services/services.h"

namespace salon {

using namespace engine;

Root* Root::RootObject = nullptr;

Root* Root::shared() {
    if (!RootObject) RootObject = new Root();
    return RootObject;
}

Root::Root() : uniqueId("1234567890") {
    // The signature means no arguments and a Java string back. The preset id stays if the host
    // lacks the method or answers with another type.
    HostCallResult r = Services::host().call("getUniqueID", "()Ljava/lang/String;", {});
    if (r.found) {
        if (const std::string* id = std::get_if<std::string>(&r.value)) uniqueId = *id;
    }
}

void Root::callHost(const char* method, int placement) {
    Services::host().call(method, "(I)V", {HostValue(placement)});
}

void Root::loadAds(int placement) {
    callHost("loadAd", placement);
}
void Root::showAds(int placement) {
    callHost("showAd", placement);
}
void Root::hideAds(int placement) {
    callHost("hideAd", placement);
}

}  // namespace salon
