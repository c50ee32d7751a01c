/*
 * Turns the result lines of many bot runs into PNG pictures. DrawBalanceCharts hands the same runs
 * to one drawing function per picture; each filters and averages them into a small table, sizes a
 * Picture, draws on it in pixel units and saves it. Picture wraps the cairo calls, while Axis
 * turns values into pixel rows for the charts with a value scale. The functions share no mutable
 * state, so the order of the pictures affects just the order of the returned paths. Lines with an
 * "error" field are left out of the figures, though their level, mode, arena and car still get a
 * place in the charts.
 */
#include "apps/BalanceCharts.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "apps/BalanceSummary.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using Runs = std::vector<ordered_json>;

// These two numbers are compared with the "mode" field of the run lines, so they have to stay in
// step with whatever writes that field.
constexpr int kLevelsMode = 0;
constexpr int kCoinRunMode = 3;
// Twenty levels in each of four arenas make the 80 that the title of the coins picture spells out;
// changing either constant means changing that text too.
constexpr int kLevelsPerArena = 20;
constexpr int kArenas = 4;
constexpr double kLabelGap = 12.0;  // pixels between two lines of small text

struct Colour {
  double r, g, b;
};
constexpr Colour kInk{0.15, 0.15, 0.18};
constexpr Colour kGrid{0.85, 0.85, 0.87};
constexpr Colour kBullet{0.95, 0.65, 0.1};
constexpr Colour kMissile{0.85, 0.25, 0.2};
constexpr Colour kRam{0.45, 0.45, 0.5};
constexpr std::array<Colour, 8> kSeries{{{0.12, 0.47, 0.71},
                                         {1.0, 0.5, 0.05},
                                         {0.17, 0.63, 0.17},
                                         {0.84, 0.15, 0.16},
                                         {0.58, 0.4, 0.74},
                                         {0.55, 0.34, 0.29},
                                         {0.89, 0.47, 0.76},
                                         {0.5, 0.5, 0.5}}};

// The palette wraps round, so index 8 gets the same colour as index 0 and a ninth car or mode
// looks like the first in its chart.
Colour Series(std::size_t index) { return kSeries[index % kSeries.size()]; }

// Red for none, yellow for half, green for all.
Colour Heat(double rate) {
  // Green climbs from 0.3 to 0.85 in this half, then red falls from 0.9 to 0.2 in the other. Both
  // formulas give (0.9, 0.85, 0.25) at a rate of 0.5, so the scale has no jump there.
  if (rate < 0.5) return {0.9, 0.3 + 1.1 * rate, 0.25};
  return {0.9 - 1.4 * (rate - 0.5), 0.85, 0.25 + 0.2 * (rate - 0.5)};
}

// Rounds to the nearest whole percent: 2 wins of 3 read "67%", and a share of 0.996 already reads
// "100%".
std::string Percent(double share) { return std::to_string(std::lround(100.0 * share)) + "%"; }

// Shortens a number for labels, with two decimals for millions and one for thousands: 1234567
// becomes "1.23M", 12345 becomes "12.3k" and 950 stays "950". Trailing zeros are dropped by the
// stream, so 2000 gives "2k".
std::string Thousands(double value) {
  std::ostringstream text;
  if (value >= 1e6)
    text << std::round(value / 1e4) / 100.0 << "M";
  else if (value >= 1000.0)
    text << std::round(value / 100.0) / 10.0 << "k";
  else
    text << std::lround(value);
  return text.str();
}

