#pragma once
// Trigger areas that tell a scrolling list which entry passes a fixed point
// (the entries carry colliders; each component sits on a trigger area).
//
// - AnchUPTriger, AnchCenterTriger, AnchDownTriger: the three anchors of the
//   age wheel. An entry entering an anchor goes into the wheel's slot for it
//   (the nearest IAnchorWheel above the anchor) and into `obj`; every frame
//   the last entry is eased a quarter of the way to its anchor's scale (1 at
//   the centre, 0.45 up and down), and left alone once it is there exactly.
//   An entry keeps its anchor's easing after leaving it until another anchor
//   of the same wheel takes it over.
// - CenterTriger: the centre of the character carousel; a cell entering it
//   dispatches CharacterSelectionNewElementInCenter with the cell's name
//   (the costume's item id), once per contact, in the engine's contact order.
#include <memory>

#include "contracts/popups/ShopSignals.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

// The age wheel's three shared slots, as the anchors fill them.
class IAnchorWheel {
public:
    virtual ~IAnchorWheel() = default;
    virtual void SetUPElement(engine::SceneObject* entry) = 0;
    virtual void SetCENTARElement(engine::SceneObject* entry) = 0;
    virtual void SetDOWNElement(engine::SceneObject* entry) = 0;
};

class AnchorTriger : public engine::Component, public engine::TriggerListener2D {
public:
    engine::Ref<engine::SceneObject> obj;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

protected:
    AnchorTriger() = default;
    AnchorTriger(const AnchorTriger& other) : Component(other) {}
    void OnUpdate() override;
    virtual engine::Vector3 TargetScale() const = 0;
    virtual void Store(IAnchorWheel& wheel, engine::SceneObject* entry) = 0;
};

class AnchUPTriger final : public engine::CopyableComponent<AnchUPTriger, AnchorTriger> {
protected:
    engine::Vector3 TargetScale() const override { return {0.45f, 0.45f, 0.45f}; }
    void Store(IAnchorWheel& wheel, engine::SceneObject* entry) override { wheel.SetUPElement(entry); }
};

class AnchCenterTriger final : public engine::CopyableComponent<AnchCenterTriger, AnchorTriger> {
protected:
    engine::Vector3 TargetScale() const override { return {1, 1, 1}; }
    void Store(IAnchorWheel& wheel, engine::SceneObject* entry) override { wheel.SetCENTARElement(entry); }
};

class AnchDownTriger final : public engine::CopyableComponent<AnchDownTriger, AnchorTriger> {
protected:
    engine::Vector3 TargetScale() const override { return {0.45f, 0.45f, 0.45f}; }
    void Store(IAnchorWheel& wheel, engine::SceneObject* entry) override { wheel.SetDOWNElement(entry); }
};

class CenterTriger final : public engine::CopyableComponent<CenterTriger, GameView>, public engine::TriggerListener2D {
public:
    std::shared_ptr<CharacterSelectionNewElementInCenter> characterSelectionNewElementInCenter;

    CenterTriger() = default;
    CenterTriger(const CenterTriger& other) : CopyableComponent(other) {}

    void Inject(ioc::Injector& in) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Zintar
