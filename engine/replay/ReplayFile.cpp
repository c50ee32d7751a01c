/*
 * Turns a Replay into a compact byte stream and back, and keeps it in files. Encode writes a plain
 * magic and version followed by a zstd-compressed payload; Decode checks these in the same order
 * before it reads any events. The payload is the JSON description, then a run of tagged entries
 * for frame times, inputs, actions, frames and state checks, closed by an end entry with totals.
 * Writer and Reader mirror each other field by field, so a change to one side needs the same
 * change in the other and a new format version. Reader reports bad data by throwing Damaged, which
 * Decode turns into an error text.
 */
#include "engine/replay/ReplayFile.h"

#include <zstd.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr char kMagic[8] = {'C', 'C', 'R', 'E', 'P', 'L', 'A', 'Y'};
// A minute of play is some tens of kilobytes; anything past these limits is damage.
constexpr std::uint64_t kMaxPayload = 64ull << 20;
constexpr std::uint64_t kMaxFrames = 4'000'000;  // 18 hours at 60 frames a second
// Also bounds the number of fields in a state check.
constexpr std::uint64_t kMaxString = 1u << 20;
constexpr int kCompressionLevel = 9;

// These values are stored in files, so existing numbers must keep their meaning.
enum Tag : std::uint8_t {
  kEnd = 0,
  kPlainFrames = 1,  // frames with the current frame time and nothing else
  kFrameTime = 2,
  kInput = 3,
  kAction = 4,
  kFrame = 5,  // closes a frame that had input or actions
  kCheck = 6,
};

class Writer {
 public:
  void Byte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
  // Writes seven bits at a time, lowest first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02. Values below 128 take one byte.
  void Varint(std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) Byte(static_cast<std::uint8_t>(value | 0x80));
    Byte(static_cast<std::uint8_t>(value));
  }
  // Lowest byte first whatever the machine's own byte order, so files can move between platforms.
  void Fixed(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  // Stores the exact bits, so a replayed value cannot differ by rounding.
  void Float(float value) { Fixed(std::bit_cast<std::uint32_t>(value), 4); }
  void String(std::string_view text) {
    Varint(text.size());
    out_.append(text);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

struct Damaged {
  std::string what;
};

// Holds a view of the bytes without owning them, so they must outlive the reader. The position
// does not pass the end: reading beyond it throws.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  bool AtEnd() const { return at_ == in_.size(); }
  std::uint8_t Byte() {
    if (at_ >= in_.size()) throw Damaged{"it ends early"};
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint64_t Varint() {
    std::uint64_t value = 0;
    // Allows ten bytes at most, with shifts 0 to 63, which is enough for any 64-bit value.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t byte = Byte();
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return value;
    }
    throw Damaged{"a number runs on past 64 bits"};
  }
  std::uint64_t Fixed(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return value;
  }
  float Float() { return std::bit_cast<float>(static_cast<std::uint32_t>(Fixed(4))); }
  std::string String() {
    const std::uint64_t size = Varint();
    // Compares with the bytes left instead of adding to the position, so a huge size cannot
    // overflow. The check comes before the text is allocated.
    if (size > kMaxString || size > in_.size() - at_) throw Damaged{"a text runs past the end"};
    std::string text(in_.substr(at_, size));
    at_ += size;
    return text;
  }
  std::size_t at() const { return at_; }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
};

// Writes a frame's inputs and actions without closing the frame; the caller adds kFrame. The field
// order must match ReadEvents.
void WriteFrameEvents(Writer& out, const ReplayFrame& frame) {
  for (const InputChange& change : frame.input) {
    out.Byte(kInput);
    out.Byte(static_cast<std::uint8_t>(change.kind));
    out.String(change.name);
    out.Float(change.x);
    out.Float(change.y);
    out.Byte(change.down ? 1 : 0);
  }
  for (const PlayerAction& action : frame.actions) {
    out.Byte(kAction);
    out.Byte(static_cast<std::uint8_t>(action.phase));
    out.String(action.name);
    out.String(action.path);
    out.String(action.argument);
  }
}

void WriteCheck(Writer& out, const StateCheck& check) {
  out.Byte(kCheck);
  out.Varint(check.frame);
  out.Varint(check.second);
  out.Fixed(check.total, 8);
  out.Varint(check.fields.size());
  for (std::uint16_t field : check.fields) out.Fixed(field, 2);
}

// Runs of frames without events are stored as a count, and the frame time is written only when it
// changes. A hundred quiet frames of equal length take one kFrameTime entry and one kPlainFrames
// entry with the count 100.
std::string Payload(const Replay& replay) {
  Writer out;
  out.String(replay.info.dump());
  std::size_t nextCheck = 0;
  std::uint64_t plain = 0;
  std::optional<float> seconds;
  const auto flushPlain = [&] {
    if (plain == 0) return;
    out.Byte(kPlainFrames);
    out.Varint(plain);
    plain = 0;
  };
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    const ReplayFrame& frame = replay.frames[i];
    // Compares bits, not values: a NaN time would otherwise differ from itself and be written
    // again for each frame, and 0 and -0 would count as equal.
    if (!seconds ||
        std::bit_cast<std::uint32_t>(*seconds) != std::bit_cast<std::uint32_t>(frame.seconds)) {
      // The pending frames belong to the old time, so they must go out before the new one.
      flushPlain();
      out.Byte(kFrameTime);
      out.Float(frame.seconds);
      seconds = frame.seconds;
    }
    if (frame.input.empty() && frame.actions.empty()) {
      ++plain;
    } else {
      flushPlain();
      WriteFrameEvents(out, frame);
      out.Byte(kFrame);
    }
    // A check's frame is the number of frames finished when it was taken, so after index i those
    // up to i + 1 are due. Checks must be in ascending order, since this index does not go back.
    // Pending plain frames are flushed first, because the reader compares the check with its own
    // frame count.
    for (; nextCheck < replay.checks.size() && replay.checks[nextCheck].frame <= i + 1;
         ++nextCheck) {
      flushPlain();
      WriteCheck(out, replay.checks[nextCheck]);
    }
  }
  flushPlain();
  out.Byte(kEnd);
  out.Varint(replay.frames.size());
  out.Fixed(replay.finalHash, 8);
  return std::move(out.bytes());
}

