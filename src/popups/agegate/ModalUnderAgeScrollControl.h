#pragma once
// The age wheel of the age gate: 201 entries made from a template ("--",
// 1 to 99, "--", 1 to 100), the entry at the centre anchor giving the age,
// two arrow buttons that move the list 11 frames and then snap, and a snap
// that eases the centre entry onto the centre anchor once a drag slows down.
//
// Rules:
// - One wheel at a time: the entry slots and the live wheel are class-wide;
//   the anchor triggers (IAnchorWheel) fill the slots of the wheel above them.
// - SelectedYear is 0 for a "--" entry or no centre entry: no age is chosen.
// - The snap eases by game time; it disarms after 0.3 s inside the window.
// - Layout: the entries stack from the top of `ParentAnch` (the scroll view's
//   content), one entry height apart (the template's height, else 100), with
//   half a viewport less half an entry of room at both ends so the first and
//   the last entry can reach the centre; each entry gets a box collider of its
//   size for the anchors' triggers. The content's height is set to fit.
// - The engine has no masks: an entry whose centre lies outside the scroll
//   view's rectangle has its number hidden.
// - Sitting on the scroll view's object, the wheel hears its begin drag.
#include "foundation/scene/Updater.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventData.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "popups/characters/WheelTriggers.h"

namespace Zintar {

class ModalUnderAgeScrollControl final : public engine::CopyableComponent<ModalUnderAgeScrollControl>,
                                         public IAnchorWheel,
                                         public engine::IBeginDragHandler {
public:
    static constexpr int FirstEntry = -100;
    static constexpr int LastEntry = 100;
    static constexpr float EntryScale = 0.75f;
    static constexpr float SnapVelocity = 20;
    static constexpr float SnapEase = 5;
    static constexpr float SettleTime = 0.3f;
    static constexpr int ArrowFrames = 10;
    static constexpr float UpStep = -12;
    static constexpr float DownStep = 13;
    static constexpr float UpArrowHiddenAtOrBelow = 180;
    static constexpr float DownArrowHiddenAtOrAbove = 20100;
    static constexpr float DefaultEntryHeight = 100;

    engine::Ref<engine::ScrollRect> scrollView;
    engine::Ref<engine::SceneObject> ItemTamplateYear;
    engine::Ref<engine::SceneObject> ParentAnch;
    engine::Ref<engine::SceneObject> UpAnch;
    engine::Ref<engine::SceneObject> CentarAnch;
    engine::Ref<engine::SceneObject> DownAnch;
    engine::Ref<engine::SceneObject> ArrowUpButton;
    engine::Ref<engine::SceneObject> ArrowDownButton;

    float snapAreaWidth = 0.05f;
    float topSnapAreaLimit = 0;
    float bottomSnapAreaLimit = 0;
    bool subsscribeOnSnapMethod = false;
    float acumalateToUnsubscribeUpdater = 0;
    bool moveUP = false;
    bool moveDOWN = false;
    int numOfPoint = 0;
    Updater updater;

    ModalUnderAgeScrollControl() = default;
    ModalUnderAgeScrollControl(const ModalUnderAgeScrollControl& other);

    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    // The live wheel (the last one created); nullptr when none.
    static ModalUnderAgeScrollControl* Control();
    // The anchors' slots; they are class-wide, whichever wheel is told.
    void SetUPElement(engine::SceneObject* entry) override;
    void SetCENTARElement(engine::SceneObject* entry) override;
    void SetDOWNElement(engine::SceneObject* entry) override;
    static engine::SceneObject* UpElement();
    static engine::SceneObject* CentarElement();
    static engine::SceneObject* DownElement();
    static void ResetForTests();

    // The number on the centre entry; 0 for "--" or without one.
    int SelectedYear() const;
    // Text of entry i (FirstEntry..LastEntry) as the wheel writes it.
    static std::string EntryText(int i);

    void OnClickArrowUP();
    void OnClickArrowDOWN();
    void OnBeginDrag();
    void OnBeginDrag(const engine::PointerEventData&) override { OnBeginDrag(); }
    void OnDrag() {}
    void OnEndDrag() {}

    bool SnapArmed() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void Idle() {}
    void Snap();
    void ArmSnap();
    void MoveList(float dy);
    void LayOut(engine::SceneObject& entry, int k, float height, float room);
    void HideOutsideView();
};

}  // namespace Zintar
