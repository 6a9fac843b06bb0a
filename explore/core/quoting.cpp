#include "quoting.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr unsigned kFirstPrintable = 0x20;
constexpr unsigned kDelete = 0x7f;
constexpr unsigned kLastC1Control = 0x9f;
constexpr unsigned kContinuationMask = 0xc0;
constexpr unsigned kContinuation = 0x80;
constexpr unsigned kContinuationBits = 0x3f;
constexpr unsigned kBitsPerContinuation = 6;

unsigned byteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

// The well-formed UTF-8 byte sequences (the Unicode Standard's table of
// them), by the range of their lead byte: how many bytes the character has,
// the payload bits the lead byte itself carries, and the range the second
// byte must lie in, narrower than 0x80..0xbf where that rules out overlong
// forms, surrogates and values past U+10FFFF. Bytes in no range lead none.
struct Lead {
  unsigned first;
  unsigned last;
  std::size_t length;
  unsigned payloadMask;
  unsigned secondLow;
  unsigned secondHigh;
};
constexpr std::array<Lead, 9> kLeads = {{
    {0x00, 0x7f, 1, 0x7f, 0x00, 0x00},
    {0xc2, 0xdf, 2, 0x1f, 0x80, 0xbf},
    {0xe0, 0xe0, 3, 0x0f, 0xa0, 0xbf},
    {0xe1, 0xec, 3, 0x0f, 0x80, 0xbf},
    {0xed, 0xed, 3, 0x0f, 0x80, 0x9f},
    {0xee, 0xef, 3, 0x0f, 0x80, 0xbf},
    {0xf0, 0xf0, 4, 0x07, 0x90, 0xbf},
    {0xf1, 0xf3, 4, 0x07, 0x80, 0xbf},
    {0xf4, 0xf4, 4, 0x07, 0x80, 0x8f},
}};

// What the byte leads, or nullptr.
const Lead* leadOf(unsigned byte) {
  const auto* const lead = std::find_if(kLeads.begin(), kLeads.end(), [byte](const Lead& l) {
    return byte >= l.first && byte <= l.last;
  });
  return lead == kLeads.end() ? nullptr : lead;
}

// The valid UTF-8 character that starts at `at`: its length and code point;
// length 0 when the bytes there are not one.
struct Character {
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
};

Character characterAt(std::string_view text, std::size_t at) {
  const Lead* const lead = leadOf(byteAt(text, at));
  if (lead == nullptr || at + lead->length > text.size()) {
    return {};
  }
  Character character{lead->length, byteAt(text, at) & lead->payloadMask};
  for (std::size_t k = 1; k < lead->length; ++k) {
    const unsigned byte = byteAt(text, at + k);
    const bool fits = k == 1 ? byte >= lead->secondLow && byte <= lead->secondHigh
                             : (byte & kContinuationMask) == kContinuation;
    if (!fits) {
      return {};
    }
    character.codePoint =
        (character.codePoint << kBitsPerContinuation) | (byte & kContinuationBits);
  }
  return character;
}

bool isControl(std::uint32_t codePoint) {
  return codePoint < kFirstPrintable || (codePoint >= kDelete && codePoint <= kLastC1Control);
}

