// The rows of the game's models that every subsystem reads: the configuration and player-state models.
#include "root/rows/Rows.h"

#include <string>

#include "data/gamestate/GameStateModel.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "data/texts/TextConfigModel.h"
#include "economy/catalogue/CategoryConfigModel.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/catalogue/RankConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/PurchaseStateModel.h"
#include "social/achievements/AchievementsConfigModel.h"
#include "social/events/EventConfigModel.h"
#include "social/events/EventStateModel.h"
#include "social/leaderboards/LeaderboardConfigModel.h"
#include "social/relationships/RelationshipStateModel.h"
#include "social/requests/RequestStateModel.h"
#include "social/state/SocialStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "presentation/settings/SettingsStateModel.h"
#include "vexa/config/WelkConfigModel.h"

namespace Zintar::Rows::Data {

void ConfigModels(RowTable& table) {
    table.Group("BindConfigsModels");
    table.Shared<GeneralParameterConfigModel, WelkConfigModel, ItemConfigModel>();
    table.Shared<AchievementsConfigModel, LeaderboardConfigModel>();
    table.Shared<IAPConfigModel, CategoryConfigModel, ItemGroupConfigModel, TextConfigModel, RankConfigModel,
                 CollectibleConfigModel>();
    table.Shared<EventConfigModel>();
}

void StateModels(RowTable& table) {
    table.Group("BindStateModels");
    table.Shared<GameStateModel, CurrencyStateModel>();
    // The settings row also answers the texts' question of the chosen language.
    table.SharedAs<SettingsStateModel, SettingsStateModel, ILanguageSource>();
    table.Shared<InventoryStateModel, SocialStateModel, ProgressStateModel, LevelStateModel>();
    // The granted transaction ids of in-app purchases.
    table.Shared<PurchaseStateModel>();
    // The friends and their scores per level, as the server sends them.
    table.Shared<RelationshipStateModel, RelationshipScoreStateModel>();
    // Also the messages badge's count of new requests.
    table.SharedAs<RequestStateModel, RequestStateModel, INewRequestsCount>();
    table.Shared<EventStateModel>();
}

}  // namespace Zintar::Rows::Data
