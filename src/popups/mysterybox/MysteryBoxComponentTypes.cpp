/*
 * Ties the setting names used in popup templates to members of the mystery-box views and prize
 * rows, and registers each type under a string name. PopupLinks chains collect the links for one
 * type and end in Register, which takes that name. The rare and special rows share one template
 * helper, while the common row adds its own reader for a list of sprite names.
 */
#include "popups/mysterybox/MysteryBoxComponentTypes.h"

#include "platform/engine/ResourceFiles.h"
#include "popups/frame/FrameComponentTypes.h"
#include "popups/mysterybox/ModalMysteryBoxPrizeListView.h"
#include "popups/mysterybox/ModalMysteryBoxRewardView.h"

#include <memory>
#include <string>
#include <vector>

namespace Zintar {

namespace {

// A rare or special prize row: its icon, description and amount, and the icons it picks from.
template <class Row>
void RegisterPrizeRow(const char* name) {
    // Row must have all six members under these exact names, so a row type that lacks one fails to
    // compile here.
    PopupLinks<Row>()
        .Ref("iconImage", &Row::iconImage)
        .Ref("discText", &Row::discText)
        .Ref("amountText", &Row::amountText)
        .Sprite("hardCurrencyImage", &Row::hardCurrencyImage)
        .Sprite("softCurrencyImage", &Row::softCurrencyImage)
        .Sprite("tokenImage", &Row::tokenImage)
        .Register(name);
}

}  // namespace

void MysteryBoxComponentTypes::Register() {
    using M = ModalMysteryBoxRewardView;
    // The strings are separate from the C++ names: renaming a member leaves its key unchanged, so
    // templates keep their spelling, "firstSreen" included.
    PopupLinks<M>()
        .Ref("firstSreen", &M::firstSreen)
        .Ref("secondSreen", &M::secondSreen)
        .Ref("rewardIconHolder", &M::rewardIconHolder)
        .Ref("normalBox", &M::normalBox)
        .Ref("premiumBox", &M::premiumBox)
        .Ref("prizeAmount", &M::prizeAmount)
        .Ref("needMoreCollectablesTxt", &M::needMoreCollectablesTxt)
        .List("fadeInItems", &M::fadeInItems)
        .Ref("rewardShowOff", &M::rewardShowOff)
        .Ref("animator", &M::animator)
        .Ref("displayTap", &M::displayTap)
        .Register("ModalMysteryBoxRewardView");
    using L = ModalMysteryBoxPrizeListView;
    PopupLinks<L>()
        .Ref("rarePanel", &L::rarePanel)
        .Ref("specialPanel", &L::specialPanel)
        .Ref("commonPanel", &L::commonPanel)
        .Ref("jackPotPrize", &L::jackPotPrize)
        .Ref("animator", &L::animator)
        .Register("ModalMysteryBoxPrizeListView");
    RegisterPrizeRow<MysteryRareItem>("MysteryRareItem");
    RegisterPrizeRow<MysterySpecialItem>("MysterySpecialItem");
    PopupLinks<MysteryCommonItem>()
        .Ref("iconImage", &MysteryCommonItem::iconImage)
        .Sprite("tempS", &MysteryCommonItem::tempS)
        .Read([](MysteryCommonItem& row, const engine::ComponentSettings& s) {
            std::vector<std::string> names;
            // Without this setting the list stays as it was. Otherwise one new sprite is appended
            // per name, in order, so two names add two sprites.
            if (s.Read("spriteListRewards", names))
                for (const auto& n : names) row.spriteListRewards.push_back(std::make_shared<engine::Sprite>(n, nullptr));
        })
        .Register("MysteryCommonItem");
    // Registered without links, because its three signals come from Inject.
    engine::ComponentTypes::Register<MysteryBoxAnimatorDispatch>("MysteryBoxAnimatorDispatch");
}

}  // namespace Zintar
