"""The data folder of the browser version, in Debian's chromium, headless, against the page served
on localhost.

  data_test.py --web BUILD-WEB --program TOVERTAL persistence
      a group and pupils added, the page loaded again: they are there; the browser killed in a
      run of writes: what its storage holds is sound, as the program's --check finds it
  data_test.py ... tabs
      a second tab is refused the teacher's part while the first holds it, and admitted once
      the first has closed; free play stays open to it
  data_test.py ... printing
      a print job opens a print view with the pages, lines and page breaks of the PDF that the
      desktop program prints of the same job
  data_test.py ... backup
      "Gegevens bewaren" gives the data files in a zip, byte for byte; wiped and put back with
      "Gegevens terugzetten", they come back byte for byte; a damaged zip, or one whose files the
      check finds damaged, is refused and the data stays as it was
"""
import argparse
import base64
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, PageServer  # noqa: E402
from web_test import press, type_text, wait_event  # noqa: E402

faults = []
DATA_FILES = ('tovgroep.dat', 'tovll.dat', 'tovres.dat', 'tovtempo.dat', 'tovertal.conf')


def fault(text):
    faults.append(text)
    print('FAULT: ' + text)


OPEN_TEACHER = 'key B\ntype 4385QM\nexpect 6 30 HOOFDMENU\n'
LEAVE = 'key s\nexpect 8 25 A - spelletjes spelen\nkey s\n'


def add_group(name):
    return ('key e\nexpect 9 19 GROEPSGEGEVENS VERANDEREN\nkey a\n'
            'expect 5 25 De volgende groepen heeft u al:\nkey j\n'
            'expect 12 12 Hoe heet de nieuwe groep?\ntype %s\nkey Enter\nkey x\n'
            'key s\nexpect 6 30 HOOFDMENU\n' % name)


def add_pupils(names):
    """Pupils of the first group, (first name, surname) each."""
    keys = 'key d\nexpect 9 19 LEERLINGGEGEVENS VERANDEREN\nkey a\n'
    for i, (first, surname) in enumerate(names):
        if i:
            keys += 'expect 23 22 Nog meer leerlingen toevoegen ?\nkey j\n'
        keys += 'type %s\nkey Enter\nkey Enter\ntype %s\nkey Enter\nkey j\n' % (first, surname)
    return keys + 'expect 23 22 Nog meer leerlingen toevoegen ?\nkey n\nkey s\nexpect 6 30 HOOFDMENU\n'


class Scripts:
    """Key scripts served beside the page, under scripts/."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix='tovertal-web-scripts-')

    def put(self, name, text):
        with open(os.path.join(self.folder, name), 'w') as f:
            f.write(text)
        return 'scripts/' + name


def run_script(tab, server, script, wait=True, query=''):
    """A key script in the page's harness mode on the data folder kept in the browser."""
    tab.evaluate("document.title = 'leaving'")
    tab.navigate(server.url('index.html?script=' + script + query))
    if not wait:
        return None
    tab.wait_for("document.title === 'tovertal: done'", timeout=180)
    return json.loads(tab.evaluate("document.getElementById('tovertal-output').textContent"))


def open_page(tab, server):
    """The normal page, with its trace, once the program has drawn its first screen."""
    tab.evaluate("document.title = 'leaving'")
    tab.navigate(server.url('index.html?trace=1'))
    wait_event(tab, lambda e: e['event'] == 'start', 'the start of the program')


def stored_files(tab):
    """The data files of the page's data folder, as loaded from the browser's storage."""
    text = tab.evaluate("""(() => {
      const files = TovertalPage.dataBar.dataFiles();
      const out = {};
      for (const [name, bytes] of Object.entries(files)) {
        let s = '';
        for (const b of bytes) s += String.fromCharCode(b);
        out[name] = btoa(s);
      }
      return JSON.stringify(out);
    })()""")
    return {name: base64.b64decode(b) for name, b in json.loads(text).items()}


