// Build step: icongen DIR SIZE... writes the program's icon at each size into DIR/hicolor.
#include <cstdlib>
#include <iostream>
#include <vector>

#include "figures/icon.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: icongen DIR SIZE...\n";
    return 2;
  }
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::cerr << "icongen: bad size " << argv[i] << "\n";
      return 2;
    }
    sizes.push_back(size);
  }
  return tov::writeIcons(argv[1], sizes, std::cerr);
}
