#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A font the game draws with: its family as fontconfig names it, and the file name it has in
// the game's own fonts folder.
struct FontFace {
  std::string family;
  std::string file;
};

// The face of every text of the window, and of its icons.
FontFace UiFontFace();
FontFace IconFontFace();

// The face's file: <assets>/fonts/<file> first, so a game shipped with its fonts needs none of
// the system's, else the system's font of that family through fontconfig. None when neither
// has it.
std::optional<std::filesystem::path> FindFont(const FontFace& face);

// The file `what` ("Text", "Icons") is drawn with: FindFont's, else the system's best match for
// `fallbackFamily` when one is given (a warning line). None, with an error line, when no file is
// found.
std::optional<std::filesystem::path> ChooseFont(const FontFace& face,
                                                std::string_view fallbackFamily,
                                                std::string_view what);

}  // namespace engine
