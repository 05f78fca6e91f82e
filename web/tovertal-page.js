// The page around the program: the canvas at 4:3 in the window, the keys, the sound, full
// screen, and the start of the program (tovertal.js) with the options of the page's address:
//   index.html                       the program, on the data folder kept in the browser
//   index.html?script=NAME[&seed=N][&start=YYYY-MM-DDTHH:MM:SS][&data=fresh]
//                                    the key script NAME (beside the page) typed on a virtual
//                                    clock, as --script, --seed and --start do; data=fresh runs
//                                    on an empty data folder. The record of the run goes into
//                                    <pre id="tovertal-output"> as JSON, then the title
//                                    becomes "tovertal: done".
//   index.html?trace=1               the program, writing its trace to /tovertal-trace.jsonl
//                                    of the browser's memory (Module.FS), for tests
'use strict';
const TovertalPage = {
  dataDir: '/data',
  keys: [],         // key events not yet taken by the program
  keyPolls: 0,      // how often the program found its keyboard empty
  size: [0, 0],     // the canvas as shown, in device pixels
  audio: null,
  nextTone: 0,
  firstPaint: null,  // performance.now() of the first picture
  firstKeyPoll: null,  // and of the first look at the keyboard: the start menu stands
  loaded: null,      // performance.now() when the program was loaded and compiled
  paints: 0,
  dataBar: null,     // data-bar.js

  // --- the canvas ---
  layout() {
    const stage = document.getElementById('tovertal-stage').getBoundingClientRect();
    const width = Math.max(1, Math.floor(Math.min(stage.width, stage.height * 4 / 3)));
    const height = Math.max(1, Math.floor(width * 3 / 4));
    this.canvas.style.width = width + 'px';
    this.canvas.style.height = height + 'px';
    const ratio = window.devicePixelRatio || 1;
    this.size = [Math.round(width * ratio), Math.round(height * ratio)];
  },
  shownSize() { return this.size; },
  painted(firstRow, rows) {
    if (this.firstPaint === null) this.firstPaint = performance.now();
    ++this.paints;
  },

  // --- keys ---
  // Keys the browser keeps: reload, its developer tools, tabs and windows.
  browserKey(e) {
    if (e.code === 'F5' || e.code === 'F12') return true;
    if (!(e.ctrlKey || e.metaKey)) return false;
    return e.shiftKey || ['KeyR', 'KeyW', 'KeyT', 'KeyN', 'KeyQ', 'Tab'].includes(e.code);
  },
  keyDown(e) {
    const t = e.target;
    if (t && t !== this.canvas && /^(INPUT|BUTTON|SELECT|TEXTAREA|A)$/.test(t.tagName)) return;
    this.openSound();
    if (this.browserKey(e)) return;
    e.preventDefault();
    this.keys.push({code: e.code, key: e.key, ctrl: e.ctrlKey, alt: e.altKey, meta: e.metaKey,
                    altGr: e.getModifierState && e.getModifierState('AltGraph')});
  },

  // --- sound: browsers start it only after a key or a click ---
  openSound() {
    if (!this.audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.audio = new Context();
      this.gain = this.audio.createGain();
      this.gain.gain.value = 3000 / 32768;  // as loud as the desktop's tones
      this.gain.connect(this.audio.destination);
    }
    if (this.audio.state === 'suspended') this.audio.resume();
  },
  tone(hertz, seconds) {
    const audio = this.audio;
    if (!audio || audio.state !== 'running') return;
    const now = audio.currentTime;
    // In step, the next tone joins the last; far behind means the sound stopped: start afresh.
    let start = Math.max(now, this.nextTone);
    if (start > now + 0.5) start = now;
    this.nextTone = start + seconds;
    if (!(hertz > 0) || hertz >= audio.sampleRate / 2) return;  // a rest
    const osc = audio.createOscillator();
    osc.type = 'square';
    osc.frequency.value = hertz;
    osc.connect(this.gain);
    osc.start(start);
    osc.stop(start + seconds);
  },

  toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  },

  // --- printing: the print view takes each finished job (null: shown, else why not) ---
  printJob(report, bytes) {
    return 'er is hier geen printer';
  },

  // --- the harness ---
  harnessDone(json) {
    document.getElementById('tovertal-output').textContent = json;
    document.title = 'tovertal: done';
  },
  harnessFailed(why) {
    this.harnessDone(JSON.stringify({exit: -1, trace: [], snapshots: {}, pages: {}, messages: why}));
  },

  // --- start ---
  start() {
    this.canvas = document.getElementById('tovertal-screen');
    const params = new URLSearchParams(location.search);
    this.script = params.get('script');
    this.layout();
    window.addEventListener('resize', () => this.layout());
    document.addEventListener('fullscreenchange', () => this.layout());
    window.addEventListener('keydown', (e) => this.keyDown(e));
    window.addEventListener('mousedown', () => { this.openSound(); this.canvas.focus(); });
    document.getElementById('tovertal-full-screen').addEventListener('click', () => {
      this.toggleFullScreen();
      this.canvas.focus();
    });
    this.canvas.focus();

    const args = [];
    let dir = this.dataDir;
    if (this.script !== null) {
      // Only a file beside the page, by a plain name.
      if (!/^[A-Za-z0-9._-][A-Za-z0-9._/-]*$/.test(this.script) || this.script.includes('..'))
        return this.harnessFailed('the script name is not a plain file name');
      if (params.get('data') === 'fresh') dir = '/fresh';
      args.push('--script', '/harness/script', '--snapshots', '/harness/snaps');
      if (params.has('seed')) args.push('--seed', params.get('seed'));
      if (params.has('start')) args.push('--start', params.get('start').replace('T', ' '));
    } else {
      if (params.get('trace') === '1') args.push('--trace', '/tovertal-trace.jsonl');
      if (this.dataBar) this.dataBar.mount(document.getElementById('tovertal-data-bar'));
      if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('service-worker.js').catch(() => {});
    }
    args.push('--data', dir);

    window.Module = {
      tovertalPage: this,
      canvas: this.canvas,
      onRuntimeInitialized: () => {
        this.loaded = performance.now();
        this.run(args, dir);
      },
      onAbort: (why) => { if (this.script !== null) this.harnessFailed('aborted: ' + why); },
    };
    const program = document.createElement('script');
    program.src = 'tovertal.js';
    program.onerror = () => this.harnessFailed('tovertal.js did not load');
    document.body.appendChild(program);
  },

  async run(args, dir) {
    const FS = Module.FS;
    try {
      if (this.script !== null) {
        const response = await fetch(this.script, {cache: 'no-store'});
        if (!response.ok) return this.harnessFailed('the script ' + this.script + ' is not there');
        FS.mkdir('/harness');
        FS.writeFile('/harness/script', new Uint8Array(await response.arrayBuffer()));
      }
      if (dir === this.dataDir && this.dataBar) await this.dataBar.prepareData(FS, dir);
      else FS.mkdir(dir);
    } catch (e) {
      return this.harnessFailed(String(e));
    }
    Module.callMain(args);
  },
};
