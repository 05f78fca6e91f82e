"""Debian's chromium, headless, driven through the DevTools protocol over a pipe, and a static
server for the page on localhost. Standard library only."""
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class PageServer:
    """Serves the build directory, and beside it the folders named in extra (URL prefix -> folder),
    on 127.0.0.1 at a free port."""

    def __init__(self, root, extra=None):
        extra = extra or {}

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              '.wasm': 'application/wasm', '.js': 'text/javascript',
                              '.webmanifest': 'application/manifest+json'}

            def translate_path(self, path):
                for prefix, folder in extra.items():
                    if path.startswith('/' + prefix + '/'):
                        rest = path[len(prefix) + 2:].split('?', 1)[0]
                        return http.server.SimpleHTTPRequestHandler.translate_path(
                            self, '/' + rest).replace(os.path.abspath(root), folder, 1)
                return super().translate_path(path)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(
            ('127.0.0.1', 0), functools.partial(Handler, directory=os.path.abspath(root)))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=''):
        return 'http://127.0.0.1:%d/%s' % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class ProtocolError(Exception):
    pass


class Browser:
    """One headless chromium with a fresh profile; commands and events over
    --remote-debugging-pipe (file descriptors 3 and 4, messages ended by a NUL byte)."""

    def __init__(self, width=1024, height=768, extra_flags=(), profile=None):
        # profile: the folder of a browser that ran before (its storage), kept by close(keep=True)
        self.profile = profile or tempfile.mkdtemp(prefix='tovertal-chromium-')
        self._log = open(os.path.join(self.profile, 'chromium.log'), 'wb')
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--user-data-dir=' + self.profile,
                 '--remote-debugging-pipe', '--window-size=%d,%d' % (width, height),
                 '--force-color-profile=srgb',
                 '--disable-dev-shm-usage',  # containers give /dev/shm a few megabytes
                 *extra_flags]
        if os.getuid() == 0:
            flags.append('--no-sandbox')  # chromium's sandbox refuses to run as root

        def plumbing():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(
            ['chromium', *flags, 'about:blank'], preexec_fn=plumbing, pass_fds=(3, 4),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self._log)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b''
        self._next_id = 0
        self.events = []

    def _read_message(self, deadline):
        while b'\0' not in self._buffer:
            if time.monotonic() > deadline:
                raise ProtocolError('no answer from chromium in time')
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise ProtocolError('chromium ended')
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b'\0', 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=60):
        self._next_id += 1
        message = {'id': self._next_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        os.write(self._to_browser, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get('id') == self._next_id:
                if 'error' in answer:
                    raise ProtocolError('%s: %s' % (method, answer['error']))
                return answer.get('result', {})
            self.events.append(answer)

    def open_tab(self, url):
        target = self.send('Target.createTarget', {'url': 'about:blank'})['targetId']
        session = self.send('Target.attachToTarget',
                            {'targetId': target, 'flatten': True})['sessionId']
        tab = Tab(self, target, session)
        tab.send('Page.enable')
        tab.send('Runtime.enable')
        if url:
            tab.navigate(url)
        return tab

    def close(self, keep=False):
        try:
            self.send('Browser.close', timeout=5)
        except (ProtocolError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        if not keep:
            shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def navigate(self, url):
        self.send('Page.navigate', {'url': url})

    def evaluate(self, expression, timeout=60):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': True}, timeout)
        if 'exceptionDetails' in result:
            raise ProtocolError('%s: %s' % (expression, result['exceptionDetails']))
        return result['result'].get('value')

    def wait_for(self, expression, timeout=120, interval=0.05):
        """Polls until expression is true; gives its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise ProtocolError('waited in vain for ' + expression)
            time.sleep(interval)

    def close(self):
        self.browser.send('Target.closeTarget', {'targetId': self.target})
