"""How well a listener understands the voice lines: a speech recogniser (whisper) writes down
what it hears in each line, and the word error rate compares that with the line's text.

    model = Recogniser("openai/whisper-small", threads=2)
    heard = model.transcribe("resources/sounds/welcome.mp3", "en")   # "Welcome to the beauty salon!"
    word_error_rate("Welcome to the beauty salon!", heard)            # 0.0

Both texts are compared as lower-case words without punctuation (accents kept: "é" is a
different letter from "e" to a listener of French), so "Pick a colour!" and "pick a color" differ
only in the one word a listener also hears the same. A few spellings that sound alike
(SPELLINGS) count as the same word. The recogniser is told the language and decodes greedily, so
the same file gives the same words on every run."""

import os
import re
import subprocess
import tempfile
import unicodedata

WHISPER_RATE = 16000
# Silence put before and after every line before the recogniser hears it (the same for every
# voice, old and new). None: padding helped on some languages and hurt on others.
PAD_SECONDS = 0.0
# On a short unclear line whisper may go on writing a sentence nobody said, or repeat one word
# until it runs out of tokens ("la reine de la reine de ..."): it may write no more tokens than
# a fast speaker says in the line's time (a token is about half a word), the same rule for
# every voice, old and new.
TOKENS_AT_LEAST = 8
TOKENS_PER_SECOND = 8

# Spellings of one spoken word that a recogniser writes either way: counted as the same word.
SPELLINGS = {
    "en": {"color": "colour", "okay": "ok", "hooray": "hurray"},
    "es": {"guau": "guau", "wow": "guau", "uau": "guau"},
    "fr": {"waouh": "waouh", "wow": "waouh", "ouah": "waouh", "miam": "miam"},
    "de": {"juhu": "juhu", "wow": "wow"},
    "pt": {"uau": "uau", "wow": "uau", "oba": "oba"},
}


def words(text, language):
    """The words of `text` as a listener compares them: lower case, NFC, no punctuation."""
    text = unicodedata.normalize("NFC", text.lower())
    text = text.replace("’", "'")
    # a hyphen or apostrophe inside a word joins ("grown-up", "c'est", "Boas-vindas" stay one
    # word in French and Portuguese spelling alike); everything else not a letter or digit splits
    text = re.sub(r"(?<=\w)['-](?=\w)", "", text)
    found = re.findall(r"\w+", text)
    table = SPELLINGS.get(language, {})
    return [table.get(w, w) for w in found]


def word_error_rate(expected, heard, language="en"):
    """(substitutions + deletions + insertions) / words expected, by edit distance on words."""
    ref, hyp = words(expected, language), words(heard, language)
    if not ref:
        return 0.0 if not hyp else 1.0
    previous = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        current = [i] + [0] * len(hyp)
        for j, h in enumerate(hyp, 1):
            current[j] = min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (r != h))
        previous = current
    return previous[-1] / len(ref)


class Recogniser:
    """Whisper from the model hub (transformers and torch), run on the CPU with few threads."""

    def __init__(self, model_name, threads=2):
        try:
            import torch
            from transformers import WhisperForConditionalGeneration, WhisperProcessor
        except ImportError as e:
            raise RuntimeError(f"the speech recogniser needs torch and transformers ({e}); "
                               "tools/deps.sh assets installs them") from e
        torch.set_num_threads(threads)
        self._torch = torch
        self.processor = WhisperProcessor.from_pretrained(model_name)
        self.model = WhisperForConditionalGeneration.from_pretrained(model_name)
        self.model.eval()
        self.name = model_name

    def transcribe(self, path, language, pad=None):
        samples = decode(path)
        pad = PAD_SECONDS if pad is None else pad
        if pad:
            import numpy
            silence = numpy.zeros(int(pad * WHISPER_RATE), dtype="float32")
            samples = numpy.concatenate([silence, samples, silence])
        features = self.processor(samples, sampling_rate=WHISPER_RATE, return_tensors="pt").input_features
        with self._torch.no_grad():
            ids = self.model.generate(features, language=language, task="transcribe", num_beams=1,
                                      do_sample=False, max_new_tokens=token_limit(len(samples) / WHISPER_RATE))
        return self.processor.batch_decode(ids, skip_special_tokens=True)[0].strip()


def token_limit(seconds):
    """The most tokens the recogniser may write for a line of `seconds`."""
    return min(64, TOKENS_AT_LEAST + int(TOKENS_PER_SECOND * seconds))


