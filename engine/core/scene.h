#pragma once
// A loaded scene: the objects one scene builder made, in creation order. The
// runtime also keeps one scene for objects marked to survive loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }

  // A new object, active unless `active` is false, under `parent` when given.
  // Objects made while the scene is live wake at once if active.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr, bool active = true);

  std::vector<GameObject*> Roots() const;
  // Root object by name, or a path "Root/Child/..." from a root.
  GameObject* Find(std::string_view path) const;
  std::size_t ObjectCount() const { return objects_.size(); }

  // Whether lifecycle calls run: false while the builder fills a new scene.
  bool IsLive() const { return live_; }

 private:
  friend class Runtime;
  friend class SceneManager;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  bool live_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
