#pragma once
// The C library's heap: freed memory stays resident until it is handed back. The GL driver's shader
// compiler frees most of what it allocates, so a rendered game gives that back now and then.
#include <cstddef>

namespace eng {

/// Hands the heap's free pages back to the system when at least `minFreeBytes` lie free in it; true
/// when it did. Does nothing (false) where the C library cannot.
bool ReleaseFreeHeap(size_t minFreeBytes);

}  // namespace eng
