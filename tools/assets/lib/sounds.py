"""Sounds: voice lines spoken by piper's neural voice (English) or espeak-ng, effects and music
synthesised with sox, all encoded to mono MP3 with lame. Everything is made at 22050 Hz with sox's repeatable random numbers and
no dither, so the same recipe gives the same bytes."""

import array
import hashlib
import math
import os
import re
import shutil
import sys
import threading
import wave

import loudness

from pack import BuildError, Rule, run

RATE = "22050"
SOX = ["sox", "-R", "-D", "-V1"]

VOICE_KBPS = 32
EFFECT_KBPS = 40
MUSIC_KBPS = 48

# Loudness targets of effects and music (RMS level in dB below full scale) and the highest
# peak allowed: effects a little under the voices, music well under both.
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

# The narrator of each language the game speaks. English is a neural voice of piper
# (rhasspy/piper-voices on the model hub): en_GB-cori-high, a warm woman's reading voice, told
# slower than its own pace (length_scale over 1 is slower) for a small child. Its model file is
# pinned by its SHA-256, and every line is made with a fresh session seeded the same, so the
# same text gives the same bytes. The model hub's cache has no piper voice for Spanish, French,
# German or Portuguese: they are espeak-ng's female variant, slower and a little higher than its
# default, with the words it says wrong mended by SAY_AS. A missing tool or model stops the
# build; no other voice stands in.
PIPER_VOICES = {
    "en_GB-cori-high": {
        "repo": "rhasspy/piper-voices",
        "path": "en/en_GB/cori/high/en_GB-cori-high.onnx",
        "sha256": "470b4dd634c98f8a4850d7626ffc3dfc90774628eeef6605a6dd8f88f30a5903",
    },
}
PIPER_SEED = 20260104
PIPER_THREADS = 2
# length_scale over 1 is slower; noise_w is the randomness of the sounds' lengths, kept low so a
# short cheer never gets a long pause inside it; noise is the voice's own texture.
# A cheer of one or two words ("Super!", "Well done!") comes between two steps, often with
# about a second before the next line: it is said nearer the voice's own pace ("cheer"), the
# instructions slower.
CHEER_WORDS = 2
ENGLISH = {"synth": "piper", "voice": "en_GB-cori-high", "length_scale": 1.12, "noise": 0.6, "noise_w": 0.3,
           "cheer": {"length_scale": 0.95}}
LANGUAGES = {
    "es": {"synth": "espeak-ng", "voice": "es+f3", "speed": 125, "pitch": 60, "cheer": {"speed": 165}},
    "fr": {"synth": "espeak-ng", "voice": "fr+narrator", "speed": 125, "pitch": 60, "cheer": {"speed": 155}},
    "de": {"synth": "espeak-ng", "voice": "de+narrator", "speed": 125, "pitch": 60, "cheer": {"speed": 145}},
    "pt": {"synth": "espeak-ng", "voice": "pt-br+narrator", "speed": 125, "pitch": 60},
}
# Words espeak-ng says wrong, and what it is given instead: espeak's own phonemes in [[ ]]
# (its phoneme mnemonics of that language) or a respelling. Whole words, as written in the
# line; the line's text (what the child should hear, and what the recogniser is checked
# against) stays as it is.
SAY_AS = {
    "de": {
        "Wow": "[[v'aU]]",               # not [vo:f]
        "Juhu": "[[ju:h'u:]]",           # with its h
        "Erwachsenen": "[[Erv'aks@n@n]]",  # chs is [ks], not [x]
    },
    "fr": {
        "ciseaux": "[[siz'o]]",          # no liaison into the "et" after it
    },
    "pt": {
        # no vowel after the r before a consonant (espeak says "cor-e-te")
        "corte": "[[k'OhtSi]]",
        "Perfeito": "[[peh'feItU]]",
        "Aperte": "[[ap'EhtSi]]",
    },
}
# espeak-ng voice variants of this pack (sounds/espeak/), put beside espeak-ng's own.
ESPEAK_VARIANTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "sounds", "espeak")
# Where the lines of a language other than English go in the pack: the game puts this folder
# in front of its search path, so a line keeps its sound name in every language.
LANGUAGE_FOLDER = "languages/{code}/"

