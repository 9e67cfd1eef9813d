/*
 * Shows a modal question over the running scene and runs a callback once its sum is typed
 * correctly. A link reaches ask() through GameLinkGate; init() builds the panel and picks the
 * question or the lock, and onEnter() registers the gate as shown and as a modal. Touches lead
 * through onTouchBegan() and onTouchEnded() to type(), whose last digit leads to answer(), which
 * updates GateLock before close(). update() waits out a lock and then swaps in the question.
 * asking_ tells the two faces apart, and closed_ stops input until the node is removed.
 */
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
#include "promotion/gate_lock.h"
#include "shared/settings_keys.h"

namespace salon {

using namespace engine;

namespace {
constexpr const char* kFolder = "parentalGate/";
/// Over everything the scene holds; the modal overlays' drawing level puts it over the
/// other overlays too.
constexpr int kZOrder = 10000;

// Layout in design space: the panel stays out of the banner's strip (y 544 and up). The
// question sits in the panel's blue band, the pad on its cream face, two rows of five keys.
const Vec2 kPanelCentre{480, 300};
const Vec2 kGrownUp{262, 424};
constexpr float kGrownUpScale = 0.85f;
const Vec2 kQuestionCentre{520, 422};
constexpr float kQuestionScale = 0.8f;
// Measured on screen; showQuestion() divides it by the row's scale before placing the signs.
constexpr float kQuestionStep = 56.f;  // between the question's signs
constexpr float kDigitGap = 54.f;      // digit to digit in a number, at full size
const Vec2 kCancel{748, 478};
// The index is the key's place on the pad: key 0 carries '1' and key 9 carries '0'. targetAt()
// returns such an index and type() turns it into the digit.
constexpr char kKeyDigits[ParentalGate::kKeys + 1] = "1234567890";
constexpr int kKeysPerRow = 5;
const Vec2 kFirstKey{276, 312};
// The negative step puts the second row below the first, at y 312 - 108 = 204. The fifth key of a
// row is at x 276 + 4 * 102 = 684.
constexpr float kKeyStepX = 102.f, kKeyStepY = -108.f;
constexpr float kKeyDigitScale = 0.72f;
constexpr float kSlotDigitScale = 0.7f;
const Vec2 kLock{480, 300};
const Rect kLockBar{330, 150, 300, 26};

// Returns a reference, so onEnter(), onExit() and close() can assign the pointer through it. It
// does not own the gate; the scene graph does.
ParentalGate*& shownGate() {
    static ParentalGate* gate = nullptr;
    return gate;
}

/// The engine's door for links out of the game, kept by the gate.
class GameLinkGate : public LinkGate {
  public:
    // With the gate switched off the link opens within this call; otherwise `open` is handed on
    // and runs on a right answer.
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

// The node's content rectangle carried through its whole chain of transforms, so the scale of a
// pressed button counts too. A null node gives an empty box.
Rect worldBox(const Node* node) {
    if (!node) return {};
    const Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}
}  // namespace

bool ParentalGate::isEnabled() {
    return launchOptions().parentalGate && settings::read(keys::parentalGate);
}

void ParentalGate::openLink(const std::string& url) {
    openLinkOutOfGame(url);
}

ParentalGate* ParentalGate::current() {
    return shownGate();
}

void ParentalGate::installAsLinkGate() {
    GateLock::startClock();
    // One gate for the process: handed over without an owner of its own.
    static GameLinkGate gate;
    // Shares an empty owner but points at the static object: there is no reference count behind
    // it, so dropping the pointer does not delete the gate.
    setLinkGate(std::shared_ptr<LinkGate>(std::shared_ptr<LinkGate>(), &gate));
}

void ParentalGate::resetLock() {
    GateLock::forget();
}

bool ParentalGate::isLocked() const {
    return GateLock::lockedFor() > 0.0;
}

ParentalGate* ParentalGate::ask(std::string link, std::function<void()> passed) {
    // One gate at a time: a second request is turned down and its callback dropped, while the
    // first question stays as it is.
    if (shownGate()) {
        logWarning("parental gate: already asking for '%s'; '%s' is not taken",
                   shownGate()->link_.c_str(), link.c_str());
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

// Builds the whole gate before it enters the scene. The modal entry and the update schedule wait
// for onEnter().
bool ParentalGate::init(std::string link, std::function<void()> passed) {
    if (!Layer::init()) return false;
    setName("parentalGate");
    link_ = std::move(link);
    passed_ = std::move(passed);
    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touches->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t, true); };
    touches->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t, false); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    // Kept as a member because onEnter() hands it to the modal stack together with the gate.
    keyListener_ = keys;
    buildPanel();
    // The choice rests on the stored lock, so closing a locked gate and opening another does not
    // get round the wait.
    if (isLocked())
        showLock();
    else
        showQuestion();
    logInfo("parental gate: asking before '%s' opens", link_.c_str());
    return true;
}

void ParentalGate::onEnter() {
    Layer::onEnter();
    shownGate() = this;
    Director::instance().eventDispatcher().modals().push(this, keyListener_.get());
    scheduleUpdate();
    // A gate that opens locked stays silent here; update() plays the line when the question takes
    // the lock's place.
    if (asking_) playVoice(kVoiceLine);
}

void ParentalGate::onExit() {
    Director::instance().eventDispatcher().modals().remove(this);
    // close() may have cleared the pointer a frame earlier and a newer gate may have taken it
    // since, so a gate clears it only while it still names itself.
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
    grownUp->setScale(kGrownUpScale);
    addChild(grownUp, 2);
    grownUp->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.8, kGrownUpScale * 1.03f), ScaleTo::create(0.8, kGrownUpScale)})));
    // A gentle pop in, as the game's dialogs come.
    panel_->setScale(0.85f);
    panel_->runAction(ScaleTo::create(0.15, 1.f));
}

