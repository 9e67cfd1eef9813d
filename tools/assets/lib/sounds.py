"""Sounds: voice lines spoken by espeak-ng, effects and music synthesised with sox, all encoded
to mono MP3 with lame. Everything is made at 22050 Hz with sox's repeatable random numbers and
no dither, so the same recipe gives the same bytes."""

import math
import os

from pack import BuildError, Rule, run

RATE = "22050"
SOX = ["sox", "-R", "-D", "-V1"]

# The game's voice: an American English female variant, a little slower and higher than
# espeak-ng's default (175 words a minute, pitch 50).
VOICE = {"voice": "en-us+f3", "speed": 140, "pitch": 65}
VOICE_KBPS = 32
EFFECT_KBPS = 40
MUSIC_KBPS = 48

# Loudness targets (RMS level in dB below full scale) and the highest peak allowed: voices
# loudest, effects a little under them, music well under both.
VOICE_LEVEL = {"rms": -17.0, "peak": -1.0}
EFFECT_LEVEL = {"rms": -20.0, "peak": -2.0}
MUSIC_LEVEL = {"rms": -29.0, "peak": -8.0}


def measure(wav, what):
    """(RMS level, peak level) of a WAV in dB below full scale."""
    text = run(SOX + [wav, "-n", "stats"], what, stderr_too=True)
    values = {}
    for line in text.splitlines():
        parts = line.rsplit(None, 1)
        if len(parts) == 2:
            values[parts[0].strip()] = parts[1]
    try:
        return float(values["RMS lev dB"]), float(values["Pk lev dB"])
    except (KeyError, ValueError):
        raise BuildError(f"{what}: sox stats gave no levels for {wav}")


def level(wav, out, target, what):
    """Brings `wav` to the target loudness, lowered further if its peak would pass the limit."""
    rms, peak = measure(wav, what)
    gain = min(target["rms"] - rms, target["peak"] - peak)
    run(SOX + [wav, out, "gain", f"{gain:.2f}"], what)


def encode_mp3(wav, out, kbps, what):
    run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(kbps), "--cbr",
         "--resample", "22.05", wav, out], what)


# --- Voice lines ----------------------------------------------------------------------------

def make_voice(rule, out, work):
    text = rule.params["text"]
    v = rule.params["voice"]
    raw = os.path.join(work, "raw.wav")
    run(["espeak-ng", "-v", v["voice"], "-s", str(v["speed"]), "-p", str(v["pitch"]),
         "-w", raw, text], rule.output)
    shaped = os.path.join(work, "voice.wav")
    run(SOX + [raw, "-r", RATE, "-c", "1", "-b", "16", shaped,
               # trim the silence espeak-ng leaves at both ends, then a short breath of room
               "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
               # even out loud and soft syllables, then bring the peak to a common level
               "compand", "0.01,0.15", "-70,-70,-40,-24,-20,-12,0,-6", "-4",
               "highpass", "80", "pad", "0.04", "0.12"], rule.output)
    levelled = os.path.join(work, "levelled.wav")
    level(shaped, levelled, VOICE_LEVEL, rule.output)
    encode_mp3(levelled, out, VOICE_KBPS, rule.output)


def parse_voice_lines(path):
    """voices.txt: `output.mp3 = Text to say` per line; '#' starts a comment line."""
    lines = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if "=" not in line:
                raise BuildError(f"{path}:{number}: expected 'output.mp3 = text'")
            output, text = (part.strip() for part in line.split("=", 1))
            if not output.endswith(".mp3") or not text:
                raise BuildError(f"{path}:{number}: expected 'output.mp3 = text'")
            lines.append((output, text))
    return lines


def voice_rules(voices_file):
    return [Rule(output, "voice", 1, [], {"text": text, "voice": VOICE}, make_voice)
            for output, text in parse_voice_lines(voices_file)]


# --- Effects --------------------------------------------------------------------------------

