#pragma once
// How a thing in the world looks: one of the game's vector pictures (see
// engine/media/picture_library.h) drawn over the object's position, `size`
// world units wide (x) and long (z), turned with the object's heading. The
// picture's top is the thing's front.
//
// A thing that moves in more than one way carries animations: named lists of
// frames played on game time (the rescuer's "walk" and "swim"); Play switches
// between them. A picture may face where its object moves instead of where it
// points (a whale on patrol), stay upright on screen (a flame), carry a caption
// (what a zone is for), and show the fill of an interface gauge as a second
// picture swept clockwise over the first (a hold zone filling up).
//
// An object with a picture is drawn by it alone; its colliders and marker are
// then only drawn when the picture cannot be found. An empty picture name draws
// nothing at all: a point that is only there to be aimed at.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/weak_ref.h"

namespace engine {

class Image;

class WorldPicture : public Behaviour {
 public:
  // Later layers are drawn over earlier ones.
  enum class Layer { Ground, Prop, Figure, Vehicle, Overhead };

  WorldPicture(std::string picture, Vec2 size, Layer layer = Layer::Prop);

  // The picture to draw now: the current animation frame, or the still one.
  const std::string& Picture() const;
  void SetPicture(std::string picture) { picture_ = std::move(picture); }
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 widthLength) { size_ = widthLength; }
  Layer GetLayer() const { return layer_; }

  void AddAnimation(std::string name, std::vector<std::string> frames, float framesPerSecond);
  // An unknown name, or the empty one, shows the still picture.
  void Play(const std::string& name);
  const std::string& Playing() const { return playing_; }

  bool Upright() const { return upright_; }
  void SetUpright(bool on) { upright_ = on; }
  bool FacesMotion() const { return facesMotion_; }
  void SetFacesMotion(bool on) {
    facesMotion_ = on;
    if (on) SetUpdateWanted(true);
  }
  // Radians clockwise from +z of the plane, as last moved; only with FacesMotion.
  float MotionHeading() const { return motionHeading_; }

  // 1 opaque .. 0 unseen: a ghost is drawn see-through.
  float Opacity() const { return opacity_; }
  void SetOpacity(float opacity) { opacity_ = opacity < 0 ? 0 : opacity > 1 ? 1 : opacity; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string text) { caption_ = std::move(text); }

  // The gauge's fill amount (0..1) shown as `picture` swept over this one; a
  // gauge that is gone, or none, shows nothing.
  void SetFill(const Image* gauge, std::string picture);
  const std::string& FillPicture() const { return fillPicture_; }
  // -1 without a gauge.
  float Fill() const;

  void Update() override;

 private:
  struct Animation {
    std::string name;
    std::vector<std::string> frames;
    float fps = 0;
  };
  std::string picture_;
  Vec2 size_;
  Layer layer_;
  std::vector<Animation> animations_;
  std::string playing_;
  float opacity_ = 1;
  const Animation* current_ = nullptr;
  double clock_ = 0;
  bool upright_ = false;
  bool facesMotion_ = false;
  bool moved_ = false;
  Vec2 lastPosition_{};
  float motionHeading_ = 0;
  std::string caption_;
  WeakRef<const Image> gauge_;
  std::string fillPicture_;
};

}  // namespace engine
