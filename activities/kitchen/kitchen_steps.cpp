#include "activities/kitchen/kitchen_steps.h"

#include <string>

namespace salon {

namespace {

using namespace cue;

/// Stand-ins while a script is written, spelled out by spelled(): the tool completion (effects
/// stop, the burst, a tool voice, the chime) and the cut completion (the chime and the burst, an
/// expression voice).
enum class Completion { Tool, Cut };
Cue toolDone() {
    return own(Completion::Tool);
}
Cue cutDone() {
    return own(Completion::Cut);
}

/// `script` with its completions spelled out and each step's opening voice after its arming.
KitchenScript spelled(const KitchenScript& script) {
    KitchenScript out;
    for (const Cue& c : script) {
        if (c.kind == CueKind::Own && c.on == Completion::Tool) {
            out.insert(out.end(),
                       {stopSounds(), burst(), randomVoice("sounds/tool/speaking/", 0, 8),
                        sound("sounds/completion.mp3")});
        } else if (c.kind == CueKind::Own && c.on == Completion::Cut) {
            out.insert(out.end(), {completionBurst(), randomVoice("sounds/expressions/", 0, 8)});
        } else {
            out.push_back(c);
            if (c.kind == CueKind::Arm)
                if (const char* line = openingVoice(c.on.as<KitchenStep>()))
                    out.push_back(voice(line));
        }
    }
    return out;
}

const std::string kTool = "sounds/tool/";

/// An item pours into its target: a short lead, the pour animation with its sound looping, and
/// the tool completion once the sound has run.
KitchenScript pour(const std::string& animation, const std::string& soundFile) {
    return {wait(0.3), play(animation), loopSound(kTool + soundFile), wait(3.333), toolDone()};
}

/// A cut: the knife chops with its sound, the chime; then the next fruit comes, except after
/// the second and the fifth cut, which put the board away (the scene file spells the two
/// animations differently) for the cake decoration and for the soup.
KitchenScript cut(int n) {
    KitchenScript head = {play("knifeMove" + std::to_string(n)),
                          loopSound(kTool + "knife.mp3"),
                          wait(3.0),
                          stopSounds(),
                          wait(1.0),
                          cutDone(),
                          wait(1.0)};
    auto nextFruit = [](int next) {
        return KitchenScript{play("fruitCome" + std::to_string(next)), wait(1.0),
                             loop("knifeAni" + std::to_string(next)), arm(cutStep(next))};
    };
    switch (n) {
        case 2:  // the cake decoration follows; no step opens
            return joinCues({head, {play("cuttingDone"), wait(1.0), play("decCakeCome")}});
        case 5:
            return joinCues({head,
                             {play("cutingDone"), wait(1.0), play("stoveCome"), wait(1.0),
                              loop("jugAni2"), arm(KitchenStep::Water)}});
        default:  // the third fruit comes after the cake decoration (cakeTickScript)
            return joinCues({head, nextFruit(n + 1)});
    }
}

KitchenScript salt(int n) {
    KitchenScript tail =
        n < 3 ? KitchenScript{loop("saltAni" + std::to_string(n + 1)), arm(saltStep(n + 1))}
              : KitchenScript{showHint(), arm(KitchenStep::Stove)};
    return joinCues({pour("saltMove" + std::to_string(n), "suger.mp3"), {wait(1.0)}, tail});
}

std::array<KitchenScript, kKitchenStepCount> makeFinishScripts() {
    std::array<KitchenScript, kKitchenStepCount> s;
    auto at = [&s](KitchenStep step) -> KitchenScript& { return s[std::size_t(step)]; };
    at(KitchenStep::Flour) = joinCues({pour("flourMove", "flour-pour.mp3"),
                                       {wait(1.5), loop("sugarAni"), arm(KitchenStep::Sugar)}});
    at(KitchenStep::Sugar) = joinCues({pour("sugarMove", "suger.mp3"),
                                       {wait(1.0), wait(1.5), play("eggCome"), wait(1.0),
                                        loop("eggAni"), arm(KitchenStep::Egg)}});
    // The egg cracks on the drop: no lead.
    at(KitchenStep::Egg) = {play("eggMove"), sound(kTool + "egg-crack.mp3"),
                            wait(1.333),     wait(2.0),
                            toolDone(),      wait(1.5),
                            loop("jugAni"),  arm(KitchenStep::Jug)};
    at(KitchenStep::Jug) = joinCues(
        {pour("jugMove", "pouring-liquid.mp3"),
         {wait(1.2), play("spoonCome"), wait(1.0), loop("spoonAni"), arm(KitchenStep::Spoon)}});
    at(KitchenStep::Spoon) = {wait(0.3),
                              play("mix"),
                              loopSound(kTool + "mix.mp3"),
                              wait(5.0),
                              toolDone(),
                              wait(1.5),
                              play("ovenCome"),
                              wait(2.0),
                              loop("bowlAni"),
                              arm(KitchenStep::Bowl)};
    at(KitchenStep::Bowl) = {
        wait(0.3), play("bowlMove"), sound(kTool + "drag.mp3"), wait(1.0), toolDone(),
        wait(1.5), showHint(),       arm(KitchenStep::Oven)};
    at(KitchenStep::Oven) = {wait(0.3),
                             play("ovenOn"),
                             loopSound(kTool + "clock_timer.mp3"),
                             wait(5.666),
                             sound(kTool + "clock_end.mp3"),
                             wait(1.0),
                             toolDone(),
                             wait(1.4),
                             play("ovenDone"),
                             wait(1.0),
                             play("fruitCome1"),
                             wait(1.0),
                             loop("knifeAni1"),
                             arm(KitchenStep::Cut1)};
    for (int n = 1; n <= 5; ++n) at(cutStep(n)) = cut(n);
    at(KitchenStep::Water) = joinCues(
        {pour("jugMove2", "pouring-liquid.mp3"),
         {wait(1.2), play("saltCome"), wait(1.0), loop("saltAni1"), arm(KitchenStep::Salt1)}});
    for (int n = 1; n <= 3; ++n) at(saltStep(n)) = salt(n);
    // The soup decoration follows; no step opens.
    at(KitchenStep::Stove) = {wait(0.3),        play("stoveOn"), loopSound(kTool + "stove.mp3"),
                              wait(6.666),      toolDone(),      wait(1.5),
                              play("soupDone"), wait(1.0),       play("soupDecCome"),
                              wait(1.0)};
    for (KitchenScript& script : s) script = spelled(script);
    return s;
}

}  // namespace

const char* openingVoice(KitchenStep step) {
    switch (step) {
        case KitchenStep::Flour:
            return "sounds/level4/speaking/cake.mp3";
        case KitchenStep::Sugar:
            return "sounds/level4/speaking/suger added.mp3";
        case KitchenStep::Spoon:
            return "sounds/level4/speaking/mixing.mp3";
        case KitchenStep::Oven:
            return "sounds/level4/speaking/oven.mp3";
        case KitchenStep::Cut1:
        case KitchenStep::Cut3:
            return "sounds/level4/speaking/cut vegetables.mp3";
        case KitchenStep::Water:
            return "sounds/level4/speaking/soup make.mp3";
        case KitchenStep::Stove:
            return "sounds/level4/speaking/stove on.mp3";
        default:
            return nullptr;
    }
}

const KitchenScript& introScript() {
    static const KitchenScript s =
        spelled({wait(0.5), voice("sounds/level4/speaking/start.mp3"), wait(0.5), play("toolCome"),
                 wait(1.3), loop("flourAni1"), arm(KitchenStep::Flour)});
    return s;
}

const KitchenScript& finishScript(KitchenStep step) {
    // The first call builds the scripts of all the steps together. `step` must be a real one,
    // since Count would index past the array.
    static const std::array<KitchenScript, kKitchenStepCount> scripts = makeFinishScripts();
    return scripts[std::size_t(step)];
}

const KitchenScript& cakeTickScript() {
    static const KitchenScript s =
        spelled({play("cakedecDone"), wait(0.5), completionBurst(), wait(1.0), play("fruitCome3"),
                 wait(1.0), loop("knifeAni3"), arm(KitchenStep::Cut3)});
    return s;
}

const KitchenScript& soupTickScript() {
    static const KitchenScript s = {play("soupDOne"), wait(0.5), completionBurst(), wait(1.0),
                                    levelComplete()};
    return s;
}

}  // namespace salon
