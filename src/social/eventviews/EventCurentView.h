#pragma once
// The current event's banner. At creation it takes the current and the
// available events; at start the first of each is chosen and the banner's
// download starts through the image cache (the URL is the value of entry 0 of
// the available event's assets, whatever the entry's kind). The play button
// reads the current event's levels and starts nothing.
#include <memory>
#include <vector>

#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"
#include "server/images/RemoteImageService.h"
#include "social/events/EventSystemService.h"

namespace engine {
class RawImage;
}

namespace Zintar {

class EventCurentView : public engine::CopyableComponent<EventCurentView, MainView> {
public:
    // Set in the layout.
    engine::RawImage* bannerImage = nullptr;

    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<RemoteImageService> remoteImageService;

    EventCurentView() = default;
    EventCurentView(const EventCurentView& other)
        : engine::CopyableComponent<EventCurentView, MainView>(other), bannerImage(other.bannerImage) {}

    void Inject(ioc::Injector& in) override;
    // The play button.
    void Go();
    const engine::MessageTable* Messages() const override;

    // The banner's download started at start; none without an entry.
    const std::shared_ptr<RemoteImageDownload>& BannerLoad() const { return bannerLoad_; }

protected:
    void OnRegister() override;
    void OnStart() override;

private:
    std::vector<EventStateModel::Row> currentEvents_;
    std::vector<EventConfigData> availableEvents_;
    EventStateModel::Row chosenCurrent_;
    std::optional<EventConfigData> chosenAvailable_;
    std::shared_ptr<RemoteImageDownload> bannerLoad_;
};

}  // namespace Zintar
