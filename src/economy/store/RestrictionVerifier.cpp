/*
 * Routes each restriction by its type to the state model that can judge it, and gathers the
 * failures so that listeners hear of them in one signal.
 */
#include "economy/store/RestrictionVerifier.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void RestrictionVerifier::Inject(ioc::Injector& in) {
    in.Into(currencyStateModel);
    in.Into(inventoryStateModel);
    in.Into(progressStateModel);
    in.Into(restrictionsNotMetSignal);
}

bool RestrictionVerifier::Holds(const std::shared_ptr<GameElementData>& restriction) const {
    switch (restriction->type) {
        case GameElementType::Currency: return currencyStateModel->VerifyRestriction(restriction);
        case GameElementType::Item: return inventoryStateModel->VerifyRestriction(restriction);
        case GameElementType::State: return progressStateModel->VerifyRestriction(restriction);
    }
    // Reached for a type value outside the three cases, which counts as not met.
    return false;
}

bool RestrictionVerifier::VerifyRestrictions(const GameElementList& restrictions) {
    GameElementList failed;
    // Kept apart from the failed list because null entries are not put there: a list holding just
    // one null answers false and raises no signal.
    bool absent = false;
    for (const auto& restriction : restrictions) {
        if (!restriction) {
            engine::Debug::LogError("RestrictionVerifier: an absent restriction cannot hold");
            absent = true;
            continue;
        }
        if (!Holds(restriction)) failed.push_back(restriction);
    }
    if (failed.empty() && !absent) return true;
    if (!failed.empty()) restrictionsNotMetSignal->Dispatch(failed);
    return false;
}

}  // namespace Zintar
