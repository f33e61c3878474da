#include "engine/front/sdl/scene_renderer.h"

#include "engine/i18n/translator.h"

namespace engine {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : painter_(renderer), text_(renderer, std::move(fontFile)), textures_(renderer), pictures_(renderer) {}

bool SceneRenderer::Open() { return text_.Open(); }

void SceneRenderer::Draw(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state,
                         double realDelta) {
  Advance(realDelta);
  Paint(runtime, mapping, state);
}

void SceneRenderer::Advance(double realDelta) {
  world_.Follow(realDelta);
  toasts_.Advance(realDelta);
}

std::uint64_t SceneRenderer::Sign(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state) {
  pictures_.BeginFrame();
  painter_.BeginSigning();
  // The upload counts are read after this pass, so uploads it causes are included.
  DrawLayers(runtime, mapping, state);
  std::uint64_t hash = painter_.EndSigning();
  // Texture addresses are in the hash; a fresh upload may reuse a freed one's.
  for (std::uint64_t uploads : {text_.Uploads(), textures_.Uploads(), std::uint64_t(pictures_.Renders())})
    hash = (hash ^ uploads) * 1099511628211ull;
  return hash;
}

void SceneRenderer::Paint(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state) {
  painter_.BeginPainting();
  // Right after the signing of this frame its calls are drawn as they were
  // signed: the scene is not walked a second time.
  if (painter_.PaintingSigned()) painter_.PaintSigned();
  else DrawLayers(runtime, mapping, state);
  text_.EndFrame();
  textures_.EndFrame();
  pictures_.EndFrame();
}

void SceneRenderer::DrawLayers(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state) {
  text_.FollowLanguage(Translator::Find(runtime));
  world_.Draw(runtime, painter_, mapping, text_, pictures_);
  painter_.SetLayer(FillLayer::Badges);
  indicators_.Draw(runtime, painter_, world_, mapping, text_);
  painter_.SetLayer(FillLayer::Interface);
  ui_.Draw(runtime, painter_, mapping, text_, textures_, pictures_, state);
  painter_.SetLayer(FillLayer::Toasts);
  toasts_.Draw(painter_, mapping, text_);
}

}  // namespace engine
