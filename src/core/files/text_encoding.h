#pragma once
// Conversion between the program's UTF-8 strings and the 8-bit Windows-1252
// encoding that the text items of the work files and system files use.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Nothing when `utf8` is not valid UTF-8 or holds a character that
// Windows-1252 cannot represent.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

// Every byte has a meaning: the five bytes that Windows-1252 leaves undefined
// become the control characters of the same code.
std::string Windows1252ToUtf8(std::string_view bytes);

// Whether a text can stand as one quoted item of a work file and come back
// unchanged: representable in Windows-1252, no double quote, no line break,
// and not exactly "---", which ends a section of a system file.
bool IsStorableText(std::string_view utf8);

}  // namespace velmora
