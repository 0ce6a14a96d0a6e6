/*
 * Declares a view that can be told by message to check the events and that changes nothing on
 * screen itself.
 */
#pragma once
// A diagnostic view: CheckEvents only logs the event state as a warning.
#include <memory>

#include "kernel/ioc/GameView.h"
#include "platform/engine/MessageTable.h"
#include "server/reachability/NetworkCheck.h"
#include "social/events/EventSystemService.h"

namespace Zintar {

class EventExtendedView : public engine::CopyableComponent<EventExtendedView, GameView> {
public:
    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<NetworkCheck> networkCheck;

    EventExtendedView() = default;
    // The services are left out of the copy, so a copied view holds null pointers until its own
    // Inject runs.
    EventExtendedView(const EventExtendedView& other) : engine::CopyableComponent<EventExtendedView, GameView>(other) {}

    void Inject(ioc::Injector& in) override;
    void CheckEvents();
    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
