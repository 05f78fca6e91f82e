// The browser's storage of the data folder: the page's data bar (web/data-bar.js) keeps the
// folder in IndexedDB and claims it through the Web Locks API.
#pragma once

#include "device/data_storage.h"

namespace tov::device {

class BrowserStorage final : public DataStorage {
 public:
  bool keep() override;
  std::shared_ptr<void> claim() override;
};

}  // namespace tov::device