def native_check(program, files):
    """The program's --check on the files, in a folder of their own: its exit status and report."""
    folder = tempfile.mkdtemp(prefix='tovertal-web-check-')
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
    run = subprocess.run([program, '--data', folder, '--check'], capture_output=True, text=True)
    return run.returncode, run.stdout.strip()


def expect_sound(program, files, what):
    status, report = native_check(program, files)
    if status != 0:
        fault('%s: the check finds the data %s' % (what, report))
    return json.loads(report) if report.startswith('{') else {}


def kill_browser(browser):
    """The browser and every process it started, at once, as a crash or a pulled plug does."""
    pids = [browser.process.pid]
    for pid in pids:  # grows as the children are found
        found = subprocess.run(['ps', '-o', 'pid=', '--ppid', str(pid)], capture_output=True,
                               text=True).stdout.split()
        pids.extend(int(p) for p in found)
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    browser.process.wait()
    os.close(browser._to_browser)
    os.close(browser._from_browser)


# ---------------------------------------------------------------- persistence

def persistence(opts):
    scripts = Scripts()
    server = PageServer(opts.web, {'scripts': scripts.folder})
    browser = Browser()
    try:
        tab = browser.open_tab(None)
        record = run_script(tab, server, scripts.put(
            'add', OPEN_TEACHER + add_group('groep 5a') + add_pupils([('eva', 'smit')]) + LEAVE))
        if record['exit'] != 0:
            fault('adding a group and a pupil: exit %s, %s' % (record['exit'], record['messages']))
        open_page(tab, server)  # the page loaded anew, from the browser's storage
        files = stored_files(tab)
        if b'Groep 5a' not in files.get('tovgroep.dat', b''):
            fault('the group is not there after a reload')
        if b'Eva' not in files.get('tovll.dat', b'') or b'Smit' not in files.get('tovll.dat', b''):
            fault('the pupil is not there after a reload')
        report = expect_sound(opts.program, files, 'after a reload')
        if (report.get('groups'), report.get('pupils')) != (1, 1):
            fault('after a reload: %s' % report)
        print('persistence: the group and the pupil are there after a reload')

        # A long run of writes, and the browser killed in the middle of it.
        names = [('kind%03d' % i, 'achter%03d' % i) for i in range(1, 121)]
        run_script(tab, server, scripts.put('many', OPEN_TEACHER + add_pupils(names) + LEAVE),
                   wait=False)
        tab.wait_for("typeof TovertalPage !== 'undefined' && TovertalPage.dataBar && "
                     "TovertalPage.dataBar.stores >= 40", timeout=120)
        stored = tab.evaluate('[TovertalPage.dataBar.stores, TovertalPage.dataBar.storeTime]')
        kill_browser(browser)
        print('persistence: killed after %d writes stored (%.1f ms each)'
              % (stored[0], stored[1] / max(1, stored[0])))
        browser = Browser(profile=browser.profile)
        tab = browser.open_tab(None)
        open_page(tab, server)
        files = stored_files(tab)
        report = expect_sound(opts.program, files, 'after the browser was killed')
        pupils = report.get('pupils', 0)
        # The pupils come in the order they were added, none lost before the last one stored.
        kept = [n for n in range(1, 121) if b'Kind%03d' % n in files.get('tovll.dat', b'')]
        if kept != list(range(1, len(kept) + 1)) or pupils not in (len(kept), len(kept) + 1):
            fault('after the kill: pupils %s, %d in the file' % (kept, pupils))
        if b'Eva' not in files.get('tovll.dat', b''):
            fault('after the kill: the pupil added before is gone (%s)' % report)
        if len(kept) < 5:
            fault('after the kill: only %d of the added pupils were kept' % len(kept))
        print('persistence: after the kill %d of 120 pupils are there (%d in the file), the '
              'data sound' % (len(kept), pupils))
    finally:
        browser.close()
        server.close()


