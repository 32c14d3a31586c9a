#pragma once
// The reference frame of the 2D view. Bodies always move in world
// coordinates; the frame decides only where the view puts its origin and how
// a body's world position becomes a pixel.

#include <cstdint>

#include "model/state.h"

namespace velmora {

enum class FrameKind : std::uint8_t {
  Fixed,           // the world as the view window shows it
  CentreOfMass,    // the centre of mass stays at its pixel
  MovingWithBody,  // the body `body` stays at its pixel
};

struct Frame {
  FrameKind kind = FrameKind::Fixed;
  int body = 0;  // the followed body; read only when kind is MovingWithBody

  bool Moving() const { return kind != FrameKind::Fixed; }
  bool operator==(const Frame&) const = default;
};

// A frame is moving when CM or Semueveconcuerpo is set.
inline bool MovingFrameChosen(const SimulationState& s) { return s.CM || s.Semueveconcuerpo; }

// The moving frame the switches select: the centre of mass when CM is set,
// otherwise the body Conquecuerposemueve.
inline Frame MovingFrameOf(const SimulationState& s) {
  if (s.CM) return {FrameKind::CentreOfMass, 0};
  return {FrameKind::MovingWithBody, s.Conquecuerposemueve};
}

}  // namespace velmora
