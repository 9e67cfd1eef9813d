#!/usr/bin/env python3
"""Serves the web build on loopback: the site from SITE at / (tools/web/make_site.py), and the
sample promotion feeds from PROMO at /promo/ (in .xml and .html files "@BASE@" becomes the
server's own /promo address, as the desktop's sample server does). The site's settings
(/site.json) name those sample feeds and their privacy page. GET and HEAD only, files inside
those folders only, 127.0.0.1 only.

As a real host should (docs/web.md): a file with a precompressed copy beside it ("X.br",
"X.gz", made by the site builder) is sent as that copy with its Content-Encoding when the
browser's Accept-Encoding takes it (Vary: Accept-Encoding always); every answer has an ETag
from its content and an If-None-Match naming it gets 304; files with a content hash in their
name are cached for a year as immutable, all others ("index.html", "sw.js", "site.json")
revalidated (no-cache).

  tools/web/serve.py SITE PROMO [--port N] [--port-file FILE] [--mount PREFIX=DIR] [--test-routes]
      [--plain]

--port 0 (the default) takes a free port; --port-file writes the port there once listening.
--mount serves another folder under /PREFIX/; --test-routes adds the misbehaving answers the
network checks need under /test/ (slow, chunked without a length, cut short). --plain serves as
the first web builds were served, the benchmark's baseline: no compressed copies, no
validators, every answer no-cache.
"""
import argparse
import hashlib
import http.server
import json
import os
import posixpath
import re
import sys
import time
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.xml': 'text/xml; charset=utf-8',
    '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.json': 'application/json',
    '.css': 'text/css; charset=utf-8', '.mp3': 'audio/mpeg', '.txt': 'text/plain; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
}
TEMPLATED = ('.xml', '.html')
# "salon.1f2e3d4c5b.wasm": a name the site builder gave after the file's content.
HASHED = re.compile(r'\.[0-9a-f]{10}\.[a-z]+$')
FOREVER = 'public, max-age=31536000, immutable'
# The precompressed copies a file may have beside it, best first: (encoding, suffix).
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def resolve(root, relative):
    """The file under `root` for URL path `relative`, or None when it would leave the folder."""
    parts = [p for p in posixpath.normpath('/' + relative).split('/') if p]
    if any(p in ('.', '..') or '\\' in p or '\0' in p for p in parts):
        return None
    path = os.path.realpath(os.path.join(root, *parts))
    root = os.path.realpath(root)
    if path != root and not path.startswith(root + os.sep):
        return None
    return path if os.path.isfile(path) else None


def named_by_content(file):
    return bool(HASHED.search(os.path.basename(file)))


def encoding_weights(header):
    """The q value of each content coding an Accept-Encoding value names ("*" among them)."""
    weights = {}
    for item in (header or '').split(','):
        coding, _, params = item.strip().partition(';')
        coding = coding.strip().lower()
        if not coding:
            continue
        q = 1.0
        for param in params.split(';'):
            name, _, value = param.strip().partition('=')
            if name.strip().lower() == 'q':
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        weights[coding] = q
    return weights


def chosen_copy(file, accept_encoding):
    """(path, encoding or None): the best precompressed copy of `file` the client takes, else
    the file itself. A copy older than its file (a host edited the file) is not used."""
    weights = encoding_weights(accept_encoding)
    best = None
    for rank, (coding, suffix) in enumerate(ENCODINGS):
        q = weights.get(coding, weights.get('*', 0.0))
        if q <= 0:
            continue
        copy = file + suffix
        try:
            if os.stat(copy).st_mtime < os.stat(file).st_mtime:
                continue
        except OSError:
            continue
        if best is None or q > best[0]:
            best = (q, copy, coding)
    return (best[1], best[2]) if best else (file, None)


def entity_tag(body, encoding):
    """The ETag of an answer: its content's hash, one per encoding (the copies differ)."""
    return '"%s%s"' % (hashlib.sha256(body).hexdigest()[:20], '-' + encoding if encoding else '')


