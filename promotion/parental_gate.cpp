#include "promotion/parental_gate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action_compose.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/core/touch.h"
#include "engine/services/launch_options.h"
#include "engine/services/link_opener.h"
#include "engine/services/services.h"
#include "shared/touch_listener.h"

using namespace engine;

namespace {
constexpr const char* kFolder = "parentalGate/";
/// Over everything the scene holds; the modal overlays' drawing level puts it over the
/// other overlays too.
constexpr int kZOrder = 10000;

// Layout in design space: the panel stays out of the banner's strip (y 544 and up).
const Vec2 kPanelCentre{480, 300};
const Vec2 kGrownUp{272, 430};
const Vec2 kQuestionCentre{500, 430};
const Vec2 kCancel{748, 478};
constexpr float kQuestionDigitGap = 54.f;   // digit to digit, at full size
constexpr float kPlusGap = 78.f;            // a number's centre to the plus sign's
constexpr float kChoiceDigitScale = 0.62f;
const Vec2 kFirstChoice{330, 300};
constexpr float kChoiceStepX = 150.f, kChoiceStepY = -130.f;
constexpr int kChoicesPerRow = 3;
const Vec2 kLock{480, 300};
const Rect kLockBar{330, 150, 300, 26};

struct LockState {
    int wrongInARow = 0;
    double lockedUntil = -1.0;  // game time (Director::getTotalTime)
};
LockState& lockState() {
    static LockState state;
    return state;
}
double now() { return Director::instance().getTotalTime(); }
double lockLeft() { return std::max(0.0, lockState().lockedUntil - now()); }

ParentalGate*& shownGate() {
    static ParentalGate* gate = nullptr;
    return gate;
}

/// The engine's door for links out of the game, kept by the gate.
class GameLinkGate : public LinkGate {
public:
    void ask(const std::string& url, std::function<void()> open) override {
        if (!ParentalGate::isEnabled()) {
            open();
            return;
        }
        ParentalGate::ask(url, std::move(open));
    }
    LinkGateState state() const override {
        ParentalGate* gate = ParentalGate::current();
        return gate ? gate->state() : LinkGateState{};
    }
};

Rect worldBox(const Node* node) {
    if (!node) return {};
    const Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}
}  // namespace

bool ParentalGate::isEnabled() {
    return launchOptions().parentalGate && Services::settings().getBool(kSettingKey, true);
}

void ParentalGate::openLink(const std::string& url) {
    if (!isEnabled() || !checkLink(url, Services::links().policy()).empty()) {
        Services::links().open(url);
        return;
    }
    ask(url, [url] { Services::links().open(url); });
}

ParentalGate* ParentalGate::current() { return shownGate(); }

void ParentalGate::installAsLinkGate() {
    resetLock();
    // One gate for the process: handed over without an owner of its own.
    static GameLinkGate gate;
    setLinkGate(std::shared_ptr<LinkGate>(std::shared_ptr<LinkGate>(), &gate));
}

void ParentalGate::resetLock() { lockState() = LockState{}; }

bool ParentalGate::isLocked() const { return lockLeft() > 0.0; }

ParentalGate* ParentalGate::ask(std::string link, std::function<void()> passed) {
    if (shownGate()) {
        logWarning("parental gate: already asking for '%s'; '%s' is not taken", shownGate()->link_.c_str(), link.c_str());
        return nullptr;
    }
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) {
        logError("parental gate: no running scene to ask over; '%s' stays closed", link.c_str());
        return nullptr;
    }
    auto* gate = createAutoreleased<ParentalGate>(std::move(link), std::move(passed));
    if (!gate) return nullptr;
    scene->addChild(gate, kZOrder);
    return gate;
}

