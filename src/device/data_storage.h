// Where the data folder lives beyond the file system. The browser keeps its copy of the folder
// in its own storage and locks it between its tabs; on the desktop the file system does both,
// and the program runs without a DataStorage.
#pragma once

#include <memory>

namespace tov::device {

class DataStorage {
 public:
  virtual ~DataStorage() = default;
  // Returns once what was written to the data folder is stored; false when it could not be.
  virtual bool keep() = 0;
  // The one writer's claim on the data folder, with the folder brought up to date with what the
  // last writer stored; nothing when another program holds it. Dropping it gives it back.
  virtual std::shared_ptr<void> claim() = 0;
};

}  // namespace tov::device
