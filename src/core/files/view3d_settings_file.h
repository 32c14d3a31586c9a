#pragma once
// The perspective file (.ppp): the 3D view settings as the dialog's boxes hold
// them, 11 items, one per line with CR LF: the viewer's position x, y, z and
// the view direction x, y, z as typed (quoted texts), the glasses (0 or 1),
// the two eye brightnesses 0..255 (bare whole numbers), the angle and the eye
// distance as typed (quoted texts). The texts keep the user's form ("0,5").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The dialog's boxes, bars and check box. Texts are UTF-8. The initial
// values are those of the dialog.
struct PerspectiveSettings {
  std::string PosicionX = "0", PosicionY = "0", PosicionZ = "0";
  std::string MirandoX = "1", MirandoY = "0", MirandoZ = "0";
  bool Ulleres = false;
  std::uint8_t Redes = 255, Greenes = 255;
  std::string Grados = "45";
  std::string EntreOjos = "0";

  bool operator==(const PerspectiveSettings&) const = default;
};

// The file text, texts in Windows-1252. Nothing when a text cannot be stored
// (a double quote, a line break, a character outside Windows-1252).
std::optional<std::string> WritePerspectiveFile(const PerspectiveSettings& settings);

// Reads all 11 items before anything is returned: nothing when an item is
// missing or longer than kMaxItemLength, the glasses item is not a whole
// number or a brightness is not a whole number 0..255. The glasses are ticked only by the value 1.
std::optional<PerspectiveSettings> ReadPerspectiveFile(std::string_view text);

}  // namespace velmora
