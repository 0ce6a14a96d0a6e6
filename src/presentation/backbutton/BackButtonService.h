#pragma once
// The registry of receivers of the device back button. A press offered with
// NotifyListeners goes to the listeners newest first until one handles it; the
// default back action quits the application.
// Each frame whose input has the back key (engine KeyCode::Escape; the
// window's Escape) offers one press in the service's update.
//
// The service is a main-context view: the start-up adds one to the root
// object of the IoC contexts and binds it to IBackButtonService for injection.
#include <vector>

#include "core/services/IServiceResolver.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "contracts/presentation/IBackButtonService.h"

namespace Zintar {

class BackButtonService final : public engine::CopyableComponent<BackButtonService, MainView>,
                                public IBackButtonService {
public:
    BackButtonService() = default;
    // A copy is a new registry: listeners belong to the instance they registered with.
    BackButtonService(const BackButtonService& other);

    // Appends the listener; a listener added twice is asked twice and must be
    // removed twice. A null listener is refused (logged).
    void AddListener(IBackButtonListener* listener) override;
    // Removes the listener's first entry; nothing when it is not listed.
    void RemoveListener(IBackButtonListener* listener) override;
    // Quits the application.
    void DefaultBackButtonAction() override;
    // Offers one press to the listeners, newest first, until one returns true.
    // Listeners may add or remove listeners (themselves included) while asked.
    void NotifyListeners();
    // A back key press of this frame goes to NotifyListeners.
    void OnUpdate() override;

    // A task of the resolver's factory over Init, which ends at its first step.
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override;

    // Registered listeners, oldest first (for diagnostics and tests).
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        IBackButtonListener* listener = nullptr;
        // Set for listeners that are engine objects: a listener destroyed
        // without unregistering is then skipped instead of called.
        engine::Ref<engine::Object> object;
        bool isEngineObject = false;
    };

    static engine::Routine Init();
    static bool IsGone(const Entry& entry);

    std::vector<Entry> listeners_;
};

}  // namespace Zintar
