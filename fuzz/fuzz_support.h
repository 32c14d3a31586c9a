#pragma once
// What the fuzz targets share: a check that stops the fuzzer, the split of an
// input into several files, a private folder for targets that go through the
// program's file functions, and the open of a system file into it.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "files/system_file.h"
#include "files/work_directory.h"
#include "files/work_file_items.h"

namespace velmora::fuzz {

inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input as `count` files separated by NUL bytes (no work file holds one);
// missing files are empty, the last one takes the rest.
inline std::vector<std::string_view> Files(std::string_view input, std::size_t count) {
  std::vector<std::string_view> files;
  for (std::size_t k = 0; k + 1 < count; ++k) {
    const std::size_t end = input.find('\0');
    files.push_back(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  files.push_back(input);
  return files;
}

inline std::vector<std::string> Items(std::string_view text) {
  std::vector<std::string> items;
  ItemReader in(text);
  while (auto item = in.Next()) items.push_back(std::move(*item));
  return items;
}

// A private folder for the whole fuzzing run, in memory when the machine has
// a memory file system, so that file work costs little.
inline const std::filesystem::path& Scratch() {
  static const WorkDirectory folder = [] {
    std::error_code ec;
    if (!getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)) setenv("TMPDIR", "/dev/shm", 1);
    auto created = WorkDirectory::Create();
    Require(created.has_value());
    return std::move(*created);
  }();
  return folder.Path();
}

// Stores `text` as a system file in the scratch folder and opens it through
// the program's open into the work folder "trabajo" there, which it returns.
// The caller has read the text as a system file: the open must succeed.
inline std::filesystem::path OpenedSystem(std::string_view text) {
  const std::filesystem::path& scratch = Scratch();
  const std::filesystem::path work = scratch / "trabajo";
  std::filesystem::create_directory(work);
  Require(WriteFileAtomic(scratch / "entrada.vlm", text));
  Require(OpenSystemFile(scratch / "entrada.vlm", work).has_value());
  return work;
}

}  // namespace velmora::fuzz
