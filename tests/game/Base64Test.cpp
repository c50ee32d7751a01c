#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/Base64.h"

namespace {

using game::Base64;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct Vector {
  std::vector<std::uint8_t> bytes;
  const char* text;
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const Vector vectors[] = {
      {{}, ""},
      {Bytes("f"), "Zg=="},
      {Bytes("fo"), "Zm8="},
      {Bytes("foo"), "Zm9v"},
      {Bytes("foob"), "Zm9vYg=="},
      {Bytes("fooba"), "Zm9vYmE="},
      {Bytes("foobar"), "Zm9vYmFy"},
      {{0xff, 0xfe}, "//4="},
      {{0xfb, 0xef, 0xbe}, "++++"},
      {{0x00, 0x00, 0x00, 0x00}, "AAAAAA=="},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.text);
    EXPECT_EQ(Base64::Encode(v.bytes), v.text);
    EXPECT_EQ(Base64::Decode(v.text), v.bytes);
  }
}

TEST(Base64Test, RejectsWhatIsNotCanonicalPaddedBase64) {
  const char* malformed[] = {
      "Zg",        // unpadded
      "Zg=",       // length not a multiple of 4
      "Zg=a",      // data after padding
      "Z===",      // three padding characters
      "Zh==",      // bits set under the padding
      "Zm9=",      // same, one padding character
      "Zm9v!A==",  // outside the alphabet
      "Zm-v",      // URL-safe alphabet
      "AA==AAAA",  // padding inside
      "Zm9v Zm9v",
  };
  for (const char* text : malformed) EXPECT_FALSE(Base64::Decode(text)) << text;
}

}  // namespace
