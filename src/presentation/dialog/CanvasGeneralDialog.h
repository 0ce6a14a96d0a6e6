#pragma once
// The generic dialog's view: builds title, message, image and buttons from
// the data its handle gives it before the open; a button press runs the
// button's action and then closes the dialog, as do the close button and the
// back button.
#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "contracts/presentation/GeneralDialogData.h"
#include "contracts/presentation/IAssetManager.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class CanvasGeneralDialog : public engine::CopyableComponent<CanvasGeneralDialog, BaseModalView>,
                            public IModalDataReceiver<GeneralDialogData> {
public:
    engine::Ref<engine::SceneObject> closeBtn;
    engine::Ref<engine::SceneObject> titleContainer;
    engine::Ref<engine::SceneObject> messageContainer;
    engine::Ref<engine::SceneObject> imageContainer;
    engine::Ref<engine::SceneObject> buttonsContainer;
    engine::Ref<engine::SceneObject> buttonsLayeout;
    // One button: a Button with a Text on itself or among its children.
    engine::Ref<engine::SceneObject> buttonTemplate;

    CanvasGeneralDialog() = default;
    CanvasGeneralDialog(const CanvasGeneralDialog& other);

    void SetData(GeneralDialogData data) override;
    void Close();
    // The close button's click target.
    void OnCloseClick() { Close(); }
    bool HandleBackButtonPress() override;
    // The base registers and removes the dialog itself.
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

    const GeneralDialogData& Data() const { return data_; }
    // "OnCloseClick" for the template's close button.
    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;

private:
    void InitFromData();
    void InsertImage(const std::string& path);
    void ClearButtons();
    void AddButton(const std::shared_ptr<BasicDialogButtonData>& button);

    engine::Ref<AppModalView> appModal_;
    GeneralDialogData data_;
    std::shared_ptr<AssetManagement::IAssetManager> assetManager_;
    engine::Ref<engine::Text> titleTxt_;
    engine::Ref<engine::Text> messageTxt_;
};

}  // namespace Zintar
