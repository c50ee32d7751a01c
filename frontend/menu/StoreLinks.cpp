#include "frontend/menu/StoreLinks.h"

#include <cstdio>

#include "engine/Settings.h"
#include "engine/platform/Application.h"

namespace game::StoreLinks {
namespace {

// Letters, digits and "-._~" pass; everything else is percent-encoded, so an identifier can
// never add parameters or a fragment of its own.
std::string QueryEscaped(const std::string& text) {
  std::string escaped;
  for (const unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      escaped += static_cast<char>(c);
      continue;
    }
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    escaped += hex;
  }
  return escaped;
}

}  // namespace

std::string RateUsUrl() {
  const std::string prefix = engine::Settings::Get("storeDetailsURL");
  const char joint = prefix.find('?') == std::string::npos ? '?' : '&';
  return prefix + joint + "id=" + QueryEscaped(engine::Application::Identifier());
}

void OpenSetting(const std::string& name) {
  engine::Application::OpenURL(engine::Settings::Get(name));
}

void OpenRateUs() { engine::Application::OpenURL(RateUsUrl()); }

}  // namespace game::StoreLinks
