"""The browser version in Debian's chromium, headless, against the page served on localhost.

  web_test.py --web BUILD-WEB --program TOVERTAL --golden tests/golden parity
      every golden replay that is a key script, run in the page's harness mode, gives the trace,
      the text dumps and the page hashes the golden replay keeps
  web_test.py ... keys
      the normal page with the real clock, typed on through the DevTools protocol: the teacher's
      part with the password and back, free play and five sums with the cartoon they earn; the
      canvas, as a screenshot, shows what the program shows natively on the same screens
  web_test.py ... offline
      the page installs as an app and, after its first visit, starts without the server
"""
import argparse
import base64
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, PageServer  # noqa: E402
from pngread import read_png  # noqa: E402

faults = []


def fault(text):
    faults.append(text)
    print('FAULT: ' + text)


def golden_args(replay):
    with open(os.path.join(replay, 'args')) as f:
        args = f.read().splitlines()
    seed = args[args.index('--seed') + 1] if '--seed' in args else None
    start = args[args.index('--start') + 1] if '--start' in args else None
    return seed, start


def run_harness(tab, server, script, seed, start):
    query = 'script=' + script + '&data=fresh'
    if seed:
        query += '&seed=' + seed
    if start:
        query += '&start=' + start.replace(' ', 'T')
    tab.evaluate("document.title = 'leaving'")  # not read as done before the new page stands
    tab.navigate(server.url('index.html?' + query))
    tab.wait_for("document.title === 'tovertal: done'", timeout=120)
    return json.loads(tab.evaluate("document.getElementById('tovertal-output').textContent"))


def parity(opts):
    replays = sorted(d for d in os.listdir(opts.golden)
                     if os.path.isfile(os.path.join(opts.golden, d, 'script')))
    if not replays:
        fault('no golden replay with a key script under ' + opts.golden)
    server = PageServer(opts.web, {'golden': os.path.abspath(opts.golden)})
    browser = Browser()
    try:
        tab = browser.open_tab(None)
        for name in replays:
            replay = os.path.join(opts.golden, name)
            expected = os.path.join(replay, 'expected')
            seed, start = golden_args(replay)
            began = time.monotonic()
            record = run_harness(tab, server, 'golden/%s/script' % name, seed, start)
            print('%s: exit %s in %.1f s' % (name, record['exit'], time.monotonic() - began))
            with open(os.path.join(expected, 'status.txt')) as f:
                status = f.read()
            if status != 'exit %d\n%s' % (record['exit'], record['messages']):
                fault('%s: the run ended with exit %s and messages %r, not as kept: %r'
                      % (name, record['exit'], record['messages'], status))
            with open(os.path.join(expected, 'trace.jsonl'), encoding='utf-8') as f:
                want = [json.loads(line) for line in f if line.strip()]
            got = record['trace']
            if got != want:
                at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b),
                          min(len(got), len(want)))
                fault('%s: trace event %d differs (%d events, %d kept)\n  page: %s\n  kept: %s'
                      % (name, at + 1, len(got), len(want), got[at] if at < len(got) else None,
                         want[at] if at < len(want) else None))
            kept = sorted(f[5:-4] for f in os.listdir(expected)
                          if f.startswith('snap-') and f.endswith('.txt'))
            if sorted(record['snapshots']) != kept:
                fault('%s: snapshots %s, kept %s' % (name, sorted(record['snapshots']), kept))
            for snap in kept:
                with open(os.path.join(expected, 'snap-%s.txt' % snap), encoding='utf-8') as f:
                    rows = f.read().split('\n')[:-1]
                if record['snapshots'].get(snap) != rows:
                    fault('%s: the text dump of %s differs' % (name, snap))
            pages_file = os.path.join(expected, 'pages.txt')
            if os.path.exists(pages_file):
                with open(pages_file) as f:
                    hashes = dict(line.split() for line in f if line.strip())
                got_hashes = {k + '.png': v for k, v in record['pages'].items()}
                for picture, value in sorted(hashes.items()):
                    if got_hashes.get(picture) != value:
                        fault('%s: page %s has hash %s, kept %s'
                              % (name, picture, got_hashes.get(picture), value))
        # A script that is not there, and one that is not a plain name beside the page.
        for script, why in [('golden/none/script', 'is not there'),
                            ('https://example.org/x', 'plain file name')]:
            record = run_harness(tab, server, script, None, None)
            if record['exit'] != -1 or why not in record['messages']:
                fault('script %s: %r' % (script, record))
    finally:
        browser.close()
        server.close()