// One picture: a white canvas with text and shapes in its own pixel units.
class Picture {
 public:
  // cairo reports a failed creation through an error object and not through null, and drawing on
  // such an object does nothing. The constructor therefore needs no check of its own; the failure
  // comes out when Save writes the file.
  Picture(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height),
                 cairo_surface_destroy),
        cr_(cairo_create(surface_.get()), cairo_destroy) {
    // A new image surface starts out black, hence the white coat before anything else is drawn.
    cairo_set_source_rgb(cr_.get(), 1, 1, 1);
    cairo_paint(cr_.get());
    cairo_select_font_face(cr_.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
  }

  // x is the left edge, the middle or the right edge of the text for align 0, 0.5 and 1; y
  // is its middle.
  void Text(double x, double y, const std::string& text, double size, Colour colour = kInk,
            double align = 0.0) {
    // The size has to be set before measuring, since the extents are taken for the font size in
    // force.
    cairo_set_font_size(cr_.get(), size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_.get(), text.c_str(), &extents);
    Source(colour);
    // cairo places text by its baseline, and y_bearing is the negative distance from there up to
    // the top of the ink. For y 100, a bearing of -9 and a height of 9, the baseline lands on
    // 104.5 and the ink spans 95.5 to 104.5, centred on 100.
    cairo_move_to(cr_.get(), x - align * extents.x_advance,
                  y - extents.y_bearing - extents.height / 2.0);
    cairo_show_text(cr_.get(), text.c_str());
  }

  void Title(const std::string& text, const std::string& note) {
    Text(24, 26, text, 22);
    Text(24, 52, note, 13, {0.4, 0.4, 0.45});
  }

  void Box(double x, double y, double width, double height, Colour colour) {
    Source(colour);
    cairo_rectangle(cr_.get(), x, y, width, height);
    cairo_fill(cr_.get());
  }

  void Line(double x0, double y0, double x1, double y1, Colour colour, double width = 1.0,
            bool dashed = false) {
    Source(colour);
    cairo_set_line_width(cr_.get(), width);
    const double dash = 5.0;
    // One dash length means five units on and five off; a count of 0 switches dashing off and
    // gives a solid line.
    cairo_set_dash(cr_.get(), &dash, dashed ? 1 : 0, 0);
    cairo_move_to(cr_.get(), x0, y0);
    cairo_line_to(cr_.get(), x1, y1);
    cairo_stroke(cr_.get());
    cairo_set_dash(cr_.get(), nullptr, 0, 0);
  }

  void Dot(double x, double y, double radius, Colour colour) {
    Source(colour);
    cairo_arc(cr_.get(), x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr_.get());
  }

  // Returns false when the picture could not be written, including when the surface or the context
  // was already in error.
  bool Save(const fs::path& file) const {
    cairo_surface_flush(surface_.get());
    return cairo_surface_write_to_png(surface_.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
  }

 private:
  // The context keeps its last colour, so each shape sets its own before drawing and does not
  // depend on what was drawn earlier.
  void Source(Colour colour) { cairo_set_source_rgb(cr_.get(), colour.r, colour.g, colour.b); }

  // Members are built in this order and destroyed in reverse: the context is created from the
  // surface, so the surface must be declared first.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr_;
};

// A value axis on the left of a plot area, from 0 to `top`, with a few labelled lines.
struct Axis {
  // `left`, `top`, `width` and `height` are pixels, while `maximum` is in the chart's own unit. It
  // must be above zero, because Y divides by it; RoundUp guarantees that for the values passed
  // here.
  double left, top, width, height, maximum;

  // Pixel rows count downwards, so the value is turned over: 0 lands on top + height and `maximum`
  // on top. With top 110 and height 560, half the maximum lands on row 390.
  double Y(double value) const { return top + height * (1.0 - value / maximum); }

  void Draw(Picture& picture, const std::string& label) const {
    // Five lines at quarter steps: a maximum of 500 is labelled 0, 125, 250, 375 and 500.
    for (int step = 0; step <= 4; ++step) {
      const double value = maximum * step / 4.0;
      picture.Line(left, Y(value), left + width, Y(value), kGrid);
      picture.Text(left - 8, Y(value), Thousands(value), 12, kInk, 1.0);
    }
    picture.Text(left, top - 16, label, 13);
  }
};

// A round figure above `value` for an axis top.
double RoundUp(double value) {
  // Nothing measured leaves a value of 0, which has no logarithm and would make Axis divide by
  // zero; 1 gives a usable empty axis.
  if (value <= 0.0) return 1.0;
  // The power of ten at or below the value. For 340 it is 100, the steps 100, 200 and 250 are too
  // small, and the result is 500. A value that is already round, such as 200, is returned
  // unchanged.
  const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
  for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (value <= step * magnitude) return step * magnitude;
  // Reached when rounding in the logarithm or the power keeps the loop from finding a step.
  return 10.0 * magnitude;
}

// Collect in BalanceCommand.cpp adds an "error" field when a run left no usable result line. The
// exit code is not looked at here, so a run that printed its line and then ended badly still
// counts.
bool Played(const ordered_json& line) { return !line.contains("error"); }
bool Won(const ordered_json& line) { return line.value("outcome", "") == "win"; }
// A missing or non-numeric field counts as 0. In a Mean such a run still raises the count and so
// pulls the average down.
double Number(const ordered_json& line, const char* key) {
  const auto it = line.find(key);
  return it != line.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The distinct values of one field in ascending order, from lines of mode onlyMode or from all
// lines when it is negative. Failed runs are included on purpose of the layout: a level whose runs
// all failed keeps its row or label. A line without the key contributes 0.
std::vector<int> Values(const Runs& runs, const char* key, int onlyMode = -1) {
  std::set<int> values;
  for (const ordered_json& line : runs)
    if (onlyMode < 0 || line.value("mode", -1) == onlyMode) values.insert(line.value(key, 0));
  return {values.begin(), values.end()};
}

// A running average that reads 0 when nothing was added. Callers that must tell "no data" from a
// true zero look at `count`.
struct Mean {
  double sum = 0.0;
  int count = 0;
  void Add(double value) {
    sum += value;
    ++count;
  }
  double Value() const { return count ? sum / count : 0.0; }
};

// Entries are 22 pixels apart, and names[i] belongs to colours[i], so `colours` must be at least
// as long as `names`.
void Legend(Picture& picture, double x, double y, const std::vector<std::string>& names,
            const std::vector<Colour>& colours) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    picture.Box(x, y + 22.0 * i - 6, 12, 12, colours[i]);
    picture.Text(x + 18, y + 22.0 * i, names[i], 13);
  }
}

