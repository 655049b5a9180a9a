#include "terminal/colour.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "terminal/sequences.hpp"

namespace quiquadrado::terminal {

namespace {

// Channel levels of the 6x6x6 cube; the grey ramp runs 8, 18, ..., 238.
constexpr std::array<int, 6> cube_levels{0, 95, 135, 175, 215, 255};
constexpr int cube_start = 16;
constexpr int grey_start = 232;
constexpr int palette_size = 256;
// The fewest colours the 16-colour choice needs: blue and white.
constexpr int fewest_colours = 8;

// An sRGB channel (0-255) as linear light (0-1): the sRGB transfer function undone.
double linear(std::uint8_t channel) {
  const double value = channel / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// CIELAB's f: the cube root, with a straight line near black.
double lab_f(double ratio) {
  constexpr double epsilon = 216.0 / 24389.0;  // (6/29)^3
  constexpr double slope = 24389.0 / 27.0 / 116.0;
  return ratio > epsilon ? std::cbrt(ratio) : slope * ratio + 16.0 / 116.0;
}

std::uint8_t channel(int level) { return static_cast<std::uint8_t>(level); }

}  // namespace

ColourDepth choose_colour_depth(const TerminalFacts& facts) {
  const std::optional<TerminalDescription>& entry = facts.description;
  if (facts.no_color || (entry && entry->colours < fewest_colours)) return ColourDepth::none;
  const std::string_view term = facts.term;
  const bool direct = facts.colorterm == "truecolor" || facts.colorterm == "24bit" || term.ends_with("-direct") ||
                      (entry && entry->direct_colour) || in_tmux(facts);
  if (direct) return in_gnu_screen(facts) ? ColourDepth::indexed_256 : ColourDepth::direct;
  const bool palette = entry ? entry->colours >= palette_size : term.find("256color") != std::string_view::npos;
  return palette ? ColourDepth::indexed_256 : ColourDepth::basic_16;
}

console::Rgb xterm_palette_colour(int index) {
  if (index < grey_start) {
    const int cube = index - cube_start;
    const auto level = [](int at) { return channel(cube_levels[static_cast<std::size_t>(at)]); };
    return console::Rgb{level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
  }
  const std::uint8_t grey = channel(8 + 10 * (index - grey_start));
  return console::Rgb{grey, grey, grey};
}

// sRGB to XYZ by the sRGB primaries (IEC 61966-2-1), relative to the D65 white of the same
// matrix, then to L*a*b*.
Lab cielab(console::Rgb colour) {
  const double red = linear(colour.red);
  const double green = linear(colour.green);
  const double blue = linear(colour.blue);
  const double x = 0.4124 * red + 0.3576 * green + 0.1805 * blue;
  const double y = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
  const double z = 0.0193 * red + 0.1192 * green + 0.9505 * blue;
  const double fx = lab_f(x / 0.9505);  // the white's X: the sum of the row
  const double fy = lab_f(y);
  const double fz = lab_f(z / 1.089);
  return Lab{116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double cielab_distance(console::Rgb a, console::Rgb b) {
  const Lab first = cielab(a);
  const Lab second = cielab(b);
  const double lightness = first.lightness - second.lightness;
  const double red_green = first.a - second.a;
  const double yellow_blue = first.b - second.b;
  return std::sqrt(lightness * lightness + red_green * red_green + yellow_blue * yellow_blue);
}

std::size_t nearest_colour(console::Rgb colour, std::span<const console::Rgb> table) {
  std::size_t best = 0;
  double best_distance = cielab_distance(colour, table[0]);
  for (std::size_t index = 1; index < table.size(); ++index) {
    const double distance = cielab_distance(colour, table[index]);
    if (distance < best_distance) {
      best_distance = distance;
      best = index;
    }
  }
  return best;
}

// The lowest index wins a tie, so the cube wins over the grey ramp.
int nearest_256_colour(console::Rgb colour) {
  static const std::array<console::Rgb, palette_size - cube_start> palette = [] {
    std::array<console::Rgb, palette_size - cube_start> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = xterm_palette_colour(cube_start + static_cast<int>(i));
    return colours;
  }();
  return cube_start + static_cast<int>(nearest_colour(colour, palette));
}

std::string colour_sequence(console::Rgb background, ColourDepth depth) {
  std::string sgr;
  switch (depth) {
    case ColourDepth::direct:
      sgr = sequences::white_on_direct;
      sgr += std::to_string(background.red);
      sgr += ';';
      sgr += std::to_string(background.green);
      sgr += ';';
      sgr += std::to_string(background.blue);
      break;
    case ColourDepth::indexed_256:
      sgr = sequences::white_on_indexed;  // the cube's white, whatever the theme's palette
      sgr += std::to_string(nearest_256_colour(background));
      break;
    case ColourDepth::basic_16: return std::string(sequences::white_on_blue);
    case ColourDepth::none: return std::string(sequences::reset_attributes);
  }
  sgr += 'm';
  return sgr;
}

}  // namespace quiquadrado::terminal
