/*
 * Draws the widget trees as coloured and textured quads over what the framebuffer already holds.
 * UiRenderer::Draw walks the canvases in UiPointer's order, setting the canvas fit and then each
 * object's placement; the drawing methods append quads to vertices and runs, so the order of calls
 * is the order of painting. DrawQuads sends them in one upload at the end. Texts, fits, fonts,
 * pictures and styles are cached between frames. The OpenGL context must be current while drawing
 * and when the renderer is destroyed.
 */
#include "engine/render/UiRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/render/FontFinder.h"
#include "engine/render/GlProgram.h"
#include "engine/render/IconGlyphs.h"
#include "engine/render/SpriteStyles.h"
#include "engine/render/SurfaceTexture.h"
#include "engine/render/TextFit.h"
#include "engine/render/WidgetPlacement.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/window/UiPointer.h"

namespace engine {
namespace {

// Strings not drawn for this many frames give their texture back (counters change often).
constexpr std::int64_t kTextKeepFrames = 300;
// How many texts' fits are kept before they are worked out again.
constexpr std::size_t kKeptFits = 4096;

// Positions are window pixels from the lower-left corner: in a viewport 1280 wide, x = 320 becomes
// 320 / 1280 * 2 - 1 = -0.5. The attribute locations must match those given in SetUp.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
uniform vec2 viewport;
out vec2 texCoord;
out vec4 colour;
void main() {
  texCoord = uv;
  colour = tint;
  gl_Position = vec4(position / viewport * 2.0 - 1.0, 0.0, 1.0);
})";

// The sampler is never assigned a unit and so keeps the default 0, the unit Draw makes active.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 texCoord;
in vec4 colour;
uniform bool textured;
uniform sampler2D image;
out vec4 fragColour;
void main() {
  fragColour = textured ? texture(image, texCoord) * colour : colour;
})";

const Color kPanel{0.22f, 0.25f, 0.3f, 0.85f};
const Color kEdge{0.05f, 0.05f, 0.08f, 0.9f};
const Color kTrack{0.1f, 0.1f, 0.12f, 0.8f};
const Color kFill{0.3f, 0.75f, 0.35f, 1.0f};
const Color kHandle{0.92f, 0.92f, 0.95f, 1.0f};

Color Tinted(Color c, Color by) { return {c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a}; }

