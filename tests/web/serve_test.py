#!/usr/bin/env python3
"""Checks of the web server (tools/web/serve.py) on a small site: requests that try to leave the
site folder, the choice of a precompressed copy by Accept-Encoding (a client that names none
gets the plain file), ETags and 304s, the caching of hashed and fixed names, and --plain."""
import gzip
import http.client
import os
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), '..', '..'))
SERVER = os.path.join(ROOT, 'tools', 'web', 'serve.py')
HASHED = 'salon.0123456789.wasm'
PLAIN = b'\0asm' + b'wasm bytes ' * 200
GZ = gzip.compress(PLAIN, mtime=0)
BR = b'pretend brotli'
FOREVER = 'public, max-age=31536000, immutable'


class Server:
    def __init__(self, site, promo, *extra):
        self.port_file = os.path.join(site, '..', 'port')
        self.process = subprocess.Popen([sys.executable, SERVER, site, promo, '--port-file', self.port_file] + list(extra),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        for _ in range(200):
            if os.path.exists(self.port_file):
                break
            time.sleep(0.02)
        with open(self.port_file) as f:
            self.port = int(f.read())
        os.remove(self.port_file)

    def get(self, path, method='GET', **headers):
        """(status, headers as a dict of lower-case names, body) for a request sent as given."""
        connection = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        connection.putrequest(method, path, skip_accept_encoding=True)
        for name, value in headers.items():
            connection.putheader(name.replace('_', '-'), value)
        connection.endheaders()
        answer = connection.getresponse()
        body = answer.read()
        connection.close()
        return answer.status, {k.lower(): v for k, v in answer.getheaders()}, body

    def stop(self):
        if self.process.poll() is not None:
            return
        self.process.terminate()
        self.process.wait(10)
        self.process.stderr.close()


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        top = self.dir.name
        self.site = os.path.join(top, 'site')
        promo = os.path.join(top, 'promo')
        os.makedirs(os.path.join(self.site, 'sub'))
        os.makedirs(promo)
        self.files = {HASHED: PLAIN, HASHED + '.gz': GZ, HASHED + '.br': BR,
                      'index.html': b'<!doctype html><p>page</p>\n', 'sw.js': b"'use strict';\n",
                      'sub/note.txt': b'inside\n'}
        for name, data in self.files.items():
            with open(os.path.join(self.site, name), 'wb') as f:
                f.write(data)
        with open(os.path.join(top, 'secret.txt'), 'wb') as f:
            f.write(b'outside the site\n')
        with open(os.path.join(promo, 'feed.xml'), 'wb') as f:
            f.write(b'<a>@BASE@</a>\n')
        self.server = Server(self.site, promo)
        self.addCleanup(lambda: self.server.stop())

    def test_paths_stay_inside_the_site(self):
        for path in ['/../secret.txt', '/%2e%2e/secret.txt', '/%2E%2E/secret.txt', '/sub/../../secret.txt',
                     '/sub/%2e%2e/%2e%2e/secret.txt', '/%2e%2e%2fsecret.txt', '/..%2fsecret.txt',
                     '/..%5csecret.txt', '/sub%2f..%2f..%2fsecret.txt', '//secret.txt', '/%00/secret.txt',
                     '/promo/../../secret.txt', '/promo/%2e%2e/secret.txt']:
            with self.subTest(path=path):
                status, _, body = self.server.get(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b'outside', body)
        self.assertEqual(self.server.get('/sub/note.txt')[2], b'inside\n')
        self.assertEqual(self.server.get('/sub/../sub/note.txt')[2], b'inside\n')

    def test_the_encoding_follows_accept_encoding(self):
        cases = [  # Accept-Encoding (None: not sent), the encoding sent, the body
            (None, None, PLAIN), ('identity', None, PLAIN), ('gzip', 'gzip', GZ), ('deflate, gzip', 'gzip', GZ),
            ('gzip, deflate, br', 'br', BR), ('br;q=0.5, gzip', 'gzip', GZ), ('br;q=0, gzip;q=0', None, PLAIN),
            ('*', 'br', BR), ('br;q=0, *', 'gzip', GZ), ('GZIP', 'gzip', GZ), ('compress', None, PLAIN),
            ('gzip;q=nonsense', None, PLAIN),
        ]
        for accept, encoding, body in cases:
            with self.subTest(accept=accept):
                headers = {} if accept is None else {'Accept-Encoding': accept}
                status, answer, got = self.server.get('/' + HASHED, **headers)
                self.assertEqual(status, 200)
                self.assertEqual(answer.get('content-encoding'), encoding)
                self.assertEqual(got, body)
                self.assertEqual(int(answer['content-length']), len(body))
                self.assertEqual(answer['vary'], 'Accept-Encoding')
                self.assertEqual(answer['content-type'], 'application/wasm')
        self.assertEqual(gzip.decompress(self.server.get('/' + HASHED, Accept_Encoding='gzip')[2]), PLAIN)

    def test_a_copy_older_than_its_file_is_not_sent(self):
        page = os.path.join(self.site, 'index.html')
        with open(page + '.gz', 'wb') as f:
            f.write(gzip.compress(b'an old page', mtime=0))
        os.utime(page + '.gz', (time.time() - 60, time.time() - 60))
        _, answer, body = self.server.get('/', Accept_Encoding='gzip')
        self.assertNotIn('content-encoding', answer)
        self.assertEqual(body, self.files['index.html'])

    def test_validators_and_caching(self):
        for path, caching in [('/' + HASHED, FOREVER), ('/index.html', 'no-cache'), ('/', 'no-cache'),
                              ('/sw.js', 'no-cache'), ('/site.json', 'no-cache'), ('/promo/feed.xml', 'no-cache')]:
            with self.subTest(path=path):
                status, answer, body = self.server.get(path, Accept_Encoding='gzip')
                self.assertEqual((status, answer['cache-control']), (200, caching))
                tag = answer['etag']
                self.assertRegex(tag, r'^"[0-9a-f]{20}(-gzip)?"$')
                status, again, body = self.server.get(path, Accept_Encoding='gzip', If_None_Match=tag)
                self.assertEqual((status, body), (304, b''))
                self.assertEqual((again['etag'], again['cache-control']), (tag, caching))
                self.assertNotIn('content-encoding', again)
                for other in ['"0000"', 'W/' + tag + 'x']:
                    self.assertEqual(self.server.get(path, Accept_Encoding='gzip', If_None_Match=other)[0], 200)
                self.assertEqual(self.server.get(path, Accept_Encoding='gzip', If_None_Match='"x", W/' + tag)[0], 304)
                self.assertEqual(self.server.get(path, method='HEAD', If_None_Match='*')[0], 304)
        # Each copy has its own tag: a gzip answer held does not answer for the plain file.
        gz_tag = self.server.get('/' + HASHED, Accept_Encoding='gzip')[1]['etag']
        plain_tag = self.server.get('/' + HASHED)[1]['etag']
        self.assertNotEqual(gz_tag, plain_tag)
        self.assertEqual(self.server.get('/' + HASHED, If_None_Match=gz_tag)[0], 200)
        # A changed page gets a new tag.
        with open(os.path.join(self.site, 'index.html'), 'wb') as f:
            f.write(b'<p>new</p>\n')
        self.assertEqual(self.server.get('/', If_None_Match=self.server.get('/sw.js')[1]['etag'])[0], 200)

    def test_head_sends_no_body(self):
        status, answer, body = self.server.get('/' + HASHED, method='HEAD', Accept_Encoding='gzip')
        self.assertEqual((status, body, answer['content-length'], answer['content-encoding']), (200, b'', str(len(GZ)), 'gzip'))

    def test_plain_serves_as_the_first_builds(self):
        self.server.stop()
        self.server = Server(self.site, os.path.join(self.dir.name, 'promo'), '--plain')
        status, answer, body = self.server.get('/' + HASHED, Accept_Encoding='gzip, br', If_None_Match='*')
        self.assertEqual((status, body, answer['cache-control']), (200, PLAIN, 'no-cache'))
        for name in ('etag', 'content-encoding', 'vary'):
            self.assertNotIn(name, answer)


if __name__ == '__main__':
    unittest.main()