// ---- win rate by level and vehicle, one picture per arena ----

struct HeatRow {
  // One line of the heat map. For modes other than the levels mode `level` is 0, the level
  // BalanceGrid gives to their runs.
  std::string name;
  int mode;
  int level;
};

// Draws the grid for one kind of save. `left` and `top` are the corner of the first cell; row
// names go to the left of it and column heads above it, so the caller has to leave room on both
// sides. Each cell scans all the runs again, which keeps the code short at the cost of runs times
// cells.
void HeatPanel(Picture& picture, const Runs& runs, int env, const std::string& save,
               const std::vector<HeatRow>& rows, const std::vector<int>& vehicles, double left,
               double top) {
  // DrawHeatMap uses the same 62 and 34 to size the canvas and place the second panel, so these
  // values have to change together.
  constexpr double kCellWidth = 62.0;
  constexpr double kCellHeight = 34.0;
  picture.Text(left + kCellWidth * vehicles.size() / 2.0, top - 44, save + " save", 15, kInk, 0.5);
  for (std::size_t c = 0; c < vehicles.size(); ++c)
    picture.Text(left + kCellWidth * (c + 0.5), top - 16, "car " + std::to_string(vehicles[c]), 12,
                 kInk, 0.5);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    picture.Text(left - 8, top + kCellHeight * (r + 0.5), rows[r].name, 12, kInk, 1.0);
    for (std::size_t c = 0; c < vehicles.size(); ++c) {
      int played = 0;
      int won = 0;
      for (const ordered_json& line : runs)
        if (Played(line) && line.value("env", -1) == env && line.value("save", "") == save &&
            line.value("mode", -1) == rows[r].mode && line.value("level", -1) == rows[r].level &&
            line.value("vehicle", -1) == vehicles[c]) {
          ++played;
          won += Won(line) ? 1 : 0;
        }
      const double x = left + kCellWidth * c;
      const double y = top + kCellHeight * r;
      // Grey sets a combination with no finished run apart from one that was played and never won,
      // which is red with "0%". It also keeps the division below away from zero.
      if (played == 0) {
        picture.Box(x + 1, y + 1, kCellWidth - 2, kCellHeight - 2, kGrid);
        continue;
      }
      const double rate = static_cast<double>(won) / played;
      // The one-pixel inset on each side leaves a two-pixel white gap between cells. With 3 wins
      // in 5 runs the cell shows "60%" over "3/5".
      picture.Box(x + 1, y + 1, kCellWidth - 2, kCellHeight - 2, Heat(rate));
      picture.Text(x + kCellWidth / 2, y + kCellHeight / 2 - 6, Percent(rate), 12, kInk, 0.5);
      picture.Text(x + kCellWidth / 2, y + kCellHeight / 2 + 8,
                   std::to_string(won) + "/" + std::to_string(played), 10, {0.3, 0.3, 0.3}, 0.5);
    }
  }
}