def render_layers(layers, work, what, prefix="layer"):
    """Each layer is {"synth": [...sox synth args...], "effects": [...], "at": seconds}.
    Renders every layer, delayed by its "at", and mixes them into one WAV."""
    files = []
    for i, layer in enumerate(layers):
        path = os.path.join(work, f"{prefix}{i}.wav")
        args = SOX + ["-n", "-r", RATE, "-c", "1", "-b", "16", path,
                      "synth"] + [str(a) for a in layer["synth"]]
        args += [str(a) for a in layer.get("effects", [])]
        if layer.get("at", 0) > 0:
            args += ["pad", str(layer["at"])]
        run(args, what)
        files.append((path, layer.get("volume", 1.0)))
    mixed = os.path.join(work, f"{prefix}-mix.wav")
    if len(files) == 1:
        return files[0][0]
    args = SOX + ["-m"]
    for path, volume in files:
        args += ["-v", str(volume), path]
    run(args + [mixed], what)
    return mixed


def make_effect(rule, out, work):
    mixed = render_layers(rule.params["layers"], work, rule.output)
    final = os.path.join(work, "effect.wav")
    level(mixed, final, dict(EFFECT_LEVEL, **rule.params.get("level", {})), rule.output)
    encode_mp3(final, out, EFFECT_KBPS, rule.output)


def effect_rules(effects_module):
    return [Rule(output, "effect", 1, [], recipe, make_effect)
            for output, recipe in sorted(effects_module.EFFECTS.items())]


# --- Music ----------------------------------------------------------------------------------

NOTE_INDEX = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def note_hz(name):
    """'C4', 'F#3', 'Bb5' -> frequency (A4 = 440 Hz)."""
    letter, rest = name[0], name[1:]
    semitone = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * math.pow(2.0, (semitone + 12 * (octave - 4)) / 12.0)


def render_track(track, beat, work, what, name):
    """A track is {"instrument": {...}, "notes": [(note or None, beats), ...]}: a note is a
    pitch ("C5", "F#4"), a chord ("C4+E4+G4") or, for noise instruments, any mark ("x"); None is
    a rest. Notes are cut to their length with a short fade. Returns the WAV of the track."""
    inst = track["instrument"]
    pieces = []
    for i, (note, beats) in enumerate(track["notes"]):
        seconds = beats * beat
        path = os.path.join(work, f"{name}-{i}.wav")
        if note is None:
            args = SOX + ["-n", "-r", RATE, "-c", "1", "-b", "16", path, "trim", "0", f"{seconds:.4f}"]
            run(args, what)
        else:
            # A chord ("C4+E4+G4") is one voice per pitch, mixed.
            voices = []
            for j, pitch in enumerate(note.split("+")):
                voice = path if "+" not in note else os.path.join(work, f"{name}-{i}-{j}.wav")
                args = SOX + ["-n", "-r", RATE, "-c", "1", "-b", "16", voice, "synth", f"{seconds:.4f}",
                              inst["wave"]]
                if not inst["wave"].endswith("noise"):
                    args.append(f"{note_hz(pitch):.3f}")
                fade_out = min(inst.get("release", 0.08), seconds * 0.6)
                args += ["fade", "q", str(inst.get("attack", 0.01)), f"{seconds:.4f}", f"{fade_out:.4f}"]
                args += [str(a) for a in inst.get("effects", [])]
                run(args, what)
                voices.append(voice)
            if len(voices) > 1:
                run(SOX + ["-m"] + voices + [path], what)
        pieces.append(path)
    joined = os.path.join(work, f"{name}.wav")
    run(SOX + pieces + [joined], what)
    return joined


def make_music(rule, out, work):
    score = rule.params
    beat = 60.0 / score["tempo"]
    args = SOX + ["-m"]
    for name, track in sorted(score["tracks"].items()):
        args += ["-v", str(track.get("volume", 1.0)), render_track(track, beat, work, rule.output, name)]
    lengths = {name: sum(b for _, b in t["notes"]) for name, t in score["tracks"].items()}
    if len(set(lengths.values())) > 1:
        raise BuildError(f"{rule.output}: tracks differ in length (beats): {lengths}")
    mixed = os.path.join(work, "mix.wav")
    run(args + [mixed], rule.output)
    mastered = os.path.join(work, "mastered.wav")
    run(SOX + [mixed, mastered] + [str(a) for a in score.get("master", [])], rule.output)
    final = os.path.join(work, "music.wav")
    level(mastered, final, MUSIC_LEVEL, rule.output)
    encode_mp3(final, out, MUSIC_KBPS, rule.output)


def music_rules(music_module):
    return [Rule(output, "music", 1, [], score, make_music)
            for output, score in sorted(music_module.MUSIC.items())]
