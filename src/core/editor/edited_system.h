#pragma once
// The bodies of the options dialog while they are edited: the body records,
// the current body and the dialog's own interaction matrix. The dialog window
// is created anew at every showing; this model lives as long as the program,
// so that a record or a switch keeps its value from one showing to the next.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formula/slots.h"

namespace velmora {

// One body record of the dialog.
struct DatosCuerpo {
  std::string Nombre;                          // any text, empty and repeated names included
  std::array<double, kSlotCount> Valores{};    // by slot code; the editor sets x, y, vx, vy, z, vz, radius, A..W
  std::int16_t Colorrojo = 0, Colorverde = 0, Colorazul = 0;
};

using InteractionSwitches = std::array<std::array<bool, kBodyRows>, kBodyRows>;

struct EditedSystem {
  int Numerodecuerpos = 0;  // the body count N, 0..50
  // Records 0..upper bound; records 1..N are the bodies. Record 0 belongs to
  // no body and is never written. The upper bound may exceed N: a record
  // that was dropped from the count keeps its name and colour until reused.
  std::vector<DatosCuerpo> Cuerpos{1};
  // Interaccionan(i, j) for bodies 1..N: symmetric, False on the diagonal;
  // every cell outside 1..N is False.
  InteractionSwitches Interaccionan{};
  // The body chosen in the body list, 1..N; 0 while none is chosen. A body is
  // edited and deleted by its position, never looked up by its name.
  int Cuerpoactual = 0;
  int Constanteelegida = 0;  // 0 (A) .. 22 (W), the constant chosen in its list

  // The record of the current body; nullptr while none is chosen.
  DatosCuerpo* Current();

  bool CanAddBody() const { return Numerodecuerpos < kMaxBodies; }
  // Appends a body with this name and values 0; it interacts with every other
  // body, in both directions. The current body does not change. A record the
  // table still holds beyond the count keeps its radius, z, vz, az, rz and
  // colour. Does nothing at 50 bodies.
  void AddBody(std::string name);

  // Removes the current body: the later bodies move down one place with their
  // values, colours, names and switches; afterwards no body is chosen. Does
  // nothing while no body is chosen.
  void DeleteCurrentBody();

  // Makes body `number` (1..N) current; any other number chooses none.
  void ChooseBody(int number);

  // The partners of the current body, element j - 1 for body j (all False
  // while none is chosen), and their replacement (the current body itself is
  // never its own partner).
  std::vector<bool> PartnersOfCurrent() const;
  void SetPartnersOfCurrent(const std::vector<bool>& partners);

  std::vector<std::string> Names() const;  // bodies 1..N in order
  // The first body 0..N whose name is `name`, or -1.
  int FirstRecordNamed(const std::string& name) const;

  // Clears every cell outside bodies 1..N.
  void TrimMatrix();
};

}  // namespace velmora
