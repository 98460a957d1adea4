#pragma once
// The app's store page. A build for a store passes its own address (-DSTONEFLICK_REVIEW_URL="...").
#ifndef STONEFLICK_REVIEW_URL
#define STONEFLICK_REVIEW_URL "https://play.google.com/store/apps/details?id=com.stoneflick.game"
#endif

namespace Container::Store {
inline constexpr const char* kReviewUrl = STONEFLICK_REVIEW_URL;
}  // namespace Container::Store
