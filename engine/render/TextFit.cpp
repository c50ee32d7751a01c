/*
 * Measures text by rendering it and chooses the pixel size and wrap width of a label. FitText
 * tries the full size, then the smallest allowed one, and bisects between them only when the first
 * is too big and the second fits.
 */
#include "engine/render/TextFit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kSmallestShare = 0.6f;
// Boxes are measured in float pixels; a text this much over still fits.
constexpr float kSlack = 1.0f;

}  // namespace

std::optional<glm::vec2> MeasureText(TTF_Font* font, const std::string& text, int wrap) {
  if (!font) return std::nullopt;
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
  if (!surface) return std::nullopt;
  const glm::vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  return size;
}

std::optional<FittedText> FitText(int pixelSize, glm::vec2 box, bool mayWrap,
                                  const MeasureFunction& measure) {
  const auto attempt = [&](int size) -> std::optional<FittedText> {
    const std::optional<glm::vec2> line = measure(size, 0);
    if (!line) return std::nullopt;
    FittedText fit{size, 0, *line};
    // The one-line width decides about wrapping at each size, so a label may wrap when large and
    // return to one line once shrunk.
    if (mayWrap && line->x > box.x + kSlack) {
      fit.wrap = std::max(1, static_cast<int>(box.x));
      const std::optional<glm::vec2> wrapped = measure(size, fit.wrap);
      if (!wrapped) return std::nullopt;
      fit.size = *wrapped;
    }
    fit.fits = fit.size.x <= box.x + kSlack && fit.size.y <= box.y + kSlack;
    return fit;
  };
  const std::optional<FittedText> full = attempt(pixelSize);
  if (!full || full->fits) return full;
  // Rounded up so the size stays at or above the share: 24 gives ceil(14.4) = 15.
  const int smallest =
      std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * kSmallestShare)));
  std::optional<FittedText> best = attempt(smallest);
  if (!best || !best->fits) return best;
  // The largest size that fits lies in [smallest, pixelSize).
  for (int low = smallest, high = pixelSize; high - low > 1;) {
    // low fits and high does not, throughout. From 15 and 24 the first try is 19; if it fits, the
    // search goes on between 19 and 24.
    const int middle = (low + high) / 2;
    const std::optional<FittedText> tried = attempt(middle);
    if (!tried) return best;
    if (tried->fits) {
      low = middle;
      best = tried;
    } else {
      high = middle;
    }
  }
  return best;
}

}  // namespace engine
