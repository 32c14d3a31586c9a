/*
 * Writes and reads the perspective file item by item in one fixed order. The six position and
 * direction texts come first, then three whole numbers, then two more texts. Each text is
 * converted to Windows-1252 and quoted on writing, and converted back on reading.
 */
#include "files/view3d_settings_file.h"

#include "files/text_encoding.h"
#include "files/work_file_items.h"

namespace velmora {
namespace {

bool WriteText(ItemWriter& out, std::string_view text) {
  const auto bytes = Utf8ToWindows1252(text);
  // The check runs on the converted bytes because a quote or line break would split the item when
  // it is read back.
  if (!bytes || bytes->find_first_of("\"\r\n") != std::string::npos) return false;
  out.Quoted(*bytes);
  return true;
}

bool ReadText(ItemReader& in, std::string& target) {
  const auto item = in.Next();
  // The length limit applies to the stored bytes, before conversion back to UTF-8.
  if (!item || item->size() > kMaxItemLength) return false;
  target = Windows1252ToUtf8(*item);
  return true;
}

}  // namespace

std::optional<std::string> WritePerspectiveFile(const PerspectiveSettings& s) {
  ItemWriter out;
  for (const std::string* text : {&s.PosicionX, &s.PosicionY, &s.PosicionZ, &s.MirandoX, &s.MirandoY, &s.MirandoZ})
    if (!WriteText(out, *text)) return std::nullopt;
  out.Integer(s.Ulleres ? 1 : 0);
  out.Integer(s.Redes);
  out.Integer(s.Greenes);
  if (!WriteText(out, s.Grados) || !WriteText(out, s.EntreOjos)) return std::nullopt;
  return out.Text();
}

std::optional<PerspectiveSettings> ReadPerspectiveFile(std::string_view text) {
  ItemReader in(text);
  PerspectiveSettings s;
  for (std::string* target : {&s.PosicionX, &s.PosicionY, &s.PosicionZ, &s.MirandoX, &s.MirandoY, &s.MirandoZ})
    if (!ReadText(in, *target)) return std::nullopt;
  const auto glasses = in.NextInteger<std::int16_t>();
  const auto red = in.NextInteger<std::uint8_t>();
  const auto green = in.NextInteger<std::uint8_t>();
  if (!glasses || !red || !green) return std::nullopt;
  // Any other whole number read here leaves the glasses unticked, while writing only ever gives 0
  // or 1.
  s.Ulleres = *glasses == 1;
  s.Redes = *red;
  s.Greenes = *green;
  if (!ReadText(in, s.Grados) || !ReadText(in, s.EntreOjos)) return std::nullopt;
  return s;
}

}  // namespace velmora
