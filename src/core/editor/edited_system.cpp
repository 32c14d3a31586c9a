/*
 * Keeps the dialog's body records and interaction matrix in step as bodies are added, deleted and
 * chosen. Records and matrix cells are indexed from 1, so index 0 and every cell beyond the count
 * stay unused. TrimMatrix restores that all-False border whenever the count changes.
 */
#include "editor/edited_system.h"

namespace velmora {

DatosCuerpo* EditedSystem::Current() {
  // Index 0 is the unused record, so 0 means no body is chosen; any other value outside 1..N also
  // gives nullptr.
  if (Cuerpoactual < 1 || Cuerpoactual > Numerodecuerpos) return nullptr;
  return &Cuerpos[static_cast<size_t>(Cuerpoactual)];
}

void EditedSystem::AddBody(std::string name) {
  if (!CanAddBody()) return;
  const int n = ++Numerodecuerpos;
  // Keeps record 0 plus bodies 1..n; a record already at index n keeps its later slots and colour,
  // and only its name and lower slots are reset below.
  Cuerpos.resize(static_cast<size_t>(n) + 1);
  // Row and column n are cleared first, so no switch left by an earlier body there survives; the
  // loop then turns on the new body's pairs with bodies 1..n-1.
  TrimMatrix();
  for (int i = 1; i < n; ++i) Interaccionan[i][n] = Interaccionan[n][i] = true;

  DatosCuerpo& body = Cuerpos[static_cast<size_t>(n)];
  body.Nombre = std::move(name);
  // Only slots below Radius are zeroed.
  for (int s = 0; s < slot::Radius; ++s) body.Valores[s] = 0;
}

void EditedSystem::DeleteCurrentBody() {
  const int c = Cuerpoactual;
  const int n = Numerodecuerpos;
  if (c < 1 || c > n) return;
  for (int i = c; i < n; ++i) {
    DatosCuerpo& to = Cuerpos[static_cast<size_t>(i)];
    const DatosCuerpo& from = Cuerpos[static_cast<size_t>(i) + 1];
    // Each later record moves down one place; for example, deleting body 2 of 4 copies 3 into 2
    // and 4 into 3.
    for (int s = 1; s <= slot::Last; ++s) to.Valores[s] = from.Valores[s];
    to.Colorrojo = from.Colorrojo;
    to.Colorverde = from.Colorverde;
    to.Colorazul = from.Colorazul;
    to.Nombre = from.Nombre;
  }
  // Row and column c leave the matrix; those after them move down by one.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      // The source cell is never before the cell being written in loop order, so nothing is
      // overwritten before it is read. For example, with c = 2 and n = 4, cell (2,3) takes old
      // (3,4), and row 4 reads from row 5, beyond n, so it becomes False.
      const int fromI = i >= c ? i + 1 : i;
      const int fromJ = j >= c ? j + 1 : j;
      Interaccionan[i][j] = fromI <= n && fromJ <= n && Interaccionan[fromI][fromJ];
    }
  Numerodecuerpos = n - 1;
  // Shrinks to the new count plus record 0, dropping the last record, which now duplicates the one
  // before it.
  Cuerpos.resize(static_cast<size_t>(n));
  TrimMatrix();
  // Positions have shifted, so no body stays chosen.
  Cuerpoactual = 0;
}

void EditedSystem::ChooseBody(int number) { Cuerpoactual = number >= 1 && number <= Numerodecuerpos ? number : 0; }

std::vector<bool> EditedSystem::PartnersOfCurrent() const {
  std::vector<bool> partners(static_cast<size_t>(Numerodecuerpos), false);
  if (Cuerpoactual < 1 || Cuerpoactual > Numerodecuerpos) return partners;
  // Row c of the matrix, moved to 0-based: body j lands at element j - 1.
  for (int j = 1; j <= Numerodecuerpos; ++j) partners[static_cast<size_t>(j) - 1] = Interaccionan[Cuerpoactual][j];
  return partners;
}

void EditedSystem::SetPartnersOfCurrent(const std::vector<bool>& partners) {
  const int c = Cuerpoactual;
  if (c < 1 || c > Numerodecuerpos) return;
  for (int j = 1; j <= Numerodecuerpos; ++j) {
    // A shorter vector leaves the bodies it lacks False. Both cells are written so that the matrix
    // stays symmetric.
    const bool on = j != c && static_cast<size_t>(j) <= partners.size() && partners[static_cast<size_t>(j) - 1];
    Interaccionan[c][j] = Interaccionan[j][c] = on;
  }
}

std::vector<std::string> EditedSystem::Names() const {
  std::vector<std::string> names;
  for (int i = 1; i <= Numerodecuerpos; ++i) names.push_back(Cuerpos[static_cast<size_t>(i)].Nombre);
  return names;
}

int EditedSystem::FirstRecordNamed(const std::string& name) const {
  // The search starts at record 0, and with repeated names the lowest record wins.
  for (int i = 0; i <= Numerodecuerpos; ++i)
    if (Cuerpos[static_cast<size_t>(i)].Nombre == name) return i;
  return -1;
}

void EditedSystem::TrimMatrix() {
  for (int i = 0; i < kBodyRows; ++i)
    for (int j = 0; j < kBodyRows; ++j)
      if (i == 0 || j == 0 || i > Numerodecuerpos || j > Numerodecuerpos || i == j) Interaccionan[i][j] = false;
}

}  // namespace velmora
