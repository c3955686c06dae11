// Components of this module without a .cpp of their own register here.
#include "platform/engine/TypeRegistry.h"
#include "platform/scenefx/Light.h"
#include "platform/scenefx/MeshVisual.h"
#include "platform/scenefx/Outline.h"
#include "platform/scenefx/SpriteRenderer.h"
#include "platform/scenefx/TextLabel.h"

ENGINE_REGISTER_COMPONENT(engine::Light);
ENGINE_REGISTER_COMPONENT(engine::MeshVisual);
ENGINE_REGISTER_COMPONENT(engine::Outline);
ENGINE_REGISTER_COMPONENT(engine::SpriteRenderer);
ENGINE_REGISTER_COMPONENT(engine::TextLabel);
