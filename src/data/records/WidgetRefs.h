#pragma once
// How the shared records refer to engine widgets. The engine stand-in has no
// image, text or camera widget types yet, so these name the widget's
// component generically; they narrow here, in one place, once it does.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

using ImageWidgetRef = engine::Ref<engine::Component>;
using TextWidgetRef = engine::Ref<engine::Component>;
using CameraRef = engine::Ref<engine::Component>;
using SceneObjectRef = engine::Ref<engine::SceneObject>;

}  // namespace Zintar
