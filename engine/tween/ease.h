#pragma once
// Ease curves on normalised time. Every curve maps 0 to 0 and 1 to 1 exactly;
// the Back and Elastic curves overshoot in between. Tweens apply the curve to
// their own progress, so a curve knows nothing about durations or values.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic,
  InBounce, OutBounce,
};

// `t` is clamped to 0..1.
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);
// Case-insensitive, as the curves are named above ("InOutSine").
std::optional<Ease> TryParseEase(std::string_view name);
// For data files: an unknown name logs an error naming it and falls back to Linear.
Ease EaseFromName(std::string_view name);

}  // namespace engine