def decode(path):
    """The sound file as 16 kHz mono float samples (sox decodes it)."""
    import numpy
    with tempfile.TemporaryDirectory() as work:
        raw = os.path.join(work, "line.raw")
        subprocess.run(["sox", "-V1", path, "-r", str(WHISPER_RATE), "-c", "1", "-b", "16", "-e", "signed-integer",
                        "-t", "raw", raw], check=True, capture_output=True)
        with open(raw, "rb") as f:
            data = f.read()
    return numpy.frombuffer(data, dtype="<i2").astype("float32") / 32768.0


# --- The table of the pack -------------------------------------------------------------------

# What the voices must reach (the pack check in tests/game/voices reads the table and holds
# them to it): each language's word error rate at most MAX_LANGUAGE_WER, no line worse than
# MAX_LINE_WER (at least half of it right), and every language better than its old voice.
MAX_LANGUAGE_WER = 0.15
MAX_LINE_WER = 0.5
COLUMNS = ["language", "sound", "fnv1a64", "words", "wer", "text", "heard"]


def fnv1a64(path):
    """The FNV-1a hash (64 bits) of a file, in hex: the pack check computes the same."""
    h = 0xcbf29ce484222325
    with open(path, "rb") as f:
        for byte in f.read():
            h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def read_table(path):
    """{(language, sound): row} of a transcript table (tab-separated, a header line)."""
    rows = {}
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split("\t")))
            rows[(row["language"], row["sound"])] = row
    return rows


def write_table(path, rows):
    """Writes the rows, each with its words and word error rate worked out (for the pack check)."""
    for row in rows.values():
        row["words"] = str(len(words(row["text"], row["language"])))
        row["wer"] = f"{word_error_rate(row['text'], row['heard'], row['language']):.4f}"
    with open(path, "w", encoding="utf-8") as f:
        f.write("\t".join(COLUMNS) + "\n")
        for key in sorted(rows):
            f.write("\t".join(rows[key][c] for c in COLUMNS) + "\n")


def language_wer(rows, language):
    """Word errors over words said, for all of one language's lines."""
    errors = said = 0
    for row in rows:
        n = len(words(row["text"], language))
        errors += word_error_rate(row["text"], row["heard"], language) * n
        said += n
    return errors / said if said else 0.0


def transcribe_pack(lines, resources, table_path, model_name, threads, log=print):
    """Brings the table of the pack's transcripts up to date: every line ({(language, sound):
    (text, path relative to resources)}) whose file or text is not the one transcribed is heard
    again; lines that are gone leave the table. Returns the table's rows."""
    table = read_table(table_path)
    rows, todo = {}, []
    for key, (text, relative) in sorted(lines.items()):
        digest = fnv1a64(os.path.join(resources, relative))
        known = table.get(key)
        if known and known["fnv1a64"] == digest and known["text"] == text:
            rows[key] = known
        else:
            todo.append((key, text, relative, digest))
    if todo:
        log(f"listening: {len(todo)} voice lines to transcribe with {model_name}")
        recogniser = Recogniser(model_name, threads)
        for i, (key, text, relative, digest) in enumerate(todo, 1):
            heard = recogniser.transcribe(os.path.join(resources, relative), key[0])
            rows[key] = {"language": key[0], "sound": key[1], "fnv1a64": digest, "text": text,
                         "heard": " ".join(heard.split())}
            if i % 20 == 0:
                log(f"listening: {i} of {len(todo)}")
                write_table(table_path, rows | {k: v for k, v in table.items() if k not in rows and k in lines})
    write_table(table_path, rows)
    return rows


