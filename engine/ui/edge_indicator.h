#pragma once
// A screen overlay for guidance: while the view does not show its target, a
// badge at the edge of the view points at it and tells its distance in metres,
// measured on the ground from the object it is reckoned from. The window draws
// it over the world and under the interface, so fades and panels cover it.
// While the view shows the target, a small tag stands beside it instead
// (PlaceBeside). Nothing shows while the target is switched off or unset, nor
// while the indicator's own object or behaviour is off. A scene behaviour sets the
// target and the reference object; PlaceOnEdge is the geometry the window uses.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/i18n/message.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/inspectable.h"
#include "engine/core/math.h"
#include "engine/core/weak_ref.h"
#include "engine/core/color.h"
#include "engine/ui/ui_anchor.h"

namespace engine {

class EdgeIndicator : public Behaviour, public Inspectable {
 public:
  // A guidance badge is a ring with the distance inside; a warning is a
  // triangle with an exclamation mark, the distance under it, so the two
  // never read alike whatever their colours.
  enum class Style { Guidance, Warning };

  EdgeIndicator() = default;
  explicit EdgeIndicator(Color color, Style style = Style::Guidance) : color_(color), style_(style) {}
  Style GetStyle() const { return style_; }

  void SetTarget(GameObject* target) { target_ = target; }
  // Null when unset, destroyed or not active in the hierarchy.
  GameObject* Target() const;
  void SetReckonedFrom(GameObject* from) { from_ = from; }
  GameObject* ReckonedFrom() const;

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // A word for what waits there ("Finish"), shown by the badge; may be empty.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  // Whether the tag beside a target on screen names it by the caption (a
  // thing the world does not label itself) rather than by its distance.
  bool CaptionOnTag() const { return captionOnTag_; }
  void SetCaptionOnTag(bool on) { captionOnTag_ = on; }

  // How far the target reaches round its centre on the ground, in metres: a
  // marker beside it keeps clear of that.
  float TargetRadius() const { return targetRadius_; }
  void SetTargetRadius(float metres) { targetRadius_ = metres > 0 ? metres : 0; }
  // Half the width and length of what is drawn of the target (metres, on the
  // ground's axes): once any of it reaches into the view, the target gets its
  // tag beside it rather than the edge badge over it. Zero: the point alone.
  Vec2 TargetHalfSize() const { return targetHalf_; }
  void SetTargetHalfSize(Vec2 metres) { targetHalf_ = metres; }

  // More of the ground that every badge keeps off, as (min, max) corners in
  // metres: what else the view owes the player (the land a boat may run
  // into). Set each frame by whoever knows it; empty by default.
  const std::vector<std::pair<Vec2, Vec2>>& KeepOff() const { return keepOff_; }
  void SetKeepOff(std::vector<std::pair<Vec2, Vec2>> boxes) { keepOff_ = std::move(boxes); }

  // Ground distance from the reference object to the target, or −1 when
  // either is missing.
  float Distance() const;
  // "143 m", whole metres; empty when there is no distance.
  std::string DistanceText() const;
  // The same as a message ("{1} m"), for the language shown; no id without a distance.
  Message DistanceMessage() const;

  void Describe(Json& state) const override;

