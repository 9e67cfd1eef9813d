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

# Spellings of one spoken word that a recogniser writes either way: counted as the same word.
SPELLINGS = {
    "en": {"color": "colour", "yummy": "yummy", "okay": "ok", "grownup": "grown-up"},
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

    def transcribe(self, path, language):
        samples = decode(path)
        features = self.processor(samples, sampling_rate=WHISPER_RATE, return_tensors="pt").input_features
        with self._torch.no_grad():
            ids = self.model.generate(features, language=language, task="transcribe", num_beams=1,
                                      do_sample=False, max_new_tokens=64)
        return self.processor.batch_decode(ids, skip_special_tokens=True)[0].strip()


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
