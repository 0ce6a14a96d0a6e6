/*
 * Holds a badge that stores no running total: two count sources supply the number and two signals
 * tell it when to ask again. messagesType decides which sources enter the count, while the
 * listeners are added for both signals in any case.
 */
#pragma once
// The badge on the messages button: counts ended events and new friend
// requests and shows either its new-messages objects with the number or its
// no-new-messages objects.
#include <memory>
#include <vector>

#include "data/records/WidgetRefs.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/Text.h"
#include "presentation/views/IMessageCounts.h"
#include "contracts/social/EventSignals.h"
#include "contracts/social/SocialSignals.h"

namespace Zintar {

class MessagesView : public engine::CopyableComponent<MessagesView, MainView> {
public:
    enum class MessagesViewCounterType { Events = 0, Requests = 1, All = 2 };

    std::shared_ptr<INewRequestsCount> requestsStateModel;
    // Both signals must be injected before AddListeners, whatever messagesType says.
    std::shared_ptr<RequestReceivedSignal> requestReceivedSignal;
    std::shared_ptr<IEndedEventsCount> eventSystemService;
    std::shared_ptr<EventEndedSignal> eventEndedSignal;

    engine::Ref<engine::Text> newCounter;
    // With the default, CalcMessagesCount does not touch requestsStateModel; a request signal
    // still causes a recount.
    MessagesViewCounterType messagesType = MessagesViewCounterType::Events;
    std::vector<SceneObjectRef> newMessagesArrivedUI;
    std::vector<SceneObjectRef> noNewMessagesUI;

    void Inject(ioc::Injector& in) override;

    void UpdateCounterUI();
    int CalcMessagesCount() const;
    void ShowCircleAndCounter(bool enabled);

    void OnEventEnded(std::string eventId);
    void OnRequestsReceived(std::vector<std::shared_ptr<RequestStateData>> requests);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnRegister() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // Set by AddListeners and reset by RemoveListeners, which needs them to detach the callbacks
    // that capture this view.
    ioc::ListenerId requestsListener_;
    ioc::ListenerId eventsListener_;
};

}  // namespace Zintar