def read_whole_game(path):
    """[(language, sound)] of tools/assets/whole-game's list, in the order the game spoke them."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        rows = [dict(zip(header, line.rstrip("\n").split("\t"))) for line in f if line.strip()]
    return [(r["language"], r["sound"]) for r in sorted(rows, key=lambda r: (r["language"], int(r["order"])))]


def whole_game_section(whole_game, new_rows, languages):
    """The whole game as it was heard, one language after the other: what was said, what the
    recogniser wrote down, and the word error rate over the game's lines."""
    out = ["", "## The whole game, heard", "",
           "`tools/assets/whole-game` plays `tools/demo/whole-game.script` (the make-up, grooming,",
           "activity 3 and the kitchen, as a child goes through them) with the headless runner in each",
           "language and keeps the voice lines it spoke, in order; here is what the recogniser heard of",
           "each, so the game can be read through as a listener hears it.", "",
           "| language | lines spoken | word error rate over the game | lines over 50 % |", "|---|---|---|---|"]
    for code in languages:
        played = [new_rows[k] for k in whole_game if k[0] == code and k in new_rows]
        if not played:
            continue
        bad = sum(1 for r in played if word_error_rate(r["text"], r["heard"], code) > MAX_LINE_WER)
        out.append(f"| {code} | {len(played)} | {language_wer(played, code):.1%} | {bad} |")
    cell = lambda t: t.replace("|", "\\|")
    for code in languages:
        played = [(k[1], new_rows[k]) for k in whole_game if k[0] == code and k in new_rows]
        if not played:
            continue
        out += ["", f"### {code}", "", "| # | said | heard | WER |", "|---|---|---|---|"]
        out += [f"| {i} | {cell(r['text'])} | {cell(r['heard'])} | {word_error_rate(r['text'], r['heard'], code):.0%} |"
                for i, (_, r) in enumerate(played, 1)]
    return out


def write_report(doc_path, new_rows, old_rows, languages, model_name, old_voices, new_voices, whole_game=(),
                 licences=()):
    """docs/: per language the word error rate of the old voices and the new, then every line."""
    out = ["# How well the voice lines are understood", "",
           f"Every voice line of the pack, heard by the speech recogniser `{model_name}` (told the",
           "line's language, greedy decoding) and compared with the line's text: the word error rate",
           "(words substituted, left out or added, over the words of the line; see",
           "`tools/assets/lib/intelligibility.py`). Both texts are compared as lower-case words without",
           "punctuation, an apostrophe or hyphen inside a word joining it, digits as they are; the old",
           "voices and the new are measured the same way. The recogniser may write at most",
           f"{TOKENS_AT_LEAST} + {TOKENS_PER_SECOND} tokens a second of the line (on an unclear cheer whisper otherwise goes on",
           "repeating a word: \"Réussi !\" of the old French voice was heard as \"A la reine de la reine",
           "de ...\", 4800 %); no silence is added (0.5 s of it helped French and hurt Portuguese).",
           "Written by `tools/assets/build`; the pack check (`tests/game/voices`) holds every language",
           "to better than its old voice, and the languages a neural voice speaks to the targets: at",
           f"most {MAX_LANGUAGE_WER:.0%} per language, no line above {MAX_LINE_WER:.0%}. The languages espeak-ng speaks (no",
           "neural voice for them in the model cache) do not reach the targets: on a synthetic voice",
           "the recogniser often hears something else, and on a short unclear line it makes up words,",
           "which is why a rate can pass 100 %.", "",
           "| language | old voice | old WER | new voice | new WER | lines | lines over 50 % |",
           "|---|---|---|---|---|---|---|"]
    for code in languages:
        new = [r for (c, _), r in sorted(new_rows.items()) if c == code]
        old = [r for (c, _), r in sorted(old_rows.items()) if c == code]
        bad = sum(1 for r in new if word_error_rate(r["text"], r["heard"], code) > MAX_LINE_WER)
        old_wer = f"{language_wer(old, code):.1%}" if old else "-"
        out.append(f"| {code} | {old_voices.get(code, '-')} | {old_wer} | {new_voices[code]} | "
                   f"{language_wer(new, code):.1%} | {len(new)} | {bad} |")
    if licences:
        out += ["", "## The voices and their licences", ""] + [f"- {text}" for text in licences]
    out += ["", "## Every line", "",
            "| language | sound | text | heard (new voice) | WER | heard (old voice) | old WER |",
            "|---|---|---|---|---|---|---|"]
    for (code, sound), row in sorted(new_rows.items(), key=lambda kv: (languages.index(kv[0][0]), kv[0][1])):
        old = old_rows.get((code, sound))
        cell = lambda t: t.replace("|", "\\|")
        out.append(f"| {code} | {sound} | {cell(row['text'])} | {cell(row['heard'])} | "
                   f"{word_error_rate(row['text'], row['heard'], code):.0%} | "
                   + (f"{cell(old['heard'])} | {word_error_rate(old['text'], old['heard'], code):.0%} |"
                      if old else "- | - |"))
    if whole_game:
        out += whole_game_section(whole_game, new_rows, languages)
    with open(doc_path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
