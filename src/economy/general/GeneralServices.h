#pragma once
// Meta-game operations that several popups and the corridor share: the
// one-time reward for connecting a social account (granted, and shown on the
// prompts), opening corridor doors that were bought, and whether
// cross-promotion may be shown. One instance for the process, shared by both
// contexts; every dependency is injected.
#include <memory>
#include <string>
#include <vector>

#include "data/models/GeneralParameterConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/rewards/RewardConfigModel.h"
#include "contracts/economy/CurrencySignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/social/ISocialNetworkService.h"
#include "social/state/SocialStateModel.h"

namespace Zintar {

class GeneralServices {
public:
    // The marker item of a connected social login; its itemTypeKey names the
    // reward entry that the connect grants.
    static constexpr const char* FbConnectItemId = "FbConnect";
    // The first door, opened whenever the player owns it.
    static constexpr const char* BiologyDoorId = "CorridorDoor_Biology";
    static constexpr const char* CorridorDoorsGroupId = "CorridorDoors";
    static constexpr const char* DefaultMapId = "Default";
    static constexpr const char* CrossPromotionEnabledParameter = "CrossPromotionEnabledAndroid";
    static constexpr const char* CrossPromotionStartingLevelParameter = "CrossPromotionStartingLevelAndroid";

    std::shared_ptr<ISocialNetworkService> facebookService;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<RewardItemConfigModel> rewardItemConfigModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;

    void Inject(ioc::Injector& in);

    // --- Login tests ----------------------------------------------------
    bool FacebookIsLogged() const;
    // Logged in, and the social state's linked id is the login's user id.
    bool FacebookIsLoggedInAndVerified() const;

    // --- The connect reward ---------------------------------------------
    // Grants the connect reward once: the marker "FbConnect" (added and put
    // in use) records that it was granted. Soft currency and items of the
    // reward entry are added straight to the state models (a hero costume
    // only when not owned yet); then CurrencyStateChanged is raised.
    void GiveTheFbRewardsToPlayer();
    // Shows the connect reward: the soft amount ("x05"), the single-use
    // token's picture and count, and the costume's picture and title. Texts
    // and holders may be absent; what has no place is not shown.
    void SetFbRewardsOnPromptScreen(engine::Text* softCurrencyText, engine::SceneObject* tokenImageHolder,
                                    engine::Text* tokenCountText, engine::SceneObject* unlockItemImageHolder,
                                    engine::Text* unlockItemText, const std::string& costumeImagePropertyId,
                                    const std::string& singleUseImagePropertyId);
    // The same with the not-connected panel's pictures; the hard-currency text is not used.
    void SetFbRewardsOnNotconnectedPart(engine::Text* softCurrencyText, engine::Text* hardCurrencyText,
                                        engine::SceneObject* tokenImageHolder, engine::Text* tokenCountText,
                                        engine::SceneObject* unlockItemImageHolder, engine::Text* unlockItemText);
    // The same with the shop item's pictures; the hard-currency text is not used.
    void SetFbRewardsInShopItem(engine::Text* softCurrencyText, engine::Text* hardCurrencyText,
                                engine::SceneObject* tokenImageHolder, engine::Text* tokenCountText,
                                engine::SceneObject* unlockItemImageHolder, engine::Text* unlockItemText);

    // --- Doors ----------------------------------------------------------
    // Opens an owned door that the map state does not list as open yet.
    void UnlockDoorIfNotUnlocked(const std::string& doorItemID);
    // The biology door, then every door of "CorridorDoors" sold for real
    // money (an in-app id and not a pack price): doors bought or restored
    // open even when only the inventory recorded the purchase.
    void RefreshCorridorDoors();

    // --- Cross-promotion ------------------------------------------------
    // The level at "CrossPromotionStartingLevelAndroid" (counted from 1; 0
    // or 1 the first) of map "Default" has stars, "CrossPromotionEnabledAndroid"
    // is on and the level loader allows it. A position outside the map, no
    // map row or no level loader answers false.
    bool CrossPromotionIsEnabled();

    // Written by CrossPromotionIsEnabled for its own use.
    std::vector<std::string> levelNames;
    int startingLevelIndex = 0;
    bool crossPromotionEnabled = false;

private:
    // The reward entry's elements named by the connect item; empty (reported) when either is missing.
    GameElementList ConnectRewards(const char* operation) const;
    void GrantConnectReward(const GameElementData& element);
};

}  // namespace Zintar
