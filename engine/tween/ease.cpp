/*
 * Maps normalised time through a chosen curve and converts curves to and from their names.
 * Evaluate settles the ends and passes only times strictly between 0 and 1 to Curve, which works
 * in double. One name table serves both directions of the lookup, and EaseFromName adds a logged
 * fallback on top of TryParseEase. No state is kept between calls.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/core/runtime.h"

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
// The usual overshoot constants: about 10 % past the end for Back, three
// wobbles for Elastic.
constexpr double kBack = 1.70158;
// InOutBack halves the output of each half, which would halve the overshoot too; the larger
// constant, about 2.595, brings it back to about 10 %.
constexpr double kBackInOut = kBack * 1.525;
// The elastic curves multiply t by 10 first, so one wobble lasts 0.3 of the normalised time.
constexpr double kElastic = 2 * kPi / 3;

constexpr double Sq(double x) { return x * x; }
constexpr double Cube(double x) { return x * x * x; }
constexpr double Quart(double x) { return Sq(Sq(x)); }

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at t = 1 / 2.75;
// the second, centred on 1.5 / d with half-width 0.5 / d, rises from 0.75 by 0.25 to 1 again.
double OutBounce(double t) {
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

double Curve(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The in-out forms run the In shape to 0.5, then its mirror image: t = 0.25 gives 0.125 and t
    // = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - Sq(-2 * t + 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - Cube(1 - t);
    case Ease::InOutCubic: return t < 0.5 ? 4 * Cube(t) : 1 - Cube(-2 * t + 2) / 2;
    case Ease::InQuart: return Quart(t);
    case Ease::OutQuart: return 1 - Quart(1 - t);
    case Ease::InOutQuart: return t < 0.5 ? 8 * Quart(t) : 1 - Quart(-2 * t + 2) / 2;
    // At 0 this yields 2^-10, about 0.001, and OutExpo misses 1 by as much, so both rely on the
    // ends pinned in Evaluate.
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InBack: return (kBack + 1) * Cube(t) - kBack * Sq(t);
    case Ease::OutBack:
      return 1 + (kBack + 1) * Cube(t - 1) + kBack * Sq(t - 1);
    case Ease::InOutBack:
      return t < 0.5
                 ? (Sq(2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                 : (Sq(2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
  }
  // Reached only by a value that is no enumerator, which then behaves as Linear.
  return t;
}

// A new curve needs a row here and a larger count; without a row EaseName reports it as "Linear"
// and its name does not parse.
constexpr std::array<std::pair<Ease, std::string_view>, 23> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},
}};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// NaN fails every comparison, so the negated test sends it to 0 along with negative times.
float Evaluate(Ease ease, float t) {
  // Pinned ends: the cosine and power forms miss 0 and 1 by a rounding error,
  // and a tween's last frame must land on its target.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return float(Curve(ease, t));
}

std::string_view EaseName(Ease ease) {
  for (auto& [e, name] : kNames)
    if (e == ease) return name;
  return "Linear";
}

std::optional<Ease> TryParseEase(std::string_view name) {
  for (auto& [e, n] : kNames)
    if (SameLetters(n, name)) return e;
  return std::nullopt;
}

Ease EaseFromName(std::string_view name) {
  if (auto e = TryParseEase(name)) return *e;
  // With no runtime there is no log to write to, and the fallback is silent.
  if (Runtime::HasCurrent())
    Runtime::Current().GetLog().Error("Ease curve '" + std::string(name) +
                                      "' is not a known curve name; using Linear");
  return Ease::Linear;
}

}  // namespace engine
