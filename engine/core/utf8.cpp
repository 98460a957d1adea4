/*
 * Turns UTF-8 bytes into code points and back, replacing what is malformed instead of failing.
 * SequenceAt holds the single definition of a well-formed sequence; decoding, validating and
 * repairing all walk the text with it, so they agree on which bytes are bad. Where text is being
 * rebuilt, a bad byte costs one replacement character and the walk goes on at the next byte.
 * AppendUtf8 encodes in the other direction and also writes that replacement during repair.
 */
#include "engine/core/utf8.h"

namespace eng {
namespace {

/// Length of the well-formed sequence at s[i] and its code point; 0 when the byte there starts none.
size_t SequenceAt(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if ((b0 & 0xe0) == 0xc0) {
        len = 2;
        cp = b0 & 0x1f;
    } else if ((b0 & 0xf0) == 0xe0) {
        len = 3;
        cp = b0 & 0x0f;
    } else if ((b0 & 0xf8) == 0xf0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so s[i + k] stays inside the text when the last sequence is cut
    // short.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    // Smallest code point that needs each length, indexed by len. C0 80 decodes to 0, below 0x80,
    // and is refused as overlong; ED A0 80 gives 0xD800, a surrogate.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return len;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t len = SequenceAt(s, i, cp);
        // A bad byte stands for itself only: decoding resynchronises on the next one.
        out.push_back(len ? cp : 0xfffd);
        i += len ? len : 1;
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t len = SequenceAt(s, i, cp);
        if (!len) return false;
        i += len;
    }
    return true;
}

std::string ValidUtf8(std::string_view s) {
    if (IsValidUtf8(s)) return std::string(s);
    std::string out;
    // A replaced byte grows to three, so the spare 8 covers four bad bytes before another
    // allocation.
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t len = SequenceAt(s, i, cp);
        if (len) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            AppendUtf8(out, 0xfffd);
            ++i;
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        // U+FFFD takes this branch and becomes EF BF BD.
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

}  // namespace eng
