// Text preparation and syntax checks of the formula compiler.

#include <string>

#include "formula/compiler_work.h"

namespace velmora::formula {
namespace {

bool StandsAlone(const FormulaCells& c, int first, int last) {
  return IsLeftDelimiter(c[first - 1]) && IsRightDelimiter(c[last + 1]);
}

// t and r standing alone become "?" and ">".
void ReplaceOneLetterName(CompilerWork& work, char32_t name, char32_t token) {
  FormulaCells& c = work.Caracteres;
  for (int k = 1; k <= c.Length(); ++k) {
    if (c[k] != name || !StandsAlone(c, k, k)) continue;
    c.Set(k, token);
    if (name == U'r') work.Distanciaencontrada = true;
  }
}

// rz, rx or ry standing alone become one token; the rest of the text moves
// one cell left, up to the length the text had before any replacement.
// Returns how many were replaced.
int ReplaceTwoLetterName(CompilerWork& work, char32_t second, char32_t token) {
  FormulaCells& c = work.Caracteres;
  const int upper = c.Length();
  int replaced = 0;
  for (int k = 1; k <= upper; ++k) {
    if (c[k] != U'r' || c[k + 1] != second || !StandsAlone(c, k, k + 1)) continue;
    c.Set(k, token);
    for (int m = k + 1; m <= upper; ++m) c.Set(m, c[m + 1]);
    ++replaced;
    work.Distanciaencontrada = true;
  }
  return replaced;
}

void ReplaceGeometryNames(CompilerWork& work) {
  ReplaceOneLetterName(work, U't', U'?');
  ReplaceOneLetterName(work, U'r', U'>');
  int replaced = ReplaceTwoLetterName(work, U'z', U'&');
  replaced += ReplaceTwoLetterName(work, U'x', U'<');
  replaced += ReplaceTwoLetterName(work, U'y', U';');
  work.Caracteres.SetLength(work.Caracteres.Length() - replaced);
}

bool FollowsFunctionName(const FormulaCells& c, int open) {
  for (const FunctionName& f : kFunctions)
    if (c.Spells(open - 1, f.name)) return true;
  return false;
}

// A lone "a".."w" would be read as an intermediate result; "X", "Y" and "Z"
// are refused anywhere.
bool IsRefusedLetter(const FormulaCells& c, int k) {
  const char32_t ch = c[k];
  if (ch == U'X' || ch == U'Y' || ch == U'Z') return true;
  return IsResultLetter(ch) && StandsAlone(c, k, k);
}

bool CheckSyntax(CompilerWork& work) {
  const FormulaCells& c = work.Caracteres;
  int opened = 0;
  int closed = 0;
  for (int k = 1; k <= c.Length(); ++k) {
    if (c[k] == U'(') {
      ++opened;
      if (!IsLeftDelimiter(c[k - 1]) && !FollowsFunctionName(c, k)) {
        work.Fail("Es cosa de sintaxis");
        return false;
      }
    }
    if (c[k] == U')') ++closed;
    if (closed > opened) {
      work.Fail("cosa de paréntesis");
      return false;
    }
    if (c[k] == kBlank) {
      work.Fail("");
      return false;
    }
    if (IsRefusedLetter(c, k)) {
      work.Fail(".Error de sintaxis");
      return false;
    }
  }
  if (opened != closed) {
    work.Fail("cosa de paréntesis");
    return false;
  }
  return true;
}

}  // namespace

void CompilerWork::Fail(std::string_view message, int extraCount) {
  mistake = true;
  detail = std::string(message) + std::to_string(Numoperaciones() + extraCount);
}

bool PrepareFormulaText(CompilerWork& work, std::string_view utf8Text) {
  const std::u32string text = DecodeUtf8(utf8Text);
  if (text.size() > static_cast<size_t>(kMaxFormulaLength)) {
    work.Fail("La fórmula tiene más de 32763 caracteres. Operaciones compiladas: ");
    return false;
  }
  work.Caracteres.Load(text);
  ReplaceGeometryNames(work);
  return CheckSyntax(work);
}

}  // namespace velmora::formula