# The pause between the parts of a line split at its commas, so a small child hears each part.
COMMA_PAUSE = 0.25
# Every line at the same perceived loudness (LUFS, see loudness.py), its peak kept under -1 dB.
VOICE_LOUDNESS = -18.0
VOICE_PEAK = -1.0
# The synthesiser's silence is trimmed where the sound first and last rises above this level
# below the part's peak, less a margin: low enough that a soft first or last consonant ("p",
# "f", "s") is sound, not silence.
TRIM_BELOW_PEAK_DB = 45.0
TRIM_MARGIN = 0.02
CUT_OFF_FADE = 0.03


def say_as(text, code):
    table = SAY_AS.get(code, {})
    if not table:
        return text
    def mend(match):
        return table.get(match.group(0), match.group(0))
    return re.sub(r"\w+", mend, text)


_piper_lock = threading.Lock()


def piper_model(name, what):
    """The local path of piper voice `name` (downloaded from the model hub once), checked
    against its pinned hash; the build stops when it cannot be had."""
    voice = PIPER_VOICES[name]
    try:
        from huggingface_hub import hf_hub_download
    except ImportError:
        raise BuildError(f"{what}: the piper voice {name} needs huggingface_hub and piper-tts "
                         "(tools/deps.sh assets installs them)")
    try:
        model = hf_hub_download(voice["repo"], voice["path"])
        hf_hub_download(voice["repo"], voice["path"] + ".json")
    except Exception as e:  # the hub's errors have many types; any of them stops the build
        raise BuildError(f"{what}: cannot download the piper voice {voice['repo']}/{voice['path']}: {e}")
    h = hashlib.sha256()
    with open(model, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    if h.hexdigest() != voice["sha256"]:
        raise BuildError(f"{what}: {model} is not the pinned piper voice {name} (sha256 {h.hexdigest()})")
    return model


def piper_speak(voice, text, wav, what):
    try:
        import onnxruntime
        from piper import PiperVoice
        from piper.config import SynthesisConfig
    except ImportError:
        raise BuildError(f"{what}: piper-tts is not installed (tools/deps.sh assets installs it)")
    model = piper_model(voice["voice"], what)
    with _piper_lock:
        # The voice draws noise: seeded afresh, on a fresh session, for every part.
        onnxruntime.set_seed(PIPER_SEED)
        loaded = PiperVoice.load(model)
        options = onnxruntime.SessionOptions()
        options.intra_op_num_threads = PIPER_THREADS
        options.inter_op_num_threads = 1
        loaded.session = onnxruntime.InferenceSession(model, sess_options=options, providers=["CPUExecutionProvider"])
        with wave.open(wav, "wb") as out:
            loaded.synthesize_wav(text, out, syn_config=SynthesisConfig(
                length_scale=voice["length_scale"], noise_scale=voice["noise"], noise_w_scale=voice["noise_w"]))


def espeak_data(work, what):
    """A data folder for espeak-ng in `work`: its installed data, with this pack's own voice
    variants (ESPEAK_VARIANTS) beside its own, for ESPEAK_DATA_PATH."""
    installed = run(["espeak-ng", "--version"], what).split("Data at:")[-1].strip()
    if not os.path.isdir(os.path.join(installed, "voices", "!v")):
        raise BuildError(f"{what}: espeak-ng's data is not at {installed}")
    root = os.path.join(work, "espeak")
    data = os.path.join(root, "espeak-ng-data")
    if os.path.isdir(data):
        return root
    variants = os.path.join(data, "voices", "!v")
    os.makedirs(variants)
    for name in os.listdir(installed):
        if name != "voices":
            os.symlink(os.path.join(installed, name), os.path.join(data, name))
    for name in os.listdir(os.path.join(installed, "voices")):
        if name != "!v":
            os.symlink(os.path.join(installed, "voices", name), os.path.join(data, "voices", name))
    for name in os.listdir(os.path.join(installed, "voices", "!v")):
        os.symlink(os.path.join(installed, "voices", "!v", name), os.path.join(variants, name))
    for name in os.listdir(ESPEAK_VARIANTS):
        shutil.copyfile(os.path.join(ESPEAK_VARIANTS, name), os.path.join(variants, name))
    return root


def speak(voice, text, wav, what, code="en"):
    """One part of a line, as the synthesiser says it, into `wav`."""
    if voice["synth"] == "piper":
        piper_speak(voice, text, wav, what)
    else:
        gap = ["-g", str(voice["gap"])] if voice.get("gap") else []
        env = dict(os.environ, ESPEAK_DATA_PATH=espeak_data(os.path.dirname(wav), what))
        run(["espeak-ng", "-v", voice["voice"], "-s", str(voice["speed"]), "-p", str(voice["pitch"])] + gap +
            ["-w", wav, say_as(text, code)], what, env=env)


def trim_silence(raw, out, what, fade_cut_off=False):
    """`raw` without the synthesiser's silence at both ends (see TRIM_BELOW_PEAK_DB), resampled."""
    with wave.open(raw, "rb") as w:
        if w.getsampwidth() != 2:
            raise BuildError(f"{what}: {raw} is not 16-bit")
        rate, channels = w.getframerate(), w.getnchannels()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        samples.byteswap()
    samples = samples[::channels]
    peak = max((abs(v) for v in samples), default=0)
    if peak == 0:
        raise BuildError(f"{what}: the synthesiser said nothing")
    floor = peak * 10 ** (-TRIM_BELOW_PEAK_DB / 20)
    first = next(i for i, v in enumerate(samples) if abs(v) > floor)
    last = len(samples) - next(i for i, v in enumerate(reversed(samples)) if abs(v) > floor)
    margin = int(TRIM_MARGIN * rate)
    start, end = max(0, first - margin), min(len(samples), last + margin)
    # A synthesiser that stops in the middle of a sound (espeak-ng's Klatt voice can end a
    # vowel at full strength) would click: that sound dies away over its last moment instead.
    tail = samples[max(0, last - int(0.005 * rate)):last]
    fade = (["fade", "t", "0", "-0", str(CUT_OFF_FADE)]
            if fade_cut_off and max((abs(v) for v in tail), default=0) > peak * 10 ** (-30 / 20) else [])
    run(SOX + [raw, "-r", RATE, "-c", "1", "-b", "16", out, "trim", f"{start}s", f"{end - start}s"] + fade, what)


def comma_parts(text):
    """'Hi, little chef!' -> ['Hi,', 'little chef!']: each part is spoken alone, a pause between."""
    parts, part = [], ""
    for word in text.split():
        part = f"{part} {word}" if part else word
        if word.endswith(","):
            parts.append(part)
            part = ""
    if part:
        parts.append(part)
    return parts


def make_voice(rule, out, work):
    text = rule.params["text"]
    voice = rule.params["voice"]
    # words, not the marks French sets apart ("Bon travail !" is two words)
    if sum(1 for w in text.split() if any(c.isalnum() for c in w)) <= CHEER_WORDS:
        voice = dict(voice, **voice.get("cheer", {}))
    pieces = []
    for i, part in enumerate(comma_parts(text)):
        raw = os.path.join(work, f"raw{i}.wav")
        speak(voice, part, raw, rule.output, rule.params.get("language", "en"))
        piece = os.path.join(work, f"part{i}.wav")
        trim_silence(raw, piece, rule.output, fade_cut_off=voice["synth"] == "espeak-ng")
        if pieces:
            pause = os.path.join(work, f"pause{i}.wav")
            run(SOX + ["-n", "-r", RATE, "-c", "1", "-b", "16", pause, "trim", "0", str(COMMA_PAUSE)], rule.output)
            pieces.append(pause)
        pieces.append(piece)
    shaped = os.path.join(work, "voice.wav")
    # even out loud and soft syllables, then a short breath of room at both ends
    run(SOX + pieces + [shaped, "compand", "0.01,0.15", "-70,-70,-40,-24,-20,-12,0,-6", "-4",
                        "highpass", "80", "pad", "0.03", "0.03"], rule.output)
    levelled = os.path.join(work, "levelled.wav")
    level_voice(shaped, levelled, rule.output)
    encode_mp3(levelled, out, VOICE_KBPS, rule.output)
    # The encoder's low pass takes more from some voices than from others: measure what the
    # game will decode and make up the difference once.
    decoded = os.path.join(work, "decoded.wav")
    run(SOX + [out, "-b", "16", decoded], rule.output)
    off = VOICE_LOUDNESS - loudness.wav_loudness(decoded)
    if abs(off) > 0.05:
        corrected = os.path.join(work, "corrected.wav")
        run(SOX + [levelled, corrected, "gain", f"{off:.2f}"], rule.output)
        encode_mp3(corrected, out, VOICE_KBPS, rule.output)


def level_voice(wav, out, what):
    """Brings a line to VOICE_LOUDNESS; a peak that would pass VOICE_PEAK is limited instead of
    lowering the whole line, so every line keeps the same loudness."""
    _, peak = measure(wav, what)
    gain = VOICE_LOUDNESS - loudness.wav_loudness(wav)
    if peak + gain <= VOICE_PEAK:
        run(SOX + [wav, out, "gain", f"{gain:.2f}"], what)
        return
    limited = out + ".limited.wav"
    run(SOX + [wav, limited, "gain", f"{gain:.2f}", "compand", "0.002,0.08",
               f"{VOICE_PEAK - 6:.1f},{VOICE_PEAK - 6:.1f},0,{VOICE_PEAK - 1:.1f}", "0", "-6", "0.002"], what)
    # The limiter took a little of the loudness: give it back, under the peak.
    gain = VOICE_LOUDNESS - loudness.wav_loudness(limited)
    _, peak = measure(limited, what)
    run(SOX + [limited, out, "gain", f"{min(gain, VOICE_PEAK - peak):.2f}"], what)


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


def voice_rules(english_files, translation_files):
    """The English lines of `english_files`, and each language's of `translation_files`
    ({"de": path}), which must say every English line and no other."""
    english = {}
    for path in english_files:
        for output, text in parse_voice_lines(path):
            english[output] = text
    rules = [Rule(output, "voice", 3, [], {"text": text, "voice": ENGLISH, "language": "en"}, make_voice)
             for output, text in english.items()]
    for code, path in sorted(translation_files.items()):
        if code not in LANGUAGES:
            raise BuildError(f"{path}: no voice for the language '{code}' (see LANGUAGES in lib/sounds.py)")
        lines = dict(parse_voice_lines(path))
        missing = sorted(set(english) - set(lines))
        extra = sorted(set(lines) - set(english))
        if missing or extra:
            raise BuildError(f"{path}: " + "; ".join(
                ([f"missing {', '.join(missing)}"] if missing else []) +
                ([f"not an English line: {', '.join(extra)}"] if extra else [])))
        folder = LANGUAGE_FOLDER.format(code=code)
        variants = sorted(os.path.join(ESPEAK_VARIANTS, n) for n in os.listdir(ESPEAK_VARIANTS))
        rules += [Rule(folder + output, "voice", 3, variants if LANGUAGES[code]["synth"] == "espeak-ng" else [],
                       {"text": text, "voice": LANGUAGES[code], "language": code, "say_as": SAY_AS.get(code, {})},
                       make_voice)
                  for output, text in sorted(lines.items())]
    return rules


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
