/*
 * Fills a dialog's scene objects from a GeneralDialogData and closes the dialog through the
 * AppModalView on the same object. OnCreate looks up that view, the asset manager and the two
 * texts; SetData then stores the data and InitFromData rebuilds the parts from it. SetData can run
 * again on a reused dialog, so each part is either shown with new content or hidden. Button
 * presses, the close button and the back button all end in Close.
 */
#include "presentation/dialog/CanvasGeneralDialog.h"

#include "foundation/logging/CoreLogger.h"
#include "kernel/application/GameApplication.h"
#include "platform/engine/Button.h"
#include "platform/engine/MessageTable.h"

namespace Zintar {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// A text on the container itself wins over one among its children. The result is null when the
// container is gone or has no text, and callers then leave the text unwritten.
engine::Text* FirstText(const engine::Ref<engine::SceneObject>& container) {
    auto* o = container.Get();
    if (o == nullptr) return nullptr;
    if (auto* text = o->GetComponent<engine::Text>()) return text;
    return o->GetComponentInChildren<engine::Text>(true);
}

// Runs from the last child to the first because detaching a child shortens the list: with three
// children it takes indexes 2, 1 and 0, and none is passed over.
void DestroyChildren(engine::SceneObject& parent) {
    auto& t = parent.transform();
    for (int i = t.childCount() - 1; i >= 0; --i) {
        engine::SceneObject& child = t.GetChild(i)->sceneObject();
        // Out of the hierarchy at once, so the new content is the only content.
        child.SetActive(false);
        child.transform().SetParent(nullptr, false);
        engine::Destroy(&child);
    }
}

void Remap(engine::Ref<engine::SceneObject>& ref, const engine::CloneMap& map) {
    if (auto* o = ref.Get()) ref = map.Find(o);
}

}  // namespace

// Copies only the scene references. The data is left empty, and the modal view, asset manager and
// texts are left for the copy's own OnCreate to find.
CanvasGeneralDialog::CanvasGeneralDialog(const CanvasGeneralDialog& other)
    : CopyableComponent(other), closeBtn(other.closeBtn), titleContainer(other.titleContainer),
      messageContainer(other.messageContainer), imageContainer(other.imageContainer),
      buttonsContainer(other.buttonsContainer), buttonsLayeout(other.buttonsLayeout),
      buttonTemplate(other.buttonTemplate) {}

// After a clone the copied references still point at the source's objects; each one that is set is
// replaced by its counterpart in the map. A new scene reference must be added both here and in the
// copy constructor.
void CanvasGeneralDialog::RemapReferences(const engine::CloneMap& map) {
    Remap(closeBtn, map);
    Remap(titleContainer, map);
    Remap(messageContainer, map);
    Remap(imageContainer, map);
    Remap(buttonsContainer, map);
    Remap(buttonsLayeout, map);
    Remap(buttonTemplate, map);
}

// The table is built once, on the first call, from the base's entries plus this class's own, and
// is then shared by all instances.
const engine::MessageTable* CanvasGeneralDialog::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(BaseModalView::Messages()).Add("OnCloseClick", &CanvasGeneralDialog::OnCloseClick);
    return &table;
}

void CanvasGeneralDialog::OnCreate() {
    BaseModalView::OnCreate();
    appModal_ = GetComponent<AppModalView>();
    if (IGameApplication* kernel = GameApplication::Instance()) assetManager_ = kernel->AssetManager();
    // SetData relies on these lookups: before them the text references are empty, and a title or
    // message would show its container without its text being written.
    titleTxt_ = FirstText(titleContainer);
    messageTxt_ = FirstText(messageContainer);
}

void CanvasGeneralDialog::SetData(GeneralDialogData data) {
    data_ = std::move(data);
    InitFromData();
}

void CanvasGeneralDialog::Close() {
    if (auto* modal = appModal_.Get()) modal->Close();
}

// Returns true even when there is no modal view to close, so the press goes to no older listener.
bool CanvasGeneralDialog::HandleBackButtonPress() {
    Close();
    return true;
}

void CanvasGeneralDialog::InitFromData() {
    SetActive(closeBtn, data_.hasCloseButton);
    SetActive(titleContainer, !data_.title.empty());
    // An empty title leaves the old text in place, which is not seen because its container was
    // hidden just above. The message works the same way.
    if (auto* t = titleTxt_.Get(); t && !data_.title.empty()) t->text = data_.title;
    SetActive(messageContainer, !data_.message.empty());
    if (auto* t = messageTxt_.Get(); t && !data_.message.empty()) t->text = data_.message;
    if (data_.imageTemplatePath.empty())
        SetActive(imageContainer, false);
    else
        InsertImage(data_.imageTemplatePath);
    // Comes before the empty check so that a reused dialog also loses its former buttons when the
    // new data has none.
    ClearButtons();
    if (data_.buttons.empty()) {
        SetActive(buttonsContainer, false);
        return;
    }
    // A reused dialog may have hidden the container for an earlier dialog without buttons.
    SetActive(buttonsContainer, true);
    for (const auto& button : data_.buttons) AddButton(button);
}

void CanvasGeneralDialog::InsertImage(const std::string& path) {
    engine::SceneObject* image = assetManager_ ? assetManager_->GetResource<engine::SceneObject>(path) : nullptr;
    auto* container = imageContainer.Get();
    // Checked before anything is removed: on failure the old image stays in the container, but the
    // container is hidden.
    if (image == nullptr || container == nullptr) {
        CoreLogger::LogWarning("CanvasGeneralDialogController",
                               [&] { return "InsertImage prefab" + path + " not found"; });
        SetActive(imageContainer, false);
        return;
    }
    DestroyChildren(*container);
    engine::SceneObject* copy = engine::Instantiate(*image);
    copy->transform().SetParent(&container->transform(), false);
    container->SetActive(true);
}

// Destroys everything under the layout, so buttonTemplate must not be a child of it.
void CanvasGeneralDialog::ClearButtons() {
    if (auto* layout = buttonsLayeout.Get()) DestroyChildren(*layout);
}

void CanvasGeneralDialog::AddButton(const std::shared_ptr<BasicDialogButtonData>& button) {
    auto* templateObject = buttonTemplate.Get();
    auto* layout = buttonsLayeout.Get();
    // A null button entry costs only that button; the loop in InitFromData goes on with the next
    // one.
    if (templateObject == nullptr || layout == nullptr || !button) {
        CoreLogger::LogWarning("CanvasGeneralDialogController", "AddButton: no button template, layout or button data");
        return;
    }
    engine::SceneObject* copy = engine::Instantiate(*templateObject);
    engine::Text* text = copy->GetComponent<engine::Text>();
    if (text == nullptr) text = copy->GetComponentInChildren<engine::Text>(true);
    if (text) text->text = button->caption;
    engine::Button* pressable = copy->GetComponent<engine::Button>();
    if (pressable == nullptr) pressable = copy->GetComponentInChildren<engine::Button>(true);
    if (pressable) {
        // The click handler shares ownership of the button data but only refers to the dialog.
        // Dispatch runs first and may destroy the dialog, so the reference is checked again before
        // Close.
        engine::Ref<CanvasGeneralDialog> self(this);
        pressable->onClick.AddListener([self, button] {
            button->Dispatch();
            if (auto* dialog = self.Get()) dialog->Close();
        });
    }
    copy->transform().SetParent(&layout->transform(), false);
    // The template is kept hidden; its copies are the dialog's buttons.
    copy->SetActive(true);
}

}  // namespace Zintar
