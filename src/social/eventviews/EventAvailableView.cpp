/*
 * Fills the available-event popup and handles its register button. Start-up picks the event and
 * begins its image loads; the extended view then reads that stored event on every update and on
 * registration, so without one the countdown stays untouched and a logged-in player's press does
 * nothing.
 */
#include "social/eventviews/EventAvailableView.h"

#include "platform/engine/RawImage.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "social/eventviews/BannerRoutine.h"
#include "social/eventviews/EventPopups.h"

namespace Zintar {

// Copies just the layout pointers; the chosen event and the image loads stay empty, because each
// copy obtains its own in OnStart.
EventAvailableView::EventAvailableView(const EventAvailableView& other)
    : engine::CopyableComponent<EventAvailableView, MainView>(other),
      bannerImage(other.bannerImage),
      prizeImage(other.prizeImage),
      eventCounter(other.eventCounter) {}

void EventAvailableView::RemapReferences(const engine::CloneMap& map) {
    MainView::RemapReferences(map);
    bannerImage = map.Find(bannerImage);
    prizeImage = map.Find(prizeImage);
    eventCounter = map.Find(eventCounter);
}

void EventAvailableView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(eventSystemService);
    in.Into(eventConfigModel);
    in.IntoOptional(remoteImageService);
}

void EventAvailableView::OnStart() {
    MainView::OnStart();
    if (!eventSystemService) return;  // joined no context
    const auto available = eventSystemService->GetAvailableEvents();
    if (available.empty()) return;
    eventData = available.front();
    const auto assets = eventConfigModel->GetAssets(eventData->id);
    engine::RawImage* images[2] = {bannerImage, prizeImage};
    for (std::size_t entry = 0; entry < 2; ++entry) {
        // Position decides the target: asset 0 goes to the banner, asset 1 to the prize. With a
        // single asset the prize gets a null load, which is still stored so that the list keeps
        // two entries.
        auto load = entry < assets.size() && remoteImageService ? remoteImageService->LoadRemoteImage(assets[entry]) : nullptr;
        loads_.push_back(load);
        if (load) StartCoroutine(SetBanner(load, engine::Ref<engine::RawImage>(images[entry])));
    }
}

// Built once on top of the base table. The entry goes through a helper that makes a virtual call,
// so a press on the extended view reaches its override.
const engine::MessageTable* EventAvailableView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("RegisterToEvent", &EventAvailableView::CallRegisterToEvent);
    return &table;
}

void EventAvailableExtendedView::Inject(ioc::Injector& in) {
    EventAvailableView::Inject(in);
    in.Into(modalityManager);
    in.Into(networkCheck);
    in.Into(socialNetworkService);
    in.Into(eventEnterNamePopupModalStarted);
    in.Into(eventNotConnectedPopupModalStarted);
}

void EventAvailableExtendedView::OnUpdate() {
    // A stored event also implies that the service is set, as OnStart returns early without it.
    if (!eventCounter || !eventData) return;
    eventCounter->text = eventSystemService->TimeUntilEventEndsFormatted(eventData->id, EventSystemService::DailyTimeFormat,
                                                                         EventSystemService::IntraDayTimeFormat);
}

void EventAvailableExtendedView::RegisterToEvent() {
    if (!networkCheck->HasInternetConnection()) {
        EventPopups::Open(*modalityManager, EventPopups::ShowNotConnected);
        eventNotConnectedPopupModalStarted->Dispatch();
        return;
    }
    if (socialNetworkService->IsInitialized() && socialNetworkService->IsLoggedIn()) {
        if (!eventData) return;
        // Weak because the reply may come after the modality manager is gone; the callback
        // captures nothing of the view, which may be closed by then.
        std::weak_ptr<IModalityManager> modality = modalityManager;
        eventSystemService->RegisterToEvent(eventData->id)
            .Then([modality](const EventStateModel::Row&) {
                if (auto manager = modality.lock()) {
                    manager->CloseAllModals();
                    EventPopups::Open(*manager, EventPopups::CurrentEvents);
                }
            })
            .Catch([](const promise::Error&) {});
        return;
    }
    EventPopups::Open(*modalityManager, EventPopups::EnterEventName);
    eventEnterNamePopupModalStarted->Dispatch();
}

}  // namespace Zintar
