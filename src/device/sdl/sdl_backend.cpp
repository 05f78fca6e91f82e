#include "device/sdl/sdl_backend.h"

namespace tov::device {

std::unique_ptr<Backend> makeSdlBackend(std::string& error) {
  error = "no window backend built yet";
  return nullptr;
}

}  // namespace tov::device
