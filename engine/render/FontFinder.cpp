/*
 * Turns a font face into a file on disk. The game's own fonts folder is tried first, then
 * fontconfig, whose answer must be of the named family, and last, if the caller gives a fallback
 * family, whatever fontconfig finds nearest to that. Nothing is cached here, so each call searches
 * again. Only ChooseFont logs.
 */
#include "engine/render/FontFinder.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>
#include <system_error>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// One font can carry several family names, so each is compared, ignoring case, until fontconfig
// has no more.
bool HasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
  return false;
}

// fontconfig always answers with its nearest font; `exact` keeps only one of that family.
std::optional<fs::path> SystemFont(const std::string& family, bool exact) {
  if (!FcInit()) return std::nullopt;
  // The name is read in fontconfig's pattern syntax, where '-' starts a size and ':' a property.
  // The smart pointers free both patterns on every way out.
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> wanted(
      FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())), FcPatternDestroy);
  if (!wanted) return std::nullopt;
  // FcFontMatch expects both substitutions to have been made on the pattern first.
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
    return std::nullopt;
  if (exact && !HasFamily(match.get(), family)) return std::nullopt;
  // `file` points into `match`, so the path must copy it before the pattern is freed.
  return fs::path(reinterpret_cast<const char*>(file));
}

}  // namespace

FontFace UiFontFace() { return {"DejaVu Sans", "DejaVuSans.ttf"}; }

FontFace IconFontFace() { return {"Material Design Icons", "materialdesignicons-webfont.ttf"}; }

std::optional<fs::path> FindFont(const FontFace& face) {
  std::error_code ec;
  if (const fs::path own = Resources::AssetsDir() / "fonts" / face.file;
      fs::is_regular_file(own, ec))
    return own;
  // An exact match is needed here, or fontconfig's nearest font would pass for the face and
  // ChooseFont would never reach its warning.
  return SystemFont(face.family, true);
}

std::optional<fs::path> ChooseFont(const FontFace& face, std::string_view fallbackFamily,
                                   std::string_view what) {
  if (auto found = FindFont(face)) return found;
  const std::string missing = "the font " + face.family + " is neither in " +
                              (Resources::AssetsDir() / "fonts" / face.file).string() +
                              " nor on the system";
  // An empty fallback family, as the icons give, goes straight to the error.
  if (!fallbackFamily.empty()) {
    if (auto fallback = SystemFont(std::string(fallbackFamily), false)) {
      Log::Warning(std::string(what) + " drawn in " + fallback->string() + " instead: " + missing);
      return fallback;
    }
  }
  Log::Error(std::string(what) + " not drawn: " + missing);
  return std::nullopt;
}

}  // namespace engine
