#include "popups/mysterybox/DoubleUpMysteryBoxCommand.h"

namespace Zintar {

void DoubleUpMysteryBoxCommand::Inject(ioc::Injector& in) {
    in.Into(mysteryBoxData);
    in.Into(collectGameElementsSignal);
    in.Into(logger);
}

void DoubleUpMysteryBoxCommand::Execute() {
    logger->Log(Tag, "Doubling up mystery box prizes");
    if (!mysteryBoxData) {
        logger->LogError(Tag, "no mystery box to double");
        return;
    }
    // Copies, so the collect path never changes the elements the popup still shows.
    GameElementList rewards;
    for (const auto& element : mysteryBoxData->rewards)
        if (element) rewards.push_back(element->Clone());
    collectGameElementsSignal->Dispatch(rewards);
}

}  // namespace Zintar
