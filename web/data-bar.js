// The data bar beside the page: the data folder's persistence and the buttons that take the
// data in and out. TovertalPage calls its hooks:
//   prepareData(FS, dir)  before the program starts; resolves when dir holds the data
//   mount(element)        fills the bar's place (#tovertal-data-bar) on the normal page
'use strict';
TovertalPage.dataBar = {
  prepareData(FS, dir) {
    try { FS.mkdir(dir); } catch (e) { /* already there */ }
    return Promise.resolve();
  },
  mount(element) {},
};
