#pragma once
// A WindowPort that records what the run logic asks of the window, for the
// tests of the starts, the drivers and pause and resume.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "run/window_port.h"
#include "view/raster_canvas.h"

namespace velmora {

class RecordingPort : public WindowPort {
 public:
  struct TickLabel {
    bool visible = false;
    LabelPlace place{0, 0};
    float width = 0;
    std::string text;
  };
  // A caption as it was written, with the step counter at that moment.
  struct CaptionWrite {
    Caption label;
    std::string text;
  };

  Canvas& Plot() override { return canvas; }
  const Camera3D& Camera() const override { return camera; }
  void Arreglo3D() override {
    camera = velmora::Arreglo3D(settings3D);
    PaintBackground3D(camera, canvas);
    ++cameraBuilds;
  }
  void Eixos3D() override { axes3D = velmora::Eixos3D(camera, axisEnds[0], axisEnds[1], canvas); }
  void EraseAxes3D() override { velmora::EraseAxes3D(axes3D, canvas); }
  void SetCaption(Caption label, const std::string& text) override {
    captions[label] = text;
    captionLog.push_back({label, text});
  }
  void SetCaption(Caption label, const NumberCaption& caption) override { SetCaption(label, caption.Text()); }
  void SetMouseReadoutVisible(bool visible) override { mouseReadoutVisible = visible; }
  void SetPosZVisible(bool visible) override { posZVisible = visible; }
  void SetReadoutBackground(Rgb colour) override { readoutBackground = colour; }
  void ShowTickLabel(TickLabelRow row, int index, LabelPlace place, float width, const std::string& text) override {
    Row(row)[static_cast<size_t>(index)] = {true, place, width, text};
  }
  void HideTickLabel(TickLabelRow row, int index) override { Row(row)[static_cast<size_t>(index)].visible = false; }
  void ResetPanBars() override { ++panBarResets; }
  void ApplyMenuEvent(MenuEvent event) override {
    menus = Apply(menus, event);
    menuEvents.push_back(event);
  }
  void SetStatusColour(Rgb colour) override { status = colour; }
  Rgb StatusColour() const override { return status; }
  void StartTimer(int delayMs) override {
    timerOn = true;
    interval = delayMs;
    ++timerStarts;
  }
  void StopTimer() override { timerOn = false; }
  void ProcessEvents() override {
    ++eventPumps;
    if (onProcessEvents) onProcessEvents(eventPumps);
  }

  std::array<TickLabel, 19>& Row(TickLabelRow row) { return row == TickLabelRow::Coordx ? coordx : coordy; }
  int VisibleTickLabels() const {
    int n = 0;
    for (const auto& l : coordx) n += l.visible;
    for (const auto& l : coordy) n += l.visible;
    return n;
  }

  RasterCanvas canvas;
  Camera3D camera;
  View3DSettings settings3D;       // what Arreglo3D builds the camera from
  int cameraBuilds = 0;
  double axisEnds[2] = {1, -1};    // xmx and ymn of the 3D axes
  Axes3D axes3D;
  std::map<Caption, std::string> captions;
  std::vector<CaptionWrite> captionLog;
  bool mouseReadoutVisible = false, posZVisible = true;
  Rgb readoutBackground = kWhite;
  std::array<TickLabel, 19> coordx{}, coordy{};
  int panBarResets = 0;
  // As after "&Nuevo" and a successful commit.
  MenuState menus =
      Apply(Apply(Apply(MenuState{}, MenuEvent::Startup), MenuEvent::MenuNew), MenuEvent::CommitSucceeded);
  std::vector<MenuEvent> menuEvents;
  Rgb status = kWhite;
  bool timerOn = false;
  int interval = -1;  // the delay the timer was last armed with
  int timerStarts = 0;
  int eventPumps = 0;
  std::function<void(int pump)> onProcessEvents;
};

}  // namespace velmora
