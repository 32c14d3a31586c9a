#pragma once
// The expressions file "expresiones.dat": the six formula texts, the body
// names, the right and bottom edge of the view, the law type, the interaction
// matrix and the settings of the options dialog. 23 + N + N^2 items; the body
// count N is not in the file (readers take it from the initial-conditions file
// or their own state).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/operation.h"

namespace velmora {

class ItemReader;

enum class ContactMode : std::uint8_t { Tunnel = 1, Bounce = 2, BreakPoint = 3 };
enum class ReferenceFrame : std::uint8_t { Inertial = 1, CentreOfMass = 2, MovingWithBody = 3 };

// The four walls by the names of their switches: `Dcha` is the wall at the
// left edge of the view, `Izda` the one at the right edge.
struct WallSwitches {
  bool Dcha = false, Izda = false, Aba = false, Ajo = false;
  bool operator==(const WallSwitches&) const = default;
};

// All texts are UTF-8.
struct Expressions {
  // The formula components, written in this order: general x, general y,
  // interactions x, interactions y, general z, interactions z.
  std::string generalX = "0", generalY = "0", interactionX = "0", interactionY = "0", generalZ = "0",
              interactionZ = "0";
  std::vector<std::string> names;  // body 1 first
  double rightEdge = 1;
  double bottomEdge = -1;
  LawType lawType = kAccelerations;
  // N x N switches, pair (i, j) at (i - 1) N + (j - 1), the diagonal included.
  std::vector<bool> interactions;

  // The 14 option items.
  bool drawTrails = true;  // "Dibujar las trayectorias", else "Dibujar los cuerpos"
  bool centreOfMassTrail = false;
  bool euler = true;  // else Runge-Kutta
  std::string variedConstant = "A";
  std::string variedBody = "Seleccione cuerpo";
  std::string variedAmount = "0";  // as typed, in the user's form
  WallSwitches walls;
  ContactMode contact = ContactMode::Tunnel;
  ReferenceFrame frame = ReferenceFrame::Inertial;
  // The body the moving frame follows, 1..N, 0 for none. Bodies may share a
  // name, so the file keeps its number; a file that holds a name instead
  // gives the first body of that name.
  int frameBody = 0;
  bool phasePlot = false;

  bool Interacts(int i, int j) const { return interactions[static_cast<size_t>((i - 1) * Count() + (j - 1))]; }
  int Count() const { return static_cast<int>(names.size()); }
  bool operator==(const Expressions&) const = default;
};

// The file text, CR LF line ends, texts in Windows-1252. Nothing when a text
// cannot be stored (see IsStorableText) or the matrix is not N x N.
std::optional<std::string> WriteExpressions(const Expressions& expressions);

// Reads the items of `bodyCount` bodies, validated before anything is
// returned: nothing when the file is short or a number item does not read.
// Choices read as the options dialog reads them: an interaction item is on
// unless it is "0"; an option item other than the ones it may hold gives the
// dialog's initial choice; a law type other than 1, 2, 3 gives 1.
std::optional<Expressions> ReadExpressions(std::string_view text, int bodyCount);
std::optional<Expressions> ReadExpressions(ItemReader& in, int bodyCount);

}  // namespace velmora
