#pragma once
// What a scene object asks of the frame loop that runs its behaviours, and the
// little the loop does to an object beyond its public face. The runtime is the
// one host; the object and the runtime know each other only through this, so
// neither reaches into the other's private parts.
#include <vector>

namespace engine {

class Behaviour;
class GameObject;

class ObjectHost {
 public:
  // The current runtime's host, or null when no runtime is up.
  static ObjectHost* Current();

  // `b` was attached to its object; `wake` when that object is live and
  // active, so that it wakes and enables at once.
  virtual void Attached(Behaviour& b, bool wake) = 0;
  // The objects whose ActiveInHierarchy became `active`, in tree order.
  virtual void ActiveChanged(const std::vector<GameObject*>& changed, bool active) = 0;
  // An object of a scene not yet live was switched: the frame's walks must
  // not trust their lists.
  virtual void OrderChanged() = 0;

 protected:
  ~ObjectHost() = default;

  // What only the host's Destroy does to an object.
  static void MarkDestroyed(GameObject& obj);
  // Takes it out of its parent's children; its world pose is worked out anew.
  static void DetachFromParent(GameObject& obj);
  static void ForgetComponents(const GameObject& obj);
};

}  // namespace engine
