#include "economy/store/CollectGameElementsCommand.h"

namespace Zintar {

void CollectGameElementsCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(gameElements);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
    in.Into(progressStateModel);
    in.Into(itemConfigModel);
}

void CollectGameElementsCommand::Execute() {
    logger->Log(Tag(), "Execute");
    for (const auto& element : gameElements) {
        if (!element) {
            logger->LogError(Tag(), "an absent element cannot be collected; skipped");
            continue;
        }
        logger->Log(Tag(), element->ToString());
        Collect(*element);
    }
}

void CollectGameElementsCommand::Collect(const GameElementData& element) {
    switch (element.type) {
        case GameElementType::Currency:
            currencyStateModel->IncreaseCurrency(element.Clone());
            return;
        case GameElementType::Item: {
            const auto item = itemConfigModel->GetItem(element.key);
            if (item && item->itemType == ItemType::Currency)
                currencyStateModel->IncreaseCurrency(itemConfigModel->ToGameElement(*item));
            else
                inventoryStateModel->IncreaseQuantity(element.key, element.value);
            return;
        }
        case GameElementType::State:
            progressStateModel->IncreaseProgress(element.Clone());
            return;
    }
    logger->LogError(Tag(), "an element of an unknown kind cannot be collected: " + element.ToString());
}

}  // namespace Zintar