Node* ParentalGate::makeDigit(char digit, float scale) {
    Sprite* picture = Sprite::create(std::string(kFolder) + "digit" + digit + ".png");
    picture->setName(std::string(1, digit));
    picture->setScale(scale);
    return picture;
}

Node* ParentalGate::makeNumber(int value, float scale) {
    Node* number = Node::create();
    number->setName(std::to_string(value));
    const std::string digits = std::to_string(value);
    const float step = kDigitGap * scale;
    // Starts half the total width to the left so the digits are centred: "12" at scale 1 puts them
    // at x -27 and 27, and a single digit at 0.
    float x = -step * (float(digits.size()) - 1.f) / 2.f;
    for (char d : digits) {
        Node* digit = makeDigit(d, scale);
        digit->setPosition(x, 0);
        number->addChild(digit);
        x += step;
    }
    return number;
}

// Draws a new question and builds its row and pad. It serves both init() and the end of a lock, so
// the lock's nodes are removed first and their pointers cleared, as update() tests lockFill_.
void ParentalGate::showQuestion() {
    asking_ = true;
    typed_.clear();
    question_ = drawGateQuestion();
    logInfo("gate: asking %s", question_.text().c_str());
    if (lock_) {
        lock_->removeFromParent();
        lock_ = nullptr;
        lockFill_ = nullptr;
    }
    // "7 + 5 = [ ][ ]": the numbers, the signs and a slot for each digit to type.
    questionRow_ = Node::create();
    questionRow_->setName("question");
    questionRow_->setPosition(kQuestionCentre);
    questionRow_->setScale(kQuestionScale);
    addChild(questionRow_, 2);
    // The row is drawn at 0.8, so positions inside it are stretched to match: 56 / 0.8 = 70 units
    // in the row show as 56 on screen.
    const float step = kQuestionStep / kQuestionScale;
    // Six places, two numbers, two signs and two slots, centred on the row: -2.5 to 2.5 steps, or
    // -175 to 175.
    float x = -2.5f * step;
    auto place = [&](Node* n) {
        n->setPosition(x, 0);
        questionRow_->addChild(n);
        x += step;
    };
    place(makeNumber(question_.first, 1.f));
    Sprite* plus = Sprite::create(std::string(kFolder) + "plus.png");
    plus->setName("plus");
    place(plus);
    place(makeNumber(question_.second, 1.f));
    Sprite* equals = Sprite::create(std::string(kFolder) + "equals.png");
    equals->setName("equals");
    place(equals);
    slots_.clear();
    for (int i = 0; i < GateQuestion::kAnswerDigits; ++i) {
        Sprite* slot = Sprite::create(std::string(kFolder) + "slot.png");
        slot->setName("slot" + std::to_string(i));
        // Sets the slots a little off from the equals sign and closer to each other. The first
        // moves from 105 to 113.4 and the second lands at 177.8, a gap of 64.4 instead of 70.
        x += i == 0 ? 0.12f * step : -0.08f * step;
        place(slot);
        slots_.push_back(slot);
    }

    pad_ = Node::create();
    pad_->setName("pad");
    addChild(pad_, 2);
    keys_.clear();
    for (int i = 0; i < kKeys; ++i) {
        Sprite* key = Sprite::create(std::string(kFolder) + "key.png");
        key->setName(std::string("key") + kKeyDigits[i]);
        // Key index 7 is column 2 of row 1, so it sits at (480, 204) and carries the digit '8'.
        key->setPosition(kFirstKey.x + kKeyStepX * float(i % kKeysPerRow),
                         kFirstKey.y + kKeyStepY * float(i / kKeysPerRow));
        Node* digit = makeDigit(kKeyDigits[i], kKeyDigitScale);
        const Size size = key->getContentSize();
        digit->setPosition(size.width / 2, size.height / 2 + 3.f);
        key->addChild(digit);
        pad_->addChild(key);
        keys_.push_back(key);
    }
}

