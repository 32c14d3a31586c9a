/*
 * Converts Expressions to and from the items of the expressions file. Writing puts out the formula
 * texts, the names, the edges, the law type, the matrix and the option items in one fixed order,
 * each free text checked as storable and converted to Windows-1252. Reading walks the same order,
 * converting texts back to UTF-8, and takes the body count from its caller. Only a missing item or
 * an unreadable number fails a read; choice items map leniently.
 */
#include "files/expressions.h"

#include "files/text_encoding.h"
#include "files/work_file_items.h"
#include "numeric/number_text.h"

namespace velmora {
namespace {

// Option switches use "1" for on and "2" for off, unlike the "1"/"0" of the interaction items.
const char* OneOrTwo(bool set) { return set ? "1" : "2"; }

// Writes one text item; false when it cannot be stored.
bool WriteText(ItemWriter& out, std::string_view text) {
  if (!IsStorableText(text)) return false;
  out.Quoted(*Utf8ToWindows1252(text));
  return true;
}

// Nothing only when the items have run out.
std::optional<std::string> NextText(ItemReader& in) {
  auto item = in.Next();
  if (!item) return std::nullopt;
  return Windows1252ToUtf8(*item);
}

// The frame-body item: a body number, or the name of a body as files written
// before kept it; 0 when it gives neither. An empty item is no body, also when
// a body has an empty name: the name search starts at record 0, whose name is
// empty.
int FrameBodyOf(std::string_view item, const std::vector<std::string>& names) {
  if (item.empty()) return 0;
  const int n = static_cast<int>(names.size());
  // At most two digits, so std::stoi cannot overflow: "7" with 10 names gives body 7, while "0",
  // "12" with 10 names or "123" go on to the name search.
  if (item.size() <= 2 && item.find_first_not_of("0123456789") == std::string_view::npos) {
    const int number = std::stoi(std::string(item));
    if (number >= 1 && number <= n) return number;
  }
  // Index k - 1 because names[0] is body 1; the first body of a matching name wins.
  for (int k = 1; k <= n; ++k)
    if (names[static_cast<size_t>(k) - 1] == item) return k;
  return 0;
}

}  // namespace

std::optional<std::string> WriteExpressions(const Expressions& e) {
  const size_t n = e.names.size();
  // The matrix must be N x N: three names need nine switches.
  if (e.interactions.size() != n * n) return std::nullopt;
  ItemWriter out;
  bool ok = true;
  for (const std::string* f : {&e.generalX, &e.generalY, &e.interactionX, &e.interactionY, &e.generalZ,
                               &e.interactionZ})
    ok = WriteText(out, *f) && ok;
  for (const std::string& name : e.names) ok = WriteText(out, name) && ok;
  out.Number(e.rightEdge);
  out.Number(e.bottomEdge);
  out.Integer(e.lawType);
  for (bool on : e.interactions) out.Quoted(on ? "1" : "0");
  out.Quoted(OneOrTwo(e.drawTrails));
  out.Quoted(OneOrTwo(e.centreOfMassTrail));
  out.Quoted(OneOrTwo(e.euler));
  ok = WriteText(out, e.variedConstant) && ok;
  ok = WriteText(out, e.variedBody) && ok;
  ok = WriteText(out, e.variedAmount) && ok;
  for (bool wall : {e.walls.Dcha, e.walls.Izda, e.walls.Aba, e.walls.Ajo}) out.Quoted(OneOrTwo(wall));
  // Contact mode and frame are stored as their enum numbers 1..3.
  out.Quoted(FormatInteger(static_cast<int>(e.contact)));
  out.Quoted(FormatInteger(static_cast<int>(e.frame)));
  // A frame body outside 1..N is written as an empty item, which reads back as 0.
  out.Quoted(e.frameBody >= 1 && static_cast<size_t>(e.frameBody) <= n ? FormatInteger(e.frameBody) : "");
  out.Quoted(e.phasePlot ? "1" : "0");
  if (!ok) return std::nullopt;
  return out.Text();
}

std::optional<Expressions> ReadExpressions(ItemReader& in, int bodyCount) {
  // A negative count is refused before it is converted to size_t for the resizes.
  if (bodyCount < 0) return std::nullopt;
  Expressions e;
  for (std::string* f : {&e.generalX, &e.generalY, &e.interactionX, &e.interactionY, &e.generalZ,
                         &e.interactionZ}) {
    auto text = NextText(in);
    if (!text) return std::nullopt;
    *f = std::move(*text);
  }
  e.names.resize(static_cast<size_t>(bodyCount));
  for (std::string& name : e.names) {
    auto text = NextText(in);
    if (!text) return std::nullopt;
    name = std::move(*text);
  }
  const auto right = in.NextNumber();
  const auto bottom = in.NextNumber();
  const auto law = in.NextNumber();
  if (!right || !bottom || !law) return std::nullopt;
  e.rightEdge = *right;
  e.bottomEdge = *bottom;
  // Any other law number keeps the default kAccelerations, so 1 and 7 both give it.
  if (*law == 2) e.lawType = kVelocities;
  if (*law == 3) e.lawType = kTrajectories;

  // N squared items, row by row: four bodies read 16 switches.
  e.interactions.resize(static_cast<size_t>(bodyCount) * static_cast<size_t>(bodyCount));
  for (size_t k = 0; k < e.interactions.size(); ++k) {
    const auto item = in.Next();
    if (!item) return std::nullopt;
    // Any item but "0" switches the pair on, so "2" or an empty item also does.
    e.interactions[k] = *item != "0";
  }

  // All 14 option items are read before any is used, so a short file fails here.
  std::array<std::optional<std::string>, 14> items;
  for (auto& item : items) {
    item = NextText(in);
    if (!item) return std::nullopt;
  }
  e.drawTrails = *items[0] == "1";
  e.centreOfMassTrail = *items[1] == "1";
  e.euler = *items[2] == "1";
  e.variedConstant = *items[3];
  e.variedBody = *items[4];
  e.variedAmount = *items[5];
  e.walls = {*items[6] == "1", *items[7] == "1", *items[8] == "1", *items[9] == "1"};
  // Any other item keeps the default Tunnel; the frame below likewise keeps Inertial.
  if (*items[10] == "2") e.contact = ContactMode::Bounce;
  if (*items[10] == "3") e.contact = ContactMode::BreakPoint;
  if (*items[11] == "2") e.frame = ReferenceFrame::CentreOfMass;
  if (*items[11] == "3") e.frame = ReferenceFrame::MovingWithBody;
  // Resolved against the names read above, so a name held in older files finds its body.
  e.frameBody = FrameBodyOf(*items[12], e.names);
  e.phasePlot = *items[13] == "1";
  return e;
}

std::optional<Expressions> ReadExpressions(std::string_view text, int bodyCount) {
  ItemReader in(text);
  return ReadExpressions(in, bodyCount);
}

}  // namespace velmora
