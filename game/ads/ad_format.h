#pragma once
// The three kinds of ad, as the kit shows them and its "ad" events name them.
namespace game {

enum class AdFormat { Banner, Interstitial, Rewarded };

// "banner", "interstitial" or "rewarded".
inline const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "banner";
}

}  // namespace game
