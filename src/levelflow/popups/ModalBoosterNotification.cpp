/*
 * Shows a hero's face with an animated clip and reports when play may go on. The started signal
 * picks the sprite and triggers the clip, whose closing event sends the out-finished signal and
 * starts a fade that OnUpdate carries on. Enabling and registration both lead to one guarded
 * subscription, and disabling or removal undoes it.
 */
#include "levelflow/popups/ModalBoosterNotification.h"

#include <algorithm>

#include "contracts/gameplay/GameDefinitions.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Zintar {

// Subscription and fade state are not copied: a copy must subscribe for itself and has no fade
// running.
ModalBoosterNotification::ModalBoosterNotification(const ModalBoosterNotification& other)
    : CopyableComponent(other),
      iconDusko(other.iconDusko),
      iconQuilly(other.iconQuilly),
      iconImage(other.iconImage),
      anim(other.anim) {}

void ModalBoosterNotification::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(boosterNotificationAnimStarted);
    in.Into(boosterNotificationAnimOutFinished);
}

void ModalBoosterNotification::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(iconImage);
    map.Remap(anim);
}

const engine::MessageTable* ModalBoosterNotification::Messages() const {
    // Built once, on the first call, by extending the base class's table; all instances share it.
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages()).Add("AnimaOutFinish", &ModalBoosterNotification::AnimaOutFinish);
    return &table;
}

void ModalBoosterNotification::OnEnable() {
    BaseModalView::OnEnable();
    Subscribe();
}

void ModalBoosterNotification::OnDisable() {
    Unsubscribe();
    BaseModalView::OnDisable();
}

void ModalBoosterNotification::AddListeners() {
    BaseModalView::AddListeners();
    // Registration may come after the first activation; listen now when already active.
    if (sceneObject().activeInHierarchy()) Subscribe();
}

void ModalBoosterNotification::RemoveListeners() {
    Unsubscribe();
    BaseModalView::RemoveListeners();
}

void ModalBoosterNotification::Subscribe() {
    // OnEnable and AddListeners may both get here, in either order. Before injection the signal is
    // null and nothing happens; once subscribed, a second call must not add the handler again, or
    // one signal would run it twice.
    if (subscribed_ || !boosterNotificationAnimStarted) return;
    boosterNotificationAnimStarted->AddListener(this, &ModalBoosterNotification::OnBoosterNotificationAnimStarted);
    subscribed_ = true;
}

void ModalBoosterNotification::Unsubscribe() {
    if (!subscribed_) return;
    boosterNotificationAnimStarted->RemoveListener(this, &ModalBoosterNotification::OnBoosterNotificationAnimStarted);
    subscribed_ = false;
}

void ModalBoosterNotification::OnBoosterNotificationAnimStarted(bool show) {
    sceneObject().SetActive(show);
    // The refusal also answers with the out-finished signal, so whoever waits for it is not left
    // hanging.
    if (!show) {
        if (boosterNotificationAnimOutFinished) boosterNotificationAnimOutFinished->Dispatch();
        return;
    }
    // The face of the friend to summon: the hero who is not playing.
    if (auto* icon = iconImage.Get())
        icon->sprite = GameDefinitions::selectedCheater() == GameDefinitions::Cheaters::VOSSA ? iconDusko : iconQuilly;
    sceneObject().transform().SetLocalPosition({0, 0, 0});
    if (!anim.Get()) anim = GetComponent<engine::Animator>();
    if (auto* animator = anim.Get()) animator->SetTrigger("AnimationOut");
}

void ModalBoosterNotification::AnimaOutFinish() {
    if (auto* icon = iconImage.Get()) {
        // The fade starts from the icon's present alpha, so a half-transparent icon does not jump
        // to full opacity first.
        fadeFrom_ = icon->color.a;
        fadeLeft_ = iconFadeSeconds;
    }
    // Play starts now; the fade need not end first.
    if (boosterNotificationAnimOutFinished) boosterNotificationAnimOutFinished->Dispatch();
}

void ModalBoosterNotification::OnUpdate() {
    if (fadeLeft_ <= 0) return;
    // Clamped at 0, so the last step writes an alpha of exactly 0. With a starting alpha of 1 and
    // 0.2 s of the 0.8 s left, the alpha is 0.25.
    fadeLeft_ = std::max(0.0f, fadeLeft_ - engine::Time::deltaTime());
    if (auto* icon = iconImage.Get()) icon->color.a = fadeFrom_ * fadeLeft_ / iconFadeSeconds;
}

}  // namespace Zintar