// The last argument is the highest value accepted, so it must be raised when the enum gains a
// kind.
template <class Kind>
Kind ReadKind(Reader& in, std::uint8_t last) {
  const std::uint8_t value = in.Byte();
  if (value > last) throw Damaged{"an entry of an unknown kind"};
  return static_cast<Kind>(value);
}

// Inputs and actions collect in next until kFrame closes it. Returns only at a valid kEnd; all
// other ways out throw Damaged.
void ReadEvents(Reader& in, Replay& replay) {
  ReplayFrame next;
  bool haveTime = false;
  while (true) {
    const std::uint8_t tag = in.Byte();
    switch (tag) {
      case kPlainFrames: {
        const std::uint64_t count = in.Varint();
        if (!haveTime) throw Damaged{"frames without a frame time"};
        // Subtracting from the limit avoids overflow with a huge count, and the check precedes the
        // insert that would allocate the frames.
        if (count > kMaxFrames - replay.frames.size()) throw Damaged{"too many frames"};
        replay.frames.insert(replay.frames.end(), count, ReplayFrame{next.seconds, {}, {}});
        break;
      }
      case kFrameTime:
        next.seconds = in.Float();
        haveTime = true;
        break;
      case kInput: {
        InputChange change;
        change.kind = ReadKind<InputChange::Kind>(in, 5);
        change.name = in.String();
        change.x = in.Float();
        change.y = in.Float();
        change.down = in.Byte() != 0;
        next.input.push_back(std::move(change));
        break;
      }
      case kAction: {
        PlayerAction action;
        action.phase = ReadKind<PlayerAction::Phase>(in, 1);
        action.name = in.String();
        action.path = in.String();
        action.argument = in.String();
        next.actions.push_back(std::move(action));
        break;
      }
      case kFrame:
        if (!haveTime) throw Damaged{"a frame without a frame time"};
        if (replay.frames.size() >= kMaxFrames) throw Damaged{"too many frames"};
        replay.frames.push_back(std::move(next));
        // Starts an empty frame but carries the time over, since the writer leaves out a time that
        // has not changed.
        next = ReplayFrame{replay.frames.back().seconds, {}, {}};
        break;
      case kCheck: {
        StateCheck check;
        check.frame = in.Varint();
        check.second = static_cast<std::uint32_t>(in.Varint());
        check.total = in.Fixed(8);
        const std::uint64_t count = in.Varint();
        if (count > kMaxString) throw Damaged{"a state check of too many fields"};
        for (std::uint64_t i = 0; i < count; ++i)
          check.fields.push_back(static_cast<std::uint16_t>(in.Fixed(2)));
        // A check must sit directly after the frame it names, which also shows up lost or extra
        // frames before the end.
        if (check.frame != replay.frames.size()) throw Damaged{"a state check out of place"};
        replay.checks.push_back(std::move(check));
        break;
      }
      case kEnd: {
        if (in.Varint() != replay.frames.size()) throw Damaged{"its frame count does not add up"};
        replay.finalHash = in.Fixed(8);
        // Events without a closing kFrame belong to no frame, so the stream is refused.
        if (!next.input.empty() || !next.actions.empty())
          throw Damaged{"its last frame is not closed"};
        if (!in.AtEnd()) throw Damaged{"there is more after its end"};
        return;
      }
      default:
        throw Damaged{"an entry of an unknown kind"};
    }
  }
}

}  // namespace

