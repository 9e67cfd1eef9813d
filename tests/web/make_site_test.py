#!/usr/bin/env python3
"""Checks of the site builder (tools/web/make_site.py) on a small made-up site: published names,
the page's references, the worker's lists per language, site.json, the compressed copies (the
same bytes from the same inputs), the old build's files removed, and the refusals with their
messages."""
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), '..', '..'))
BUILDER = os.path.join(ROOT, 'tools', 'web', 'make_site.py')
PAGE = '''<!doctype html><html><head><link rel="icon" href="icon.png"></head><body>
<script id="site-files" type="application/json">{}</script>
<script src="app.js"></script><script src="https://elsewhere.example/x.js"></script></body></html>
'''
WORKER = "'use strict';\nconst SITE = {build: 'unbuilt'};\nself.addEventListener('fetch', () => {});\n"
MANIFEST = {'display': 'fullscreen', 'icons': [{'src': 'icon.png', 'sizes': '192x192'}],
            'names': {'en': {'name': 'Salon', 'short_name': 'Salon'}, 'de': {'name': 'Salon DE', 'short_name': 'Salon'}}}


def brotli_module():
    try:
        import brotli
        return brotli
    except ImportError:
        return None


class MakeSiteTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        d = self.dir.name
        self.sources = {}
        for name, text in [('app.js', 'var a = 1;\n'), ('icon.png', 'png'), ('pack.data', 'pack'),
                           ('voices-de.data', 'de'), ('voices-xx.data', 'xx')]:
            self.sources[name] = os.path.join(d, name)
            with open(self.sources[name], 'w') as f:
                f.write(text)
        self.write('index.html', PAGE)
        self.write('sw.js', WORKER)
        self.write('manifest.json', json.dumps(MANIFEST))
        self.out = os.path.join(d, 'site')

    def write(self, name, text):
        with open(os.path.join(self.dir.name, name), 'w') as f:
            f.write(text)

    def build(self, *extra, files=None):
        files = self.sources if files is None else files
        args = [sys.executable, BUILDER, '--out', self.out, '--page', os.path.join(self.dir.name, 'index.html'),
                '--worker', os.path.join(self.dir.name, 'sw.js'), '--manifest', os.path.join(self.dir.name, 'manifest.json')]
        args += [a for n, p in files.items() for a in ('--file', '%s=%s' % (n, p))] + list(extra)
        return subprocess.run(args, capture_output=True, text=True)

    def read(self, name):
        with open(os.path.join(self.out, name)) as f:
            return f.read()

    def test_site(self):
        done = self.build('--promotion=https://promo.example/p', '--privacy=https://promo.example/privacy.html')
        self.assertEqual(done.returncode, 0, done.stderr)
        page = self.read('index.html')
        listing = json.loads(re.search(r'<script id="site-files" type="application/json">(.*?)</script>', page).group(1))
        files = listing['files']
        self.assertRegex(files['app.js'], r'^app\.[0-9a-f]{10}\.js$')
        self.assertRegex(files['manifest-de.webmanifest'], r'^manifest-de\.[0-9a-f]{10}\.webmanifest$')
        self.assertIn('src="%s"' % files['app.js'], page)
        self.assertIn('href="%s"' % files['icon.png'], page)
        self.assertIn('src="https://elsewhere.example/x.js"', page)
        site = json.loads(re.search(r'^const SITE = (.*);$', self.read('sw.js'), re.M).group(1))
        self.assertEqual(site['build'], listing['build'])
        self.assertEqual(site['languages']['de'], [files['manifest-de.webmanifest'], files['voices-de.data']])
        self.assertEqual(site['languages']['en'], [files['manifest-en.webmanifest']])
        self.assertIn(files['voices-xx.data'], site['core'])
        self.assertIn(files['pack.data'], site['core'])
        self.assertIn('site.json', site['core'])
        manifest = json.loads(self.read(files['manifest-de.webmanifest']))
        self.assertEqual((manifest['lang'], manifest['name'], manifest['icons'][0]['src']), ('de', 'Salon DE', files['icon.png']))
        self.assertEqual(json.loads(self.read('site.json')),
                         {'promotion': 'https://promo.example/p', 'privacy': 'https://promo.example/privacy.html'})
        self.assertEqual(listing['sizes'], {name: os.path.getsize(path) for name, path in self.sources.items()})
        # Copies of what compression shrinks (not the tiny script, the picture or site.json).
        copied = [files['manifest-de.webmanifest'], files['manifest-en.webmanifest'], 'index.html', 'sw.js']
        suffixes = ['.gz'] + (['.br'] if brotli_module() else [])
        self.assertEqual(sorted(os.listdir(self.out)), sorted(
            list(files.values()) + ['index.html', 'sw.js', 'site.json'] + [n + x for n in copied for x in suffixes]))
        for name in copied:
            with open(os.path.join(self.out, name), 'rb') as f:
                plain = f.read()
            with open(os.path.join(self.out, name + '.gz'), 'rb') as f:
                packed = f.read()
            self.assertEqual(gzip.decompress(packed), plain)
            # No time and no file name in the header (flags byte 3 without FNAME, mtime bytes 4-7).
            self.assertEqual(packed[3] & 0x08, 0)
            self.assertEqual(packed[4:8], b'\0\0\0\0')
            if brotli_module():
                with open(os.path.join(self.out, name + '.br'), 'rb') as f:
                    self.assertEqual(brotli_module().decompress(f.read()), plain)

    def test_the_same_inputs_give_the_same_bytes(self):
        def snapshot():
            self.assertEqual(self.build().returncode, 0)
            out = {}
            for name in os.listdir(self.out):
                with open(os.path.join(self.out, name), 'rb') as f:
                    out[name] = f.read()
            return out
        first = snapshot()
        time.sleep(1.1)  # a second later: a time in a header would differ
        self.assertEqual(snapshot(), first)

    def test_no_settings_and_a_new_build(self):
        self.assertEqual(self.build().returncode, 0)
        self.assertEqual(json.loads(self.read('site.json')), {'promotion': '', 'privacy': ''})
        first = sorted(os.listdir(self.out))
        with open(self.sources['app.js'], 'a') as f:
            f.write('var b = 2;\n')
        self.assertEqual(self.build().returncode, 0)
        second = sorted(os.listdir(self.out))
        self.assertEqual(len(first), len(second))
        gone = set(first) - set(second)
        self.assertEqual(len(gone), 1)
        self.assertRegex(gone.pop(), r'^app\.')

    def test_refusals(self):
        cases = [
            (['--promotion=javascript:alert(1)'], None, '--promotion wants an http or https address'),
            (['--privacy=file:///etc/passwd'], None, '--privacy wants an http or https address'),
            ([], {'../app.js': self.sources['app.js']}, '--file wants NAME=PATH'),
            ([], {'index.html': self.sources['app.js']}, '--file wants NAME=PATH'),
            ([], {'app.js': os.path.join(self.dir.name, 'missing.js')}, 'cannot read the site file'),
            ([], {'app.js': self.sources['app.js']}, "the icon 'icon.png' is not one of the site files"),
        ]
        for extra, files, message in cases:
            with self.subTest(message=message, extra=extra):
                done = self.build(*extra, files=files)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)
        for name, text, message in [('index.html', '<html></html>', 'has no <script id="site-files"'),
                                    ('sw.js', "'use strict';\n", 'has no "const SITE = ..." line'),
                                    ('manifest.json', '{"display": "fullscreen"}', 'not a manifest template')]:
            with self.subTest(message=message):
                self.write(name, text)
                done = self.build()
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)
                self.setUp()


if __name__ == '__main__':
    unittest.main()
