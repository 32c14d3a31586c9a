#pragma once
// The coordinate read-out that follows the pointer over the 2D plot: the world
// coordinates under a plot pixel in the frame and view of the current or last
// run, as the texts of the labels "X = " and "Y = ".

#include <string>

#include "model/state.h"

namespace velmora {

struct ReadOut {
  std::string Lecturax;  // the last text of x that could be computed
  std::string Lecturay;
};

// Recomputes the texts for the pointer at plot pixel (X, Y). The frame is the
// centre of mass when `CM` is set, else the body `Conquecuerposemueve` when
// `Semueveconcuerpo` is set, else the fixed frame. A coordinate that cannot be
// computed (a zero scale before the first run, an overflow, a frame body past
// the table) keeps its previous text.
void UpdateReadOut(const SimulationState& state, float X, float Y, ReadOut& readOut);

// The captions of the two read-out labels.
std::string ReadOutCaptionX(const ReadOut& r);  // "X = " + Lecturax
std::string ReadOutCaptionY(const ReadOut& r);  // "Y = " + Lecturay

}  // namespace velmora