// Rows and columns come from the whole set of runs and not just this arena's, so all the arena
// pictures have the same layout and can be compared cell by cell.
bool DrawHeatMap(const Runs& runs, int env, const fs::path& file) {
  std::vector<HeatRow> rows;
  for (int level : Values(runs, "level", kLevelsMode))
    rows.push_back({"level " + std::to_string(level), kLevelsMode, level});
  for (int mode : Values(runs, "mode"))
    if (mode != kLevelsMode && mode != kCoinRunMode)
      rows.push_back({BalanceModeName(mode), mode, 0});
  const std::vector<int> vehicles = Values(runs, "vehicle");
  const double panelWidth = 62.0 * vehicles.size();
  // With three cars a panel is 186 wide: the picture is 652 wide, the first panel covers 110 to
  // 296 and the second 406 to 592.
  Picture picture(static_cast<int>(160 + 2 * panelWidth + 120),
                  static_cast<int>(170 + 34.0 * rows.size()));
  picture.Title("Win rate by level and car: arena " + std::to_string(env),
                "share of bot runs won; cells give wins / runs over the seeds");
  HeatPanel(picture, runs, env, "fresh", rows, vehicles, 110, 130);
  HeatPanel(picture, runs, env, "progressed", rows, vehicles, 110 + panelWidth + 110, 130);
  return picture.Save(file);
}

// ---- damage taken by car and mode ----

std::vector<int> FightModes(const Runs& runs) {
  // Ascending, with the coin run left out. Bars and legend entries take their colour from the
  // position in this list.
  std::vector<int> modes;
  for (int mode : Values(runs, "mode"))
    if (mode != kCoinRunMode) modes.push_back(mode);
  return modes;
}

bool DrawDamage(const Runs& runs, const fs::path& file) {
  const std::vector<int> vehicles = Values(runs, "vehicle");
  const std::vector<int> modes = FightModes(runs);
  // Keyed by car and mode, so arenas, levels, saves and seeds are all averaged together.
  std::map<std::pair<int, int>, Mean> damage;
  for (const ordered_json& line : runs)
    if (Played(line))
      damage[{line.value("vehicle", 0), line.value("mode", 0)}].Add(Number(line, "damage_taken"));
  double highest = 0.0;
  for (const auto& [key, mean] : damage) highest = std::max(highest, mean.Value());
  const double groupWidth = 110.0;
  Picture picture(static_cast<int>(220 + groupWidth * vehicles.size()), 520);
  picture.Title("Damage taken per run", "mean hit points the player's car lost, by car and mode");
  const Axis axis{90, 110, groupWidth * vehicles.size(), 340, RoundUp(highest)};
  axis.Draw(picture, "damage");
  // The floor of 1 avoids dividing by zero when no mode is left to show. Three modes share the 90
  // usable pixels as 30 each, drawn 28 wide to leave a gap.
  const double barWidth = (groupWidth - 20) / std::max<std::size_t>(1, modes.size());
  for (std::size_t v = 0; v < vehicles.size(); ++v) {
    const double x = axis.left + groupWidth * v + 10;
    for (std::size_t m = 0; m < modes.size(); ++m) {
      // A pair that was never played gets an empty Mean from the map and so a bar of zero height.
      const double value = damage[{vehicles[v], modes[m]}].Value();
      picture.Box(x + barWidth * m, axis.Y(value), barWidth - 2, axis.Y(0) - axis.Y(value),
                  Series(m));
    }
    picture.Text(x + (groupWidth - 20) / 2, axis.Y(0) + 16, "car " + std::to_string(vehicles[v]),
                 12, kInk, 0.5);
  }
  std::vector<std::string> names;
  std::vector<Colour> colours;
  for (std::size_t m = 0; m < modes.size(); ++m) {
    names.push_back(BalanceModeName(modes[m]));
    colours.push_back(Series(m));
  }
  Legend(picture, axis.left + axis.width + 20, 130, names, colours);
  return picture.Save(file);
}

