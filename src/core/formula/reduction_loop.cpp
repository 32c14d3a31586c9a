// The precedence reduction loop: innermost group first, and inside a group
// the leftmost "^", else the leftmost "/", "*", "-", "+" in that order.

#include "formula/compiler_work.h"

namespace velmora::formula {
namespace {

constexpr char32_t kOperatorsByPriority[] = {U'^', U'/', U'*', U'-', U'+'};

struct Group {
  int open = 1;    // the "(" of the group, or 1 for the whole text
  int close = 0;   // its ")", or the length for the whole text
  bool found = false;  // the group is a parenthesised one
};

// The group whose ")" comes first, with the nearest "(" before it; the whole
// text when no ")" is left. Nothing when a ")" has no "(" before it.
std::optional<Group> InnermostGroup(const FormulaCells& c) {
  for (int k = 1; k <= c.Length(); ++k) {
    if (c[k] != U')') continue;
    for (int open = k; open >= 1; --open)
      if (c[open] == U'(') return Group{open, k, true};
    return std::nullopt;
  }
  return Group{1, c.Length(), false};
}

// The position of the operator to reduce in the group, or 0 when it holds none.
int OperatorToReduce(const FormulaCells& c, const Group& g) {
  for (char32_t op : kOperatorsByPriority)
    for (int k = g.open; k <= g.close; ++k)
      if (c[k] == op) return k;
  return 0;
}

}  // namespace

// Every step that succeeds removes at least one operator or one pair of
// parentheses, so the text shortens with every pass until it holds neither.
void RunReductionLoop(CompilerWork& work) {
  bool lastPass = false;  // no ")" is left, and none comes back
  for (;;) {
    const auto group = InnermostGroup(work.Caracteres);
    if (!group) {
      work.Fail(kSyntaxError);
      return;
    }
    if (!group->found) lastPass = true;
    if (const int op = OperatorToReduce(work.Caracteres, *group)) {
      encontraroperandos(work, op);
      if (work.mistake) return;
      if (!work.Parentesisquitado) continue;
    } else if (!group->found) {
      return;
    }
    // The group is down to one operand: a function call or bare parentheses
    // may remain around it.
    if (work.Caracteres[group->open] == U'(') {
      encontraroperandos(work, group->open);
      if (work.mistake) return;
    }
    if (lastPass) return;
  }
}

}  // namespace velmora::formula
