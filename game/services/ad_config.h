#pragma once
// Ad unit identifiers. A build for a real network passes its own (-DSTONEFLICK_REWARDED_AD_UNIT="...");
// the default is the built-in test network's rewarded unit.
#ifndef STONEFLICK_REWARDED_AD_UNIT
#define STONEFLICK_REWARDED_AD_UNIT "test/rewarded-video"
#endif

namespace Container::Ads {
inline constexpr const char* kRewardedAdUnitId = STONEFLICK_REWARDED_AD_UNIT;
}  // namespace Container::Ads
