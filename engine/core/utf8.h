#pragma once
// UTF-8 that never fails: decoding turns a malformed byte into U+FFFD (shown as a missing glyph), and
// text bound for a file (the dump, the log, the analytics file) is made valid the same way first.
#include <string>
#include <string_view>

namespace eng {

/// Decodes UTF-8; invalid, overlong or truncated sequences and surrogates become U+FFFD.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view s);
/// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
/// True when `s` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view s);
/// `s` with each byte that does not belong to a well-formed sequence replaced by U+FFFD, the same
/// way DecodeUtf8 reads it; valid text comes back unchanged.
[[nodiscard]] std::string ValidUtf8(std::string_view s);

}  // namespace eng
