#pragma once
// The framework's own two-state button: a click flips it and raises
// ToggleEvent; it shows `selected` while on and `unSelected` while off.
#include "data/records/WidgetRefs.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventData.h"
#include "platform/engine/UIEvent.h"

namespace Zintar {

class GoToggle : public engine::CopyableComponent<GoToggle> {
public:
    engine::UIEvent<GoToggle*> ToggleEvent;
    SceneObjectRef selected;
    SceneObjectRef unSelected;
    bool isOn = false;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);

    void OnClickButton();
    void OnClickTrigger(const engine::BaseEventData& eventData);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void DoOnClick();

    bool isOn_ = false;
};

}  // namespace Zintar
