// Writes the input of every end-to-end session into a folder, as the fuzzer's first corpus.
#include <fstream>
#include <iostream>
#include <string>

#include "sessions.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_seeds FOLDER\n";
    return 2;
  }
  const std::string folder = argv[1];  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
  for (const sessions::Session& session : sessions::all()) {
    std::ofstream(folder + "/" + session.name, std::ios::binary) << session.input;
  }
  return 0;
}
