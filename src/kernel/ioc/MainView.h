#pragma once
// A view that joins the main context instead of the game context (the
// back-button service, the debug panel, the settings and social buttons...).
#include "kernel/ioc/GameView.h"

namespace Zintar {

class MainView : public GameView {
protected:
    MainView() = default;
    MainView(const MainView&) = default;

    void RegisterView() override { RegisterWithContextType(ViewType::MainView); }
};

}  // namespace Zintar
