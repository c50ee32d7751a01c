#pragma once

#include <cctype>
#include <sstream>
#include <string>

// Names for parameterised cases, so that test lists read as words: each part printed as
// streamed, anything but letters and digits turned into '_'.
template <class... Parts>
std::string TestName(const Parts&... parts) {
  std::ostringstream text;
  (text << ... << parts);
  std::string name = text.str();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