// ---- kills by weapon ----

struct WeaponKills {
  double bullet = 0, missile = 0, ram = 0;
  void Add(const ordered_json& line) {
    // A line without this object counts as no kills with any of the three weapons.
    const ordered_json weapons = line.value("kills_by_weapon", ordered_json::object());
    bullet += Number(weapons, "bullet");
    missile += Number(weapons, "missile");
    ram += Number(weapons, "ram");
  }
  double Total() const { return bullet + missile + ram; }
};

bool DrawKills(const Runs& runs, const fs::path& file) {
  std::vector<std::pair<std::string, WeaponKills>> rows;
  WeaponKills all;
  for (int mode : FightModes(runs))
    for (const char* save : {"fresh", "progressed"}) {
      WeaponKills kills;
      for (const ordered_json& line : runs)
        if (Played(line) && line.value("mode", -1) == mode && line.value("save", "") == save)
          kills.Add(line);
      all.bullet += kills.bullet;
      all.missile += kills.missile;
      all.ram += kills.ram;
      rows.emplace_back(BalanceModeName(mode) + ", " + save, kills);
    }
  // Added last, so the total over all the rows above stands at the bottom.
  rows.emplace_back("all", all);
  Picture picture(900, static_cast<int>(190 + 44.0 * rows.size()));
  picture.Title("Kills by weapon",
                "what dealt the killing blow; the dashed line is the goal of 70% by guns");
  const double left = 190, width = 560, top = 100, height = 32;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const WeaponKills& kills = rows[r].second;
    const double y = top + 44.0 * r;
    picture.Text(left - 10, y + height / 2, rows[r].first, 13, kInk, 1.0);
    double x = left;
    // Keeps a row without kills from dividing by zero; its parts then have no width. One kill or
    // more is unaffected.
    const double total = std::max(1.0, kills.Total());
    for (const auto& [count, colour] :
         {std::pair{kills.bullet, kBullet}, std::pair{kills.missile, kMissile},
          std::pair{kills.ram, kRam}}) {
      // The parts are laid end to end. Of 100 kills, 70 by bullet, 20 by missile and 10 by ram
      // take 392, 112 and 56 of the 560 pixels.
      const double part = width * count / total;
      picture.Box(x, y, part, height, colour);
      // Narrow parts go without a label that would not fit: 6% is 33.6 pixels and stays bare, 7%
      // is 39.2 and gets its text.
      if (part > 34)
        picture.Text(x + part / 2, y + height / 2, Percent(count / total), 12, kInk, 0.5);
      x += part;
    }
    picture.Text(left + width + 10, y + height / 2, Thousands(kills.Total()) + " kills", 12);
  }
  // Works as a mark because bullets are drawn first, from the left edge: a row reaches the goal
  // when its bullet part touches this line.
  const double goal = left + 0.7 * width;
  picture.Line(goal, top - 8, goal, top + 44.0 * rows.size(), kInk, 1.5, true);
  Legend(picture, left, top + 44.0 * rows.size() + 24, {"bullet", "missile", "ram"},
         {kBullet, kMissile, kRam});
  return picture.Save(file);
}

// ---- time to finish a won level ----

