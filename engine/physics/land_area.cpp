/*
 * Reports changes so that PhysicsSystem picks the body's category again.
 */
#include "engine/physics/land_area.h"

#include "engine/physics/physics_system.h"

namespace engine {

void LandArea::Changed() { PhysicsSystem::ComponentChanged(*this); }

}  // namespace engine
