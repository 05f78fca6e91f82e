// The print view: a print job's pages, laid out by the program as its PDF printer lays them out
// (A4, 80 columns in DejaVu Sans Mono, the lines centred: 64 lines at 10 points, six lines to the
// inch, 36 points from the top; turn notes sharing a sheet at 8 points, eight lines to the inch,
// with a dashed cut line and scissors between two), opened in a new tab with the browser's print dialog, so the
// job reaches any printer the device has, or a PDF. Where the browser does not open the tab (a
// pop-up blocker), the view is printed from a frame in the page instead.
'use strict';
TovertalPage.printView = {
  // The job's view as a page of its own.
  html(job) {
    const escape = (text) => text.replace(/[&<>]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;'}[c]));
    const size = job.fontSize || 10, line = job.lineHeight || 12, top = job.top || 36;
    const cutsOf = (i) => ((job.cuts && job.cuts[i]) || []).map((above) =>
      '<div class="cut" style="top: ' + (top + above * line) + 'pt"><span>\u2702</span></div>').join('');
    const sheets = job.pages.map((lines, i) =>
      '<section class="sheet">' + cutsOf(i) + '<pre>' + lines.map(escape).join('\n') + '</pre></section>').join('');
    return '<!DOCTYPE html><html lang="nl"><head><meta charset="utf-8">' +
        '<title>' + escape(job.title) + '</title><style>' +
        '@page { size: A4; margin: 0; }' +
        'html, body { margin: 0; background: #888; }' +
        '.sheet { box-sizing: border-box; width: 595.276pt; height: 841.89pt; margin: 0 auto 12pt;' +
        ' background: #fff; color: #000; padding-top: ' + top + 'pt; overflow: hidden; position: relative;' +
        ' break-after: page; page-break-after: always; }' +
        '.sheet:last-child { break-after: auto; page-break-after: auto; }' +
        'pre { margin: 0 auto; width: 80ch; font: ' + size + 'pt/' + line + 'pt "DejaVu Sans Mono", monospace; }' +
        '.cut { position: absolute; left: 18pt; right: 18pt; height: 0; border-top: 0.5pt dashed #000; }' +
        '.cut span { position: absolute; left: 0; top: -8pt; font: 14pt/14pt "DejaVu Sans Mono", monospace;' +
        ' background: #fff; padding-right: 3pt; }' +
        '@media print { html, body { background: #fff; } .sheet { margin: 0; } }' +
        '</style></head><body>' + sheets +
        '<script>addEventListener("load", () => setTimeout(() => print(), 50));</script>' +
        '</body></html>';
  },
  // null when the view is shown; else why not, for the printer message.
  show(job) {
    const url = URL.createObjectURL(new Blob([this.html(job)], {type: 'text/html'}));
    setTimeout(() => URL.revokeObjectURL(url), 10 * 60 * 1000);
    const tab = window.open(url, '_blank');
    if (tab) {
      this.last = {job, url, tab};
      return null;
    }
    // No tab: the page prints the view from a frame of its own.
    const frame = document.createElement('iframe');
    frame.style.cssText = 'position: fixed; width: 0; height: 0; border: 0; right: 0; bottom: 0;';
    frame.src = url;
    frame.addEventListener('load', () => {
      setTimeout(() => frame.remove(), 60 * 1000);
    });
    document.body.appendChild(frame);
    this.last = {job, url, frame};
    TovertalPage.canvas.focus();
    return null;
  },
};

TovertalPage.printJob = function (report, bytes) {
  try {
    return this.printView.show(JSON.parse(new TextDecoder().decode(bytes)));
  } catch (e) {
    return 'de afdruk kon niet worden getoond';
  }
};
