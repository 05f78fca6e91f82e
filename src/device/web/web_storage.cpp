#include "device/web/web_storage.h"

#include <emscripten.h>

namespace tov::device {

namespace {

// Each waits for the page's promise; the program's other waits go on meanwhile only in the
// browser (Asyncify), so the program goes on only once the storage has answered.
EM_ASYNC_JS(int, tovertal_web_keep_data, (), {
  return await Module.tovertalPage.dataBar.keep();
});

// A claim's number, 0 when another tab or window holds the data.
EM_ASYNC_JS(int, tovertal_web_claim_data, (), {
  return await Module.tovertalPage.dataBar.claim();
});

EM_JS(void, tovertal_web_release_data, (int claim), {
  Module.tovertalPage.dataBar.release(claim);
});

}  // namespace

bool BrowserStorage::keep() { return tovertal_web_keep_data() != 0; }

std::shared_ptr<void> BrowserStorage::claim() {
  const int number = tovertal_web_claim_data();
  if (number <= 0) return nullptr;
  return std::shared_ptr<void>(new int(number), [](void* p) {
    auto* n = static_cast<int*>(p);
    tovertal_web_release_data(*n);
    delete n;
  });
}

}  // namespace tov::device