 private:
  WeakRef<GameObject> target_;
  WeakRef<GameObject> from_;
  Color color_{1.0f, 0.85f, 0.1f, 1};
  Style style_ = Style::Guidance;
  std::string caption_;
  bool captionOnTag_ = false;
  float targetRadius_ = 2;
  Vec2 targetHalf_{};
  std::vector<std::pair<Vec2, Vec2>> keepOff_;
};

// How far in from each edge of the view an indicator's centre stays: clear of
// the heads-up display along the top, say.
struct EdgeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Where an indicator sits for a target at `target` in a view of `viewSize`
// (pixels from the top-left, y down). A target inside the view, outside the
// bands along its edges that `covered` says something hides (the heads-up
// display), is shown by the view itself. Otherwise the badge sits where the line from the view's centre
// to the target crosses the view's edges moved in by `insets`, and `angle` is
// the direction of that line (radians, 0 pointing right, growing clockwise on
// screen, as y grows downwards).
struct EdgePlacement {
  bool onScreen = true;
  Vec2 at{};
  float angle = 0;
};
// Boxes in the two bottom corners (this wide and this high, pixels) that a
// badge keeps out of by rising above them: the on-screen controls.
struct EdgeCorners {
  float width = 0, height = 0;
};
EdgePlacement PlaceOnEdge(Vec2 viewSize, Vec2 target, EdgeInsets insets, EdgeInsets covered = {},
                          EdgeCorners corners = {});

// A target the view shows gets a small marker beside it instead of the edge
// badge: a box of `size` pixels, `gap` clear of the square of `radius` round
// the target, inside the view less `insets`. The side with room goes first:
// right, left, above, below; a target so near a corner that no side has
// room whole gets the side that keeps the box off it, pushed into the view.
// `angle` points from the box's centre at the target (as PlaceOnEdge's).
struct BesidePlacement {
  Vec2 topLeft{};
  Vec2 size{};
  float angle = 0;
};
// A box of `avoid` (min, max corners: what else the player watches, the body
// the badge is reckoned from, the badges laid out before) is kept clear as
// well where some side allows; an edge badge slides along its edge for it.
struct KeepClear {
  Vec2 min, max;
};
BesidePlacement PlaceBeside(Vec2 viewSize, Vec2 target, float radius, Vec2 size, float gap, EdgeInsets insets,
                            const std::vector<KeepClear>& avoid = {});

// What the badge of a target at `target` (view pixels) needs drawn: the edge
// badge while the view does not show it (PlaceOnEdge), a marker beside it
// (PlaceBeside) while it does; `box` holds all of it, for a report of what
// covers the view. Sizes are the canvas units below times `px` (pixels per
// canvas unit) and the interface's growth, so its text reads at 18 units
// and more at 100 % and grows with the interface scale.
struct BadgeLayout {
  static constexpr float kRadius = 32;
  static constexpr float kPointer = 24;
  static constexpr float kDistanceFont = 20;
  static constexpr float kCaptionFont = 18;
  static constexpr float kMarkerFont = 20;
  // Canvas units of a target's drawn extent that must reach into the view
  // for it to count as shown.
  static constexpr float kReachesIn = 12;

  bool beside = false;
  Vec2 centre{};  // the ring's (edge) or the marker's (beside) middle
  float angle = 0;
  float radius = 0;                  // the ring's, pixels
  float distancePx = 0, captionPx = 0;  // text sizes, pixels
  Vec2 boxMin{}, boxMax{};           // everything it draws, pixels
};
struct BadgeView {
  Vec2 size;        // the view, pixels
  float px = 1;     // pixels per canvas unit
  float growth = 1; // the interface scale
  EdgeInsets insets, covered;
  EdgeCorners corners;
  // The display's top row as drawn now (TopRowBoxes, view pixels): an edge
  // badge that would touch one of them keeps below it instead, however the
  // interface scale grew it.
  std::vector<KeepClear> topRow;
};
// How far (canvas units, grown with the interface) a badge keeps below the top row.
inline constexpr float kTopRowGap = 8;
// `targetHalf` is the target's TargetHalfSize in view pixels.
BadgeLayout LayOutBadge(const EdgeIndicator& indicator, Vec2 target, float targetRadius, const BadgeView& view,
                        const std::vector<KeepClear>& avoid = {}, Vec2 targetHalf = {});
// The badges' view of a window `size` pixels whose canvas sits `canvasMin`
// (its top-left corner, pixels) to `canvasMax` at `px` pixels a unit: edge
// badges keep kTopInset below the canvas's top (the display), kSideInset from
// the sides, kBottomInset above its bottom (the keys), and rise above
// kCornerHeight where the controls' kControlsWidth columns stand.
struct BadgeInsets {
  static constexpr float kTopInset = 130, kSideInset = 64, kBottomInset = 110;
  static constexpr float kControlsWidth = 330, kCornerHeight = 360;
};
BadgeView BadgeViewOf(Vec2 size, Vec2 canvasMin, Vec2 canvasMax, float px, float growth);
// Of the interface's covers (interface_covers.h, canvas boxes), those of the
// display's top row: wholly in the canvas's top half and narrower than half
// of it (the countdown, the counters, Pause; not a panel across the screen),
// in view pixels through `toView`.
std::vector<KeepClear> TopRowBoxes(const std::vector<CanvasBox>& covers, const std::function<Vec2(Vec2)>& toView);
// What the tags of `indicators` keep clear of: each one's target (its own
// reach round it), the body it is reckoned from (kBodyReach metres round) and
// its KeepOff boxes, in view pixels through `toView`, at `pixelsPerMetre`.
inline constexpr float kBodyReach = 3.5f;
std::vector<KeepClear> BadgeKeepClear(const std::vector<const EdgeIndicator*>& indicators,
                                      const std::function<Vec2(Vec2)>& toView, float pixelsPerMetre);
// The words of a marker beside its target: its distance ("!" for a warning),
// or its caption where CaptionOnTag.
std::string MarkerText(const EdgeIndicator& indicator);

}  // namespace engine
