#pragma once
// Rewarded video ads: which network serves them and what a request came to.
#include <functional>
#include <string_view>

namespace Container::Ads {

enum class Advertiser : int {
    Admob = 0,  ///< the network AdAdmob serves
    Other = 1,  ///< a second network, not served by this game
};

enum class AdResultType : int {
    Sucess = 0,  ///< the reward was earned
    Fail = 1,    ///< no ad was available, or the player closed it before the reward
};

/// Told once per request, on the main thread.
using AdResult = std::function<void(AdResultType)>;

constexpr std::string_view AdResultName(AdResultType r) {
    return r == AdResultType::Sucess ? "Sucess" : "Fail";
}

}  // namespace Container::Ads
