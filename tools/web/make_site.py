#!/usr/bin/env python3
"""Assembles the web site: one folder that any static host serves as it is.

  tools/web/make_site.py --out SITE --page index.html --worker sw.js --manifest manifest.json
      --file NAME=PATH... [--promotion URL] [--privacy URL]

Every --file is published under a name with its content's hash ("salon.wasm" becomes
"salon.1f2e3d4c5b.wasm"), so a browser or a cache may keep it for ever and a new build never
mixes with an old one. The page is written with the map of plain to published names (in its
<script id="site-files"> element, with their sizes for the loading bar) and its src="NAME" and
href="NAME" attributes pointing at the
published names; the manifest template gives one manifest per language; the service worker
gets the list of files to keep offline, the files whose plain name ends in "-LANG.EXT" (a
language's voices) grouped by language. "site.json" holds the promotion server and privacy
page (both empty unless given: the game then asks nobody). Files of an earlier build that this
one does not have are removed. The page and the worker are written last, so a host serving
the folder while it is written never offers a page whose files are missing.

Each file a compressor shrinks (the program, the packs, the scripts, the page; not the
pictures and sounds, nor site.json, which the host may edit) gets precompressed copies beside
it for a server to send with their Content-Encoding: "X.gz" (gzip, no name and no time in its
header) and "X.br" (brotli, where Python has the brotli module, Debian's python3-brotli), so
the same inputs always give the same bytes.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import sys

HASH_CHARS = 10
PAGE = 'index.html'
WORKER = 'sw.js'
SETTINGS = 'site.json'
FILES_ELEMENT = re.compile(r'(<script id="site-files" type="application/json">)(.*?)(</script>)', re.S)
WORKER_LINE = re.compile(r'^const SITE = .*$', re.M)


try:
    import brotli
except ImportError:  # a site without .br copies: servers send gzip
    brotli = None

# The kinds of file worth compressing (pictures and sounds are compressed already).
COMPRESSIBLE = ('.js', '.wasm', '.data', '.html', '.webmanifest', '.json', '.css', '.svg', '.txt', '.xml')
# A copy must save at least this share of the file to be kept.
WORTH = 0.05


def compressed_copies(name, data):
    """{suffix: bytes}: the precompressed copies of `name` worth keeping."""
    if name == SETTINGS or not name.endswith(COMPRESSIBLE):
        return {}
    copies = {'.gz': gzip.compress(data, compresslevel=9, mtime=0)}
    if brotli is not None:
        copies['.br'] = brotli.compress(data, quality=11)
    return {suffix: c for suffix, c in copies.items() if len(c) <= len(data) * (1 - WORTH)}


def fail(message):
    sys.exit('make_site: ' + message)


def digest(data):
    return hashlib.sha256(data).hexdigest()[:HASH_CHARS]


def published_name(name, data):
    stem, dot, ext = name.rpartition('.')
    return '%s.%s.%s' % (stem, digest(data), ext) if dot else '%s.%s' % (name, digest(data))


def write(folder, name, data):
    """Writes `name`, then its compressed copies (a copy never older than its file); returns
    the names written."""
    written = [name]
    for suffix, copy in [('', data)] + sorted(compressed_copies(name, data).items()):
        path = os.path.join(folder, name + suffix)
        with open(path + '.tmp', 'wb') as f:
            f.write(copy)
        os.replace(path + '.tmp', path)
        if suffix:
            written.append(name + suffix)
    return written


def read(path, what):
    try:
        with open(path, 'rb') as f:
            return f.read()
    except OSError as e:
        fail('cannot read %s %s: %s' % (what, path, e.strerror))


def checked_url(value, option):
    if value and not re.match(r'^https?://[^/\s]+', value):
        fail('%s wants an http or https address, not %r' % (option, value))
    return value


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', required=True)
    parser.add_argument('--page', required=True)
    parser.add_argument('--worker', required=True)
    parser.add_argument('--manifest', required=True)
    parser.add_argument('--file', action='append', default=[], metavar='NAME=PATH')
    parser.add_argument('--promotion', default='')
    parser.add_argument('--privacy', default='')
    args = parser.parse_args()

    sources = {}
    for item in args.file:
        name, _, path = item.partition('=')
        if not name or not path or '/' in name or name in (PAGE, WORKER, SETTINGS):
            fail('--file wants NAME=PATH with a plain file name, not %r' % item)
        sources[name] = read(path, 'the site file')

    try:
        manifest = json.loads(read(args.manifest, 'the manifest template'))
        names = manifest.pop('names')
        languages = list(names)
    except (ValueError, KeyError, AttributeError) as e:
        fail('%s: not a manifest template with a "names" table (%s)' % (args.manifest, e))

    published = {name: published_name(name, data) for name, data in sources.items()}
    contents = {published[name]: data for name, data in sources.items()}
    for icon in manifest.get('icons', []):
        if icon.get('src') not in published:
            fail('%s: the icon %r is not one of the site files' % (args.manifest, icon.get('src')))
        icon['src'] = published[icon['src']]
    for language in languages:
        localized = dict(manifest, lang=language, **names[language])
        name = 'manifest-%s.webmanifest' % language
        data = (json.dumps(localized, ensure_ascii=False, indent=2) + '\n').encode()
        published[name] = published_name(name, data)
        contents[published[name]] = data

    # What the worker keeps: everything, a language's own files only for that language.
    grouping = re.compile(r'-(%s)\.[^.]+$' % '|'.join(map(re.escape, languages)))
    core, by_language = [], {language: [] for language in languages}
    for name in sorted(published):
        m = grouping.search(name)
        (by_language[m.group(1)] if m else core).append(published[name])
    core.append(SETTINGS)

    page = read(args.page, 'the page').decode()
    worker = read(args.worker, 'the service worker').decode()
    build = digest(json.dumps([sorted(published.items()), page, worker]).encode())
    if not FILES_ELEMENT.search(page):
        fail('%s has no <script id="site-files" type="application/json"> element' % args.page)
    sizes = {name: len(data) for name, data in sources.items()}
    listing = json.dumps({'build': build, 'files': published, 'sizes': sizes}, separators=(',', ':'), sort_keys=True)
    page = FILES_ELEMENT.sub(lambda m: m.group(1) + listing + m.group(3), page)
    page = re.sub(r'\b(src|href)="([^"/]+)"',
                  lambda m: '%s="%s"' % (m.group(1), published.get(m.group(2), m.group(2))), page)
    if not WORKER_LINE.search(worker):
        fail('%s has no "const SITE = ..." line for the list of files' % args.worker)
    site = json.dumps({'build': build, 'page': PAGE, 'settings': SETTINGS, 'core': core,
                       'languages': by_language}, separators=(',', ':'))
    worker = WORKER_LINE.sub(lambda m: 'const SITE = %s;' % site, worker, count=1)
    settings = {'promotion': checked_url(args.promotion, '--promotion'),
                'privacy': checked_url(args.privacy, '--privacy')}

    os.makedirs(args.out, exist_ok=True)
    keep = set()
    for name, data in contents.items():
        keep.update(write(args.out, name, data))
    keep.update(write(args.out, SETTINGS, (json.dumps(settings, indent=2) + '\n').encode()))
    keep.update(write(args.out, WORKER, worker.encode()))
    keep.update(write(args.out, PAGE, page.encode()))
    for name in os.listdir(args.out):
        path = os.path.join(args.out, name)
        if name not in keep and os.path.isfile(path):
            os.remove(path)
    copies = sum(1 for name in keep if name.endswith(('.gz', '.br')))
    print('make_site: %s: build %s, %d files and %d compressed copies%s' % (
        args.out, build, len(keep) - copies, copies, '' if brotli else ' (gzip only: no brotli module)'))


if __name__ == '__main__':
    main()
