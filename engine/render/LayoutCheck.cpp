/*
 * Finds interface parts that collide, are covered or hold text too big for its box, at a given
 * window size and from the layout alone. CheckLayout sends the canvases through a Collector, which
 * flattens their widgets into one list of Items in window pixels. The order of that list is the
 * drawing order, and the later tests rest on it: a higher index lies on top. Items hidden under
 * opaque pictures are left out, and the remaining pairs are compared. Text is measured by one
 * shared TextMeasure, which keeps fonts and sizes between checks.
 */
#include "engine/render/LayoutCheck.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/FontFinder.h"
#include "engine/render/SpriteStyles.h"
#include "engine/render/TextFit.h"
#include "engine/render/WidgetPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/window/UiPointer.h"

namespace engine {
namespace {

// Rectangles that share less than this (window pixels each way) only touch.
constexpr float kTolerance = 2.0f;
// A picture this opaque hides what lies under it.
constexpr float kOpaque = 0.99f;

// Text sizes in pixels, measured with the window's font.
class TextMeasure {
 public:
  // Fonts are closed before TTF_Quit, which is called only to match a start that succeeded.
  ~TextMeasure() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (started_) TTF_Quit();
  }

  // Width and height of the text drawn at `pixelSize`, wrapped at `wrap` pixels when not 0.
  std::optional<glm::vec2> Size(const std::string& text, int pixelSize, int wrap) {
    // The wrap width is part of the key, as the same text has another size once it is wrapped.
    const auto key = std::make_tuple(text, pixelSize, wrap);
    if (auto found = sizes_.find(key); found != sizes_.end()) return found->second;
    TTF_Font* font = Font(pixelSize);
    if (!font) return std::nullopt;
    const std::optional<glm::vec2> size = MeasureText(font, text, wrap);
    if (!size) return std::nullopt;
    return sizes_[key] = *size;
  }

 private:
  TTF_Font* Font(int pixelSize) {
    if (auto found = fonts_.find(pixelSize); found != fonts_.end()) return found->second;
    if (!started_ && TTF_Init() != 0) {
      Log::Error(std::string("The layout check cannot measure text: ") + TTF_GetError());
      return nullptr;
    }
    started_ = true;
    // Looked for once: a missing font is one log line, not one per text size.
    if (!lookedForFile_) file_ = ChooseFont(UiFontFace(), "sans-serif", "Text");
    lookedForFile_ = true;
    TTF_Font* font = file_ ? TTF_OpenFont(file_->c_str(), pixelSize) : nullptr;
    if (file_ && !font) Log::Error("The layout check cannot open " + file_->string());
    // A null font is stored too, so a size that failed is neither opened nor logged again.
    return fonts_[pixelSize] = font;
  }

  bool started_ = false;
  bool lookedForFile_ = false;
  std::optional<std::filesystem::path> file_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int>, glm::vec2> sizes_;
};

TextMeasure& Measure() {
  static TextMeasure measure;  // font handles only: no game state
  return measure;
}

enum class What { Text, Icon, Control, Picture };

// One thing on the screen. A widget can give several: a button with an icon and a text of its own
// gives a Control, an Icon and a Text, all with the same object. The pointer is borrowed from the
// scene and is good only during the check.
struct Item {
  const GameObject* object;
  What what;
  Rect rect;  // window pixels, lower-left origin
  // Set for pictures only; `interactable` is set for controls only.
  bool opaque = false;
  bool interactable = false;
};

// Builds the path from the object up to its root, as in "Canvas/Panel/Label". CheckLayout also
// uses it to match a text finding to its item.
std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  for (const GameObject* at = object.parent(); at; at = at->parent()) path = at->name + "/" + path;
  return path;
}

// An object counts as within itself.
bool Within(const GameObject& object, const GameObject& root) {
  for (const GameObject* at = &object; at; at = at->parent())
    if (at == &root) return true;
  return false;
}

Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles apart from each other would give a negative size: 0..10 and 20..30 give 10 - 20,
  // which is cut to 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlap(const Rect& a, const Rect& b) {
  const Rect both = Intersection(a, b);
  // Both directions must exceed the tolerance, so a shared strip 100 wide and 2 high is still only
  // a touch.
  return both.width > kTolerance && both.height > kTolerance;
}

