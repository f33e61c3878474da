#include "engine/front/sdl/scene_renderer.h"

namespace engine {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : painter_(renderer), text_(renderer, std::move(fontFile)), textures_(renderer), pictures_(renderer) {}

bool SceneRenderer::Open() { return text_.Open(); }

void SceneRenderer::Draw(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state,
                         double realDelta) {
  world_.Follow(realDelta);
  toasts_.Advance(realDelta);
  world_.Draw(runtime, painter_, mapping, text_, pictures_);
  indicators_.Draw(runtime, painter_, world_, mapping, text_);
  ui_.Draw(runtime, painter_, mapping, text_, textures_, pictures_, state);
  toasts_.Draw(painter_, mapping, text_);
  text_.EndFrame();
  textures_.EndFrame();
  pictures_.EndFrame();
}

}  // namespace engine