// Replaces the question and pad by a padlock and a shrinking bar. asking_ turns false first, which
// makes targetAt() ignore keys and lets update() follow the lock.
void ParentalGate::showLock() {
    asking_ = false;
    if (questionRow_) {
        questionRow_->removeFromParent();
        questionRow_ = nullptr;
        slots_.clear();
    }
    if (pad_) {
        pad_->removeFromParent();
        pad_ = nullptr;
        keys_.clear();
    }
    Node* lock = Node::create();
    lock->setName("lock");
    addChild(lock, 2);
    Sprite* padlock = Sprite::create(std::string(kFolder) + "lock.png");
    padlock->setName("padlock");
    padlock->setPosition(kLock);
    lock->addChild(padlock);
    padlock->runAction(RepeatForever::create(
        Sequence::create({RotateTo::create(0.2, -6.f), RotateTo::create(0.4, 6.f),
                          RotateTo::create(0.2, 0.f), DelayTime::create(1.2)})));
    auto* track = LayerColor::create({61, 43, 79, 255});
    track->setName("time");
    track->setPosition(kLockBar.origin);
    track->setContentSize(kLockBar.size);
    lock->addChild(track);
    auto* fill = LayerColor::create({255, 199, 95, 255});
    fill->setName("left");
    fill->setPosition(3, 3);
    track->addChild(fill);
    // Both pointers must be set before update() runs below: it gives the fill its first size, or,
    // if the lock has just run out, calls showQuestion(), which removes the lock through lock_.
    lock_ = lock;
    lockFill_ = fill;
    update(0.f);
}

void ParentalGate::update(float) {
    // Nothing to count down while a question shows or once the gate is closing.
    if (closed_ || asking_) return;
    const double left = GateLock::lockedFor();
    if (left <= 0.0) {
        // The time is up: the question the grown-up came for.
        showQuestion();
        playVoice(kVoiceLine);
        return;
    }
    if (lockFill_) {
        // The bar shrinks as the time of this lock runs out.
        const float inner = kLockBar.size.width - 6.f;
        // The count of wrong answers tells which lock is running: 6 / 3 = 2, a lock of 120 s. With
        // 30 s left the bar shows a quarter of its inner width, 73.5 of 294. A length of zero
        // gives an empty bar instead of a division by zero.
        const double length =
            GateLock::lockLength(GateLock::wrongAnswers() / GateLock::kWrongPerLock);
        const float part = length > 0.0 ? float(std::min(1.0, left / length)) : 0.f;
        lockFill_->setContentSize({inner * part, kLockBar.size.height - 6.f});
    }
}

// Takes a world point and returns a key's index, kCancelTarget, or -1 for neither. Cancel is
// tested first and without regard to asking_, so it also works on a locked gate.
int ParentalGate::targetAt(const Vec2& point) const {
    const Vec2 p = convertToNodeSpace(point);
    if (cancel_ && cancel_->getBoundingBox().containsPoint(p)) return kCancelTarget;
    if (!asking_ || !pad_) return -1;
    // The keys' boxes are in the pad's space, while the cancel button's box is in the gate's own.
    const Vec2 q = pad_->convertToNodeSpace(point);
    for (int i = 0; i < int(keys_.size()); ++i)
        if (keys_[i]->getBoundingBox().containsPoint(q)) return i;
    return -1;
}

void ParentalGate::pressKey(int target, bool down) {
    // A target of -1 finds no button, so a touch beside the buttons changes no picture.
    Node* button = target == kCancelTarget                     ? static_cast<Node*>(cancel_)
                   : target >= 0 && target < int(keys_.size()) ? keys_[target]
                                                               : nullptr;
    if (button) button->setScale(down ? 0.92f : 1.f);
}