Color Scaled(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Out of reach widgets go grey and see-through.
Color Greyed(Color c) {
  // Squeezes the average into 0.2..0.8, so black turns to 0.2 and white to 0.8 and both still read
  // as grey.
  const float grey = (c.r + c.g + c.b) / 3.0f * 0.6f + 0.2f;
  return {grey, grey, grey, c.a * 0.5f};
}

// Takes at most half of each side, so the result never turns inside out: a width of 10 inset by 8
// becomes 0, which Quad then skips.
Rect Inset(const Rect& r, float by) {
  const float x = std::min(by, r.width * 0.5f);
  const float y = std::min(by, r.height * 0.5f);
  return {r.x + x, r.y + y, r.width - 2.0f * x, r.height - 2.0f * y};
}

// Text, pixel size, colour, wrap width (0: one line).
using TextKey = std::tuple<std::string, int, std::uint32_t, int>;

const Color kOutline{0.0f, 0.0f, 0.0f, 0.85f};
const Color kCaret{1.0f, 1.0f, 1.0f, 0.9f};

// Puts red in the highest byte and alpha in the lowest, for use in TextKey. {1, 0.5, 0, 1} gives
// 0xFF8000FF, as 127.5 rounds to 128.
std::uint32_t Packed(const Color& c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Cells a side of the mesh that a text with mesh effects is drawn in.
constexpr int kEffectCells = 8;

// A part of a texture: u, v from the top-left, as bitmaps come.
struct UvRect {
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// One corner of a quad: window pixels, texture coordinates, colour.
struct UiVertex {
  float x, y, u, v, r, g, b, a;
};

// Quads that follow one another with the same texture (0: none) go out in one draw.
struct QuadRun {
  GLuint texture;
  GLint first;
  GLsizei count;
};

struct TextTexture {
  GLuint texture = 0;
  float width = 0.0f;
  float height = 0.0f;
  // The value of Impl::frame at the last use; ForgetUnusedTexts compares the two.
  std::int64_t lastUsed = 0;
};

// A downloaded picture on the card, while its image keeps it.
struct PictureTexture {
  GLuint texture = 0;
  // Weak, so the cache does not keep the decoded pixels alive, and PictureOf can tell a new
  // picture from an old one that had the same address.
  std::weak_ptr<const Texture> source;
  std::int64_t lastUsed = 0;
};

// The largest part of area with the picture's proportions, centred.
Rect Fitted(const Rect& area, float aspect) {
  if (area.width <= 0.0f || area.height <= 0.0f || aspect <= 0.0f) return area;
  // An area wider than the picture keeps its height and loses width: 200 x 100 with aspect 1 gives
  // 100 x 100, moved right by 50.
  if (area.width / area.height > aspect) {
    const float width = area.height * aspect;
    return {area.x + (area.width - width) * 0.5f, area.y, width, area.height};
  }
  const float height = area.width / aspect;
  return {area.x, area.y + (area.height - height) * 0.5f, area.width, height};
}

}  // namespace

struct UiRenderer::Impl {
  bool triedSetUp = false;
  GLuint program = 0;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLint viewportAt = -1, texturedAt = -1;
  // The frame's quads, sent in one upload at the end: a buffer rewritten quad by quad would
  // make the driver wait for every draw before it.
  std::vector<UiVertex> vertices;
  std::vector<QuadRun> runs;
  bool ttfStarted = false;
  bool fontMissing = false;
  std::optional<std::filesystem::path> fontFile;
  std::map<int, TTF_Font*> fonts;
  std::map<TextKey, TextTexture> texts;
  std::map<std::tuple<std::string, int, int, int>, std::optional<FittedText>> fits;
  std::map<const Texture*, PictureTexture> pictures;
  std::int64_t frame = 0;
  IconGlyphs icons;
  std::map<std::pair<std::string, std::string>, std::optional<SpriteStyle>> styles;

  // Per draw, and per widget.
  CanvasFit fit;
  // Quad applies this to every corner, so DrawObject has to set it before anything of that object
  // is drawn.
  WidgetPlacement place;

  ~Impl() {
    for (auto& [key, text] : texts) glDeleteTextures(1, &text.texture);
    for (auto& [key, picture] : pictures) glDeleteTextures(1, &picture.texture);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
    if (program) glDeleteProgram(program);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
  }

  bool SetUp() {
    if (triedSetUp) return program != 0;
    // Set before the build, so that a failing shader is tried once and not on each frame.
    triedSetUp = true;
    program = BuildGlProgram(kVertexShader, kFragmentShader, "UI");
    if (!program) return false;
    viewportAt = glGetUniformLocation(program, "viewport");
    texturedAt = glGetUniformLocation(program, "textured");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The vertex array remembers the buffer along with these offsets. DrawQuads can therefore give
    // the buffer new storage each frame without describing the attributes again.
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                            reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, x));
    attribute(1, 2, offsetof(UiVertex, u));
    attribute(2, 4, offsetof(UiVertex, r));
    return true;
  }

  // A quad in window pixels, lower-left origin, moved by the widget's placement.
  void Quad(const Rect& pixels, const Color& colour, GLuint texture = 0, UvRect uv = {}) {
    // Callers rely on this test: an empty bar, a fully inset box or an invisible colour simply
    // adds nothing.
    if (colour.a <= 0.0f || pixels.width <= 0.0f || pixels.height <= 0.0f) return;
    const glm::vec2 corners[4] = {place.Apply({pixels.x, pixels.y}),
                                  place.Apply({pixels.x + pixels.width, pixels.y}),
                                  place.Apply({pixels.x, pixels.y + pixels.height}),
                                  place.Apply({pixels.x + pixels.width, pixels.y + pixels.height})};
    // Corners run lower-left, lower-right, upper-left, upper-right. Since v counts from the top,
    // the lower corners take v1.
    const std::array<glm::vec2, 4> uvs{
        {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v0}}};
    // Only neighbouring quads are merged. Collecting all quads of one texture would save draws but
    // change which quad lies over which.
    if (runs.empty() || runs.back().texture != texture)
      runs.push_back({texture, static_cast<GLint>(vertices.size()), 0});
    // Two triangles sharing the diagonal between corners 1 and 2, hence six vertices a quad.
    for (int corner : {0, 1, 2, 2, 1, 3})
      vertices.push_back({corners[corner].x, corners[corner].y, uvs[corner].x, uvs[corner].y,
                          colour.r, colour.g, colour.b, colour.a});
    runs.back().count += 6;
  }

  // Expects the program, vertex array and buffer bound by Draw. Textures are bound here, run by
  // run, so uploads made while the quads were collected cannot disturb them.
  void DrawQuads() {
    if (vertices.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    for (const QuadRun& run : runs) {
      glUniform1i(texturedAt, run.texture ? 1 : 0);
      if (run.texture) glBindTexture(GL_TEXTURE_2D, run.texture);
      glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    vertices.clear();
    runs.clear();
  }

  Rect ToPixels(const Rect& r) const { return fit.ToPixels(r); }

  void Box(const Rect& canvasRect, const Color& colour) { Quad(ToPixels(canvasRect), colour); }

  void Panel(const Rect& canvasRect, const Color& fill) {
    const Rect pixels = ToPixels(canvasRect);
    // The edge lies under the whole panel and the fill covers all but 2 pixels of it. Its alpha
    // follows the fill's, so the border of a greyed widget fades along with it.
    Quad(pixels, {kEdge.r, kEdge.g, kEdge.b, kEdge.a * fill.a});
    Quad(Inset(pixels, 2.0f), fill);
  }

  // Opens one font per pixel size, as SDL_ttf fonts have a fixed size, and keeps it until
  // destruction. The first failure sets fontMissing, after which the answer is null for good and
  // the error is not logged again.
  TTF_Font* Font(int pixelSize) {
    if (fontMissing) return nullptr;
    if (auto found = fonts.find(pixelSize); found != fonts.end()) return found->second;
    if (!ttfStarted) {
      if (TTF_Init() != 0) {
        Log::Error(std::string("Text is not drawn: SDL_ttf did not start: ") + TTF_GetError());
        fontMissing = true;
        return nullptr;
      }
      ttfStarted = true;
    }
    if (!fontFile) fontFile = ChooseFont(UiFontFace(), "sans-serif", "Text");
    TTF_Font* font = fontFile ? TTF_OpenFont(fontFile->c_str(), pixelSize) : nullptr;
    if (!font) {
      if (fontFile)
        Log::Error("Text not drawn: " + fontFile->string() + " did not open: " + TTF_GetError());
      fontMissing = true;
      return nullptr;
    }
    fonts[pixelSize] = font;
    return font;
  }

  // Wider than `wrapWidth` pixels (when not 0), the text breaks onto more lines.
  const TextTexture* RenderedText(const std::string& text, int pixelSize, const Color& colour,
                                  int wrapWidth = 0) {
    const TextKey key{text, pixelSize, Packed(colour), wrapWidth};
    if (auto found = texts.find(key); found != texts.end()) {
      // Renewing this on each use is what keeps a text on screen from being deleted.
      found->second.lastUsed = frame;
      return &found->second;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    // The ink is opaque; transparency comes later, from the tint of the quad that shows the
    // texture.
    const SDL_Color ink{static_cast<Uint8>(colour.r * 255.0f),
                        static_cast<Uint8>(colour.g * 255.0f),
                        static_cast<Uint8>(colour.b * 255.0f), 255};
    // Wrapped at line breaks, and at `wrapWidth` pixels when that is not 0.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ink, static_cast<Uint32>(wrapWidth));
    // Takes ownership of the surface and accepts null, so a failed rendering shows up as texture
    // 0. It is not cached and will be tried again.
    const SurfaceTexture uploaded = UploadSurface(rendered);
    if (!uploaded.texture) return nullptr;
    const TextTexture made{uploaded.texture, uploaded.width, uploaded.height, frame};
    return &texts.emplace(key, made).first->second;
  }

  static Rect Aligned(const TextTexture& rendered, TextAnchor alignment, const Rect& area) {
    // Relies on the anchors being numbered row by row from the upper left. Index 5 gives column 2
    // * 0.5 = 1 and row 1 - 1 * 0.5 = 0.5: right, middle.
    const int index = static_cast<int>(alignment);
    const float column = static_cast<float>(index % 3) * 0.5f;      // left, centre, right
    const float row = 1.0f - static_cast<float>(index / 3) * 0.5f;  // upper, middle, lower
    const float x = area.x + (area.width - rendered.width) * column;
    const float y = area.y + (area.height - rendered.height) * row;
    // Whole pixels keep the texels in step with the screen, so the glyphs are not blurred by
    // filtering.
    return {std::round(x), std::round(y), rendered.width, rendered.height};
  }

  int PixelSize(int fontSize) const {
    // Font sizes are in canvas units: 24 at scale 0.75 is 18 pixels. At least 1, however small the
    // window.
    return std::max(1, static_cast<int>(std::lround(fontSize * fit.scale)));
  }

  // How the text sits in `area`: wrapped, shrunk (see FitText). Kept per text and box.
  std::optional<FittedText> FittedLabel(const std::string& text, int pixelSize, const Rect& area) {
    // The box is keyed in whole pixels, so boxes that differ by a fraction share one fit.
    const auto key = std::make_tuple(text, pixelSize, static_cast<int>(area.width),
                                     static_cast<int>(area.height));
    if (auto found = fits.find(key); found != fits.end()) return found->second;
    if (fits.size() > kKeptFits) fits.clear();  // texts that change every second, say
    // Without a space there is nowhere to break, so a single long word shrinks instead of
    // wrapping.
    const bool breaks = text.find(' ') != std::string::npos;
    // A failed measurement is stored as well and is not repeated until the cache is emptied.
    return fits[key] =
               FitText(pixelSize, {area.width, area.height}, breaks,
                       [&](int size, int wrap) { return MeasureText(Font(size), text, wrap); });
  }

  // Returns the drawn text's width in window pixels (0 when nothing was drawn).
  float Label(const std::string& text, int fontSize, const Color& colour, TextAnchor alignment,
              const Rect& canvasRect) {
    if (text.empty() || colour.a <= 0.0f) return 0.0f;
    const Rect area = ToPixels(canvasRect);
    const std::optional<FittedText> fitted = FittedLabel(text, PixelSize(fontSize), area);
    if (!fitted) return 0.0f;
    const int pixelSize = fitted->pixelSize;
    // Both pointers stay good although the second call may add an entry, because a std::map does
    // not move its nodes.
    const TextTexture* rendered = RenderedText(text, pixelSize, colour, fitted->wrap);
    const TextTexture* outline = RenderedText(text, pixelSize, kOutline, fitted->wrap);
    if (!rendered) return 0.0f;
    const Rect shown = Aligned(*rendered, alignment, area);
    // A dark outline keeps light text readable over snow and sky alike.
    if (outline) {
      // The outline grows with the text: 16 pixels give a width of 1, and 24 give 1.5, rounded to
      // 2. The fifth offset adds a copy to the lower right.
      const float o = std::max(1.0f, std::round(static_cast<float>(pixelSize) / 16.0f));
      const std::pair<float, float> offsets[] = {
          {-o, 0.0f}, {o, 0.0f}, {0.0f, -o}, {0.0f, o}, {o, -o}};
      for (const auto& [dx, dy] : offsets)
        Quad({shown.x + dx, shown.y + dy, shown.width, shown.height}, {1.0f, 1.0f, 1.0f, colour.a},
             outline->texture);
    }
    // Comes after the outline copies so that it covers them. The colour is already in the texture,
    // so the tint is white and carries just the alpha.
    Quad(shown, {1.0f, 1.0f, 1.0f, colour.a}, rendered->texture);
    return rendered->width;
  }

  // Remembers sprites without a style too, sparing a lookup per frame. The reference stays valid,
  // as entries are never erased.
  const std::optional<SpriteStyle>& Style(const std::string& sprite, const std::string& name) {
    const auto key = std::make_pair(sprite, name);
    auto found = styles.find(key);
    if (found == styles.end()) found = styles.emplace(key, FindSpriteStyle(sprite, name)).first;
    return found->second;
  }

  // Centred in a square button; at the left end of a wide one, clear of its label.
  static bool IconAtLeftEnd(const Rect& r) { return r.width > r.height * 2.0f; }

  void Icon(char32_t codePoint, const Color& colour, const Rect& canvasRect) {
    const Rect area = ToPixels(canvasRect);
    const float side = std::min(area.width, area.height) * 0.62f;
    // Icons are asked for at 62 % of the shorter side, with 8 pixels as the least.
    const IconGlyphs::Glyph* glyph = icons.Get(codePoint, std::max(8, static_cast<int>(side)));
    if (!glyph) return;
    const bool wide = IconAtLeftEnd(area);
    // A 200 x 50 button is wide, so its icon is centred 25 pixels from the left end, in the middle
    // of a 50 x 50 square.
    const float centreX = wide ? area.x + area.height * 0.5f : area.x + area.width * 0.5f;
    const float centreY = area.y + area.height * 0.5f;
    Quad({std::round(centreX - glyph->width * 0.5f), std::round(centreY - glyph->height * 0.5f),
          glyph->width, glyph->height},
         colour, glyph->texture);
  }

  // White glyphs tinted cell by cell with the colours the object's mesh effects gave.
  void EffectLabel(const GameObject& object, const Text& text, const Rect& canvasRect) {
    if (text.text.empty()) return;
    // Rendered in white so that multiplying by a cell's tint gives exactly that tint. This path
    // uses the plain font size: no wrapping to the box, shrinking or outline.
    const TextTexture* rendered = RenderedText(text.text, PixelSize(text.fontSize), Color::White());
    if (!rendered) return;
    const Rect shown = Aligned(*rendered, text.alignment, ToPixels(canvasRect));
    const std::vector<UIVertex> mesh = BuildWidgetMesh(object, shown, text.color, kEffectCells);
    const float step = 1.0f / kEffectCells;
    for (int row = 0; row < kEffectCells; ++row) {
      for (int column = 0; column < kEffectCells; ++column) {
        // The mesh is read as 9 x 9 vertices for 8 x 8 cells, row after row from the bottom, so
        // BuildWidgetMesh must return them in that order.
        const auto at = [&](int r, int c) { return mesh[r * (kEffectCells + 1) + c].color; };
        const Color corners[4] = {at(row, column), at(row, column + 1), at(row + 1, column),
                                  at(row + 1, column + 1)};
        // A quad takes one colour, so each cell gets the mean of its four corners and a gradient
        // appears in 8 steps.
        Color average{0.0f, 0.0f, 0.0f, 0.0f};
        for (const Color& c : corners)
          average = {average.r + c.r / 4, average.g + c.g / 4, average.b + c.b / 4,
                     average.a + c.a / 4};
        const float u0 = step * column, y0 = step * row;
        // Rows count upwards but v counts downwards: row 0 shows v from 0.875 to 1, the bottom of
        // the text.
        Quad({shown.x + shown.width * u0, shown.y + shown.height * y0, shown.width * step,
              shown.height * step},
             average, rendered->texture, {u0, 1.0f - y0 - step, u0 + step, 1.0f - y0});
      }
    }
  }

  // Must run after DrawQuads, because queued runs name these textures. A text last drawn in frame
  // 100 survives frame 400 and goes in frame 401; a picture also goes once its source has expired.
  void ForgetUnusedTexts() {
    for (auto at = texts.begin(); at != texts.end();) {
      if (frame - at->second.lastUsed <= kTextKeepFrames) {
        ++at;
        continue;
      }
      glDeleteTextures(1, &at->second.texture);
      at = texts.erase(at);
    }
    for (auto at = pictures.begin(); at != pictures.end();) {
      if (frame - at->second.lastUsed <= kTextKeepFrames && !at->second.source.expired()) {
        ++at;
        continue;
      }
      glDeleteTextures(1, &at->second.texture);
      at = pictures.erase(at);
    }
  }

  // Uploaded once per picture; a new picture at a freed address is uploaded anew.
  GLuint PictureOf(const std::shared_ptr<const Texture>& picture) {
    auto found = pictures.find(picture.get());
    // The key is a bare address, which a new picture may reuse; comparing owners catches that and
    // stops the old image from being shown.
    if (found != pictures.end() && found->second.source.lock() != picture) {
      glDeleteTextures(1, &found->second.texture);
      pictures.erase(found);
      found = pictures.end();
    }
    if (found == pictures.end())
      found = pictures
                  .emplace(picture.get(),
                           PictureTexture{UploadPicture(*picture).texture, picture, frame})
                  .first;
    found->second.lastUsed = frame;
    return found->second.texture;
  }

  void DrawPicture(const Image& image, const Rect& rect, const Selectable* widget) {
    const Texture& picture = *image.picture;
    // The division is sound because DrawImage comes here only with a width and height above zero.
    const Rect shown =
        image.preserveAspect
            ? Fitted(rect, static_cast<float>(picture.width) / static_cast<float>(picture.height))
            : rect;
    if (const GLuint texture = PictureOf(image.picture))
      Quad(ToPixels(shown), widget ? WidgetColour(*widget, image.color) : image.color, texture);
  }

  Color WidgetColour(const Selectable& widget, Color base) const {
    // Being unavailable takes precedence over being pressed, so a greyed widget does not darken
    // under the pointer.
    if (!widget.IsInteractable()) return Greyed(base);
    return UiPointer::Pressed() == &widget ? Scaled(base, 0.65f) : base;
  }

  void DrawImage(const Image& image, const Rect& rect, const Selectable* widget,
                 const std::string& name) {
    // A picture wins over the sprite's style. Failing that, a widget gets a panel with an optional
    // icon, and other images become a bar, an icon or a plain box, in that order.
    if (image.picture && image.picture->width > 0 && image.picture->height > 0)
      return DrawPicture(image, rect, widget);
    const std::optional<SpriteStyle>& style = Style(image.sprite, name);
    Rect shown = rect;
    // A filled image is cut from the right. The bar's track and the icon below still use the full
    // rect.
    if (image.type == Image::Type::Filled) shown.width *= std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (widget) {
      // Without sprite pictures a white button would hide its white label: tint the panel.
      Panel(shown, WidgetColour(*widget, Tinted(kPanel, image.color)));
      if (style && style->icon) Icon(style->icon, WidgetColour(*widget, style->iconColour), rect);
    } else if (style && style->fill) {
      Box(rect, {kTrack.r, kTrack.g, kTrack.b, kTrack.a * image.color.a});
      // Inset after shortening, so the margin holds at both ends. At 8 units wide or less nothing
      // of the fill remains.
      Box(Inset(shown, 4.0f), Tinted(*style->fill, image.color));
    } else if (style && style->icon) {
      Icon(style->icon, Tinted(style->iconColour, image.color), rect);
    } else {
      Box(shown, image.color);
    }
  }

  void DrawBar(const Selectable& widget, const Rect& rect, float fraction, bool handleOnly) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    Box(rect, WidgetColour(widget, kTrack));
    const Rect track = Inset(rect, 3.0f);
    // A scrollbar's handle is a fifth of the track, while a slider's depends on the bar's height.
    const float handleWidth = handleOnly ? track.width * 0.2f : track.height * 0.6f;
    if (!handleOnly)
      Box({track.x, track.y, track.width * fraction, track.height}, WidgetColour(widget, kFill));
    // A scrollbar's handle stays inside the track: 100 wide, it is 20 and travels 80, so 0.5 puts
    // it at 40 to 60. A slider's is centred on the end of the fill and may reach past the track's
    // ends.
    const float travel = handleOnly ? track.width - handleWidth : track.width;
    const float handleX = track.x + travel * fraction - (handleOnly ? 0.0f : handleWidth * 0.5f);
    Box({handleX, rect.y, handleWidth, rect.height}, WidgetColour(widget, kHandle));
  }

  // A bar that only shows a setting is a switch: lit with its knob right while on, dark with
  // its knob left while off.
  void DrawSwitch(const Rect& rect, bool on) {
    Box(rect, kTrack);
    const Rect track = Inset(rect, 3.0f);
    if (on) Box(track, kFill);
    const float knob = track.height;
    // The knob is as wide as the track is high, which makes it a square.
    Box({on ? track.x + track.width - knob : track.x, track.y, knob, track.height}, kHandle);
  }

  // The text and, while it can be typed into, a caret after it.
  void DrawField(const InputField& field, const Rect& rect) {
    const Rect inside = Inset(rect, 8.0f);
    // Half the field's height serves as the font size. An empty text returns width 0, which leaves
    // the caret at the left end.
    const float width = Label(field.text(), static_cast<int>(rect.height * 0.5f), Color::White(),
                              TextAnchor::MiddleLeft, inside);
    if (!field.IsInteractable()) return;
    const Rect pixels = ToPixels(inside);
    // Built in pixels because Label returns pixels. The caret is 3 canvas units wide but never
    // under 2 pixels, so it stays visible in a small window.
    Quad({std::round(pixels.x + width + 2.0f), pixels.y + pixels.height * 0.2f,
          std::max(2.0f, fit.scale * 3.0f), pixels.height * 0.6f},
         kCaret);
  }

  // A label inside a wide button that shows an icon centres on the part right of the icon.
  Rect BesideIcon(const GameObject& object, Rect rect) {
    const GameObject* button = object.parent();
    const auto* image = button ? button->GetComponent<Image>() : nullptr;
    const auto* transform = button ? button->GetComponent<RectTransform>() : nullptr;
    // Mirrors the case in which DrawImage puts an icon on a panel; other labels keep their rect.
    if (!image || !transform || !button->GetComponent<Selectable>()) return rect;
    const std::optional<SpriteStyle>& style = Style(image->sprite, button->name);
    const Rect area = transform->ScreenRect(fit.size);
    if (!style || !style->icon || !IconAtLeftEnd(area)) return rect;
    // On a button 50 high the label starts 40 from the left end. Its right edge stays where it
    // was, so centred text moves right by half of what is cut off.
    const float iconEnd = area.x + area.height * 0.8f;
    if (rect.x >= iconEnd) return rect;
    rect.width = std::max(0.0f, rect.width - (iconEnd - rect.x));
    rect.x = iconEnd;
    return rect;
  }

  void DrawObject(const GameObject& object) {
    const auto* transform = object.GetComponent<RectTransform>();
    if (!transform) return;
    const Rect rect = transform->ScreenRect(fit.size);
    // Belongs before all drawing below, or the quads would be moved by the previous object's
    // placement.
    place = WidgetPlacement::Of(object, fit);
    const auto* widget = object.GetComponent<Selectable>();
    if (const auto* image = object.GetComponent<Image>(); image && image->isActiveAndEnabled())
      DrawImage(*image, rect, widget, object.name);
    else if (widget && !dynamic_cast<const Slider*>(widget) &&
             !dynamic_cast<const Scrollbar*>(widget))
      Panel(rect, WidgetColour(*widget, kPanel));
    if (const auto* toggle = dynamic_cast<const Toggle*>(widget); toggle && toggle->isOn())
      Box(Inset(rect, std::min(rect.width, rect.height) * 0.25f), WidgetColour(*toggle, kFill));
    if (const auto* slider = dynamic_cast<const Slider*>(widget)) {
      const float range = slider->maxValue() - slider->minValue();
      // With equal limits the bar is shown full, which also avoids dividing by zero.
      DrawBar(*slider, rect, range > 0.0f ? (slider->value() - slider->minValue()) / range : 1.0f,
              false);
    }
    if (const auto* scrollbar = dynamic_cast<const Scrollbar*>(widget)) {
      if (scrollbar->interactable)
        DrawBar(*scrollbar, rect, scrollbar->value(), true);
      else
        DrawSwitch(rect, scrollbar->value() >= 0.5f);
    }
    if (const auto* field = dynamic_cast<const InputField*>(widget)) DrawField(*field, rect);
    // Drawn last so the text lies over the object's own panel, bar or field.
    if (const auto* text = object.GetComponent<Text>(); text && text->isActiveAndEnabled()) {
      if (HasMeshEffect(object))
        EffectLabel(object, *text, rect);
      else
        Label(text->text, text->fontSize, text->color, text->alignment, BesideIcon(object, rect));
    }
  }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(int pixelWidth, int pixelHeight) {
  // SetUp stands last in the test, so no OpenGL work is done for an empty window or without an
  // engine.
  if (pixelWidth <= 0 || pixelHeight <= 0 || !Engine::HasCurrent() || !impl_->SetUp()) return;
  Impl& ui = *impl_;
  ++ui.frame;
  // The depth test is the one setting put back afterwards; blending stays on and face culling off
  // for whatever draws next.
  const bool depthWasOn = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, pixelWidth, pixelHeight);
  glUseProgram(ui.program);
  glUniform2f(ui.viewportAt, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(ui.vao);
  glBindBuffer(GL_ARRAY_BUFFER, ui.vbo);
  const glm::vec2 window{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
  for (Canvas* canvas : UiPointer::DrawOrder()) {
    // Set before the walk, since each rect, font size and placement in this canvas depends on it.
    ui.fit = CanvasFit::Of(*canvas, window);
    canvas->gameObject().ForEachInTree([&](GameObject& object) { ui.DrawObject(object); }, false);
  }
  ui.DrawQuads();
  ui.ForgetUnusedTexts();
  glBindVertexArray(0);
  glUseProgram(0);
  if (depthWasOn) glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
