// The map controller's references from a scene description, by path below the map's root.
#include "map/board/MapUI.h"
#include "platform/engine/Debug.h"

namespace Zintar {

namespace {

engine::SceneObject* Below(engine::Transform& root, const std::string& path) {
    if (path.empty()) return nullptr;
    if (path == root.sceneObject().name()) return &root.sceneObject();
    auto* found = root.Find(path);
    if (!found) engine::Debug::LogWarning("MapUI - the scene has no object at " + path);
    return found ? &found->sceneObject() : nullptr;
}

template <class T>
void Link(engine::Transform& root, const std::map<std::string, std::string>& links, const char* key, engine::Ref<T>& ref) {
    if (ref) return;
    const auto it = links.find(key);
    if (it == links.end()) return;
    auto* object = Below(root, it->second);
    if (!object) return;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
        ref = engine::Ref<engine::SceneObject>(object);
    else if (auto* component = object->GetComponent<T>())
        ref = engine::Ref<T>(component);
}

}  // namespace

void MapUI::ResolveSceneLinks() {
    auto& root = transform().root();
    Link(root, sceneLinks, "mapModelParent", mapModelParent);
    Link(root, sceneLinks, "mapRect", mapRect);
    Link(root, sceneLinks, "scrollRect", scrollRect);
    Link(root, sceneLinks, "mapPinPointer", mapPinPointer);
    Link(root, sceneLinks, "duskoPinPointer", duskoPinPointer);
    Link(root, sceneLinks, "vossaPinPointer", vossaPinPointer);
    Link(root, sceneLinks, "manager", manager);
    Link(root, sceneLinks, "starsEffectMapPrefab", starsEffectMapPrefab);
    Link(root, sceneLinks, "tutorialMap", tutorialMap);
    Link(root, sceneLinks, "meButtonIcone", meButtonIcone);
    Link(root, sceneLinks, "getMoneyButton", getMoneyButton);
    Link(root, sceneLinks, "energyHudAnimator", energyHudAnimator);
    Link(root, sceneLinks, "mapCamera", mapCamera);
    Link(root, sceneLinks, "hudCamera", hudCamera);
    Link(root, sceneLinks, "winDebugButtonImage", winDebugButtonImage);
    Link(root, sceneLinks, "backToCorridorDebugButton", backToCorridorDebugButton);
    Link(root, sceneLinks, "spendHeartDebugButton", spendHeartDebugButton);
    Link(root, sceneLinks, "maxheartsDebugButton", maxheartsDebugButton);
    if (auto* scroll = scrollRect.Get(); scroll && !scroll->content) scroll->content = mapRect;
    for (const auto& link : hudButtonLinks) {
        auto* object = Below(root, link.button);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (button) hudButtons.push_back({link.kind, engine::Ref<engine::Button>(button), link.hasParent});
    }
    hudButtonLinks.clear();
    for (const auto& [path, method] : clickLinks) {
        auto* object = Below(root, path);
        if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
            button->onClick.AddPersistentListener(*this, method);
        else if (object)
            engine::Debug::LogWarning("MapUI - the object at " + path + " has no button for " + method);
    }
    clickLinks.clear();
}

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
