/*
 * Joins the inventory, the item catalogue and the outfit table to find the worn outfit, then
 * applies it to the hero and to the level's numbers. GetActiveOutfit has to run first, because it
 * alone sets the active outfit that WearOutfit and the sums read. Until it finds one, dressing
 * does nothing and the sums are 0. The outfit stays cached until the next lookup, so a change in
 * the inventory shows only after GetActiveOutfit runs again.
 */
#include "economy/outfits/OutfitService.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "contracts/gameplay/Game.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void OutfitService::Inject(ioc::Injector& in) {
    in.Into(outfitConfigModel);
    in.Into(inventoryStateModel);
    in.Into(itemConfigModel);
}

std::shared_ptr<OutfitConfigData> OutfitService::GetActiveOutfit() {
    // Cleared first, so a lookup that finds nothing cannot leave an earlier outfit active for
    // dressing and sums.
    activeOutfit = nullptr;
    std::string outfitItem;
    bool found = false;
    // Runs through the whole list without a break: with two outfits in use, the later one
    // overwrites the earlier.
    for (const auto& item : inventoryStateModel->GetItemsInUse()) {
        const auto& properties = itemConfigModel->GetProperties(item->itemConfigId);
        if (std::any_of(properties.begin(), properties.end(),
                        [](const GenericPropertyData& property) { return property.id == "isOutfit"; })) {
            outfitItem = item->itemConfigId;
            found = true;
        }
    }
    if (!found) return nullptr;

    for (const auto& outfit : outfitConfigModel->GetAllOutfitConfigs()) {
        // The first row naming the item wins here, unlike the inventory loop above.
        if (outfit.itemConfigId != outfitItem) continue;
        activeOutfit = std::make_shared<OutfitConfigData>(outfit);
        engine::Debug::Log([&] { return "<color=aqua>" + outfit.id + " on Hero</color>"; });
        return activeOutfit;
    }
    engine::Debug::LogError("THERE SOULD BE AN OUTFIT BECAUSE ITEM-OUTFIT IS FOUND inUse IN THE INVENTORY [[ ItemConfigId : " +
                            outfitItem + "]]");
    return nullptr;
}

void OutfitService::WearOutfit(HeroLook* hero) {
    if (!activeOutfit) return;
    // The pointer alone is not enough: the engine object behind the hero may already have been
    // destroyed.
    if (!hero || !engine::IsAlive(&hero->lookComponent())) {
        engine::Debug::LogError("OutfitService - WearOutfit without a hero; " + activeOutfit->id + " is not worn");
        return;
    }
    const auto asset = itemConfigModel->GetAsset(activeOutfit->itemConfigId, "outfit");
    if (!asset) {
        engine::Debug::LogWarning("There is no asset for outfit => " + activeOutfit->id);
        return;
    }
    // The path comes from data: only the resource registry resolves it.
    engine::SceneObject* outfitTemplate =
        asset->value ? engine::ResourceFiles::LoadTemplate("prefabs/" + *asset->value) : nullptr;
    if (!outfitTemplate) {
        engine::Debug::LogError("There is no asset for outfit => " + activeOutfit->id + " in Prefabs");
        return;
    }
    // Checked before anything changes, so a hero set up without the outfit's
    // place keeps its own visual and the level records no outfit.
    engine::Transform* place = hero->lookComponent().sceneObject().transform().Find("visual/Outfit");
    if (!place) {
        engine::Debug::LogError("OutfitService - the hero has no child visual/Outfit; " + activeOutfit->id +
                                " is not worn");
        return;
    }

    // A missing level controller costs only the record; the hero is still dressed.
    if (GameBase* game = GameBase::game())
        game->chosenOutfit = activeOutfit->itemConfigId;
    else
        engine::Debug::LogWarning("OutfitService - no level controller to record the outfit " + activeOutfit->id);

    engine::SceneObject* instance =
        engine::Instantiate(*outfitTemplate, engine::Vector3::zero(), engine::Quaternion::identity());
    // Taken from the new instance, not the template, so the hero's references drive the object
    // placed under it.
    engine::Animator* animator = instance->GetComponent<engine::Animator>();
    auto& placement = instance->transform();
    // Parented before placing, because the local position and rotation are relative to the parent.
    // The half turn about the vertical axis is multiplied onto the rotation the visual has by
    // then, not set in its place.
    placement.SetParent(place);
    placement.SetLocalPosition(engine::Vector3::zero());
    placement.SetLocalRotation(placement.localRotation() * engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));

    hero->outfitAnimator = engine::Ref<engine::Animator>(animator);
    // Both references now name the outfit's animator, so whatever plays through heroAnimator moves
    // the outfit while the default visual is hidden.
    hero->heroAnimator = engine::Ref<engine::Animator>(animator);
    if (auto* defaultHero = hero->defaultHero.Get()) defaultHero->SetActive(false);
}

template <class Matches>
int OutfitService::Sum(Matches matches) const {
    if (!activeOutfit) return 0;
    // Added in 64 bits and clamped at the end, so two effects of 2147483647 give 2147483647
    // instead of overflowing. Each value is cut before adding: 2.7 and 2.7 make 4, not 5.
    std::int64_t sum = 0;
    for (const auto& effect : activeOutfit->effects)
        if (matches(effect)) sum += effect.WholeValue();
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int OutfitService::GetModedPowerDuration(PowerupConfigData::Type powerType) const {
    return Sum([powerType](const OutfitEffect& effect) { return effect.power == powerType; });
}

int OutfitService::GetModedGameTime() const {
    return Sum([](const OutfitEffect& effect) { return effect.type == OutfitEffect::Effect::GAME_TIME; });
}

int OutfitService::GetModedHugerTime() const {
    return Sum([](const OutfitEffect& effect) { return effect.type == OutfitEffect::Effect::HUNGER_TIME; });
}

}  // namespace Zintar
