// compile COMPONENT FORMULA [--law 1|2|3]
// COMPONENT is x, y, z (general field) or xi, yi, zi (interactions); the law
// type defaults to 1. Prints the compiled formula file one item per line, or
// "error: " with the message the options commit shows for the component and,
// on the next line, the compiler's detail message (exit code 1).

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "files/compiled_file.h"
#include "formula/compiler.h"
#include "probe_commands.h"

namespace velmora::probe {
namespace {

std::optional<FormulaComponent> ComponentNamed(const std::string& name) {
  static const std::map<std::string, FormulaComponent> components = {
      {"x", FormulaComponent::GeneralX},      {"y", FormulaComponent::GeneralY},
      {"z", FormulaComponent::GeneralZ},      {"xi", FormulaComponent::InteractionX},
      {"yi", FormulaComponent::InteractionY}, {"zi", FormulaComponent::InteractionZ},
  };
  const auto it = components.find(name);
  if (it == components.end()) return std::nullopt;
  return it->second;
}

std::optional<LawType> LawNamed(const std::string& name) {
  if (name == "1") return kAccelerations;
  if (name == "2") return kVelocities;
  if (name == "3") return kTrajectories;
  return std::nullopt;
}

int Usage() {
  std::fprintf(stderr, "usage: compile x|y|z|xi|yi|zi FORMULA [--law 1|2|3]\n");
  return 2;
}

}  // namespace

int Compile(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::optional<LawType> law = kAccelerations;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--law") {
      if (i + 1 == args.size()) return Usage();
      law = LawNamed(args[++i]);
    } else {
      positional.push_back(args[i]);
    }
  }
  if (!law || positional.size() != 2) return Usage();
  const auto component = ComponentNamed(positional[0]);
  if (!component) return Usage();

  const CompileOutcome outcome = CompileFormula(*component, positional[1], *law);
  if (!outcome.formula) {
    std::printf("error: %s\n%s\n", outcome.componentMessage.c_str(), outcome.detailMessage.c_str());
    return 1;
  }
  std::string text = WriteCompiledFormula(*outcome.formula);
  std::erase(text, '\r');
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace velmora::probe
