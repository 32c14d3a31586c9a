#include "view/scan_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velmora {
namespace {

// The largest w >= 0 with w^2 <= n, for 0 <= n < 2^62.
long long IntegerSquareRoot(long long n) {
  auto w = static_cast<long long>(std::sqrt(static_cast<double>(n)));
  while (w * w > n) --w;
  while ((w + 1) * (w + 1) <= n) ++w;
  return w;
}

// Four pixels written as one store.
struct FourPixels {
  PixelWord words[4];
};

// The n >= 1 pixels from p on: short runs, the most a small disc draws, by a
// few stores of up to four pixels that may overlap, so that a run costs about
// as many stores as it has groups of four pixels.
inline void FillRun(PixelWord* p, std::ptrdiff_t n, PixelWord word) {
  if (n < 4) {
    p[0] = word;
    p[n - 1] = word;
    p[n / 2] = word;
    return;
  }
  const FourPixels four{{word, word, word, word}};
  for (std::ptrdiff_t x = 0; x < n - 4; x += 4) std::memcpy(p + x, &four, sizeof four);
  std::memcpy(p + n - 4, &four, sizeof four);
}

// Pixels x0..x1 of a row, clipped to the plot.
inline void FillSpan(PixelWord* row, long long x0, long long x1, PixelWord word) {
  x0 = std::max(x0, 0LL);
  x1 = std::min(x1, static_cast<long long>(kPlotWidth - 1));
  if (x0 <= x1) FillRun(row + x0, static_cast<std::ptrdiff_t>(x1 - x0 + 1), word);
}

// One row of a disc centred on column cx: out to w pixels from the centre in
// the rim's colour, then the fill over it out to wi pixels (none when wi < 0).
inline void DiscRow(PixelWord* row, long long cx, long long w, long long wi, PixelWord rim, PixelWord fill) {
  FillSpan(row, cx - w, cx + w, rim);
  if (wi >= 0 && fill != rim) FillSpan(row, cx - wi, cx + wi, fill);
}

// The same for a row that needs no clipping, around the pixel `centre`.
inline void WholeDiscRow(PixelWord* centre, int w, int wi, PixelWord rim, PixelWord fill) {
  FillRun(centre - w, 2 * w + 1, rim);
  if (wi >= 0 && fill != rim) FillRun(centre - wi, 2 * wi + 1, fill);
}

// The bodies' discs are small. Up to this radius the half-widths of a disc's
// rows come from a table, and a disc wholly within the plot is drawn without
// clipping.
constexpr int kTabledRadius = 31;

constexpr int FirstRowOf(int radius) { return radius * (radius + 1) / 2; }

// Entry FirstRowOf(r) + dy, for 0 <= dy <= r <= kTabledRadius: the largest w
// with w^2 + dy^2 <= r^2 + r.
constexpr auto kHalfWidths = [] {
  std::array<std::uint8_t, FirstRowOf(kTabledRadius + 1)> widths{};
  for (int r = 0; r <= kTabledRadius; ++r) {
    for (int dy = 0; dy <= r; ++dy) {
      int w = 0;
      while ((w + 1) * (w + 1) + dy * dy <= r * r + r) ++w;
      widths[static_cast<size_t>(FirstRowOf(r) + dy)] = static_cast<std::uint8_t>(w);
    }
  }
  return widths;
}();

bool WhollyInPlot(int cx, int cy, int radius) {
  return cx >= radius && cy >= radius && cx < kPlotWidth - radius && cy < kPlotHeight - radius;
}

}  // namespace

void ScanLines::Fill(Rgb colour) {
  for (int y = 0; y < kPlotHeight; ++y) std::fill_n(Row(y), kPlotWidth, WordOf(colour));
}

void ScanLines::Line(int x1, int y1, int x2, int y2, Rgb colour, int width) {
  // Bresenham. Coordinates far outside the plot are clamped first so that
  // the walk stays short.
  const auto clampCoord = [](int v) { return std::clamp(v, -4 * kPlotWidth, 4 * kPlotWidth); };
  x1 = clampCoord(x1), y1 = clampCoord(y1), x2 = clampCoord(x2), y2 = clampCoord(y2);
  const int half = std::max(width, 1) / 2;
  const PixelWord word = WordOf(colour);
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    for (int y = std::max(y1 - half, 0); y <= std::min(y1 + half, kPlotHeight - 1); ++y)
      FillSpan(Row(y), x1 - half, x1 + half, word);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

void ScanLines::FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  if (radius < 0) return;
  if (radius <= kTabledRadius && WhollyInPlot(cx, cy, radius)) {
    SmallDisc(cx, cy, radius, WordOf(fill), WordOf(rim));
    return;
  }
  // Rows cy - dy and cy + dy share their half-widths; dy runs over the
  // distances of the plot's rows from cy, at most radius. Each row's
  // half-widths come from its own square root, so that a disc whose centre
  // lies far outside the plot costs no more than one that covers it: in
  // 64 bits, r^2 + r and dy^2 stay below 2^62 for every int radius and row.
  const long long r = radius, outer = r * r + r, inner = r * r - r;
  const long long toFirstRow = cy, toLastRow = kPlotHeight - 1 - static_cast<long long>(cy);
  const long long dyFirst = toFirstRow < 0 ? -toFirstRow : toLastRow < 0 ? -toLastRow : 0;
  const long long dyLast = std::min(r, std::max(std::llabs(toFirstRow), std::llabs(toLastRow)));
  const PixelWord rimWord = WordOf(rim), fillWord = WordOf(fill);
  for (long long dy = dyFirst; dy <= dyLast; ++dy) {
    const long long dy2 = dy * dy;
    const long long w = IntegerSquareRoot(outer - dy2);
    const long long wi = r == 0 || inner < dy2 ? -1 : IntegerSquareRoot(inner - dy2);
    if (dy <= toFirstRow) DiscRow(Row(static_cast<int>(cy - dy)), cx, w, wi, rimWord, fillWord);
    if (dy > 0 && dy <= toLastRow) DiscRow(Row(static_cast<int>(cy + dy)), cx, w, wi, rimWord, fillWord);
  }
}

// The rim's rows are its half-widths out to radius, the fill's those out to
// radius - 1 (none for the rows beyond).
void ScanLines::SmallDisc(int cx, int cy, int radius, PixelWord fill, PixelWord rim) {
  const std::uint8_t* outer = &kHalfWidths[static_cast<size_t>(FirstRowOf(radius))];
  const std::uint8_t* inner = radius > 0 ? &kHalfWidths[static_cast<size_t>(FirstRowOf(radius - 1))] : nullptr;
  const auto innerWidth = [&](int dy) { return dy < radius ? int{inner[dy]} : -1; };
  PixelWord* above = Row(cy) + cx;
  PixelWord* below = above;
  WholeDiscRow(above, outer[0], innerWidth(0), rim, fill);
  for (int dy = 1; dy <= radius; ++dy) {
    above -= wordsPerRow_;
    below += wordsPerRow_;
    WholeDiscRow(above, outer[dy], innerWidth(dy), rim, fill);
    WholeDiscRow(below, outer[dy], innerWidth(dy), rim, fill);
  }
}

}  // namespace velmora
