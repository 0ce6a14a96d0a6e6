/*
 * Opens popups through the modality manager, swaps the pooled popups between map and level scenes,
 * and gives popup views shared helpers for animator triggers, sounds and the escape key. It keeps
 * no state of its own: the pool, manager, sound manager and animator reference all come from the
 * caller. The helpers tolerate a missing manager, animator or sound table.
 */
#include "popups/frame/PopupFrame.h"

#include "contracts/gameplay/GameDefinitions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

namespace {

template <class Paths>
void AddMissing(ObjectPool& pool, const Paths& paths) {
    for (const auto& path : paths) {
        // Checked first so that preparing the same scene twice does not add a second instance.
        if (pool.IsInPool(path)) continue;
        if (!pool.HasTemplate(path)) {
            engine::Debug::Log("PopupFrame: no template at \"" + path + "\" yet; not pooled");
            continue;
        }
        pool.AddToPool(path, 1);
    }
}

template <class Paths>
void RemoveAll(ObjectPool& pool, const Paths& paths) {
    for (const auto& path : paths) pool.RemoveFromPool(path);
}

// The animator found is stored in the caller's reference, so later calls skip the lookup. A failed
// lookup leaves it empty and is tried again next time.
engine::Animator* FindAnimator(engine::Component& view, engine::Ref<engine::Animator>& animator) {
    if (!animator.Get()) animator = view.GetComponent<engine::Animator>();
    return animator.Get();
}

void Play(SoundManager* sound, bool close) {
    if (!sound) return;
    if (auto table = CustomSoundMapping::Map()) sound->PlaySound(close ? table->MenuClose : table->MenuTap, SoundLayer::Main, false);
}

}  // namespace

std::shared_ptr<AppModalHandle<>> PopupFrame::Open(IModalityManager* manager, const std::string& path,
                                                   IModalMaskType mask, bool isOverriding, bool isStacking) {
    auto handle = std::make_shared<AppModalHandle<>>(path, mask);
    Add(manager, handle, isOverriding, isStacking);
    return handle;
}

void PopupFrame::Add(IModalityManager* manager, const std::shared_ptr<AppModalHandle<>>& handle, bool isOverriding,
                     bool isStacking) {
    // The handle must not be null, as its path is read for the log.
    if (!manager) {
        engine::Debug::LogError("PopupFrame: no modality manager to open \"" + handle->TemplatePath() + "\"");
        return;
    }
    manager->Add(handle, isOverriding, isStacking);
}

void PopupFrame::PreparePoolForMap(ObjectPool& pool) {
    // Removal comes first, so a path named in both lists still ends up pooled; in the other order
    // it would be taken out again.
    RemoveAll(pool, GameDefinitions::modalityPopupsForPoolLevel);
    AddMissing(pool, GameDefinitions::modalityPopupsForPoolMap);
}

void PopupFrame::PreparePoolForLevel(ObjectPool& pool) {
    RemoveAll(pool, GameDefinitions::modalityPopupsForPoolMap);
    AddMissing(pool, GameDefinitions::modalityPopupsForPoolLevel);
}

void PopupFrame::SetTrigger(engine::Component& view, engine::Ref<engine::Animator>& animator, const char* trigger) {
    if (auto* a = FindAnimator(view, animator)) a->SetTrigger(trigger);
}

void PopupFrame::ResetTrigger(engine::Component& view, engine::Ref<engine::Animator>& animator, const char* trigger) {
    if (auto* a = FindAnimator(view, animator)) a->ResetTrigger(trigger);
}

void PopupFrame::PlayTap(SoundManager* sound) { Play(sound, false); }
void PopupFrame::PlayClose(SoundManager* sound) { Play(sound, true); }

bool PopupFrame::EscapeReleased() { return engine::Input::GetKeyDown(engine::KeyCode::Escape); }

}  // namespace Zintar
