/*
 * Plays keyframe tracks on a node tree. TimelineData holds the sorted keys and named frame ranges,
 * which clones share, while each Timeline keeps its own position, range, speed and resolved nodes.
 * Starting on a target looks up the node of each track; after that, step() advances the position
 * and applyFrame() writes the track values to the nodes. A jump made before there is a target is
 * remembered and applied when one is set.
 */
#include "engine/assets/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace engine {
namespace {

struct PropertyName {
    TrackProperty property;
    const char* name;
};
// Both name lookups below read this table, so a property without an entry is printed as "?" and
// cannot be parsed from its name.
constexpr PropertyName kProperties[] = {
    {TrackProperty::Position, "position"}, {TrackProperty::Scale, "scale"},
    {TrackProperty::Rotation, "rotation"}, {TrackProperty::Opacity, "opacity"},
    {TrackProperty::Visible, "visible"},   {TrackProperty::Picture, "picture"},
};

/// Index of the last keyframe at or before `frame` (0 when `frame` is before all).
std::size_t keyAt(const std::vector<Keyframe>& keys, double frame) {
    // upper_bound finds the first key after `frame`, and the one before it is wanted. With keys at
    // 0, 10 and 20, frame 10 gives index 1 and frame 25 gives index 2. An empty list also gives 0,
    // so callers must check for keys before indexing.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](double f, const Keyframe& k) { return f < double(k.frame); });
    return it == keys.begin() ? 0 : std::size_t(it - keys.begin()) - 1;
}

}  // namespace

const char* trackPropertyName(TrackProperty property) {
    for (const auto& p : kProperties)
        if (p.property == property) return p.name;
    return "?";
}

bool trackPropertyFromName(const std::string& name, TrackProperty& out) {
    for (const auto& p : kProperties) {
        if (name == p.name) {
            out = p.property;
            return true;
        }
    }
    return false;
}

// --- TimelineData ------------------------------------------------------------------------------

TimelineData* TimelineData::create(double fps, int lastFrame, std::vector<AnimationInfo> animations,
                                   std::vector<Track> tracks) {
    auto* d = new TimelineData();
    // NaN fails the comparison too, so zero, negative, NaN and infinite rates all become 60.
    d->fps_ = (fps > 0.0 && std::isfinite(fps)) ? fps : 60.0;
    d->lastFrame_ = std::max(0, lastFrame);
    d->animations_ = std::move(animations);
    d->tracks_ = std::move(tracks);
    for (Track& t : d->tracks_) {
        // keyAt() needs sorted keys. The stable sort keeps keys on the same frame in their given
        // order, so the last one given takes effect from that frame on.
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
        // The length grows to cover every key and animation: a last frame of 30 with a key at 45
        // and an animation ending at 60 becomes 60.
        for (const Keyframe& k : t.keys) d->lastFrame_ = std::max(d->lastFrame_, k.frame);
    }
    for (const AnimationInfo& a : d->animations_)
        d->lastFrame_ = std::max(d->lastFrame_, a.endFrame);
    d->autorelease();
    return d;
}