bool Contains(const Rect& outer, const Rect& inner) {
  // Half a pixel of slack on each side keeps rounding from making an equal rectangle stick out.
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
         inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// Designed to sit on the other: the layout names it, or one of its parents, in the `sitsOn`
// of the widget or of one of the widget's parents (a badge's label is part of the badge).
bool SitsOn(const GameObject& top, const GameObject& under) {
  for (const GameObject* badge = &top; badge; badge = badge->parent()) {
    const auto* layout = badge->GetComponent<RectTransform>();
    if (!layout || layout->sitsOn.empty()) continue;
    for (const GameObject* at = &under; at; at = at->parent())
      if (std::find(layout->sitsOn.begin(), layout->sitsOn.end(), at->name) != layout->sitsOn.end())
        return true;
  }
  return false;
}

bool Designed(const Item& a, const Item& b) {
  // A widget's own icon and its label are both inside it, and may still collide.
  if (a.object == b.object) return true;
  if (Within(*a.object, *b.object) || Within(*b.object, *a.object)) {
    // The outer item may be the parent's icon rather than the parent itself. A label inside a
    // button is accepted against the button's Control item, but not against its Icon item unless
    // `sitsOn` allows it.
    const Item& outer = Within(*a.object, *b.object) ? b : a;
    if (outer.what != What::Icon) return true;
  }
  // Asked both ways round, so it does not matter which of the two the layout names.
  return SitsOn(*a.object, *b.object) || SitsOn(*b.object, *a.object);
}

std::string SizeOf(glm::vec2 window) {
  return std::to_string(static_cast<int>(window.x)) + "x" +
         std::to_string(static_cast<int>(window.y));
}

// Walks canvases and records what they show. Text that does not fit is reported straight into the
// caller's list, since only here are its box and measured size both at hand; that list must
// outlive the collector.
class Collector {
 public:
  Collector(glm::vec2 window, std::vector<LayoutFinding>& findings)
      : window_(window), findings_(findings) {}

  void Canvas(const engine::Canvas& canvas) {
    // Visit and its helpers read `fit_`, so it must be set for this canvas before the walk begins.
    fit_ = CanvasFit::Of(canvas, window_);
    // The cast is only for the walk, which is called on a non-const object; Visit takes each
    // object as const.
    const_cast<GameObject&>(canvas.gameObject())
        .ForEachInTree([&](GameObject& object) { Visit(object); }, false);
  }

  std::vector<Item>& items() { return items_; }

 private:
  // The layout rectangle as the widget's own and its parents' scales, turns and offsets
  // move it (the bounds of the turned corners).
  Rect Placed(const GameObject& object, Rect r) const {
    const WidgetPlacement place = WidgetPlacement::Of(object, fit_);
    // All four corners are needed because a turn can make any of them the outermost. A 100 by 100
    // square turned by 45 degrees gets bounds of about 141 by 141.
    glm::vec2 corners[4] = {place.Apply({r.x, r.y}), place.Apply({r.x + r.width, r.y}),
                            place.Apply({r.x, r.y + r.height}),
                            place.Apply({r.x + r.width, r.y + r.height})};
    glm::vec2 low = corners[0], high = corners[0];
    for (const glm::vec2& p : corners) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }

  void Add(const GameObject& object, What what, const Rect& rect, bool opaque = false,
           bool interactable = false) {
    // An empty rectangle can neither cover nor collide, so it gets no item.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    items_.push_back({&object, what, Placed(object, rect), opaque, interactable});
  }

  // The square an icon takes in its widget. In a 200 by 50 button the side is 31 and its centre is
  // 25 from the left end, so it spans 9.5 to 40.5; in a 50 by 50 button it sits in the middle.
  Rect IconArea(const Rect& area) const {
    const float side = std::min(area.width, area.height) * 0.62f;
    const bool atLeftEnd = area.width > area.height * 2.0f;
    const float centreX = atLeftEnd ? area.x + area.height * 0.5f : area.x + area.width * 0.5f;
    return {centreX - side * 0.5f, area.y + (area.height - side) * 0.5f, side, side};
  }

  // A label in a wide button with an icon keeps right of the icon, as the window draws it.
  Rect BesideIcon(const GameObject& object, Rect area) const {
    const GameObject* button = object.parent();
    const auto* image = button ? button->GetComponent<Image>() : nullptr;
    const auto* layout = button ? button->GetComponent<RectTransform>() : nullptr;
    // Applies only when the direct parent is a widget with an image and a layout of its own.
    if (!image || !layout || !button->GetComponent<Selectable>()) return area;
    const std::optional<SpriteStyle> style = FindSpriteStyle(image->sprite, button->name);
    const Rect own = fit_.ToPixels(layout->ScreenRect(fit_.size));
    // The same width test as in IconArea: in a narrower button the icon is in the middle, so there
    // is no side to keep clear of.
    if (!style || !style->icon || own.width <= own.height * 2.0f) return area;
    // In a 200 by 50 button this is 40 from the left, so a label filling the button keeps the 160
    // pixels from there on. The icon's last half pixel stays under the overlap tolerance.
    const float iconEnd = own.x + own.height * 0.8f;
    if (area.x >= iconEnd) return area;
    area.width = std::max(0.0f, area.width - (iconEnd - area.x));
    area.x = iconEnd;
    return area;
  }

  void VisitText(const GameObject& object, const Text& text, const Rect& box) {
    // Text that shows nothing is neither measured nor given an item.
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const bool effect = HasMeshEffect(object);
    const Rect area = effect ? box : BesideIcon(object, box);
    // A font size of 14 at scale 1.5 asks for 21 pixels. The lower limit keeps a tiny window from
    // asking for size 0.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * fit_.scale)));
    const auto measure = [&text](int size, int wrap) {
      return Measure().Size(text.text, size, wrap);
    };
    // A text with a mesh effect is drawn cell by cell, whole and on one line.
    std::optional<glm::vec2> size;
    if (effect)
      size = measure(pixelSize, 0);
    else if (const auto fitted = FitText(pixelSize, {area.width, area.height},
                                         text.text.find(' ') != std::string::npos, measure))
      size = fitted->size;
    // Without a measurement the text takes no part in the check at all, not even for overlaps.
    if (!size) return;
    // One pixel of slack for rounding. Text that is too big still gets an item below with its full
    // size, so what it spills onto is found as well.
    if (size->x > area.width + 1.0f || size->y > area.height + 1.0f)
      findings_.push_back({LayoutFinding::Kind::TextDoesNotFit,
                           PathOf(object),
                           {},
                           SizeOf(window_) + ": \"" + text.text + "\" needs " +
                               std::to_string(std::lround(size->x)) + "x" +
                               std::to_string(std::lround(size->y)) + " px, its box is " +
                               std::to_string(std::lround(area.width)) + "x" +
                               std::to_string(std::lround(area.height))});
    // The alignment counts through a 3 by 3 grid, row by row from the top left. Index 5 gives
    // column 1.0 and row 0.5: right edge, middle height. The origin is at the lower left, so row
    // 1.0 is the top.
    const int index = static_cast<int>(text.alignment);
    const float column = static_cast<float>(index % 3) * 0.5f;
    const float row = 1.0f - static_cast<float>(index / 3) * 0.5f;
    Add(object, What::Text,
        {area.x + (area.width - size->x) * column, area.y + (area.height - size->y) * row, size->x,
         size->y});
  }

  // Adds an object's items from back to front: the control or picture, then the control's icon,
  // then the text. Objects without a RectTransform give none.
  void Visit(const GameObject& object) {
    const auto* layout = object.GetComponent<RectTransform>();
    if (!layout) return;
    const Rect rect = fit_.ToPixels(layout->ScreenRect(fit_.size));
    const auto* widget = object.GetComponent<Selectable>();
    const bool shownWidget = widget && widget->isActiveAndEnabled();
    const auto* image = object.GetComponent<Image>();
    const bool shownImage = image && image->isActiveAndEnabled() && image->color.a > 0.0f;
    // An active widget counts as a control even if its image is transparent or absent, since it
    // still has a place in the layout.
    if (shownWidget) {
      Add(object, What::Control, rect, false, widget->IsInteractable());
      // An image with a picture of its own gets no sprite style here, and so no icon.
      const auto style = shownImage && !image->picture ? FindSpriteStyle(image->sprite, object.name)
                                                       : std::optional<SpriteStyle>();
      if (style && style->icon) Add(object, What::Icon, IconArea(rect));
    } else if (shownImage) {
      const auto style = image->picture ? std::optional<SpriteStyle>()
                                        : FindSpriteStyle(image->sprite, object.name);
      // A style that is an icon without a fill takes up only the icon's square. Everything else
      // counts as a picture over the whole rectangle, opaque by its colour's alpha alone.
      if (style && style->icon && !style->fill)
        Add(object, What::Icon, IconArea(rect));
      else
        Add(object, What::Picture, rect, image->color.a >= kOpaque);
    }
    if (const auto* text = object.GetComponent<Text>(); text && text->isActiveAndEnabled())
      VisitText(object, *text, rect);
  }

  glm::vec2 window_;
  std::vector<LayoutFinding>& findings_;
  CanvasFit fit_;
  std::vector<Item> items_;
};

// A widget's own icon is named as such.
std::string NameOf(const Item& item) {
  // Only a widget's icon needs the suffix: its Control item has the same path, and the two would
  // read alike.
  const bool ownIcon = item.what == What::Icon && item.object->GetComponent<Selectable>();
  return PathOf(*item.object) + (ownIcon ? " (its icon)" : "");
}

// Hidden: an opaque picture drawn after it lies over all of it.
std::vector<bool> HiddenItems(const std::vector<Item>& items) {
  std::vector<bool> hidden(items.size(), false);
  // A single picture has to cover the whole item; two that cover half each hide nothing. A picture
  // on the item's own object or on one of its parents is passed over, and the inner loop stops at
  // the first cover found.
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t later = i + 1; later < items.size() && !hidden[i]; ++later)
      hidden[i] = items[later].opaque && !Within(*items[i].object, *items[later].object) &&
                  Contains(items[later].rect, items[i].rect);
  return hidden;
}

}  // namespace

