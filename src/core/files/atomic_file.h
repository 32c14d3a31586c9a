#pragma once
// Whole-file reads and atomic writes: a write goes to a temporary file in the
// same folder and is renamed into place, so a failed write leaves the previous
// file intact.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content);

}  // namespace velmora