bool ParentalGate::init(std::string link, std::function<void()> passed) {
    if (!Layer::init()) return false;
    setName("parentalGate");
    link_ = std::move(link);
    passed_ = std::move(passed);
    listenToTouches(this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    keys_ = keys;
    buildPanel();
    if (isLocked()) showLock();
    else showQuestion();
    logInfo("parental gate: asking before '%s' opens", link_.c_str());
    return true;
}

void ParentalGate::onEnter() {
    Layer::onEnter();
    shownGate() = this;
    Director::instance().eventDispatcher().modals().push(this, keys_.get());
    scheduleUpdate();
    if (asking_) playEffect(kVoiceLine, false);
}

void ParentalGate::onExit() {
    Director::instance().eventDispatcher().modals().remove(this);
    if (shownGate() == this) shownGate() = nullptr;
    Layer::onExit();
}

void ParentalGate::buildPanel() {
    // The screen beneath stays in sight, dimmed.
    auto* dim = LayerColor::create({61, 43, 79, 150});
    dim->setName("dim");
    addChild(dim, 0);
    panel_ = Sprite::create(std::string(kFolder) + "panel.png");
    panel_->setName("panel");
    panel_->setPosition(kPanelCentre);
    addChild(panel_, 1);
    cancel_ = Sprite::create(std::string(kFolder) + "cancel.png");
    cancel_->setName("cancel");
    cancel_->setPosition(kCancel);
    addChild(cancel_, 3);
    // Asked of a grown-up, locked or not.
    Sprite* grownUp = Sprite::create(std::string(kFolder) + "grownUp.png");
    grownUp->setName("grownUp");
    grownUp->setPosition(kGrownUp);
    addChild(grownUp, 2);
    grownUp->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.8, 1.03f), ScaleTo::create(0.8, 1.f)})));
    // A gentle pop in, as the game's dialogs come.
    panel_->setScale(0.85f);
    panel_->runAction(ScaleTo::create(0.15, 1.f));
}

Node* ParentalGate::makeNumber(int value, float scale) {
    Node* number = Node::create();
    number->setName(std::to_string(value));
    const std::string digits = std::to_string(value);
    const float step = kQuestionDigitGap * scale;
    float x = -step * (float(digits.size()) - 1.f) / 2.f;
    for (char d : digits) {
        Sprite* digit = Sprite::create(std::string(kFolder) + "digit" + d + ".png");
        digit->setScale(scale);
        digit->setPosition(x, 0);
        number->addChild(digit);
        x += step;
    }
    return number;
}

void ParentalGate::showQuestion() {
    asking_ = true;
    question_ = drawGateQuestion();
    if (lock_) {
        lock_->removeFromParent();
        lock_ = nullptr;
        lockFill_ = nullptr;
    }
    questionRow_ = Node::create();
    questionRow_->setName("question");
    questionRow_->setPosition(kQuestionCentre);
    addChild(questionRow_, 2);
    Node* first = makeNumber(question_.first, 1.f);
    first->setPosition(-kPlusGap, 0);
    questionRow_->addChild(first);
    Sprite* plus = Sprite::create(std::string(kFolder) + "plus.png");
    plus->setName("plus");
    questionRow_->addChild(plus);
    Node* second = makeNumber(question_.second, 1.f);
    second->setPosition(kPlusGap, 0);
    questionRow_->addChild(second);

    choices_.clear();
    for (int i = 0; i < GateQuestion::kChoices; ++i) {
        Sprite* button = Sprite::create(std::string(kFolder) + "answer.png");
        button->setName("answer" + std::to_string(i));
        button->setPosition(kFirstChoice.x + kChoiceStepX * float(i % kChoicesPerRow),
                            kFirstChoice.y + kChoiceStepY * float(i / kChoicesPerRow));
        Node* number = makeNumber(question_.choices[i], kChoiceDigitScale);
        const Size size = button->getContentSize();
        number->setPosition(size.width / 2, size.height / 2 + 2.f);
        button->addChild(number);
        addChild(button, 2);
        choices_.push_back(button);
    }
}