bool ParentalGate::onTouchBegan(Touch* touch, Event*) {
    if (closed_) return false;
    Press press;
    press.target = targetAt(touch->getLocation());
    // Entered before the fingers are counted, so when a second one comes down the loop below marks
    // both as not alone, the new one included.
    fingers_[touch->getId()] = press;
    if (fingers_.size() > 1) {
        // Several fingers at once: a hand on the pad, not a grown-up typing. None of them counts.
        for (auto& [id, other] : fingers_) {
            if (other.alone) pressKey(other.target, false);
            other.alone = false;
        }
        logInfo("parental gate: %zu fingers at once; no answer", fingers_.size());
    } else {
        pressKey(press.target, true);
    }
    // Every touch is the gate's; one beside the buttons means nothing.
    return true;
}

void ParentalGate::onTouchEnded(Touch* touch, bool lifted) {
    auto found = fingers_.find(touch->getId());
    if (found == fingers_.end()) return;
    // Copied, because erasing the entry ends the reference to it.
    const Press press = found->second;
    fingers_.erase(found);
    // A press that lost its alone mark does not get it back, even if the other finger lifts first.
    // Its button was already released when the second finger came down.
    if (closed_ || !press.alone) return;
    pressKey(press.target, false);
    // A cancelled touch gives the button its normal size back but does not act.
    if (!lifted) return;
    if (press.target == kCancelTarget) {
        logInfo("parental gate: cancelled; '%s' stays closed", link_.c_str());
        close(false);
    } else if (press.target >= 0 && asking_) {
        type(press.target);
    }
}

void ParentalGate::onKeyReleased(KeyCode key, Event* event) {
    if (closed_ || (key != KeyCode::Back && key != KeyCode::Backspace)) return;
    logInfo("parental gate: closed by the back key; '%s' stays closed", link_.c_str());
    close(false);
    // Stops the key event here, so listeners further along do not act on the same key release.
    if (event) event->stopPropagation();
}

// Takes a key's index, not its digit: index 0 types '1'.
void ParentalGate::type(int key) {
    const char digit = kKeyDigits[key];
    const int slot = int(typed_.size());
    typed_ += digit;
    if (slot < int(slots_.size())) {
        // The picture hangs in the row, which is itself drawn at 0.8, so its own scale is 0.7 /
        // 0.8 = 0.875 and it shows at 0.7.
        Node* shown = makeDigit(digit, kSlotDigitScale / kQuestionScale);
        const Size size = slots_[slot]->getContentSize();
        shown->setPosition(size.width / 2, size.height / 2);
        slots_[slot]->addChild(shown);
    }
    if (int(typed_.size()) >= GateQuestion::kAnswerDigits) answer();
}

// Runs once per gate, at the second digit. Both outcomes close it: there is no second try on the
// same question, and the next link draws a new one.
void ParentalGate::answer() {
    // Compared as text, digit by digit: for 7 + 5 "12" passes and "21" does not.
    if (typed_ == question_.answerDigits()) {
        GateLock::forget();
        logInfo("parental gate: passed; opening '%s'", link_.c_str());
        close(true);
        return;
    }
    // Counted before closing, so the next gate to open already finds the new lock.
    const double lock = GateLock::countWrong();
    if (lock > 0.0) {
        logInfo("parental gate: %d wrong answers; locked for %.0f s", GateLock::wrongAnswers(),
                lock);
    } else {
        logInfo("parental gate: wrong answer; '%s' stays closed", link_.c_str());
    }
    close(false);
}

void ParentalGate::close(bool open) {
    // Set first: touches, keys and update() test it, so they do nothing more during the frame in
    // which the node still exists.
    closed_ = true;
    setVisible(false);
    // The screen answers again from the next touch; the gate goes on the next frame, so the
    // touch being dispatched ends on a listener that still exists.
    Director::instance().eventDispatcher().modals().remove(this);
    if (shownGate() == this) shownGate() = nullptr;
    runAction(Sequence::create({DelayTime::create(0), RemoveSelf::create()}));
    if (open && passed_) {
        // Moved to a local before the call, so the gate no longer holds the callback while it
        // runs. The modal entry and the shown pointer are already cleared, so the callback can ask
        // for another gate.
        std::function<void()> passed = std::move(passed_);
        passed();
    }
}

LinkGateState ParentalGate::state() const {
    LinkGateState s;
    s.shown = !closed_ && isRunning();
    s.locked = !asking_;
    s.lockedFor = GateLock::lockedFor();
    s.link = link_;
    s.cancel = worldBox(cancel_);
    // On a locked gate the question, the answer and the keys stay empty; the cancel box and the
    // time left are filled in either way.
    if (asking_) {
        s.question = question_.text();
        s.answer = question_.sum();
        s.typed = typed_;
        for (int i = 0; i < int(keys_.size()); ++i)
            s.choices.push_back({kKeyDigits[i] - '0', worldBox(keys_[i])});
    }
    return s;
}

}  // namespace salon
