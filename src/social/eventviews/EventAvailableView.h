#pragma once
// The content of the available-event popup. At start it takes the first
// available event and starts loading its banner (assets entry 0) and prize
// picture (entry 1) into the image cache. The extended view counts its time
// down every frame and registers from the register button:
//   - offline: the other not-connected popup, with EventNotConnectedPopupModalStarted;
//   - online and the social network initialised and logged in: the
//     registration; once it resolves every popup closes and the current-events
//     popup opens (no signal); a refusal changes nothing on screen;
//   - online otherwise: the name popup, with EventEnterNamePopupModalStarted.
// The event is taken once: a popup that stays open while its event ends keeps
// it, with an empty countdown.
#include <memory>
#include <optional>

#include "contracts/popups/EventPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/social/ISocialNetworkService.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"
#include "server/images/RemoteImageService.h"
#include "server/reachability/NetworkCheck.h"
#include "social/events/EventSystemService.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace Zintar {

class EventAvailableView : public engine::CopyableComponent<EventAvailableView, MainView> {
public:
    // Set in the layout.
    engine::RawImage* bannerImage = nullptr;
    engine::RawImage* prizeImage = nullptr;
    engine::Text* eventCounter = nullptr;

    std::shared_ptr<EventSystemService> eventSystemService;
    std::shared_ptr<EventConfigModel> eventConfigModel;
    std::shared_ptr<RemoteImageService> remoteImageService;

    // The available event taken at start; none when there was none.
    std::optional<EventConfigData> eventData;

    EventAvailableView() = default;
    EventAvailableView(const EventAvailableView& other);

    void Inject(ioc::Injector& in) override;
    // A copy of a popup template points into its own objects.
    void RemapReferences(const engine::CloneMap& map) override;
    // The register button; the base does nothing.
    virtual void RegisterToEvent() {}
    const engine::MessageTable* Messages() const override;

    // The image loads started at start (banner, prize), in that order; none for a missing entry.
    const std::vector<std::shared_ptr<RemoteImageDownload>>& ImageLoads() const { return loads_; }

protected:
    void OnStart() override;

private:
    void CallRegisterToEvent() { RegisterToEvent(); }
    std::vector<std::shared_ptr<RemoteImageDownload>> loads_;
};

class EventAvailableExtendedView : public engine::CopyableComponent<EventAvailableExtendedView, EventAvailableView> {
public:
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<ISocialNetworkService> socialNetworkService;
    std::shared_ptr<EventEnterNamePopupModalStarted> eventEnterNamePopupModalStarted;
    std::shared_ptr<EventNotConnectedPopupModalStarted> eventNotConnectedPopupModalStarted;

    EventAvailableExtendedView() = default;
    EventAvailableExtendedView(const EventAvailableExtendedView& other)
        : engine::CopyableComponent<EventAvailableExtendedView, EventAvailableView>(other) {}

    void Inject(ioc::Injector& in) override;
    void RegisterToEvent() override;

protected:
    void OnUpdate() override;
};

}  // namespace Zintar
