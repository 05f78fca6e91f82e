#!/usr/bin/env python3
"""What the browser version costs, measured in Debian's chromium, headless, on this machine:
   bench/web_figures.py [BUILD-WEB [SECONDS]]   (default build-web, 10 s of the still menu)
the size of tovertal.wasm and tovertal.js (as they are and gzipped), the moments from the
navigation to the first picture and to the start menu (the title display drawn after the
one-second speed calibration, the program looking at its keyboard), and the processor time of
the page at the start menu (whose walker keeps walking) and at the password question (a still
page), with the canvas's repaints."""
import gzip
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', 'tests', 'web'))
from browser import Browser, PageServer  # noqa: E402
from web_test import press  # noqa: E402


def process_ticks(pid):
    """User and system ticks of chromium and all its child processes."""
    total, children = 0, {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(entry), int(fields[11]) + int(fields[12])))
    todo = [pid]
    own = {}
    for p, ticks in (item for items in children.values() for item in items):
        own[p] = ticks
    while todo:
        p = todo.pop()
        total += own.get(p, 0)
        todo.extend(c for c, _ in children.get(p, []))
    return total


def metric(tab, name):
    for m in tab.send('Performance.getMetrics')['metrics']:
        if m['name'] == name:
            return m['value']
    return 0.0


def main():
    web = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build-web')
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    total = packed = 0
    for name in ('tovertal.wasm', 'tovertal.js'):
        with open(os.path.join(web, name), 'rb') as f:
            data = f.read()
        size = len(gzip.compress(data, 9))
        print('%-14s %8.1f KB  gzipped %7.1f KB' % (name, len(data) / 1024, size / 1024))
        total += len(data)
        packed += size
    print('%-14s %8.1f KB  gzipped %7.1f KB   (at most 1536 KB and 600 KB)'
          % ('together', total / 1024, packed / 1024))

    server = PageServer(web)
    browser = Browser()
    try:
        tab = browser.open_tab(None)
        tab.send('Performance.enable')
        tab.navigate(server.url('index.html'))
        tab.wait_for("typeof TovertalPage !== 'undefined' && TovertalPage.firstKeyPoll !== null",
                     timeout=30)
        loaded, first_paint, menu = tab.evaluate(
            '[TovertalPage.loaded, TovertalPage.firstPaint, TovertalPage.firstKeyPoll]')
        print('navigation to the program loaded      %6.0f ms' % loaded)
        print('navigation to the first picture       %6.0f ms' % first_paint)
        print('navigation to the start menu drawn    %6.0f ms   (the speed calibration takes 1 s '
              'of it)' % menu)
        def phase(what):
            paints, task = tab.evaluate('TovertalPage.paints'), metric(tab, 'TaskDuration')
            ticks, began = process_ticks(browser.process.pid), time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - began
            task = metric(tab, 'TaskDuration') - task
            ticks = process_ticks(browser.process.pid) - ticks
            paints = tab.evaluate('TovertalPage.paints') - paints
            print('%s: the page\'s main thread %4.1f %% of one core, all of chromium %4.1f %%, '
                  '%d repaints in %.0f s' % (what, 100 * task / elapsed,
                                              100 * ticks / os.sysconf('SC_CLK_TCK') / elapsed,
                                              paints, elapsed))

        phase('start menu, its walker on its way')
        press(tab, 'B')  # the password question: a page that stands still
        time.sleep(1)
        phase('the password question, still')
    finally:
        browser.close()
        server.close()


if __name__ == '__main__':
    main()
