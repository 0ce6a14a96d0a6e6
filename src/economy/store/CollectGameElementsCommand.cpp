/*
 * Credits a list of elements in two passes: the first gathers the currency amounts and asks the
 * currency model whether it can take them, the second hands each element to its model until one
 * refuses. With a database, both passes run inside one state transaction, whose result decides
 * whether the command fails.
 */
#include "economy/store/CollectGameElementsCommand.h"

#include "data/models/StateTransaction.h"

namespace Zintar {

void CollectGameElementsCommand::Inject(ioc::Injector& in) {
    GameCommand::Inject(in);
    in.Into(gameElements);
    in.Into(inventoryStateModel);
    in.Into(currencyStateModel);
    in.Into(progressStateModel);
    in.Into(itemConfigModel);
    in.IntoOptional(gameDB);
    in.IntoOptional(syncStatesSignal);
}

void CollectGameElementsCommand::Execute() {
    logger->Log(Tag(), "Execute");
    const bool kept = gameDB ? StateTransaction(gameDB, syncStatesSignal).Run([this] { return CollectAll(); })
                             : CollectAll();
    if (kept) return;
    logger->LogError(Tag(), "a grant was refused; nothing of it is kept");
    Fail();
}

bool CollectGameElementsCommand::CollectAll() {
    GameElementList credits;
    for (const auto& element : gameElements)
        if (element)
            if (auto credit = CurrencyOf(*element)) credits.push_back(std::move(credit));
    // Refused before anything is written: a balance that would wrap, or one that cannot be read.
    if (!credits.empty() && !currencyStateModel->CanIncrease(credits)) return false;
    for (const auto& element : gameElements) {
        if (!element) {
            logger->LogError(Tag(), "an absent element cannot be collected; skipped");
            continue;
        }
        logger->Log(Tag(), element->ToString());
        // Elements before a refused one have already changed their models; returning false is what
        // makes the surrounding transaction drop them.
        if (!Collect(*element)) {
            logger->LogError(Tag(), "the grant of " + element->ToString() + " was refused");
            return false;
        }
    }
    return true;
}

// Must pick the same amount as Collect, or the check covers a different sum than is credited. An
// Item element of value 5 naming a currency pack of quantity 100 counts as 100.
std::shared_ptr<GameElementData> CollectGameElementsCommand::CurrencyOf(const GameElementData& element) const {
    if (element.type == GameElementType::Currency) return element.Clone();
    if (element.type != GameElementType::Item) return nullptr;
    const auto item = itemConfigModel->GetItem(element.key);
    return item && item->itemType == ItemType::Currency ? itemConfigModel->ToGameElement(*item) : nullptr;
}

bool CollectGameElementsCommand::Collect(const GameElementData& element) {
    switch (element.type) {
        case GameElementType::Currency:
            return currencyStateModel->IncreaseCurrency(element.Clone());
        case GameElementType::Item: {
            const auto item = itemConfigModel->GetItem(element.key);
            if (item && item->itemType == ItemType::Currency)
                return currencyStateModel->IncreaseCurrency(itemConfigModel->ToGameElement(*item));
            return inventoryStateModel->IncreaseQuantity(element.key, element.value);
        }
        case GameElementType::State:
            return progressStateModel->IncreaseProgress(element.Clone());
    }
    logger->LogError(Tag(), "an element of an unknown kind cannot be collected: " + element.ToString());
    return false;
}

}  // namespace Zintar
