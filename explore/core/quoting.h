// How insertion-sort-explore's messages show text they did not write
// themselves (a token read, an option's argument, a file name): so that it
// only ever shows, and never acts on the user's terminal. And how they and
// the pictures say a count.
#ifndef EXPLORE_QUOTING_H
#define EXPLORE_QUOTING_H

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kWholeText = std::string_view::npos;

// `text` as a message shows it, without the quotes. Valid UTF-8 characters
// are kept, except the control characters (U+0000 to U+001F, U+007F to
// U+009F: a terminal acts on them) and the characters a reader cannot see
// (the format characters, such as U+FEFF, U+200B and U+00AD, and the
// bidirectional controls among them, which reorder the rest of the line; the
// other default-ignorable ones, such as the tag characters U+E0000 to
// U+E007F; U+2028 and U+2029); their bytes, and every byte that is not part
// of a valid UTF-8 character, are written as \xHH (lower-case hex), one
// escape per byte. A backslash is written \\, so that every other backslash
// starts an escape.
// At most `mostCharacters` characters are shown, where a character is one
// valid UTF-8 character, one backslash or one escaped byte, so a cut never
// splits a character; "..." follows when part of `text` is left out, or when
// `textIsCut` says that `text` is itself only the start of something longer.
std::string shownText(std::string_view text, std::size_t mostCharacters = kWholeText,
                      bool textIsCut = false);

// The same between single quotes, as messages name things: 'x3',
// 'a\x1b[1m.svg', 'C:\\pictures'.
std::string inQuotes(std::string_view text, std::size_t mostCharacters = kWholeText,
                     bool textIsCut = false);

// The count and its noun, "s" added unless the count is 1: "1 compare",
// "0 swaps", "10 draws".
std::string countOf(long long count, const char* noun);

#endif  // EXPLORE_QUOTING_H
