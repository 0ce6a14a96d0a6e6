// The map controller's references from a scene description, by path below the map's root.
#include "foundation/scene/PathLinks.h"
#include "map/board/MapUI.h"
#include "platform/engine/Debug.h"

namespace Zintar {

// Turns the stored paths into references, starting at the root of the tree and not at this
// component's object. OnCreate calls it before the board is built, because the build and
// everything after it work on these references.
void MapUI::ResolveSceneLinks() {
    auto& root = transform().root();
    auto take = [&](const char* key, auto& ref) { PathLinks::Link(root, sceneLinks, key, ref, "MapUI"); };
    take("mapModelParent", mapModelParent);
    take("mapRect", mapRect);
    take("scrollRect", scrollRect);
    take("mapPinPointer", mapPinPointer);
    take("duskoPinPointer", duskoPinPointer);
    take("vossaPinPointer", vossaPinPointer);
    take("manager", manager);
    take("starsEffectMapPrefab", starsEffectMapPrefab);
    take("tutorialMap", tutorialMap);
    take("meButtonIcone", meButtonIcone);
    take("getMoneyButton", getMoneyButton);
    take("energyHudAnimator", energyHudAnimator);
    take("mapCamera", mapCamera);
    take("hudCamera", hudCamera);
    take("winDebugButtonImage", winDebugButtonImage);
    take("backToCorridorDebugButton", backToCorridorDebugButton);
    take("spendHeartDebugButton", spendHeartDebugButton);
    take("maxheartsDebugButton", maxheartsDebugButton);
    // Runs after both links are taken, since it joins them: a scroll view without a content gets
    // the map's rect. One that already has a content keeps it.
    if (auto* scroll = scrollRect.Get(); scroll && !scroll->content) scroll->content = mapRect;
    for (const auto& link : hudButtonLinks) {
        auto* object = PathLinks::Below(root, link.button, "MapUI");
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        // An entry whose object or button is missing is dropped, so the runtime list holds only
        // buttons that were found.
        if (button) hudButtons.push_back({link.kind, engine::Ref<engine::Button>(button), link.hasParent});
    }
    // Emptied so that another call cannot add the same buttons a second time. The click links
    // below are emptied likewise, or one tap would run its handler twice.
    hudButtonLinks.clear();
    for (const auto& [path, method] : clickLinks) {
        auto* object = PathLinks::Below(root, path, "MapUI");
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
            button->onClick.AddPersistentListener(*this, method);
        else if (object)
            engine::Debug::LogWarning("MapUI - the object at " + path + " has no button for " + method);
    }
    clickLinks.clear();
}

// The handler names that "clicks" can use; a new handler for a described button needs its entry
// here. The table starts from GameView's, which keeps the inherited names, and being static it is
// built on the first call and shared by all MapUI objects, so the returned pointer stays valid.
const engine::MessageTable* MapUI::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages())
            .Add("OnClickHandlerShop", &MapUI::OnClickHandlerShop)
            .Add("OnClickHandlerMogwin", &MapUI::OnClickHandlerMogwin)
            .Add("OnClickHandlerYearBook", &MapUI::OnClickHandlerYearBook)
            .Add("OnClickHandlerMessage", &MapUI::OnClickHandlerMessage)
            .Add("OnClickHandlerSettings", &MapUI::OnClickHandlerSettings)
            .Add("OnClickHandlerEvents", &MapUI::OnClickHandlerEvents)
            .Add("OnClickHandlerEnergy", &MapUI::OnClickHandlerEnergy)
            .Add("OpenGetMoreLivesPopup", &MapUI::OpenGetMoreLivesPopup)
            .Add("OnClickHandlerWatchRewardVideo", &MapUI::OnClickHandlerWatchRewardVideo)
            .Add("OnClickHandlerBackOnCorridor", &MapUI::OnClickHandlerBackOnCorridor)
            .Add("OnClickHandlerWinDebug", &MapUI::OnClickHandlerWinDebug)
            .Add("OnClickHandlerDebugMaxHearts", &MapUI::OnClickHandlerDebugMaxHearts)
            .Add("OnClickHandlerDebugSpendHeart", &MapUI::OnClickHandlerDebugSpendHeart);
    return &table;
}

}  // namespace Zintar
