// The data bar beside the page, and the data folder kept in the browser. The folder (/data) is
// a copy in memory of what IndexedDB holds: it is loaded before the program starts, and every
// write the program makes is stored before the program goes on (keep). One tab at a time works
// on the data: the program claims it through the Web Locks API when it enters the teacher's
// part, and the claim first brings the copy up to date with what another tab stored.
// TovertalPage calls:
//   prepareData(FS, dir)  before the program starts; resolves when dir holds the data
//   mount(element)        fills the bar's place (#tovertal-data-bar) on the normal page
// and the program (device/web/web_storage.cpp, app/web_data.cpp): keep, claim, release, and
// the check and spreadsheet through argument and answer.
'use strict';
TovertalPage.dataBar = {
  FS: null,
  dir: null,
  stored: false,          // dir is the folder kept in IndexedDB
  queue: Promise.resolve(),  // the storage's operations, one after another
  claims: new Map(),      // claim number -> the function that gives the lock back
  nextClaim: 0,
  lockName: 'tovertal-gegevens',
  // The files of a data folder, as the desktop program has them.
  fileNames: ['tovgroep.dat', 'tovll.dat', 'tovres.dat', 'tovtempo.dat', 'tovertal.conf'],
  argument: '',           // what the program's calls read (a folder)
  answer: null,           // what they give back (bytes)
  persistent: null,       // whether the browser keeps the storage for good
  element: null,

  serial(work) {
    const run = this.queue.then(work);
    this.queue = run.catch(() => {});
    return run;
  },
  // populate: IndexedDB to the folder; else the folder to IndexedDB (one transaction).
  sync(populate) {
    return this.serial(() => new Promise((resolve, reject) => {
      this.FS.syncfs(populate, (error) => (error ? reject(error) : resolve()));
    }));
  },

  async prepareData(FS, dir) {
    this.FS = FS;
    this.dir = dir;
    FS.mkdir(dir);
    FS.mount(FS.filesystems.IDBFS, {}, dir);
    await this.sync(true);
    this.stored = true;
    this.askPersistence();
  },

  async askPersistence() {
    const storage = navigator.storage;
    if (!storage || !storage.persist) this.persistent = false;
    else this.persistent = (await storage.persisted()) || (await storage.persist());
    this.showStatus();
  },

  // --- the program's calls ---
  stores: 0,              // writes stored, and the time they took (ms), for the figures
  storeTime: 0,
  keep() {
    if (!this.stored) return Promise.resolve(1);
    const began = performance.now();
    return this.sync(false).then(() => {
      ++this.stores;
      this.storeTime += performance.now() - began;
      return 1;
    }, (error) => {
      this.say('De gegevens konden niet in de browser worden bewaard.');
      return 0;
    });
  },
  claim() {
    const number = ++this.nextClaim;
    if (!this.stored || !navigator.locks) return Promise.resolve(number);
    return new Promise((resolve) => {
      navigator.locks.request(this.lockName, {ifAvailable: true}, (lock) => {
        if (!lock) {
          resolve(0);
          return undefined;
        }
        // Held until the program gives the claim back, or the tab goes.
        return new Promise((giveBack) => {
          this.claims.set(number, giveBack);
          this.sync(true).then(() => resolve(number), () => {
            this.release(number);
            resolve(0);
          });
        });
      }).catch(() => resolve(0));
    });
  },
  release(number) {
    const giveBack = this.claims.get(number);
    this.claims.delete(number);
    if (giveBack) giveBack();
  },
  // The data folder's work that must not run while a program (this tab's or another's) has
  // claimed the data: work runs holding the lock; false when another holds it.
  withData(work) {
    if (!navigator.locks) return work().then(() => true);
    return navigator.locks.request(this.lockName, {ifAvailable: true}, async (lock) => {
      if (!lock) return false;
      await work();
      return true;
    });
  },
  callProgram(name, dir) {
    this.argument = dir;
    this.answer = null;
    const status = Module['_' + name]();
    return {status, answer: this.answer || new Uint8Array(0)};
  },

  // --- the data folder's files ---
  dataFiles() {
    const files = {};
    for (const name of this.fileNames) {
      const path = this.dir + '/' + name;
      try {
        if (this.FS.isFile(this.FS.stat(path).mode)) files[name] = this.FS.readFile(path);
      } catch (e) { /* not there */ }
    }
    return files;
  },
  // The files of a zip or of loose files chosen together, by their names in a data folder;
  // a message (a string) when they are not the files of a data folder.
  async filesFrom(chosen) {
    const found = {};
    const take = (path, bytes) => {
      const name = path.split('/').pop().toLowerCase();
      if (!this.fileNames.includes(name)) return null;
      if (found[name]) return 'In het bestand staat ' + name + ' twee keer.';
      found[name] = bytes;
      return null;
    };
    for (const file of chosen) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.zip$/i.test(file.name)) {
        let entries;
        try {
          entries = fflate.unzipSync(bytes);
        } catch (e) {
          return file.name + ' is beschadigd: het is geen volledig zip-bestand.';
        }
        for (const [path, content] of Object.entries(entries)) {
          if (path.endsWith('/')) continue;
          const why = take(path, content);
          if (why) return why;
        }
      } else {
        const why = take(file.name, bytes);
        if (why) return why;
      }
    }
    if (!Object.keys(found).some((name) => name.endsWith('.dat')))
      return 'Hierin staan geen gegevens van Tovertal.';
    return found;
  },
  // The check of --check on a folder of its own; null when sound, else why not.
  checkFiles(files) {
    const FS = this.FS;
    const staging = '/terugzetten-' + Date.now();
    FS.mkdir(staging);
    try {
      for (const [name, bytes] of Object.entries(files)) FS.writeFile(staging + '/' + name, bytes);
      const {status, answer} = this.callProgram('tovertal_web_check', staging);
      if (status === 0) return null;
      let report = {};
      try { report = JSON.parse(new TextDecoder().decode(answer)); } catch (e) { /* none */ }
      const damaged = (report.damage || []).map((d) => d.file).filter((f, i, all) => all.indexOf(f) === i);
      if (status === 1)
        return 'De gegevens zijn beschadigd (' + (damaged.join(', ') || 'onbekend') + ').';
      return 'De gegevens zijn onbruikbaar' + (report.error ? ': ' + report.error : '.');
    } finally {
      for (const name of FS.readdir(staging))
        if (name !== '.' && name !== '..') FS.unlink(staging + '/' + name);
      FS.rmdir(staging);
    }
  },
  // Replaces the data folder by files that passed the check; what the folder held besides the
  // data files (the lock file) stays.
  async replaceData(files) {
    const FS = this.FS;
    for (const name of FS.readdir(this.dir)) {
      if (this.fileNames.includes(name) || /\.new$/.test(name)) FS.unlink(this.dir + '/' + name);
    }
    for (const [name, bytes] of Object.entries(files)) FS.writeFile(this.dir + '/' + name, bytes);
    await this.sync(false);
  },

  // --- the buttons ---
  today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate());
  },
  download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  },
  async backUp() {
    await this.sync(true);  // what another tab stored since
    const files = this.dataFiles();
    if (!Object.keys(files).length) return this.say('Er zijn nog geen gegevens om te bewaren.');
    const zip = fflate.zipSync(files, {level: 6});
    this.download('tovertal-gegevens-' + this.today() + '.zip', zip, 'application/zip');
    this.say('De gegevens zijn bewaard.');
  },
  async restore(chosen) {
    const files = await this.filesFrom(chosen);
    if (typeof files === 'string') return this.say('Niet teruggezet. ' + files);
    const why = this.checkFiles(files);
    if (why) return this.say('Niet teruggezet. ' + why);
    const done = await this.withData(() => this.replaceData(files));
    if (!done) return this.say('Niet teruggezet. De gegevens zijn in gebruik op een andere computer.');
    this.say('De gegevens zijn teruggezet.');
  },
  async spreadsheet() {
    await this.sync(true);
    const {status, answer} = this.callProgram('tovertal_web_export_csv', this.dir);
    if (status !== 0) return this.say('De scores konden niet worden gelezen.');
    this.download('tovertal-scores-' + this.today() + '.csv', answer, 'text/csv');
  },

  say(text) {
    if (!this.element) return;
    this.message.textContent = text;
    this.showStatus();
  },
  showStatus() {
    if (!this.element) return;
    const warnings = [];
    if (this.persistent === false)
      warnings.push('Let op: deze browser kan de gegevens opruimen. Bewaar ze geregeld.');
    if (!navigator.locks) warnings.push('Werk hier in één tabblad tegelijk.');
    this.warning.textContent = warnings.join(' ');
  },
  mount(element) {
    this.element = element;
    const page = TovertalPage;
    const button = (label, action) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      // The canvas keeps the focus, so no key of the program's page reaches the bar.
      b.tabIndex = -1;
      b.addEventListener('mousedown', (e) => e.preventDefault());
      b.addEventListener('click', () => {
        page.canvas.focus();
        action().catch((e) => this.say('Dat lukte niet: ' + e));
      });
      element.appendChild(b);
      return b;
    };
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.multiple = true;
    picker.accept = '.zip,.dat,.conf';
    picker.hidden = true;
    picker.id = 'tovertal-restore-files';
    picker.addEventListener('change', () => {
      const chosen = Array.from(picker.files);
      picker.value = '';
      page.canvas.focus();
      if (chosen.length) this.restore(chosen).catch((e) => this.say('Dat lukte niet: ' + e));
    });
    element.appendChild(picker);
    button('Gegevens bewaren', () => this.backUp());
    button('Gegevens terugzetten', async () => picker.click());
    button('Scores als spreadsheet', () => this.spreadsheet());
    this.message = document.createElement('span');
    this.message.id = 'tovertal-data-message';
    this.warning = document.createElement('span');
    this.warning.id = 'tovertal-data-warning';
    this.message.style.marginLeft = this.warning.style.marginLeft = '0.8em';
    this.warning.style.color = '#fc6';
    element.appendChild(this.message);
    element.appendChild(this.warning);
    this.showStatus();
  },
};