void ParentalGate::showLock() {
    asking_ = false;
    Node* lock = Node::create();
    lock->setName("lock");
    addChild(lock, 2);
    Sprite* padlock = Sprite::create(std::string(kFolder) + "lock.png");
    padlock->setName("padlock");
    padlock->setPosition(kLock);
    lock->addChild(padlock);
    padlock->runAction(RepeatForever::create(Sequence::create(
        {RotateTo::create(0.2, -6.f), RotateTo::create(0.4, 6.f), RotateTo::create(0.2, 0.f), DelayTime::create(1.2)})));
    auto* track = LayerColor::create({61, 43, 79, 255});
    track->setName("time");
    track->setPosition(kLockBar.origin);
    track->setContentSize(kLockBar.size);
    lock->addChild(track);
    auto* fill = LayerColor::create({255, 199, 95, 255});
    fill->setName("left");
    fill->setPosition(3, 3);
    track->addChild(fill);
    lock_ = lock;
    lockFill_ = fill;
    update(0.f);
}

void ParentalGate::update(float) {
    if (closed_ || asking_) return;
    const double left = lockLeft();
    if (left <= 0.0) {
        // The time is up: the question the grown-up came for.
        lockState().wrongInARow = 0;
        showQuestion();
        playEffect(kVoiceLine, false);
        return;
    }
    if (lockFill_) {
        const float inner = kLockBar.size.width - 6.f;
        lockFill_->setContentSize({inner * float(left / kLockSeconds), kLockBar.size.height - 6.f});
    }
}

bool ParentalGate::onTouchBegan(Touch* touch, Event*) {
    if (closed_) return false;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    if (cancel_ && cancel_->getBoundingBox().containsPoint(p)) {
        logInfo("parental gate: cancelled; '%s' stays closed", link_.c_str());
        close(false);
        return true;
    }
    if (!asking_) return true;
    for (int i = 0; i < int(choices_.size()); ++i) {
        if (choices_[i]->getBoundingBox().containsPoint(p)) {
                answer(i);
            return true;
        }
    }
    // A tap beside the buttons is taken and means nothing.
    return true;
}

void ParentalGate::onKeyReleased(KeyCode key, Event* event) {
    if (closed_ || (key != KeyCode::Back && key != KeyCode::Backspace)) return;
    logInfo("parental gate: closed by the back key; '%s' stays closed", link_.c_str());
    close(false);
    if (event) event->stopPropagation();
}

void ParentalGate::answer(int choice) {
    LockState& lock = lockState();
    if (question_.choices[choice] == question_.sum()) {
        lock.wrongInARow = 0;
        logInfo("parental gate: passed; opening '%s'", link_.c_str());
        close(true);
        return;
    }
    if (++lock.wrongInARow >= kWrongAnswersToLock) {
        lock.lockedUntil = now() + kLockSeconds;
        logInfo("parental gate: %d wrong answers in a row; locked for %.0f s", lock.wrongInARow, kLockSeconds);
    } else {
        logInfo("parental gate: wrong answer; '%s' stays closed", link_.c_str());
    }
    close(false);
}

void ParentalGate::close(bool open) {
    closed_ = true;
    setVisible(false);
    // The screen answers again from the next touch; the gate goes on the next frame, so the
    // touch being dispatched ends on a listener that still exists.
    Director::instance().eventDispatcher().modals().remove(this);
    if (shownGate() == this) shownGate() = nullptr;
    runAction(Sequence::create({DelayTime::create(0), RemoveSelf::create()}));
    if (open && passed_) {
        std::function<void()> passed = std::move(passed_);
        passed();
    }
}

LinkGateState ParentalGate::state() const {
    LinkGateState s;
    s.shown = !closed_ && isRunning();
    s.locked = !asking_;
    s.lockedFor = lockLeft();
    s.link = link_;
    s.cancel = worldBox(cancel_);
    if (asking_) {
        s.question = question_.text();
        s.answer = question_.sum();
        for (int i = 0; i < int(choices_.size()); ++i) s.choices.push_back({question_.choices[i], worldBox(choices_[i])});
    }
    return s;
}
