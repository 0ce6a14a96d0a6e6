/*
 * Connects demo buttons to the SDK's rate-us service. OnStart sets the manager up, and the message
 * table maps each button's message name to a handler that looks the service up and calls it.
 * Handlers that get an answer write it to the log.
 */
#include "vexa/rateus/RateUsDemo.h"

#include <string>

#include "platform/engine/Debug.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

namespace {
// Looked up on each click, so a service that appears after OnStart is found by the next click.
std::shared_ptr<IVexaRateUs> Service() {
    auto* mgr = VexaMgr::Existing();
    return mgr ? mgr->GetRateUs() : nullptr;
}
std::string Text(bool value) { return value ? "True" : "False"; }
}  // namespace

// Built on the first call and shared by all instances; being static, it outlives the returned
// pointer's users. The strings are the message names, so a renamed one must also change wherever
// it is sent.
const engine::MessageTable* RateUsDemo::Messages() const {
    static const engine::MessageTable table = engine::MessageTable()
                                                  .Add("onAddSatisfactionPointClick", &RateUsDemo::onAddSatisfactionPointClick)
                                                  .Add("onAddLargeSatClick", &RateUsDemo::onAddLargeSatClick)
                                                  .Add("onShouldShowClick", &RateUsDemo::onShouldShowClick)
                                                  .Add("onShowClick", &RateUsDemo::onShowClick)
                                                  .Add("onNeverShowClick", &RateUsDemo::onNeverShowClick);
    return &table;
}

void RateUsDemo::OnStart() { VexaMgr::Instance().Setup(std::nullopt, std::nullopt); }

void RateUsDemo::onAddSatisfactionPointClick() {
    if (auto s = Service()) engine::Debug::Log("onAddSatisfactionPointClick:: result - " + Text(s->SmallSatisfactionPointReached()));
}

void RateUsDemo::onAddLargeSatClick() {
    if (auto s = Service()) engine::Debug::Log("onAddLargeSatClick:: result - " + Text(s->LargeSatisfactionPointReached()));
}

// Not a plain query with VexaRateUsService: a True answer also sets the points to 0, so with a
// positive threshold a second click in a row logs False.
void RateUsDemo::onShouldShowClick() {
    if (auto s = Service()) engine::Debug::Log("onShouldShowClick:: result - " + Text(s->ShouldShowRateUs()));
}

void RateUsDemo::onShowClick() {
    if (auto s = Service()) s->Show(0);
}

void RateUsDemo::onNeverShowClick() {
    if (auto s = Service()) s->NeverShow();
}

}  // namespace Zintar::Plugins::Vexa