// The result is 8 bytes of magic, 4 bytes of version and one zstd frame. The first 12 bytes stay
// uncompressed so that Decode can refuse another version before unpacking.
std::string Replay::Encode() const {
  const std::string payload = Payload(*this);
  std::string file(kMagic, sizeof kMagic);
  Writer header;
  header.Fixed(kFormatVersion, 4);
  file += header.bytes();
  const std::size_t bound = ZSTD_compressBound(payload.size());
  const std::size_t start = file.size();
  // Makes room for the worst case, so the data is compressed straight into the file's buffer; the
  // resize afterwards cuts off what was not used.
  file.resize(start + bound);
  const std::size_t size =
      ZSTD_compress(file.data() + start, bound, payload.data(), payload.size(), kCompressionLevel);
  file.resize(ZSTD_isError(size) ? start : start + size);
  return file;
}

// On failure returns nothing and, if error is not null, puts the reason there. A version other
// than kFormatVersion is refused, older ones included.
std::optional<Replay> Replay::Decode(std::string_view bytes, std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a replay file");
  Reader header(bytes.substr(sizeof kMagic, 4));
  const auto version = static_cast<std::uint32_t>(header.Fixed(4));
  if (version != kFormatVersion)
    return fail("replay format " + std::to_string(version) + ", this game reads format " +
                std::to_string(kFormatVersion));
  const std::string_view compressed = bytes.substr(sizeof kMagic + 4);
  // The unpacked size comes from the zstd frame header and is checked against kMaxPayload before
  // that much memory is allocated.
  const unsigned long long size = ZSTD_getFrameContentSize(compressed.data(), compressed.size());
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > kMaxPayload)
    return fail("the replay is damaged (its compressed data is not whole)");
  std::string payload(size, '\0');
  const std::size_t got =
      ZSTD_decompress(payload.data(), payload.size(), compressed.data(), compressed.size());
  // The unpacked length must also equal the declared one, or the tail of the buffer would be zero
  // bytes that were not in the data.
  if (ZSTD_isError(got) || got != size)
    return fail("the replay is damaged or cut short (its compressed data does not unpack)");
  Replay replay;
  Reader in(payload);
  try {
    const std::string info = in.String();
    // With exceptions turned off, a parse error gives a discarded value, which is not an object
    // and so fails the next check.
    replay.info = nlohmann::ordered_json::parse(info, nullptr, false);
    if (!replay.info.is_object()) throw Damaged{"its description is not a JSON object"};
    ReadEvents(in, replay);
  } catch (const Damaged& damaged) {
    return fail("the replay is damaged: " + damaged.what + " (at byte " + std::to_string(in.at()) +
                " of " + std::to_string(payload.size()) + ")");
  }
  return replay;
}

// Returns false and fills error, if given, when writing or renaming fails. A file already at the
// target stays as it is until the rename.
bool Replay::Write(const std::filesystem::path& file, std::string* error) const {
  // Written aside and renamed, so a replay on disk is always whole.
  const std::filesystem::path aside = file.string() + ".part";
  {
    // The inner block closes the stream before the rename, which some platforms refuse for an open
    // file.
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    const std::string bytes = Encode();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      if (error) *error = "cannot write " + aside.string();
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(aside, file, code);
  if (code && error) *error = "cannot write " + file.string() + ": " + code.message();
  return !code;
}

// Loads the whole file into memory first. An error text is set either here, when the file cannot
// be opened, or by Decode.
std::optional<Replay> Replay::Read(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  return Decode(bytes.str(), error);
}

}  // namespace engine
