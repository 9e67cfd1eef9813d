/*
 * Holds the data of the grooming chain and runs none of it: 22 rows in one static vector, and cue
 * lists made on request for the intro, a nail going back and a nail driven in. Control passes
 * along the arm cues. The intro arms step 0, steps 0 to 18 arm the next number, step 19 arms nail
 * 0, a driven nail arms the one after it, and the ninth arms kStepAfterNails, whose row arms step
 * 21. Step 21 closes the level instead. Numbers and node names here must agree with the header's
 * tables and the scene files.
 */
#include "activities/grooming/grooming_steps.h"

#include <string>

namespace salon {

namespace grooming {

namespace {

// The layers on the horse that the bath fades, and the lip dirt.
constexpr const char* kHorseDirt = "Char2/centreBone/bodyBone/dirtBone/horseDust";
// Soap raises the foam's opacity with each rub and the shower lowers it again. The drops go the
// same way one tool later: up under the shower, down under the dryer.
constexpr const char* kHorseFoam = "Char2/centreBone/bodyBone/dirtBone/horseSoap";
constexpr const char* kHorseDrops = "Char2/centreBone/bodyBone/dirtBone/horseDrops";
constexpr const char* kLipDirt = "Char2/centreBone/bodyBone/neckBone/faceBone/lipsBone/lipDust";
// A std::string, so that a digit can be appended: kGermMark + "2" ends in "horseJerm2". It is
// built during static initialisation, so groomingSteps() must not be called from the initialiser
// of a global in another source file.
const std::string kGermMark = "Char2/centreBone/bodyBone/dirtBone/horseJerm";

// Shared sounds: the soap, ear bud and sponge stages use kRub as the loop and kSoap as the extra
// sound, while the tooth brush and the towel use kFlor as the extra one. Changing a path here
// changes all the stages that name it.
constexpr const char* kRub = "sounds/tool/rub.mp3";
constexpr const char* kSoap = "sounds/tool/soap.mp3";
constexpr const char* kFlor = "sounds/tool/flor.mp3";

/// The way back of a given-up tool: to `rest` in 0.2 s, the button's item shown again in its
/// place (`putBack`; null: the tool stays shown), then after 0.2 s the button's hint loops.
Cues backToRest(engine::Vec2 rest, const char* tool, const char* putBack, const char* hint) {
    // The list is put together in playing order. openGate comes last, so the gate opens when the
    // tool is back at rest and its hint has been restarted.
    Cues back = {moveTo(rest, 0.2)};
    // The ear bud passes null because it is both the pressed node and the dragged tool. Hiding it
    // here would leave nothing to press for a second try.
    if (putBack) back.insert(back.end(), {show(putBack), hide(tool)});
    back.insert(back.end(), {wait(0.2), loop(hint), openGate()});
    return back;
}

// Rows are pushed in number order, 0 to 21, and a field left out of a row keeps the default from
// GroomingStep. To insert a step, renumber the rows behind it together with the arm cues that
// point at them and kStepAfterNails.
std::vector<GroomingStep> makeSteps() {
    std::vector<GroomingStep> steps;

    // The magnifier comes, finds the three germs, and each is tapped away.
    steps.push_back({.number = 0,
                     .kind = StepKind::Tap,
                     .pressed = "btn1",
                     .runner = "magnifier",
                     .onPress = {stillButton("btn1")},
                     .sequence = {wait(0.5), play("magIn"), wait(2.0),
                                  voice("sounds/tool/magnifier.mp3"), hintAt(645, 175), arm(1)}});
    // The mark on the horse is hidden in the same beat that shows jerm1, so one germ seems to stay
    // in place while the node that can be tapped takes over. Step 2 is armed a second later,
    // together with its hint, 2.0 s after the tap.
    steps.push_back({.number = 1,
                     .kind = StepKind::Tap,
                     .pressed = "magnifier",
                     .runner = "magnifier",
                     .onPress = {stillButton("btn2"), hideHint()},
                     .sequence = {play("magMove1"), wait(1.0), show("jerm1"), hide(kGermMark + "1"),
                                  wait(1.0), hintAt(398, 250), arm(2)}});
    // The germ that was tapped runs its own sequence. Its 1.5 s fade runs inside the 2.0 s wait,
    // so it is gone half a second before the celebration. stopSounds stands before burst and cheer
    // so that it cannot cut off a sound they start.
    steps.push_back(
        {.number = 2,
         .kind = StepKind::Tap,
         .pressed = "jerm1",
         .runner = "jerm1",
         .onPress = {hideHint()},
         .sequence = {fadeOut("jerm1", 1.5), wait(2.0), stopSounds(), burst(), wait(0.22), cheer(),
                      wait(1.0), play("magMove2"), wait(1.0), show("jerm2"), hide(kGermMark + "2"),
                      wait(1.0), hintAt(495, 300), arm(3)}});
    // The same beats as step 2, moved on by one germ: jerm2 fades, magMove3 plays, and jerm3
    // replaces mark 3 before step 4 is armed.
    steps.push_back(
        {.number = 3,
         .kind = StepKind::Tap,
         .pressed = "jerm2",
         .runner = "jerm2",
         .onPress = {hideHint()},
         .sequence = {fadeOut("jerm2", 1.5), wait(2.0), stopSounds(), burst(), wait(0.22), cheer(),
                      wait(1.0), play("magMove3"), wait(1.0), show("jerm3"), hide(kGermMark + "3"),
                      wait(1.0), hintAt(595, 270), arm(4)}});
    // The last germ has no successor to show, so the magnifier leaves instead. The 2.0 s wait lets
    // magOut play before the soap button starts its hint and step 5 is armed.
    steps.push_back(
        {.number = 4,
         .kind = StepKind::Tap,
         .pressed = "jerm3",
         .runner = "jerm3",
         .onPress = {hideHint()},
         .sequence = {fadeOut("jerm3", 1.5), wait(2.0), stopSounds(), burst(), wait(0.22), cheer(),
                      wait(1.0), play("magOut"), wait(2.0), loop("btn2"), arm(5)}});

    // The bath: soap, shower, dryer, each rubbed over the horse's body.
    steps.push_back(
        {.number = 5,
         .kind = StepKind::Rub,
         .pressed = "btn2",
         .runner = "soap",
         .target = "dummy",
         .particle = "soapPart",
         .rub = {.pickUpFrame = 390,
                 .onPickUp = {hide("btn2/item"), show("soap")},
                 .hintSpot = {500, 290},
                 .loopSound = kRub,
                 .perRub = {{kHorseFoam, +1}},
                 .finalChange = {opacity(kHorseDirt, 0), opacity(kHorseFoam, 255)},
                 .extraSound = kSoap,
                 .end = {moveTo(67, 340, 0.2), show("btn2/item"), hide("soap"), stopSounds(),
                         burst(), wait(0.22), cheer(), wait(0.5), loop("btn3"), arm(6)},
                 .givenUp = backToRest({67, 340}, "soap", "btn2/item", "btn2")}});
    // A rub takes one unit from the foam and adds one to the drops. finalChange then sets 0 and
    // 255 outright, so the look at the end does not depend on how many rubs were counted. The rest
    // position (50, 224) stands in both end and givenUp, and the two must stay equal, or the tool
    // would come to rest in different places.
    steps.push_back({.number = 6,
                     .kind = StepKind::Rub,
                     .pressed = "btn3",
                     .runner = "shower",
                     .target = "dummy",
                     .particle = "shower/showerPart",
                     .rub = {.pickUpFrame = 390,
                             .onPickUp = {hide("btn3/item"), show("shower")},
                             .hintSpot = {500, 290},
                             .loopSound = "sounds/tool/shower.mp3",
                             .perRub = {{kHorseFoam, -1}, {kHorseDrops, +1}},
                             .finalChange = {opacity(kHorseFoam, 0), opacity(kHorseDrops, 255)},
                             .extraSound = "sounds/tool/showers.mp3",
                             .end = {moveTo(50, 224, 0.2), show("btn3/item"), hide("shower"),
                                     stopSounds(), burst(), wait(0.22), cheer(), wait(1.0),
                                     voice("sounds/tool/dry.mp3"), loop("btn4"), arm(7)},
                             .givenUp = backToRest({50, 224}, "shower", "btn3/item", "btn3")}});
    // The foam is set to 0 here too, although the shower's final change has done so already. After
    // the cheer the list waits 1.0 s, plays btnOut, and waits another 2.0 s before btn5 starts its
    // hint.
    steps.push_back(
        {.number = 7,
         .kind = StepKind::Rub,
         .pressed = "btn4",
         .runner = "dryer",
         .target = "dummy",
         .particle = "dryer/dryerPart",
         .rub = {.pickUpFrame = 390,
                 .onPickUp = {hide("btn4/item"), show("dryer")},
                 .hintSpot = {500, 290},
                 .loopSound = "sounds/tool/dryer.mp3",
                 .perRub = {{kHorseDrops, -1}},
                 .finalChange = {opacity(kHorseFoam, 0), opacity(kHorseDrops, 0)},
                 .end = {moveTo(50, 80, 0.2), show("btn4/item"), hide("dryer"), stopSounds(),
                         burst(), wait(0.22), cheer(), wait(1.0), play("btnOut"), wait(2.0),
                         voice("sounds/tool/brushss.mp3"), loop("btn5"), arm(8)},
                 .givenUp = backToRest({50, 80}, "dryer", "btn4/item", "btn4")}});

    // The teeth: the horse comes close, paste goes on the brush, the brush is rubbed on the
    // mouth; the horse gargles and splashes the screen, and the towel wipes it.
    steps.push_back({.number = 8,
                     .kind = StepKind::Tap,
                     .pressed = "btn5",
                     .runner = "btn5",
                     .onPress = {hideHint()},
                     .sequence = {play("horseIn"), wait(2.0), hintAt(245, 153), arm(9)}});
    // The 3.5 s wait is the time given to pasteMove, so a longer clip needs a longer wait. brush1,
    // looped at the end, is also the hint that step 10 restarts when its drag is given up.
    steps.push_back({.number = 9,
                     .kind = StepKind::Tap,
                     .pressed = "paste",
                     .runner = "paste",
                     .onPress = {hideHint()},
                     .sequence = {play("pasteMove"), wait(3.5), stopSounds(), burst(), wait(0.22),
                                  cheer(), wait(2.0), loop("brush1"), arm(10)}});
    // Two nodes stand for one brush: toothBrush1 is pressed, and toothBrush2 replaces it for the
    // drag. Giving up swaps them back, but the end does not, so the first one stays hidden. The
    // gargle starts 1.72 s after the burst (0.22 + 0.5 + 1.0), and its looped sound runs for 2.0 s
    // until stopSounds. The water shown just before that is the target of step 11, so it has to
    // appear before arm(11).
    steps.push_back(
        {.number = 10,
         .kind = StepKind::Rub,
         .pressed = "toothBrush1",
         .runner = "toothBrush2",
         .target = "teethDummy",
         .particle = "brushPart",
         .rub = {.pickUpFrame = 875,
                 .onPickUp = {hide("toothBrush1"), show("toothBrush2")},
                 .hintSpot = {306, 265},
                 .loopSound = "sounds/tool/teeth-brush.mp3",
                 .perRub = {{kLipDirt, -1}},
                 .finalChange = {opacity(kLipDirt, 0)},
                 .extraSound = kFlor,
                 // The brush leaves off the bottom edge and stays there.
                 .end = {moveTo(377, -290, 0.2), stopSounds(), burst(), wait(0.22), cheer(),
                         wait(0.5), wait(1.0), play("jug", Clip::Horse),
                         loopSound("sounds/tool/jug.mp3"), wait(2.0), show("screenWater"),
                         stopSounds(), wait(2.0), loop("btn6"), arm(11)},
                 .givenUp = backToRest({377, 52}, "toothBrush2", "toothBrush1", "brush1")}});
    // The towel is rubbed over the water on the screen itself; it keeps no particle running
    // but stops the brush's foam. Given up, it waits hidden at the brush's rest.
    steps.push_back(
        {.number = 11,
         .kind = StepKind::Rub,
         .pressed = "btn6",
         .runner = "towel",
         .target = "screenWater",
         .stopsParticle = "brushPart",
         .rub = {.pickUpFrame = 930,
                 .onPickUp = {hide("btn6/item"), show("towel")},
                 .hintSpot = {306, 270},
                 .loopSound = "sounds/tool/towel.mp3",
                 .perRub = {{"screenWater", -1}},
                 .finalChange = {opacity("screenWater", 0), hide("screenWater")},
                 .extraSound = kFlor,
                 .end = {moveTo(61, 277, 0.2), show("btn6/item"), hide("towel"), stopSounds(),
                         burst(), wait(0.22), cheer(), wait(0.5), wait(2.0), loop("btn7"), arm(12)},
                 .givenUp = backToRest({377, 52}, "towel", "btn6/item", "btn6")}});

    // The ear: a close-up opens, the ear bud cleans it; then the hoof close-up fades in.
    steps.push_back({.number = 12,
                     .kind = StepKind::Tap,
                     .pressed = "btn7",
                     .runner = "btn7",
                     .onPress = {hideHint()},
                     .sequence = {play("zoomIn"), wait(2.0), play("budIn"), wait(2.0),
                                  loop("budBlink"), arm(13)}});
    // The bud is its own button, so there is no onPickUp swap and no node to put back. The hoof
    // close-up working1 is made visible in finalChange, while its fade comes later, in end: 1.5 s
    // inside a 2.0 s wait, so it has finished when btn8 starts its hint.
    steps.push_back({.number = 13,
                     .kind = StepKind::Rub,
                     .pressed = "earBud",
                     .runner = "earBud",
                     .target = "earDummy",
                     .particle = "dustPart",
                     .rub = {.pickUpFrame = 1095,
                             .hintSpot = {442, 350},
                             .loopSound = kRub,
                             .perRub = {{"earZoom/earDust", -1}},
                             .finalChange = {opacity("earZoom/earDust", 0), show("working1")},
                             .extraSound = kSoap,
                             .end = {moveTo(67, -340, 0.2), stopSounds(), burst(), wait(0.22),
                                     cheer(), wait(1.0), play("btnOut1"), wait(1.0),
                                     fadeIn("working1", 1.5), wait(2.0), loop("btn8"), arm(14)},
                             .givenUp = backToRest({607, 190}, "earBud", nullptr, "budBlink")}});

    // The hoof: sponged clean, the old nails pulled, the old shoe off and the new one on.
    steps.push_back(
        {.number = 14,
         .kind = StepKind::Rub,
         .pressed = "btn8",
         .runner = "sponge",
         .target = "dummy",
         .particle = "dustPart",
         .dustFollowsFinger = true,
         .rub = {.pickUpFrame = 1320,
                 .onPickUp = {hide("btn8/item"), show("sponge")},
                 .hintSpot = {492, 276},
                 .loopSound = kRub,
                 .perRub = {{"working1/footDust", -1}},
                 .finalChange = {opacity("working1/footDust", 0)},
                 .extraSound = kSoap,
                 .end = {moveTo(67, 250, 0.2), show("btn8/item"), hide("sponge"), stopSounds(),
                         burst(), wait(0.22), cheer(), wait(2.0), loop("btn9"), arm(15)},
                 .givenUp = backToRest({67, 250}, "sponge", "btn8/item", "btn8")}});
    // The button is tapped, but the sequence runs on the nail remover inside the close-up. Frame
    // 1320 is the pick-up frame of step 14 as well, and steps 15, 18, 19, 20 and 21 all pause on
    // it, so a change to that frame concerns all of these rows.
    steps.push_back({.number = 15,
                     .kind = StepKind::Tap,
                     .pressed = "btn9",
                     .runner = "working1/nailRemover",
                     .onPress = {hideHint(), pauseOn(1320)},
                     .sequence = {play("removerIn", Clip::Hoof), wait(2.0),
                                  loop("removerBlink", Clip::Hoof), arm(16)}});
    // One tap pulls out all the old nails in a single clip. The 14.0 s wait has to cover nailMove,
    // because the celebration and the hint on the old shoe follow it directly.
    steps.push_back({.number = 16,
                     .kind = StepKind::Tap,
                     .pressed = "working1/nailRemover",
                     .runner = "working1/nailRemover",
                     .onPress = {hideHint()},
                     .sequence = {play("nailMove", Clip::Hoof), wait(14.0), stopSounds(), burst(),
                                  wait(0.22), cheer(), wait(2.0), hintAt(490, 163), arm(17)}});
    // steelOut, steelIn and steelBlink share the hoof timeline, so the waits between them are what
    // gives them room to play. steelIn starts 3.62 s after the tap (1.4 + 0.22 + 2.0), and the new
    // shoe can be tapped 2.0 s after that.
    steps.push_back({.number = 17,
                     .kind = StepKind::Tap,
                     .pressed = "working1/oldSteel",
                     .runner = "working1/oldSteel",
                     .onPress = {hideHint()},
                     .sequence = {play("steelOut", Clip::Hoof), wait(1.4), stopSounds(), burst(),
                                  wait(0.22), cheer(), wait(2.0), play("steelIn", Clip::Hoof),
                                  wait(2.0), loop("steelBlink", Clip::Hoof), arm(18)}});
    // The two waits in a row add up to 4.0 s between the cheer and the hint on btn10.
    steps.push_back(
        {.number = 18,
         .kind = StepKind::Tap,
         .pressed = "working1/newSteel",
         .runner = "working1/newSteel",
         .onPress = {hideHint(), pauseOn(1320)},
         .sequence = {play("steelMove", Clip::Hoof), wait(1.4), stopSounds(), burst(), wait(0.22),
                      cheer(), wait(2.0), wait(2.0), loop("btn10"), arm(19)}});
    // The group in the last cue matters: a plain arm(0) would arm step 0, the magnifier, again.
    // With ArmGroup::Nails it arms the first nail, and the chain leaves this table until
    // nailDriven arms step 20.
    steps.push_back({.number = 19,
                     .kind = StepKind::Tap,
                     .pressed = "btn10",
                     .runner = "btn10",
                     .onPress = {hideHint(), pauseOn(1320)},
                     .sequence = {play("plateIn", Clip::Hoof), wait(2.0), loop("nail1", Clip::Hoof),
                                  arm(0, ArmGroup::Nails)}});

    // After the nine nails: the hammer drives them home and the level is complete.
    steps.push_back({.number = 20,
                     .kind = StepKind::Tap,
                     .pressed = "btn11",
                     .runner = "btn11",
                     .onPress = {hideHint(), pauseOn(1320)},
                     .sequence = {play("hammerIn", Clip::Hoof), wait(2.0),
                                  loop("hammerBlink", Clip::Hoof), arm(21)}});
    // The last row has no arm cue, since levelComplete takes its place. It comes 16.22 s after the
    // tap: 11.0 s of hammering, then 0.22, 2.0 and 3.0 s.
    steps.push_back(
        {.number = 21,
         .kind = StepKind::Tap,
         .pressed = "working1/hammer",
         .runner = "working1/hammer",
         .onPress = {hideHint(), pauseOn(1320)},
         // Stopping every sound ends the hammering; the close-up fades out during the last wait.
         .sequence = {play("hammerMove", Clip::Hoof), loopSound("sounds/tool/wrench.mp3"),
                      wait(11.0), stopSounds(), burst(), wait(0.22), cheer(), wait(2.0),
                      fadeOut("working1", 1.5), wait(3.0), levelComplete()}});
    return steps;
}

// Turns an index counted from 0 into the number used in clip names, which counts from 1: nail 0
// gives "1" and nail 8 gives "9".
std::string nailNumber(int nail) {
    return std::to_string(nail + 1);
}

}  // namespace

// Step 0 is armed last, after 3.0 s of waits, so the magnifier's button does not answer while
// gridIn is still bringing the tools in.
Cues introCues() {
    return {wait(1.0), voice("sounds/tool/startCare.mp3"), play("gridIn"), wait(2.0), loop("btn1"),
            arm(0)};
}

const std::vector<GroomingStep>& groomingSteps() {
    // Built on the first call and kept until the program ends, so references and pointers to its
    // rows stay valid from one scene to the next.
    static const std::vector<GroomingStep> steps = makeSteps();
    return steps;
}

// There is no arm cue, as this list only restarts the blink of the same nail. For nail 2 it loops
// "nail3" on the hoof timeline and then opens the gate.
Cues nailReturn(int nail) {
    return {wait(0.2), loop("nail" + nailNumber(nail), Clip::Hoof), openGate()};
}

// Expects a nail from 0 to 8. Both branches share the opening, in which the clip of this nail gets
// 1.5 s before stopSounds ends the drag sound.
Cues nailDriven(int nail) {
    Cues cues = {play("nailMove" + nailNumber(nail), Clip::Hoof), sound("sounds/tool/drag.mp3"),
                 wait(1.5)};
    // Nail 0 plays nailMove1, loops nail2 and arms nail 1; nail 7 arms nail 8; nail 8 fails the
    // test, because 8 + 1 is not below 9. The gate opens after the arm cue, so the next nail is
    // ready as soon as touches count again.
    if (nail + 1 < kNails) {
        cues.insert(cues.end(), {stopSounds(), sound("sounds/completion.mp3"), cheer(), burst(),
                                 loop("nail" + nailNumber(nail + 1), Clip::Hoof),
                                 arm(nail + 1, ArmGroup::Nails), openGate()});
    } else {
        // The last nail: the hammer's button starts its hint 2 s later.
        cues.insert(cues.end(), {stopSounds(), sound("sounds/completion.mp3"), openGate(), burst(),
                                 cheer(), wait(2.0), loop("btn11"), arm(kStepAfterNails)});
    }
    return cues;
}

}  // namespace grooming

}  // namespace salon