bool DrawTimes(const Runs& runs, const fs::path& file) {
  const std::vector<int> levels = Values(runs, "level", kLevelsMode);
  const std::vector<int> vehicles = Values(runs, "vehicle");
  // Keyed by car and level; arenas, saves and seeds flow into one average, and lost runs are left
  // out.
  std::map<std::pair<int, int>, Mean> seconds;
  double highest = 0.0;
  for (const ordered_json& line : runs)
    if (Played(line) && Won(line) && line.value("mode", -1) == kLevelsMode)
      seconds[{line.value("vehicle", 0), line.value("level", 0)}].Add(Number(line, "sim_seconds"));
  for (const auto& [key, mean] : seconds) highest = std::max(highest, mean.Value());
  Picture picture(1000, 560);
  picture.Title("Time to win a level",
                "mean simulated seconds of the won runs (levels mode, every arena), by car");
  const Axis axis{90, 110, 720, 360, RoundUp(highest)};
  axis.Draw(picture, "seconds");
  // Twenty levels have nineteen gaps between them, so level 0 sits on the left edge and level 19
  // on the right.
  const auto x = [&](int level) {
    return axis.left + axis.width * level / (kLevelsPerArena - 1.0);
  };
  for (int level : levels)
    picture.Text(x(level), axis.Y(0) + 16, std::to_string(level), 12, kInk, 0.5);
  picture.Text(axis.left + axis.width / 2, axis.Y(0) + 38, "level", 13, kInk, 0.5);
  std::vector<std::string> names;
  std::vector<Colour> colours;
  for (std::size_t v = 0; v < vehicles.size(); ++v) {
    // True while the previous entry of `levels` has a dot for this car. With wins on levels 0, 1
    // and 3 but none on 2, the line joins 0 and 1 and level 3 gets a lone dot. Levels absent from
    // all runs are not in the list and do not break the line.
    bool drawn = false;
    double lastX = 0, lastY = 0;
    for (int level : levels) {
      const Mean& mean = seconds[{vehicles[v], level}];
      // No line across a level it never won.
      drawn = drawn && mean.count > 0;
      if (mean.count == 0) continue;
      const double px = x(level), py = axis.Y(mean.Value());
      if (drawn) picture.Line(lastX, lastY, px, py, Series(v), 2.0);
      picture.Dot(px, py, 3.5, Series(v));
      drawn = true;
      lastX = px;
      lastY = py;
    }
    names.push_back("car " + std::to_string(vehicles[v]));
    colours.push_back(Series(v));
  }
  Legend(picture, axis.left + axis.width + 30, 130, names, colours);
  return picture.Save(file);
}

// ---- coins earned against prices ----

// What a win of each level of an arena pays on average (reward and coins picked up), the
// levels between measured ones filled in along a straight line.
std::array<double, kLevelsPerArena> EarningsByLevel(const Runs& runs, int env) {
  std::map<int, Mean> measured;
  for (const ordered_json& line : runs)
    if (Played(line) && Won(line) && line.value("mode", -1) == kLevelsMode &&
        line.value("env", -1) == env)
      measured[line.value("level", 0)].Add(Number(line, "totalReward") +
                                           Number(line, "coins_picked_up"));
  std::array<double, kLevelsPerArena> earnings{};
  // An arena without a won run adds nothing to the career; the steps below need at least one
  // measured level.
  if (measured.empty()) return earnings;
  for (int level = 0; level < kLevelsPerArena; ++level) {
    auto above = measured.lower_bound(level);
    // Past the last measured level its value is repeated, and before the first one the first value
    // is used.
    if (above == measured.end()) {
      earnings[level] = std::prev(above)->second.Value();
    } else if (above->first == level || above == measured.begin()) {
      earnings[level] = above->second.Value();
    } else {
      const auto below = std::prev(above);
      // If level 0 pays 100 and level 10 pays 300, level 4 has t = 0.4 and is taken to pay 180.
      const double t = static_cast<double>(level - below->first) / (above->first - below->first);
      earnings[level] = below->second.Value() + t * (above->second.Value() - below->second.Value());
    }
  }
  return earnings;
}

std::vector<std::pair<std::string, double>> CarPrices() {
  std::vector<std::pair<std::string, double>> prices;
  std::string error;
  const auto vehicles =
      engine::Resources::ReadJsonFile(engine::Resources::AssetsDir() / "vehicles.json", error);
  // Without a readable car list the coins picture is still drawn, just without price lines.
  if (!vehicles || !vehicles->contains("playerVehicles")) return prices;
  int index = 0;
  for (const auto& car : (*vehicles)["playerVehicles"]) {
    const double price = car.value("price", 0.0);
    // Free cars get no line, but the index still counts them, so a label shows the car's position
    // in the file.
    if (price > 0) prices.emplace_back(std::to_string(index) + " " + car.value("name", ""), price);
    ++index;
  }
  return prices;
}