// The characters a reader cannot see, which would make a token look like
// another ('5' after a byte-order mark looks like 5): Unicode's format
// characters (general category Cf, the bidirectional controls among them,
// which can also reorder the rest of the line, the quotes included), the
// rest of its default-ignorable code points (variation selectors, fillers,
// the tag characters and the plane they are in), and the line and paragraph
// separators, which a terminal may take for a line break. Unicode 15.
struct CodeRange {
  std::uint32_t first;
  std::uint32_t last;
};
constexpr std::array<CodeRange, 25> kInvisible = {{
    {0x00ad, 0x00ad},    // SOFT HYPHEN
    {0x034f, 0x034f},    // COMBINING GRAPHEME JOINER
    {0x0600, 0x0605},    // the Arabic number signs
    {0x061c, 0x061c},    // ARABIC LETTER MARK
    {0x06dd, 0x06dd},    // ARABIC END OF AYAH
    {0x070f, 0x070f},    // SYRIAC ABBREVIATION MARK
    {0x0890, 0x0891},    // the Arabic pound and piastre marks above
    {0x08e2, 0x08e2},    // ARABIC DISPUTED END OF AYAH
    {0x115f, 0x1160},    // the Hangul choseong and jungseong fillers
    {0x17b4, 0x17b5},    // the Khmer inherent vowels
    {0x180b, 0x180f},    // the Mongolian variation selectors and vowel separator
    {0x200b, 0x200f},    // ZERO WIDTH SPACE, the joiners, the directional marks
    {0x2028, 0x202e},    // the line and paragraph separators; the embeddings and overrides
    {0x2060, 0x206f},    // WORD JOINER, the invisible operators, the isolates, the rest
    {0x3164, 0x3164},    // HANGUL FILLER
    {0xfe00, 0xfe0f},    // the variation selectors
    {0xfeff, 0xfeff},    // ZERO WIDTH NO-BREAK SPACE, the byte-order mark
    {0xffa0, 0xffa0},    // HALFWIDTH HANGUL FILLER
    {0xfff0, 0xfffb},    // the interlinear annotation characters, and those kept for more
    {0x110bd, 0x110bd},  // KAITHI NUMBER SIGN
    {0x110cd, 0x110cd},  // KAITHI NUMBER SIGN ABOVE
    {0x13430, 0x1343f},  // the Egyptian hieroglyph format controls
    {0x1bca0, 0x1bca3},  // the shorthand format controls
    {0x1d173, 0x1d17a},  // the musical symbols that begin and end beams, ties and slurs
    {0xe0000, 0xe0fff},  // the tags, the variation selectors supplement, the rest unassigned
}};

bool isInvisible(std::uint32_t codePoint) {
  return std::any_of(kInvisible.begin(), kInvisible.end(), [codePoint](const CodeRange& r) {
    return codePoint >= r.first && codePoint <= r.last;
  });
}

bool shownEscaped(std::uint32_t codePoint) {
  return isControl(codePoint) || isInvisible(codePoint);
}

void appendEscaped(std::string& shown, unsigned byte) {
  constexpr const char* kHex = "0123456789abcdef";
  constexpr unsigned kNibble = 4;
  constexpr unsigned kNibbleMask = 0xf;
  shown += "\\x";
  shown += kHex[byte >> kNibble];
  shown += kHex[byte & kNibbleMask];
}

}  // namespace

std::string shownText(std::string_view text, std::size_t mostCharacters, bool textIsCut) {
  std::string shown;
  std::size_t at = 0;
  for (std::size_t characters = 0; at < text.size() && characters < mostCharacters; ++characters) {
    const Character character = characterAt(text, at);
    if (character.length == 0 || shownEscaped(character.codePoint)) {
      // One escape per byte: a control character's, or one that fits no character.
      const std::size_t bytes = character.length == 0 ? 1 : character.length;
      for (std::size_t k = 0; k < bytes; ++k) {
        appendEscaped(shown, byteAt(text, at + k));
      }
      at += bytes;
      // A control character of several bytes (U+0080 to U+009F) counts as one.
    } else if (text[at] == '\\') {
      // Doubled, so that a typed "\x1b" cannot pass for an escaped byte.
      shown += "\\\\";
      ++at;
    } else {
      shown.append(text.substr(at, character.length));
      at += character.length;
    }
  }
  if (at < text.size() || textIsCut) {
    shown += "...";
  }
  return shown;
}

std::string inQuotes(std::string_view text, std::size_t mostCharacters, bool textIsCut) {
  return "'" + shownText(text, mostCharacters, textIsCut) + "'";
}

std::string countOf(long long count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
