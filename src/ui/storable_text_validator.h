#pragma once
// Refuses, as it is typed or pasted, a text that could not be stored as one
// item of the work files: a double quote, a line break, a character outside
// Windows-1252, or the text "---".

#include <QValidator>

namespace velmora {

class StorableTextValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace velmora
