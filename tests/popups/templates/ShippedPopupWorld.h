#pragma once
// The shipped popup templates as the game opens them: the kernel with its
// popup manager and canvas (1080x1920, as the shipped kernel template lays it
// out) starts up on the full binding tables, the game's component types are
// registered, and a template under content/resources is opened through the
// popup manager by its path with its started signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/economy/MysteryBoxData.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/popups/EventPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/popups/ShopSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "data/records/EventLeaderboardItem.h"
#include "economy/items/ItemServices.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/RectTransform.h"
#include "popups/characters/ModalSelectHeroPopup.h"
#include "popups/dailyreward/DailyRewardComponentTypes.h"
#include "popups/dailyreward/ModalPopupDailyReward.h"
#include "popups/events/EventComponentTypes.h"
#include "popups/events/ModalPopupCurrentEvent.h"
#include "popups/events/ModalPopupEnterEventName.h"
#include "popups/events/ModalPopupEventLeaderboard.h"
#include "popups/frame/FrameComponentTypes.h"
#include "popups/frame/PopupFrame.h"
#include "popups/inbox/ModalPopupMessage.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/StreamingAssets.h"
#include "platform/store/Purchasing.h"
#include "popups/mysterybox/ModalMysteryBoxPrizeListView.h"
#include "popups/mysterybox/ModalMysteryBoxRewardView.h"
#include "platform/engine/Engine.h"
#include "popups/mysterybox/MysteryBoxComponentTypes.h"
#include "popups/rateus/ModalPopupRateUs.h"
#include "popups/rateus/RateUsManager.h"
#include "popups/rateus/RateUsComponentTypes.h"
#include "popups/settings/ModalCreditsPanel.h"
#include "popups/settings/ModalPopupSettings.h"
#include "popups/settings/SettingsComponentTypes.h"
#include "popups/shop/ModalPopupShop.h"
#include "popups/shop/ShopComponentTypes.h"
#include "popups/social/ModalPopupPrompt.h"
#include "popups/social/SocialComponentTypes.h"
#include "popups/unlock/ModalPopupUnlockDoor.h"
#include "popups/unlock/ModalUnlockPopup.h"
#include "popups/unlock/UnlockComponentTypes.h"
#include "popups/yearbook/ModalAllCharactersPopUp.h"
#include "data/records/AllCharactersProperty.h"
#include "economy/levels/MapStateModel.h"
#include "presentation/dialog/CanvasGeneralDialog.h"
#include "presentation/dialog/GeneralDialogService.h"
#include "presentation/modality/ModalityManager.h"
#include "presentation/modality/ModalsCanvas.h"
#include "root/startup/LevelComponentTypes.h"

namespace Zintar::testing {

class ShippedPopupTemplates : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // The shipped kernel's popup manager and canvas, as its template has them.
        engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
            root.AddComponent<ObjectPool>();
            root.AddComponent<ModalityManager>();
            root.AddComponent<GeneralDialogService>();
            root.AddComponent<IocRoot>();
            root.AddComponent<GameApplication>();
            auto* canvas = engine::SceneObject::Create("ModalsCanvas");
            canvas->transform().SetParent(&root.transform(), false);
            canvas->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<ModalsCanvas>();
        });
        // What the runner and the start-up register.
        engine::MediaComponentTypes::Register();
        LevelComponentTypes::Register();
        SettingsComponentTypes::Register();
        DailyRewardComponentTypes::Register();
        UnlockComponentTypes::Register();
        ShopComponentTypes::Register();
        FrameComponentTypes::Register();
        EventComponentTypes::Register();
        RateUsComponentTypes::Register();
        SocialComponentTypes::Register();
        MysteryBoxComponentTypes::Register();
        // The shipped SDK configuration (its billing catalogue) against a fresh simulated store.
        std::filesystem::copy_file(engine::Application::contentPath() / "streaming" / "vexa.json",
                                   engine::StreamingAssets::Path() / "vexa.json",
                                   std::filesystem::copy_options::overwrite_existing);
        store::Purchasing::UseStore(nullptr);
        RunStartUp();
        manager = MainBinder().GetInstance<IModalityManager>();
        ASSERT_NE(std::dynamic_pointer_cast<ModalityManager>(manager), nullptr) << "the kernel's popup manager is not bound";
    }

    // Opens the template at the path, then dispatches `started` as its opener does.
    std::shared_ptr<AppModalHandle<>> Open(const char* path, const std::function<void()>& started,
                                           IModalMaskType mask = IModalMaskType::Masked) {
        auto handle = PopupFrame::Open(manager.get(), path, mask, true, false);
        if (started) started();
        for (int i = 0; i < 30; ++i) Frame();
        return handle;
    }
    // Closed through its state machine: the manager has destroyed (or pooled) the view.
    static bool Closed(const std::shared_ptr<AppModalHandle<>>& handle) {
        auto* view = handle ? handle->View() : nullptr;
        return view == nullptr || !view->IsOpen();
    }
    static bool Shown(const std::shared_ptr<AppModalHandle<>>& handle) {
        auto* view = handle ? handle->View() : nullptr;
        return view && view->sceneObject().activeInHierarchy() && view->State() == AppModalView::States::Open;
    }
    // Clicks the button at the path below the popup and lets its out animation end.
    static void Press(const std::shared_ptr<AppModalHandle<>>& handle, const char* path) {
        ASSERT_TRUE(handle && handle->View()) << "no popup to press " << path << " on";
        auto* found = handle->View()->transform().Find(path);
        ASSERT_NE(found, nullptr) << path;
        auto* button = found->sceneObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    void Settle() {
        for (int i = 0; i < 40; ++i) Frame();
    }
    // Every view below the popup has each of its links inside itself: the
    // copy's own objects, not the dormant template's.
    static void ExpectLinksInside(const std::shared_ptr<IModalHandle>& handle) {
        auto* typed = dynamic_cast<AppModalHandleBase*>(handle.get());
        ASSERT_TRUE(typed && typed->View());
        for (auto* component : typed->View()->sceneObject().GetComponentsInChildren<engine::Component>(true)) {
            std::string outside;
            for (const auto& field : PopupLinksOutside(*component)) outside += field + " ";
            EXPECT_TRUE(outside.empty()) << component->sceneObject().name() << ": " << outside;
        }
    }
    static void ExpectCleanLoad(const engine::LogCapture& log) {
        for (const char* fault : {"could not be placed", "is left out", "has no setting", "no layer is named",
                                  "nothing answers", "cannot be loaded",
                                  "not found in framework paths"})
            EXPECT_FALSE(log.Contains(fault)) << fault;
    }
    // The first object of that name anywhere below `at`.
    static engine::SceneObject* Below(engine::Transform& at, const std::string& name) {
        for (int i = 0; i < at.childCount(); ++i) {
            auto* child = at.GetChild(i);
            if (child->sceneObject().name() == name) return &child->sceneObject();
            if (auto* found = Below(*child, name)) return found;
        }
        return nullptr;
    }
    template <class S>
    std::function<void()> Dispatcher() {
        return [this] { GameBinder().GetInstance<S>()->Dispatch(); };
    }
    template <class V>
    static V* ViewOf(const std::shared_ptr<AppModalHandle<>>& handle) {
        return handle && handle->View() ? handle->View()->GetComponent<V>() : nullptr;
    }

    std::shared_ptr<IModalityManager> manager;
};

}  // namespace Zintar::testing