# ---------------------------------------------------------------- real keys

KEYS = {'Enter': ('Enter', 13, '\r'), 'Escape': ('Escape', 27, ''), 'Backspace': ('Backspace', 8, ''),
        'F11': ('F11', 122, '')}


def press(tab, key):
    """Types key once the program has taken the keys before and found its keyboard empty, as a
    key script types."""
    deadline = time.monotonic() + 20
    while tab.evaluate('TovertalPage.keys.length') > 0:
        if time.monotonic() > deadline:
            raise AssertionError('the program does not take its keys')
        time.sleep(0.02)
    polls = tab.evaluate('TovertalPage.keyPolls')
    while tab.evaluate('TovertalPage.keyPolls') == polls:
        if time.monotonic() > deadline:
            raise AssertionError('the program does not look at its keyboard')
        time.sleep(0.02)
    if key in KEYS:
        code, vk, text = KEYS[key]
    elif key.isdigit():
        code, vk, text = 'Digit' + key, ord(key), key
    else:
        code, vk, text = 'Key' + key.upper(), ord(key.upper()), key
    down = {'type': 'keyDown', 'key': key, 'code': code, 'windowsVirtualKeyCode': vk,
            'nativeVirtualKeyCode': vk}
    if text:
        down['text'] = text
        down['unmodifiedText'] = text
    tab.send('Input.dispatchKeyEvent', down)
    tab.send('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': code,
                                        'windowsVirtualKeyCode': vk})


def type_text(tab, text):
    for ch in text:
        press(tab, ch)


