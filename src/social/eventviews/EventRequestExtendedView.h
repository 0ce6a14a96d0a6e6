#pragma once
// The map's event entry button. At start it shows or hides the map's event
// button by the connection (once; it does not follow later changes) and
// listens to EventModalRequested. Every frame its text shows the current
// event's time left, else "Available" or "Not available" (these calls are what
// notice, while the map shows, that an event has ended). A click, or the map's
// request after an event level, opens the popup of the event state and then
// raises that popup's started signal; a click also sends TimedGameEvent.
#include <memory>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/map/IEventButtonDisplay.h"
#include "contracts/popups/EventPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/MessageTable.h"
#include "server/reachability/NetworkCheck.h"
#include "social/events/EventSystemService.h"

namespace engine {
class Text;
}

namespace Zintar {

class EventRequestExtendedView : public engine::CopyableComponent<EventRequestExtendedView, GameView> {
public:
    // Set in the layout.
    engine::Text* timerText = nullptr;
    IEventButtonDisplay* mapTutorial = nullptr;

    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<EventModalRequested> eventModalRequested;
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;
    std::shared_ptr<EventNotConnectedPopupModalStarted> eventNotConnectedPopupModalStarted;
    std::shared_ptr<CurrentEventPopupModalStarted> currentEventPopupModalStarted;
    std::shared_ptr<EventAvailableEventsPopupModalStarted> eventAvailableEventsPopupModalStarted;
    std::shared_ptr<EventNoEventsPopupModalStarted> eventNoEventsPopupModalStarted;

    EventRequestExtendedView() = default;
    EventRequestExtendedView(const EventRequestExtendedView& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;

    // The button's click target.
    void OnClick();
    void CheckEvents();
    void OnPopupRequested() { CheckEvents(); }
    void SetObjectActive(bool active);
    const std::vector<EventStateModel::Row>& Events() { return eventSystemService->GetCurrentEvents(); }
    const engine::MessageTable* Messages() const override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void RemoveListeners() override;

private:
    ioc::ListenerId requestedListener_;
};

}  // namespace Zintar
