/*
 * Judges the whole text on each edit: storable text is Acceptable, anything else Invalid.
 */
#include "storable_text_validator.h"

#include "files/text_encoding.h"

namespace velmora {

QValidator::State StorableTextValidator::validate(QString& input, int&) const {
  return IsStorableText(input.toStdString()) ? Acceptable : Invalid;
}

}  // namespace velmora
