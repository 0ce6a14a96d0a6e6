#pragma once
// The view on the store panel of a scene: it joins the game context and has
// no members or behaviour of its own.
#include "kernel/ioc/GameView.h"

namespace Zintar {

class StorePanelView : public engine::CopyableComponent<StorePanelView, GameView> {};

}  // namespace Zintar