# ---------------------------------------------------------------- two tabs

def tabs(opts):
    scripts = Scripts()
    server = PageServer(opts.web, {'scripts': scripts.folder})
    browser = Browser()
    try:
        first = browser.open_tab(None)
        open_page(first, server)
        first.wait_for("document.activeElement === document.getElementById('tovertal-screen')")
        press(first, 'B')
        type_text(first, '4385QM')
        wait_event(first, lambda e: e['event'] == 'teacherMenu' or
                   (e['event'] == 'password' and e['result'] == 'right'), 'the teacher\'s part')
        first.wait_for("TovertalPage.dataBar.claims.size === 1")

        second = browser.open_tab(None)
        teacher = scripts.put('teacher', 'key B\ntype 4385QM\n'
                              'expect 12 16 "De gegevens zijn in gebruik op een andere computer."\n'
                              'key x\nkey s\n')
        record = run_script(second, server, teacher)
        locks = [e['state'] for e in record['trace'] if e['event'] == 'dataLock']
        if record['exit'] != 0 or locks != ['inUse']:
            fault('the second tab was not refused the teacher\'s part: exit %s, %s, %s'
                  % (record['exit'], record['messages'], locks))
        # Free play is open to it all the same.
        record = run_script(second, server, scripts.put('free', 'key A\nkey f\nkey x\n'))
        if record['exit'] != 0 or not any(e['event'] == 'problem' for e in record['trace']):
            fault('free play in the second tab: %s' % record)
        print('tabs: the second tab is refused the teacher\'s part while the first holds it')

        # The first leaves the teacher's part: the second is admitted, and what it stores the
        # first finds when it claims the data again.
        first.send('Page.bringToFront')  # a tab in the background may be kept waiting
        press(first, 's')
        wait_event(first, lambda e: e['event'] == 'teacherMenu' and e['key'] == 'S',
                   'the teacher\'s part left')
        first.wait_for("TovertalPage.dataBar.claims.size === 0")
        record = run_script(second, server, scripts.put(
            'again', OPEN_TEACHER + add_group('groep 8c') + LEAVE))
        if record['exit'] != 0 or any(e['event'] == 'dataLock' for e in record['trace']):
            fault('the second tab was not admitted after the first left: %s %s'
                  % (record['exit'], record['messages']))
        print('tabs: admitted once the first tab has left the teacher\'s part')
        first.send('Page.bringToFront')
        press(first, 'B')
        type_text(first, '4385QM')
        # The claim brings the data up to date before the program goes on.
        first.wait_for("TovertalPage.dataBar.claims.size === 1")
        first.evaluate("TovertalPage.dataBar.queue.then(() => true)")
        if b'Groep 8c' not in stored_files(first).get('tovgroep.dat', b''):
            fault('the first tab does not see the group the second one added')
        record = run_script(second, server, teacher)
        if [e['state'] for e in record['trace'] if e['event'] == 'dataLock'] != ['inUse']:
            fault('the second tab was not refused once the first was back in the teacher\'s part')

        first.close()
        record = run_script(second, server, scripts.put('last', OPEN_TEACHER + LEAVE))
        if record['exit'] != 0 or any(e['event'] == 'dataLock' for e in record['trace']):
            fault('the second tab was not admitted after the first closed: %s %s'
                  % (record['exit'], record['messages']))
        print('tabs: admitted once the first tab has closed')
    finally:
        browser.close()
        server.close()


# ---------------------------------------------------------------- backup

def click(tab, label):
    tab.evaluate("Array.from(document.querySelectorAll('#tovertal-data-bar button'))"
                 ".find((b) => b.textContent === %s).click()" % json.dumps(label))


def message(tab):
    return tab.evaluate("document.getElementById('tovertal-data-message').textContent")