def trace_events(tab):
    text = tab.evaluate("(() => { try { return Module.FS.readFile('/tovertal-trace.jsonl', "
                        "{encoding: 'utf8'}); } catch (e) { return ''; } })()")
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def wait_event(tab, test, what, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for event in trace_events(tab):
            if test(event):
                return event
        time.sleep(0.05)
    raise AssertionError('the page did not come to: ' + what)


def native_pages(program, work):
    """The program's own pages of the same screens, from a headless run."""
    script = os.path.join(work, 'script')
    with open(script, 'w') as f:
        f.write('key B\ntype 4385QM\nexpect 6 30 HOOFDMENU\nsnap teacher\nkey s\nkey A\n'
                'expect 23 25 Druk op de letter van het spelletje\nsnap choice\nkey S\nkey S\n')
    os.makedirs(os.path.join(work, 'data'))
    subprocess.run([program, '--data', os.path.join(work, 'data'), '--script', script,
                    '--snapshots', os.path.join(work, 'snaps')], check=True,
                   env={**os.environ, 'TOVERTAL_PASSWORD': ''})
    pages = {}
    for name in ('choice', 'teacher'):
        with open(os.path.join(work, 'snaps', name + '.png'), 'rb') as f:
            pages[name] = read_png(f.read())
    return pages


# The canvas's pixels at the middle of each page pixel, as the page's palette colours: the page
# is shown at least twice its size each way, so these are never blends of neighbours.
SAMPLE = """(() => {
  const c = document.getElementById('tovertal-screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let out = '';
  for (let y = 0; y < 350; ++y) for (let x = 0; x < 640; ++x) {
    const i = (Math.floor((y + 0.5) * c.height / 350) * c.width +
               Math.floor((x + 0.5) * c.width / 640)) * 4;
    out += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  }
  return btoa(out);
})()"""


# The monkey looks about while the menus wait: its face is left out of the comparison (page pixels
# x0, y0, x1, y1, inclusive).
MOVING = {'choice': (92, 38, 238, 113), 'teacher': (72, 49, 173, 100)}


def differing(samples, page, screen):
    """Page pixels whose sample is not the page's colour, outside what moves."""
    _, _, rows = page
    x0, y0, x1, y1 = MOVING[screen]
    return sum(1 for y in range(350) for x in range(640)
               if samples(x, y) != rows[y][x] and not (x0 <= x <= x1 and y0 <= y <= y1))


def canvas_samples(tab):
    size = tab.evaluate("[document.getElementById('tovertal-screen').width, "
                        "document.getElementById('tovertal-screen').height]")
    data = base64.b64decode(tab.evaluate(SAMPLE))
    return size, lambda x, y: tuple(data[(y * 640 + x) * 3:(y * 640 + x) * 3 + 3])


def screenshot_samples(tab):
    rect = tab.evaluate("(() => { const r = document.getElementById('tovertal-screen')"
                        ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
    shot = tab.send('Page.captureScreenshot', {'format': 'png', 'clip': {
        'x': rect[0], 'y': rect[1], 'width': rect[2], 'height': rect[3], 'scale': 1}})
    data = base64.b64decode(shot['data'])
    width, height, rows = read_png(data)
    return data, (width, height), lambda x, y: rows[int((y + 0.5) * height / 350)][
        int((x + 0.5) * width / 640)]


def expect_screen(tab, pages, screen, name, work, timeout=15):
    """Waits until the canvas shows the program's page of screen, then compares a screenshot."""
    page = pages[screen]
    deadline = time.monotonic() + timeout
    while True:
        size, samples = canvas_samples(tab)
        wrong = differing(samples, page, screen)
        if wrong == 0 or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    data, size, samples = screenshot_samples(tab)
    wrong = differing(samples, page, screen)
    print('%s: the screenshot of the canvas (%dx%d) differs from the program\'s page in %d '
          'pixels' % (name, size[0], size[1], wrong))
    if wrong:
        kept = os.path.join(work, 'web-%s.png' % name.replace(' ', '-'))
        with open(kept, 'wb') as f:
            f.write(data)
        fault('%s: the canvas does not show the program\'s page (%d pixels differ; %s)'
              % (name, wrong, kept))


def keys(opts):
    work = tempfile.mkdtemp(prefix='tovertal-web-keys-')
    pages = native_pages(opts.program, work)
    server = PageServer(opts.web)
    browser = Browser()
    try:
        tab = browser.open_tab(None)
        # The page shown at 1280x960 device pixels, twice the page's width.
        tab.send('Emulation.setDeviceMetricsOverride',
                 {'width': 1280, 'height': 1000, 'deviceScaleFactor': 1, 'mobile': False})
        tab.navigate(server.url('index.html?trace=1'))
        wait_event(tab, lambda e: e['event'] == 'start', 'the start of the program')
        tab.wait_for("document.activeElement === document.getElementById('tovertal-screen')")
        # The title display waits for a key: B, the teacher's part.
        press(tab, 'B')
        wait_event(tab, lambda e: e['event'] == 'startMenu' and e['choice'] == 'B',
                   'the teacher\'s part chosen')
        # That first key opened the sound too.
        if tab.evaluate("TovertalPage.audio === null"):
            fault('the first key did not open the sound')
        type_text(tab, '4385QM')
        wait_event(tab, lambda e: e['event'] == 'password' and e['result'] == 'right',
                   'the right password')
        expect_screen(tab, pages, 'teacher', 'teacher', work)
        # F11 toggles full screen, and the page stays as it was.
        for want in (True, False):
            press(tab, 'F11')
            try:
                tab.wait_for('(document.fullscreenElement !== null) === %s' % str(want).lower(),
                             timeout=5)
            except Exception:
                fault('F11 did not %s full screen' % ('enter' if want else 'leave'))
        expect_screen(tab, pages, 'teacher', 'teacher after full screen', work)
        press(tab, 's')
        wait_event(tab, lambda e: e['event'] == 'teacherMenu' and e['key'] == 'S',
                   'the teacher\'s part left')
        # Back at the start menu: free play, game f, five sums right in a row.
        press(tab, 'A')
        wait_event(tab, lambda e: e['event'] == 'startMenu' and e['choice'] == 'A',
                   'free play chosen')
        expect_screen(tab, pages, 'choice', 'choice', work)
        press(tab, 'f')
        wait_event(tab, lambda e: e['event'] == 'banner', 'the banner of game f')
        press(tab, 'x')
        for streak in range(5):
            problem = wait_event(tab, lambda e: e['event'] == 'problem' and
                                 e['rightStreak'] == streak, 'sum %d' % (streak + 1))
            type_text(tab, str(int(problem['answer'])))
            judged = wait_event(tab, lambda e: e['event'] == 'judged' and
                                e['score'] == streak + 1 or e['event'] == 'judged' and
                                not e['right'], 'sum %d judged' % (streak + 1))
            if not judged['right']:
                raise AssertionError('the answer %s of %s was judged wrong'
                                     % (problem['answer'], problem))
        # Five right in a row earn a present, opened by a key, and a cartoon; the cartoon's
        # tones, where it has them, go to the sound the first key opened.
        wait_event(tab, lambda e: e['event'] == 'level', 'the next level')
        for attempt in range(3):
            # Only the key after the present is drawn opens it; one typed earlier is thrown away.
            press(tab, 'x')
            try:
                wait_event(tab, lambda e: e['event'] in ('tone', 'reward'), 'the cartoon', timeout=5)
                break
            except AssertionError:
                pass
        wait_event(tab, lambda e: e['event'] in ('tone', 'reward'), 'the cartoon', timeout=20)
        tones = [e for e in trace_events(tab) if e['event'] == 'tone']
        state = tab.evaluate("[TovertalPage.audio.state, TovertalPage.nextTone]")
        print('%d tones; the sound is %s, its tones scheduled up to %.2f s' % (len(tones), *state))
        if tones and not (state[0] == 'running' and state[1] > 0):
            fault('the tones did not reach the sound: %s' % state)
        thrown = [e for e in browser.events if e.get('method') == 'Runtime.exceptionThrown']
        if thrown:
            fault('the page threw: %s' % thrown[0]['params']['exceptionDetails'])
    finally:
        browser.close()
        server.close()


def offline(opts):
    """The page installs as an app, and after its first visit it starts without the server."""
    server = PageServer(opts.web)
    browser = Browser()
    try:
        tab = browser.open_tab(server.url('index.html'))
        tab.wait_for("navigator.serviceWorker.getRegistration()"
                     ".then(r => !!(r && r.active && r.active.state === 'activated'))")
        tab.wait_for("TovertalPage.keyPolls > 0")
        errors = tab.send('Page.getInstallabilityErrors')['installabilityErrors']
        if errors:
            fault('the page does not install as an app: %s' % errors)
        server.close()
        server = None
        address = tab.evaluate('location.href')
        tab.evaluate("document.title = 'leaving'")
        tab.navigate(address)
        try:
            tab.wait_for("document.title === 'Tovertal' && typeof TovertalPage !== 'undefined' "
                         "&& TovertalPage.keyPolls > 0", timeout=20)
        except Exception:
            fault('without the server, %s does not start the program' % address)
    finally:
        browser.close()
        if server:
            server.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--web', required=True)
    parser.add_argument('--program', required=True)
    parser.add_argument('--golden', required=True)
    parser.add_argument('what', choices=['parity', 'keys', 'offline'])
    opts = parser.parse_args()
    try:
        {'parity': parity, 'keys': keys, 'offline': offline}[opts.what](opts)
    except AssertionError as e:
        fault(str(e))
    if faults:
        print('%d fault(s)' % len(faults))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
