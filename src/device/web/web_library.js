// The page's side of the browser backend (web_backend.cpp): the canvas, the key events, the
// sound and the clock. The page's script (web/tovertal-page.js) sets up Module.tovertalPage
// with the canvas and the queue of key events before the program starts.
mergeInto(LibraryManager.library, {
  tovertal_web_now: function() {
    return performance.now() / 1000;
  },

  // Local time: seconds since 1970-01-01 00:00 of the local calendar.
  tovertal_web_local_clock: function() {
    var now = Date.now();
    return now / 1000 - new Date(now).getTimezoneOffset() * 60;
  },

  tovertal_web_next_key: function(buffer, capacity) {
    var keys = Module.tovertalPage.keys;
    if (keys.length === 0) return 0;
    var e = keys.shift();
    var text = e.code + '\n' + e.key + '\n' + (e.ctrl ? '1' : '0') + (e.alt ? '1' : '0') +
               (e.meta ? '1' : '0') + (e.altGr ? '1' : '0');
    if (lengthBytesUTF8(text) + 1 > capacity) return -1;
    return stringToUTF8(text, buffer, capacity);
  },

  // The size the canvas is shown at, in device pixels; 0 when it is not shown.
  tovertal_web_canvas_size: function(width, height) {
    var size = Module.tovertalPage.shownSize();
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
  },

  // Rows of the canvas's picture, of which the columns firstColumn to firstColumn + columns - 1
  // changed.
  tovertal_web_show: function(pixels, width, height, firstRow, rows, firstColumn, columns) {
    var page = Module.tovertalPage;
    var canvas = page.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      page.context = null;
    }
    if (!page.context) page.context = canvas.getContext('2d', {alpha: false});
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * rows * 4);
    page.context.putImageData(new ImageData(bytes, width, rows), 0, firstRow, firstColumn, 0,
                              columns, rows);
    page.painted(firstRow, rows);
  },

  tovertal_web_tone: function(hertz, seconds) {
    Module.tovertalPage.tone(hertz, seconds);
  },

  tovertal_web_key_poll: function() {
    var page = Module.tovertalPage;
    if (page.keyPolls++ === 0) page.firstKeyPoll = performance.now();
  },

  tovertal_web_toggle_full_screen: function() {
    Module.tovertalPage.toggleFullScreen();
  },

  // The harness run has ended: its record, one JSON text.
  tovertal_web_harness_done: function(json) {
    Module.tovertalPage.harnessDone(UTF8ToString(json));
  },
});

mergeInto(LibraryManager.library, {
  tovertal_web_print_job: function(report, bytes, length, error, capacity) {
    var why = Module.tovertalPage.printJob(UTF8ToString(report),
                                           HEAPU8.slice(bytes, bytes + length));
    if (!why) return 1;
    stringToUTF8(why, error, capacity);
    return 0;
  },
});