// How many levels won the picture shows: until the career has earned the dearest car and a
// few levels more, so the prices are not squashed by what the last arenas pay.
std::size_t LevelsShown(const std::vector<double>& career, double dearest) {
  constexpr std::size_t kBeyond = 3;
  // career[i] holds the coins after i wins, so the position found is itself a number of levels.
  const auto reached =
      std::find_if(career.begin(), career.end(), [&](double coins) { return coins >= dearest; });
  const std::size_t index = static_cast<std::size_t>(reached - career.begin()) + kBeyond;
  // At least one arena and at most the whole career. A price reached after 37 wins shows 40
  // levels; one that is never reached shows all 80, and with no prices the result is 20.
  return std::clamp<std::size_t>(index, kLevelsPerArena, career.size() - 1);
}

bool DrawCoins(const Runs& runs, const fs::path& file) {
  // Starts with 0 coins before the first win and then adds one entry per level, arena after arena,
  // which makes 81 entries.
  std::vector<double> career{0.0};
  for (int env = 0; env < kArenas; ++env)
    for (double coins : EarningsByLevel(runs, env)) career.push_back(career.back() + coins);
  const std::vector<std::pair<std::string, double>> prices = CarPrices();
  double dearest = 0.0;
  for (const auto& price : prices) dearest = std::max(dearest, price.second);
  const std::size_t shown = LevelsShown(career, dearest);
  Picture picture(1100, 760);
  picture.Title("Coins earned against car prices",
                "coins a career has earned after each level won (mean reward and pick-ups of the "
                "won runs, arenas in order; " +
                    Thousands(career.back()) + " after all 80); dashed: the cars' prices");
  const Axis axis{90, 110, 780, 560, RoundUp(std::max(dearest, career[shown]))};
  axis.Draw(picture, "coins");
  const auto x = [&](double won) { return axis.left + axis.width * won / shown; };
  // Marks every fifth win.
  for (std::size_t won = 0; won <= shown; won += kLevelsPerArena / 4) {
    picture.Line(x(won), axis.top, x(won), axis.Y(0), kGrid);
    picture.Text(x(won), axis.Y(0) + 16, std::to_string(won), 12, kInk, 0.5);
  }
  picture.Text(axis.left + axis.width / 2, axis.Y(0) + 40, "levels won", 13, kInk, 0.5);
  // Dear cars first: a label too close below the last one is left out (its line stays).
  double lastLabel = -1e9;
  // CarPrices keeps the file's order, so walking it backwards relies on the file listing cars from
  // cheap to dear. `y` then grows from one price to the next, and the very low starting value lets
  // the first label through.
  for (auto price = prices.rbegin(); price != prices.rend(); ++price) {
    const double y = axis.Y(price->second);
    picture.Line(axis.left, y, axis.left + axis.width, y, {0.6, 0.6, 0.65}, 1.0, true);
    if (y - lastLabel < kLabelGap) continue;
    picture.Text(axis.left + axis.width + 8, y, price->first + " " + Thousands(price->second), 10,
                 {0.35, 0.35, 0.4});
    lastLabel = y;
  }
  // Drawn last so that the career curve lies over the grid and the price lines.
  for (std::size_t i = 1; i <= shown; ++i)
    picture.Line(x(i - 1.0), axis.Y(career[i - 1]), x(static_cast<double>(i)), axis.Y(career[i]),
                 Series(0), 3.0);
  return picture.Save(file);
}

}  // namespace

std::vector<std::string> DrawBalanceCharts(const Runs& runs, const fs::path& dir) {
  std::vector<std::string> written;
  // Records a path once its file is written. A picture that fails is left out and the others are
  // still drawn.
  const auto save = [&](const std::string& name, auto draw) {
    if (draw(dir / name)) written.push_back((dir / name).string());
  };
  for (int env : Values(runs, "env"))
    save("win-rate-arena" + std::to_string(env) + ".png",
         [&](const fs::path& file) { return DrawHeatMap(runs, env, file); });
  save("damage-taken.png", [&](const fs::path& file) { return DrawDamage(runs, file); });
  save("kills-by-weapon.png", [&](const fs::path& file) { return DrawKills(runs, file); });
  save("time-to-finish.png", [&](const fs::path& file) { return DrawTimes(runs, file); });
  save("coins-vs-prices.png", [&](const fs::path& file) { return DrawCoins(runs, file); });
  return written;
}