def matches(if_none_match, tag):
    """Whether an If-None-Match value names `tag` (weakly compared, as a GET's is)."""
    if if_none_match is None:
        return False
    if if_none_match.strip() == '*':
        return True
    strip = lambda t: t.strip()[2:] if t.strip().startswith('W/') else t.strip()
    return any(strip(t) == tag for t in if_none_match.split(','))


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'salon-web'
    protocol_version = 'HTTP/1.1'

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write('serve: ' + fmt % args + '\n')

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def reply(self, status, body, content_type, send_body, caching='no-cache', headers=()):
        self.send_response(status)
        if status != 304:
            self.send_header('Content-Type', content_type)
            self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', caching)
        self.send_header('X-Content-Type-Options', 'nosniff')
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if send_body and status != 304:
            self.wfile.write(body)

    def content(self, body, content_type, send_body, caching, encoding=None, compressible=False):
        """A 200 with `body`, or a 304 when the client holds it already (its ETag)."""
        if self.server.plain:
            self.reply(200, body, content_type, send_body)
            return
        tag = entity_tag(body, encoding)
        headers = [('ETag', tag)]
        if compressible:
            headers.append(('Vary', 'Accept-Encoding'))
        status = 304 if matches(self.headers.get('If-None-Match'), tag) else 200
        if encoding and status == 200:
            headers.append(('Content-Encoding', encoding))
        self.reply(status, body, content_type, send_body, caching, headers)

    def test_route(self, path):
        """The misbehaving answers of --test-routes; True when `path` was one."""
        if path == '/test/slow':  # headers only after two seconds
            time.sleep(2)
            self.reply(200, b'late\n', 'text/plain', True)
        elif path == '/test/chunked':  # 100 KiB without a declared length
            self.send_response(200)
            self.send_header('Content-Type', 'application/octet-stream')
            self.send_header('Transfer-Encoding', 'chunked')
            self.end_headers()
            for _ in range(25):
                self.wfile.write(b'1000\r\n' + b'x' * 4096 + b'\r\n')
            self.wfile.write(b'0\r\n\r\n')
        elif path == '/test/truncated':  # declares 1000 bytes, sends 10 and hangs up
            self.send_response(200)
            self.send_header('Content-Type', 'application/octet-stream')
            self.send_header('Content-Length', '1000')
            self.end_headers()
            self.wfile.write(b'0123456789')
            self.wfile.flush()
            self.close_connection = True
        else:
            return False
        return True

    def answer(self, send_body):
        path = urllib.parse.urlsplit(self.path).path
        path = urllib.parse.unquote(path)
        if path.endswith('/'):
            path += 'index.html'
        if self.server.test_routes and path.startswith('/test/') and self.test_route(path):
            return
        if path == '/site.json':
            base = 'http://127.0.0.1:%d/promo' % self.server.server_address[1]
            settings = {'promotion': base, 'privacy': base + '/privacy-mobile.html'}
            self.content(json.dumps(settings).encode(), TYPES['.json'], send_body, 'no-cache')
            return
        templated = False
        mount = next((m for m in self.server.mounts if path.startswith(m[0])), None)
        if path.startswith('/promo/'):
            file = resolve(self.server.promo, path[len('/promo/'):])
            templated = True
        elif mount:
            file = resolve(mount[1], path[len(mount[0]):])
        else:
            file = resolve(self.server.site, path)
        if file is None:
            self.reply(404, b'not found\n', 'text/plain; charset=utf-8', send_body)
            return
        ext = os.path.splitext(file)[1].lower()
        caching = 'no-cache' if self.server.plain or not named_by_content(file) else FOREVER
        if templated and ext in TEMPLATED:
            with open(file, 'rb') as f:
                body = f.read()
            base = 'http://127.0.0.1:%d/promo' % self.server.server_address[1]
            self.content(body.replace(b'@BASE@', base.encode()), TYPES.get(ext), send_body, caching)
            return
        sent, encoding = (file, None) if self.server.plain else chosen_copy(file, self.headers.get('Accept-Encoding'))
        with open(sent, 'rb') as f:
            body = f.read()
        self.content(body, TYPES.get(ext, 'application/octet-stream'), send_body, caching, encoding,
                     compressible=any(os.path.exists(file + suffix) for _, suffix in ENCODINGS))

    def send_error(self, code, message=None, explain=None):
        self.reply(code, ('%d %s\n' % (code, message or '')).encode(), 'text/plain; charset=utf-8', True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('site')
    parser.add_argument('promo')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--port-file')
    parser.add_argument('--mount', action='append', default=[])
    parser.add_argument('--test-routes', action='store_true')
    parser.add_argument('--plain', action='store_true')
    parser.add_argument('--verbose', action='store_true')
    args = parser.parse_args()
    mounts = []
    for m in args.mount:
        prefix, _, folder = m.partition('=')
        if not prefix or not folder or '/' in prefix.strip('/'):
            sys.exit('serve: --mount wants PREFIX=DIR, not %s' % m)
        mounts.append(('/' + prefix.strip('/') + '/', folder))
    for folder in [args.site, args.promo] + [m[1] for m in mounts]:
        if not os.path.isdir(folder):
            sys.exit('serve: no folder %s' % folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), Handler)
    server.site, server.promo, server.verbose = args.site, args.promo, args.verbose
    server.mounts, server.test_routes, server.plain = mounts, args.test_routes, args.plain
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + '.tmp', 'w') as f:
            f.write('%d\n' % port)
        os.replace(args.port_file + '.tmp', args.port_file)
    print('The game is served at http://127.0.0.1:%d/ (Ctrl+C stops the server)' % port, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
