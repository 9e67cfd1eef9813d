#pragma once
// The loading scene, first of every launch: clears what the previous run left, plays the
// loading animation with touches shut out, and hands over to the main menu after 3.5 s.

#include "engine/core/layer.h"
#include "promotion/load_ad.h"

namespace engine {
class Scene;
class Timeline;
}  // namespace engine

namespace salon {

class Splash : public engine::Layer, public loadAd {
  public:
    static engine::Scene* scene();
    static Splash* create() { return engine::createAutoreleased<Splash>(); }
    bool init() override;
    void showLoading();
    void makeLoad();

  private:
    engine::Node* loadingNode = nullptr;          // child of the layer
    engine::Timeline* loadingTimeline = nullptr;  // runs on loadingNode
};

}  // namespace salon
