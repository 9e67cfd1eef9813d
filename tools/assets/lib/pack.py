"""The incremental, deterministic builder of the asset pack.

Every file of resources/ that the pipeline makes comes from one Rule: an output path (relative
to resources/), the source files it reads, the parameters of its recipe, and a function that
writes the output. A rule's stamp is a hash of its kind, its recipe version, its parameters and
the contents of its sources. pack.lock (beside the build script, committed with the pack)
records the stamp and the output's own hash for every output, so a build redoes exactly the
rules whose stamp changed or whose output was removed or edited by hand, and removes outputs
whose rule is gone.
"""

import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

LOCK_VERSION = 1


class BuildError(Exception):
    """A tool failed or a source is broken; the message says which output and why."""


class Rule:
    def __init__(self, output, kind, version, sources, params, make):
        self.output = output        # path relative to resources/, with '/' separators
        self.kind = kind            # "picture", "voice", "effect", "music", "scene"...
        self.version = version      # bump when the recipe itself changes
        self.sources = sources      # absolute paths of the files the rule reads
        self.params = params        # JSON-able recipe parameters
        self.make = make            # make(rule, output_path, work_dir) writes the output

    def stamp(self):
        h = hashlib.sha256()
        h.update(json.dumps([self.kind, self.version, self.params], sort_keys=True).encode())
        for src in sorted(self.sources):
            h.update(os.path.basename(src).encode())
            with open(src, "rb") as f:
                h.update(hashlib.sha256(f.read()).digest())
        return h.hexdigest()


def file_hash(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def run(args, what, stderr_too=False, env=None):
    """Runs one tool; a failure names the output being made and the command. Returns what the
    tool printed (with its error output too when `stderr_too`)."""
    result = subprocess.run(args, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise BuildError(f"{what}: '{' '.join(args)}' failed ({result.returncode}): "
                         f"{result.stderr.strip() or result.stdout.strip()}")
    return result.stdout + (result.stderr if stderr_too else "")


def tool_versions(tools):
    versions = {}
    for tool, flag in tools:
        path = shutil.which(tool)
        if not path:
            versions[tool] = None
            continue
        out = subprocess.run([tool, flag], capture_output=True, text=True)
        text = (out.stdout or out.stderr).strip().splitlines()
        versions[tool] = text[0] if text else "?"
    return versions


class Pack:
    def __init__(self, resources_dir, lock_path):
        self.resources = resources_dir
        self.lock_path = lock_path
        self.lock = {"version": LOCK_VERSION, "tools": {}, "outputs": {}}
        if os.path.exists(lock_path):
            with open(lock_path) as f:
                loaded = json.load(f)
            if loaded.get("version") == LOCK_VERSION:
                self.lock = loaded

    def save_lock(self):
        tmp = self.lock_path + ".tmp"
        with open(tmp, "w") as f:
            json.dump(self.lock, f, indent=1, sort_keys=True)
            f.write("\n")
        os.replace(tmp, self.lock_path)

    def out_of_date(self, rule):
        entry = self.lock["outputs"].get(rule.output)
        path = os.path.join(self.resources, rule.output)
        if not entry or not os.path.exists(path):
            return True
        return entry.get("stamp") != rule.stamp() or entry.get("hash") != file_hash(path)

    def build(self, rules, force=False, jobs=None, check_only=False, log=print):
        """Brings resources/ up to date with `rules`. Returns the outputs that were (or, with
        check_only, would be) made or removed."""
        outputs = [r.output for r in rules]
        duplicates = {o for o in outputs if outputs.count(o) > 1}
        if duplicates:
            raise BuildError(f"several rules make {sorted(duplicates)}")
        todo = [r for r in rules if force or self.out_of_date(r)]
        stale = sorted(set(self.lock["outputs"]) - set(outputs))
        if check_only:
            return [r.output for r in todo] + stale

        for output in stale:
            path = os.path.join(self.resources, output)
            if os.path.exists(path):
                os.remove(path)
            del self.lock["outputs"][output]
            log(f"removed  {output}")

        def make_one(rule):
            final = os.path.join(self.resources, rule.output)
            os.makedirs(os.path.dirname(final), exist_ok=True)
            with tempfile.TemporaryDirectory(prefix="salon-pack-") as work:
                tmp_out = os.path.join(work, "out" + os.path.splitext(rule.output)[1])
                rule.make(rule, tmp_out, work)
                if not os.path.exists(tmp_out):
                    raise BuildError(f"{rule.output}: the recipe wrote nothing")
                shutil.move(tmp_out, final)
            return rule

        failures = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs or os.cpu_count()) as pool:
            futures = {pool.submit(make_one, r): r for r in sorted(todo, key=lambda r: r.output)}
            for future in concurrent.futures.as_completed(futures):
                rule = futures[future]
                try:
                    future.result()
                except BuildError as e:
                    failures.append(str(e))
                    continue
                path = os.path.join(self.resources, rule.output)
                self.lock["outputs"][rule.output] = {
                    "kind": rule.kind, "stamp": rule.stamp(), "hash": file_hash(path),
                    "bytes": os.path.getsize(path)}
                log(f"made     {rule.output} ({os.path.getsize(path)} bytes)")
        self.save_lock()
        if failures:
            raise BuildError("\n".join(sorted(failures)))
        return [r.output for r in todo] + stale
