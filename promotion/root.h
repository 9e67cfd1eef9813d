#pragma once
// The ads bridge: asks the host activity to load, show or hide an ad of a placement
// (1 banner, 2 interstitial) through the engine's host bridge. One per process.

#include <string>

namespace salon {

class Root {
  public:
    /// The process-wide bridge, made on first use and never destroyed.
    static Root* RootObject;
    /// RootObject, made if it is still missing.
    static Root* shared();

    /// Takes "1234567890" as the device id, then the host's "getUniqueID" when it has one.
    Root();
    void loadAds(int placement);
    void showAds(int placement);
    void hideAds(int placement);
    const std::string& getUniqueId() const { return uniqueId; }

  private:
    void callHost(const char* method, int placement);
    std::string uniqueId;
};

}  // namespace salon