// When names repeat, the first match wins. The pointer refers into this object's own list and must
// not outlive it.
const AnimationInfo* TimelineData::findAnimation(const std::string& name) const {
    for (const AnimationInfo& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

// --- Timeline ----------------------------------------------------------------------------------

Timeline* Timeline::create(TimelineData* data) {
    auto* t = new Timeline();
    // Null data becomes an empty timeline, so the other methods can use data_ without a check.
    t->data_ = data ? data : TimelineData::create(60.0, 0, {}, {});
    t->end_ = t->data_->lastFrame();
    t->autorelease();
    return t;
}

// Only the data and the speed carry over; position, range, looping and play state start fresh.
Timeline* Timeline::clone() const {
    Timeline* t = create(data_.get());
    t->speed_ = speed_;
    return t;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Nodes must be resolved before a pending frame is applied, because applyFrame() walks the
    // resolved list.
    resolveNodes();
    if (hasPendingFrame_) {
        hasPendingFrame_ = false;
        applyFrame(frame_);
    }
}

void Timeline::resolveNodes() {
    trackNodes_.clear();
    trackSprites_.clear();
    if (!target_) return;
    // Both lists get one entry per track, null when nothing fits, so that index i means the same
    // track in all three lists. An empty path means the target itself.
    for (const Track& t : data_->tracks()) {
        Node* node = t.nodePath.empty() ? target_ : target_->findByPath(t.nodePath);
        if (!node)
            logWarningOnce("timeline-node:" + t.nodePath,
                           "timeline: no node '%s' under '%s' for its %s track", t.nodePath.c_str(),
                           target_->getName().c_str(), trackPropertyName(t.property));
        trackNodes_.emplace_back(node);
        // Found once here rather than in every frame that applies the track.
        trackSprites_.push_back(t.property == TrackProperty::Picture ? dynamic_cast<Sprite*>(node)
                                                                     : nullptr);
    }
}

const AnimationInfo* Timeline::getAnimationInfo(const std::string& name) const {
    return data_->findAnimation(name);
}

bool Timeline::hasAnimation(const std::string& name) const {
    return getAnimationInfo(name) != nullptr;
}

std::vector<std::string> Timeline::getAnimationNames() const {
    std::vector<std::string> names;
    for (const AnimationInfo& a : data_->animations()) names.push_back(a.name);
    return names;
}

double Timeline::getFps() const {
    return data_->fps();
}

bool Timeline::play(const std::string& name, bool loop) {
    const AnimationInfo* info = getAnimationInfo(name);
    if (!info) {
        logError("timeline: no animation named '%s'", name.c_str());
        return false;
    }
    gotoFrameAndPlay(info->startFrame, info->endFrame, loop);
    // Set after the jump, which clears the current name.
    currentName_ = name;
    return true;
}

void Timeline::gotoFrameAndPause(int frame) {
    currentName_.clear();
    playing_ = false;
    // A frame past either end is pulled in and reported: with a last frame of 60, asking for 120
    // shows 60 and logs a warning.
    frame_ = std::clamp(frame, 0, data_->lastFrame());
    if (frame != int(frame_))
        logWarning("timeline: frame %d is outside 0..%d", frame, data_->lastFrame());
    if (target_)
        applyFrame(frame_);
    else
        hasPendingFrame_ = true;
}

void Timeline::gotoFrameAndPlay(int frame, bool loop) {
    gotoFrameAndPlay(frame, data_->lastFrame(), loop);
}

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) {
    currentName_.clear();
    int last = data_->lastFrame();
    start_ = std::clamp(start, 0, last);
    // start_ is clamped first, so the lower bound here never exceeds the upper one. A reversed
    // range such as 50 to 30 becomes 50 to 50, which the first step ends even when looping.
    end_ = std::clamp(end, start_, last);
    frame_ = start_;
    loop_ = loop;
    playing_ = true;
    if (target_)
        applyFrame(frame_);
    else
        hasPendingFrame_ = true;
}

void Timeline::pause() {
    playing_ = false;
}

void Timeline::resume() {
    // A run that has reached its end stays stopped unless it loops. The range is the one last
    // played, or the whole timeline if none was.
    if (int(frame_) < end_ || loop_) playing_ = true;
}

void Timeline::setTimeSpeed(double speed) {
    // Written as a negated test so that NaN is refused as well. Zero is accepted and holds the
    // position while still playing.
    if (!(speed >= 0.0) || std::isinf(speed)) {
        logError("timeline: speed %g refused", speed);
        return;
    }
    speed_ = speed;
}

int Timeline::getCurrentFrame() const {
    // The small tolerance absorbs rounding from summed steps, so 9.9999999 reads as frame 10.
    return int(std::floor(frame_ + 1e-6));
}

double Timeline::step(double dt) {
    if (!playing_ || !target_ || !(dt > 0.0)) return 0.0;
    double length = double(end_ - start_);
    // Seconds become frames here: 0.5 s at 60 fps and speed 2 advances 60 frames.
    frame_ += dt * data_->fps() * speed_;
    if (frame_ + 1e-6 >= double(end_)) {
        if (loop_ && length > 0.0) {
            // The overshoot is carried into the next round, even across several rounds. In the
            // range 10 to 30, position 47 becomes 10 + fmod(37, 20) = 27, and exactly 30 becomes
            // 10.
            frame_ = start_ + std::fmod(frame_ - start_, length);
        } else {
            // Landing exactly on the end makes the final values get applied below, however large
            // the step was.
            frame_ = end_;
            playing_ = false;
        }
    }
    applyFrame(frame_);
    return 0.0;
}

void Timeline::applyFrame(double frame) {
    if (!target_) return;
    // Keeps the target alive until the loop ends, even if a change made in it drops another
    // reference.
    RefPtr<Node> keepTarget(target_);
    const auto& tracks = data_->tracks();
    for (std::size_t i = 0; i < tracks.size() && i < trackNodes_.size(); ++i) {
        Node* node = trackNodes_[i].get();
        const Track& track = tracks[i];
        if (!node || track.keys.empty()) continue;
        std::size_t k = keyAt(track.keys, frame + 1e-6);
        const Keyframe& a = track.keys[k];
        const Keyframe* b = k + 1 < track.keys.size() ? &track.keys[k + 1] : nullptr;
        double t = 0.0;
        // t stays 0 before the first key, on a key and after the last one, so the value of `a` is
        // used as it is. Between keys at 10 and 20, frame 15 eases 0.5 with the easing of the
        // earlier key. Requiring b to be later also keeps the division off zero.
        if (b && frame > a.frame && b->frame > a.frame)
            t = ease(a.easing, (frame - a.frame) / double(b->frame - a.frame));
        auto lerpF = [t](float x, float y) { return float(x + (y - x) * t); };
        switch (track.property) {
            case TrackProperty::Position:
            case TrackProperty::Scale: {
                const Vec2* va = std::get_if<Vec2>(&a.value);
                const Vec2* vb = b ? std::get_if<Vec2>(&b->value) : nullptr;
                // A key whose value has the wrong type for its track leaves the node unchanged. If
                // only the next key is of the wrong type, this key's value is held.
                if (!va) break;
                Vec2 v = vb ? Vec2(lerpF(va->x, vb->x), lerpF(va->y, vb->y)) : *va;
                if (track.property == TrackProperty::Position)
                    node->setPosition(v);
                else
                    node->setScale(v.x, v.y);
                break;
            }
            case TrackProperty::Rotation:
            case TrackProperty::Opacity: {
                const float* fa = std::get_if<float>(&a.value);
                const float* fb = b ? std::get_if<float>(&b->value) : nullptr;
                if (!fa) break;
                float v = fb ? lerpF(*fa, *fb) : *fa;
                if (track.property == TrackProperty::Rotation)
                    node->setRotation(v);
                else
                    node->setOpacity(uint8_t(std::clamp(std::lround(v), 0L, 255L)));
                break;
            }
            case TrackProperty::Visible:
                // Visibility and pictures are not blended; each key's value holds until the next
                // key.
                if (const bool* v = std::get_if<bool>(&a.value)) node->setVisible(*v);
                break;
            case TrackProperty::Picture:
                if (const std::string* p = std::get_if<std::string>(&a.value)) {
                    Sprite* sprite = trackSprites_[i];
                    // This runs on every applied frame, so the texture is set only when the path
                    // differs from the one shown.
                    if (sprite && sprite->getPicturePath() != *p) sprite->setTexture(*p);
                }
                break;
        }
    }
}

}  // namespace engine
