#!/usr/bin/env python3
"""Serves the web build on loopback: the page, the program and the pack from SITE at /, and the
sample promotion feeds from PROMO at /promo/ (in .xml and .html files "@BASE@" becomes the
server's own /promo address, as the desktop's sample server does). GET and HEAD only, files
inside those two folders only, 127.0.0.1 only.

  tools/web/serve.py SITE PROMO [--port N] [--port-file FILE]

--port 0 (the default) takes a free port; --port-file writes the port there once listening.
"""
import argparse
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.xml': 'text/xml; charset=utf-8',
    '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.json': 'application/json',
    '.css': 'text/css; charset=utf-8', '.mp3': 'audio/mpeg', '.txt': 'text/plain; charset=utf-8',
}
TEMPLATED = ('.xml', '.html')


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

    def reply(self, status, body, content_type, send_body):
        self.send_response(status)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def answer(self, send_body):
        path = urllib.parse.urlsplit(self.path).path
        path = urllib.parse.unquote(path)
        if path == '/':
            path = '/index.html'
        templated = False
        if path.startswith('/promo/'):
            file = resolve(self.server.promo, path[len('/promo/'):])
            templated = True
        else:
            file = resolve(self.server.site, path)
        if file is None:
            self.reply(404, b'not found\n', 'text/plain; charset=utf-8', send_body)
            return
        with open(file, 'rb') as f:
            body = f.read()
        ext = os.path.splitext(file)[1].lower()
        if templated and ext in TEMPLATED:
            base = 'http://127.0.0.1:%d/promo' % self.server.server_address[1]
            body = body.replace(b'@BASE@', base.encode())
        self.reply(200, body, TYPES.get(ext, 'application/octet-stream'), send_body)

    def send_error(self, code, message=None, explain=None):
        self.reply(code, ('%d %s\n' % (code, message or '')).encode(), 'text/plain; charset=utf-8', True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('site')
    parser.add_argument('promo')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--port-file')
    parser.add_argument('--verbose', action='store_true')
    args = parser.parse_args()
    for folder in (args.site, args.promo):
        if not os.path.isdir(folder):
            sys.exit('serve: no folder %s' % folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), Handler)
    server.site, server.promo, server.verbose = args.site, args.promo, args.verbose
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
