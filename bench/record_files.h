// The benchmarks' schools: a record file written whole, its records and the end record behind
// the last of them, as the program leaves a file.
#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

namespace tov::bench {

template <class R>
void writeRecordFile(const std::filesystem::path& path, const std::vector<R>& records) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  auto put = [&](const R& r) {
    const auto bytes = r.encode();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  for (const R& r : records) put(r);
  put(records.back().endBehind());
}

}  // namespace tov::bench