def wait_download(folder, pattern_start, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        done = [f for f in os.listdir(folder)
                if f.startswith(pattern_start) and not f.endswith('.crdownload')]
        if done:
            time.sleep(0.2)
            return os.path.join(folder, done[0])
        time.sleep(0.05)
    raise AssertionError('no download ' + pattern_start + '* came')


def restore(tab, *paths):
    tab.evaluate("document.getElementById('tovertal-data-message').textContent = ''")
    root = tab.send('DOM.getDocument')['root']['nodeId']
    node = tab.send('DOM.querySelector', {'nodeId': root, 'selector': '#tovertal-restore-files'})
    tab.send('DOM.setFileInputFiles', {'nodeId': node['nodeId'], 'files': list(paths)})
    return tab.wait_for("document.getElementById('tovertal-data-message').textContent", timeout=30)


def backup(opts):
    scripts = Scripts()
    server = PageServer(opts.web, {'scripts': scripts.folder})
    downloads = tempfile.mkdtemp(prefix='tovertal-web-downloads-')
    browser = Browser()
    try:
        tab = browser.open_tab(None)
        browser.send('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': downloads})
        record = run_script(tab, server, scripts.put('add', OPEN_TEACHER + add_group('groep 7b')
                                                     + add_pupils([('zoë', 'de vries'),
                                                                   ('ko', 'bakker')])
                                                     + 'key f\nkey 3\nkey a\n' + LEAVE))
        if record['exit'] != 0:
            fault('making the data: exit %s, %s' % (record['exit'], record['messages']))
        open_page(tab, server)
        tab.send('DOM.enable')
        before = stored_files(tab)
        click(tab, 'Gegevens bewaren')
        path = wait_download(downloads, 'tovertal-gegevens-')
        with zipfile.ZipFile(path) as z:
            zipped = {i.filename: z.read(i) for i in z.infolist()}
        if zipped != before or set(zipped) != {'tovgroep.dat', 'tovll.dat', 'tovres.dat',
                                               'tovtempo.dat'}:
            fault('the zip holds %s, the data folder %s' % (sorted(zipped), sorted(before)))
        expect_sound(opts.program, zipped, 'the zip')
        print('backup: %s holds %s' % (os.path.basename(path), ', '.join(
            '%s (%d bytes)' % (n, len(zipped[n])) for n in sorted(zipped))))

        # Wiped: the page loads an empty folder.
        tab.evaluate("""(async () => {
          const bar = TovertalPage.dataBar;
          for (const name of Object.keys(bar.dataFiles())) bar.FS.unlink(bar.dir + '/' + name);
          await bar.sync(false);
        })()""")
        open_page(tab, server)
        if any(name in ('tovgroep.dat', 'tovll.dat') and data.strip(b'\0') and b'Groep' in data
               for name, data in stored_files(tab).items()):
            fault('the data was not wiped')

        # A damaged zip and a zip of damaged files are refused; the data stays as it was.
        wiped = stored_files(tab)
        with open(path, 'rb') as f:
            whole = f.read()
        cut = os.path.join(downloads, 'afgebroken.zip')
        with open(cut, 'wb') as f:
            f.write(whole[:len(whole) // 2])
        damaged_files = dict(zipped)
        damaged_files['tovll.dat'] = zipped['tovll.dat'][:-7]  # a record cut short
        bad = os.path.join(downloads, 'beschadigd.zip')
        with zipfile.ZipFile(bad, 'w') as z:
            for name, data in damaged_files.items():
                z.writestr(name, data)
        for zip_path, why in ((cut, 'geen volledig zip-bestand'), (bad, 'beschadigd')):
            said = restore(tab, zip_path)
            if not said.startswith('Niet teruggezet.') or why not in said:
                fault('%s: the bar says %r' % (os.path.basename(zip_path), said))
            if stored_files(tab) != wiped:
                fault('%s changed the data' % os.path.basename(zip_path))
        print('backup: a damaged zip is refused: %r' % message(tab))

        # Nor is anything put back while the teacher's part has the data.
        tab.wait_for("document.activeElement === document.getElementById('tovertal-screen')")
        press(tab, 'B')
        type_text(tab, '4385QM')
        tab.wait_for("TovertalPage.dataBar.claims.size === 1")
        held = stored_files(tab)
        said = restore(tab, path)
        if 'in gebruik' not in said or stored_files(tab) != held:
            fault('a restore while the teacher\'s part has the data: %r' % said)
        press(tab, 's')
        tab.wait_for("TovertalPage.dataBar.claims.size === 0")

        said = restore(tab, path)
        if said != 'De gegevens zijn teruggezet.':
            fault('restoring the backup: %r' % said)
        open_page(tab, server)
        after = stored_files(tab)
        if {n: after.get(n) for n in zipped} != zipped:
            fault('the restored files are not those of the zip')
        print('backup: wiped and put back, the files are the same byte for byte')

        # The loose files, chosen together, are put back as a zip is; with the speed file left
        # out, the folder has none afterwards.
        loose = []
        for name in ('tovgroep.dat', 'tovll.dat', 'tovres.dat'):
            loose.append(os.path.join(downloads, name))
            with open(loose[-1], 'wb') as f:
                f.write(zipped[name])
        said = restore(tab, *loose)
        after = stored_files(tab)
        if said != 'De gegevens zijn teruggezet.' or 'tovtempo.dat' in after or any(
                after.get(n) != zipped[n] for n in ('tovgroep.dat', 'tovll.dat', 'tovres.dat')):
            fault('restoring loose files: %r, %s' % (said, sorted(after)))

        click(tab, 'Scores als spreadsheet')
        csv = wait_download(downloads, 'tovertal-scores-')
        with open(csv, 'rb') as f:
            first_line = f.read().split(b'\n')[0]
        if b',' not in first_line:
            fault('the spreadsheet begins %r' % first_line)
        # The bar says when the browser does not promise to keep the data.
        persistent, warning = tab.evaluate(
            "[TovertalPage.dataBar.persistent, "
            "document.getElementById('tovertal-data-warning').textContent]")
        if persistent is None or bool(warning) == persistent:
            fault('storage kept for good: %s, the bar says %r' % (persistent, warning))
        print('backup: storage kept for good: %s; the bar says %r' % (persistent, warning))
        # The bar never takes the canvas's focus.
        if not tab.evaluate("document.activeElement === document.getElementById('tovertal-screen')"):
            fault('the canvas lost the focus to the bar')
    finally:
        browser.close()
        server.close()


# ---------------------------------------------------------------- printing

PRINT_SCORES = (OPEN_TEACHER + 'key b\nexpect 6 25 SCORES\nkey c\n'
                'expect 14 10 "Geef (het begin van) de achternaam: "\ntype smit\nkey Enter\n'
                'expect 15 20 Eva Smit\nkey j\nkey a\n')
# The turn notes of today: Eva's, longer than a sheet, and Piet's under it after a cut line.
PRINT_NOTES = (OPEN_TEACHER + 'key b\nexpect 6 25 SCORES\nkey a\n'
               'type 5a\nkey Enter\nkey j\n')
START = '2027-01-02 10:00:00'


def results(end):
    """A results file: Eva's 80 games, more than a page holds, and Piet's two (one of today),
    before the end record."""
    import struct
    return (b''.join(struct.pack('<5h', 1, 1 + i % 25, 18533, i % 50, 3) for i in range(80)) +
            b''.join(struct.pack('<5h', 2, game, 18533 - (game == 1), 5 * game, 2) for game in (1, 2)) +
            end)


def printing(opts):
    scripts = Scripts()
    server = PageServer(opts.web, {'scripts': scripts.folder})
    browser = Browser()
    work = tempfile.mkdtemp(prefix='tovertal-web-print-')
    try:
        tab = browser.open_tab(None)
        run_script(tab, server, scripts.put('add', OPEN_TEACHER + add_group('groep 5a') + add_pupils(
            [('eva', 'smit'), ('piet', 'jansen')]) + LEAVE))
        open_page(tab, server)
        files = stored_files(tab)
        files['tovres.dat'] = results(files['tovres.dat'][-10:])
        tab.evaluate("""(async () => {
          const bar = TovertalPage.dataBar;
          bar.FS.writeFile(bar.dir + '/tovres.dat', Uint8Array.from(atob('%s'), (c) => c.charCodeAt(0)));
          await bar.sync(false);
        })()""" % base64.b64encode(files['tovres.dat']).decode())
        data = os.path.join(work, 'data')
        os.makedirs(data)
        for name, content in files.items():
            with open(os.path.join(data, name), 'wb') as f:
                f.write(content)
        for job, keys in (('scores', PRINT_SCORES), ('notes', PRINT_NOTES)):
            compare_print(tab, server, scripts, opts, work, data, job, keys)
    finally:
        browser.close()
        server.close()


def compare_print(tab, server, scripts, opts, work, data, job, keys):
    """One job printed in the page and by the desktop program as a PDF: the same sheets, lines
    and cut lines."""
    record = run_script(tab, server, scripts.put('print-' + job, keys),
                        query='&start=' + START.replace(' ', 'T'))
    printed = [e for e in record['trace'] if e['event'] == 'print']
    view = tab.evaluate('TovertalPage.printView.last && TovertalPage.printView.last.job')
    if record['exit'] != 0 or len(printed) != 1 or not printed[0]['ok'] or not view:
        fault('%s: the print in the page: exit %s, %s, %s' % (job, record['exit'], record['trace'][-4:],
                                                          record['messages']))
        return
    script = os.path.join(work, 'script-' + job)
    with open(script, 'w') as f:
        f.write(keys)
    folder = os.path.join(work, 'pdf-' + job)
    subprocess.run([opts.program, '--data', data, '--script', script, '--start', START,
                    '--printer', 'pdf:' + folder], check=True, capture_output=True)
    pdf = [os.path.join(folder, f) for f in os.listdir(folder)]
    text = subprocess.run(['pdftotext', '-layout', pdf[0], '-'], capture_output=True,
                          text=True, check=True).stdout
    # pdftotext places the words by their positions, so blanks are compared as one; the cut
    # line's scissors are a drawing in the view.
    words = lambda line: ' '.join(line.replace('\u2702', '').split())  # noqa: E731
    native = [[words(line) for line in page.split('\n') if words(line)]
              for page in text.split('\f') if page.strip()]
    shown = [[words(line) for line in page if line.strip()] for page in view['pages']]
    if shown != native:
        fault('%s: the print view differs from the PDF:\n  view %s\n  pdf  %s' % (job, shown, native))
    if printed[0]['pages'] != len(native):
        fault('%s: the print event tells %s pages, the PDF has %d' % (job, printed[0]['pages'], len(native)))
    cuts = sum(len(c) for c in view.get('cuts', []))
    if cuts != (1 if job == 'notes' else 0):
        fault('%s: %d cut lines in the view' % (job, cuts))
    print('printing %s: the print view shows the %d page(s), %d lines and %d cut line(s) of the PDF'
          % (job, len(shown), sum(len(p) for p in shown), cuts))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--web', required=True)
    parser.add_argument('--program', required=True)
    parser.add_argument('what', choices=['persistence', 'tabs', 'backup', 'printing'])
    opts = parser.parse_args()
    try:
        {'persistence': persistence, 'tabs': tabs, 'backup': backup,
         'printing': printing}[opts.what](opts)
    except AssertionError as e:
        fault(str(e))
    if faults:
        print('%d fault(s)' % len(faults))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
