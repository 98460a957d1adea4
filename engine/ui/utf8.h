#pragma once
// UTF-8 decoding that never fails: a malformed byte becomes U+FFFD (shown as a missing glyph).
#include <string>
#include <string_view>

namespace eng {

/// Decodes UTF-8; invalid, overlong or truncated sequences and surrogates become U+FFFD.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view s);
/// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace eng