std::string LayoutFinding::Describe() const {
  switch (kind) {
    case Kind::Overlap:
      return "overlap: " + first + " and " + second + " (" + detail + ")";
    case Kind::TextDoesNotFit:
      return "text does not fit: " + first + " (" + detail + ")";
    case Kind::Covered:
      return "covered: " + first + " under " + second + " (" + detail + ")";
  }
  // Reached only by a value outside the enum.
  return first;
}

std::vector<LayoutFinding> CheckLayout(glm::vec2 window) {
  std::vector<LayoutFinding> findings;
  Collector collector(window, findings);
  // All canvases feed one list, so an item of a later canvas also counts as drawn over those of
  // the earlier ones.
  for (Canvas* canvas : UiPointer::DrawOrder()) collector.Canvas(*canvas);
  const std::vector<Item>& items = collector.items();
  const std::vector<bool> hidden = HiddenItems(items);
  // Text that does not fit counts only where it is seen.
  std::erase_if(findings, [&](const LayoutFinding& finding) {
    // The first text item with the finding's path decides whether it is dropped. A finding with no
    // such item is kept.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].what == What::Text && PathOf(*items[i].object) == finding.first)
        return hidden[i];
    return false;
  });
  const std::string size = SizeOf(window);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (hidden[i]) continue;
    const Item& under = items[i];
    // A control is named once, under the first thing drawn over it.
    const bool control = under.what == What::Control && under.interactable;
    // Starting after i looks at each pair once, with `over` always the one drawn later.
    for (std::size_t later = i + 1; later < items.size(); ++later) {
      const Item& over = items[later];
      if (hidden[later] || !Overlap(under.rect, over.rect) || Designed(under, over)) continue;
      if (control) {
        findings.push_back({LayoutFinding::Kind::Covered, NameOf(under), NameOf(over), size});
        break;
      }
      // A picture may serve as a backdrop, so whatever lies on it is no finding.
      if (under.what == What::Picture) continue;
      // A picture over part of a text or an icon (a banner over a title) hides that part.
      if (over.what == What::Picture) {
        findings.push_back({LayoutFinding::Kind::Covered, NameOf(under), NameOf(over), size});
        break;
      }
      // No break here: a text or an icon is reported once for each thing that collides with it,
      // until a picture covers it.
      findings.push_back({LayoutFinding::Kind::Overlap, NameOf(under), NameOf(over), size});
    }
  }
  return findings;
}

}  // namespace engine
