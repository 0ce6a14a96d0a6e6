// The generic dialog end to end: the service adds a typed handle to the popup
// manager, the view builds itself from the data, buttons run their action
// and close the dialog, and the mask closes it only when asked to.
#include "PopupWorld.h"

#include "core/services/ServiceResolver.h"
#include "platform/engine/Button.h"
#include "platform/engine/Text.h"
#include "presentation/dialog/CanvasGeneralDialog.h"
#include "presentation/dialog/GeneralDialogService.h"
#include "presentation/dialog/SignalDialogButtonData.h"
#include "contracts/presentation/NullGeneralDialogService.h"

namespace Zintar::testing {
namespace {

struct Fired : ioc::Signal<std::string, int> {};

// The new object is parented before it is returned, so calls can be nested to build paths such as
// Message/Label.
engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
    auto* child = engine::SceneObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

// The set-up runs in the constructor and uses kernel, kernelObject and manager, so PopupWorld has
// to have them ready once its own constructor is done.
struct DialogTest : PopupWorld {
    GeneralDialogService* service = nullptr;

    DialogTest() {
        // The template is built in code with the names and nesting that the tests look up later,
        // such as Title, Message/Label and Buttons. The dialog component is added last, when the
        // parts it refers to exist.
        engine::Resources::AddTemplate(GeneralDialogService::DialogPath, "GenericDialog", [](engine::SceneObject& root) {
            root.AddComponent<AppModalView>();
            auto* close = Child(root, "Close");
            close->AddComponent<engine::Button>();
            auto* title = Child(root, "Title");
            title->AddComponent<engine::Text>();
            auto* message = Child(root, "Message");
            Child(*message, "Label")->AddComponent<engine::Text>();
            auto* image = Child(root, "Image");
            auto* buttons = Child(root, "Buttons");
            auto* layout = Child(*buttons, "Layout");
            auto* buttonTemplate = Child(root, "ButtonTemplate");
            buttonTemplate->AddComponent<engine::Button>();
            Child(*buttonTemplate, "Caption")->AddComponent<engine::Text>();
            buttonTemplate->SetActive(false);  // as the shipped template keeps it
            auto* dialog = root.AddComponent<CanvasGeneralDialog>();
            dialog->closeBtn = close;
            dialog->titleContainer = title;
            dialog->messageContainer = message;
            dialog->imageContainer = image;
            dialog->buttonsContainer = buttons;
            dialog->buttonsLayeout = layout;
            dialog->buttonTemplate = buttonTemplate;
            // The handler is named by a string, so the compiler does not notice if OnCloseClick is
            // renamed; the close button would then no longer reach the dialog.
            close->GetComponent<engine::Button>()->onClick.AddPersistentListener(*dialog, "OnCloseClick");
        });
        engine::Resources::AddTemplate("Images/Star", "Star", [](engine::SceneObject&) {});
        // The shared pointer is built from an empty one, so it points at manager without owning
        // it: copies can come and go and the manager is not deleted. It is registered before the
        // service's initializer receives the resolver.
        dynamic_cast<ServiceResolver&>(kernel->ServiceResolver()).AddProvider(
            std::shared_ptr<IService>(std::shared_ptr<IService>(), static_cast<IService*>(manager)), -1);
        service = kernelObject->AddComponent<GeneralDialogService>();
        service->GetInitializer(kernel->ServiceResolver())->Start(0);
        Frame();
    }

    // Gives null for a null handle, for a handle of another data type and for one without a view,
    // so tests assert on the result before using it.
    CanvasGeneralDialog* Dialog(const std::shared_ptr<IModalHandle>& handle) {
        auto* typed = dynamic_cast<AppModalHandle<GeneralDialogData>*>(handle.get());
        if (typed == nullptr || typed->View() == nullptr) return nullptr;
        return typed->View()->sceneObject().GetComponent<CanvasGeneralDialog>();
    }
    static engine::SceneObject* Find(CanvasGeneralDialog* d, const std::string& path) {
        auto* t = d->sceneObject().transform().Find(path);
        return t ? &t->sceneObject() : nullptr;
    }
    static std::vector<std::string> Captions(CanvasGeneralDialog* d) {
        std::vector<std::string> captions;
        auto& layout = d->buttonsLayeout.Get()->transform();
        for (int i = 0; i < layout.childCount(); ++i)
            captions.push_back(layout.GetChild(i)->sceneObject().GetComponentInChildren<engine::Text>(true)->text);
        return captions;
    }
};

TEST_F(DialogTest, DefaultDataShowsTitleMessageAndCloseButtonWithoutButtons) {
    // Default data already carries the texts Title and Message and a close button. With no image
    // and no buttons given, their containers are switched off.
    auto handle = service->Show(GeneralDialogData{}, true, false, false);
    auto* d = Dialog(handle);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(manager->ModalName(), "GenericDialog");
    EXPECT_EQ(Find(d, "Title")->GetComponent<engine::Text>()->text, "Title");
    EXPECT_EQ(Find(d, "Message/Label")->GetComponent<engine::Text>()->text, "Message");
    EXPECT_TRUE(Find(d, "Close")->activeSelf());
    EXPECT_FALSE(Find(d, "Image")->activeSelf());
    EXPECT_FALSE(Find(d, "Buttons")->activeSelf());
    EXPECT_EQ(handle->MaskType(), IModalMaskType::Masked);

    // The press goes through the persistent listener wired in the template, so this covers the
    // path from the button through OnCloseClick to the popup manager.
    engine::UiPointer::Press(*Find(d, "Close")->GetComponent<engine::Button>());
    EXPECT_FALSE(manager->IsModalPresent());
}

TEST_F(DialogTest, ButtonsAppearInOrderAndAPressRunsOnlyItsOwnActionThenCloses) {
    std::vector<std::string> pressed;
    GeneralDialogData data;
    // An empty title hides its container, while the message stays because only the title was
    // cleared.
    data.title = "";
    data.hasCloseButton = false;
    data.buttons.push_back(std::make_shared<DialogButtonData>("Yes", [&] { pressed.push_back("yes"); }));
    data.buttons.push_back(std::make_shared<DialogButtonData>("No", [&] { pressed.push_back("no"); }));
    data.buttons.push_back(std::make_shared<BasicDialogButtonData>("OK"));
    auto handle = service->Show(data, true, false, false);
    auto* d = Dialog(handle);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(Find(d, "Title")->activeSelf());
    EXPECT_TRUE(Find(d, "Message")->activeSelf());
    EXPECT_FALSE(Find(d, "Close")->activeSelf());
    EXPECT_TRUE(Find(d, "Buttons")->activeSelf());
    ASSERT_EQ(Captions(d), (std::vector<std::string>{"Yes", "No", "OK"}));
    // The button template is inactive, so each copy has to be switched on. activeInHierarchy also
    // fails if Buttons or Layout above it is off.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(d->buttonsLayeout.Get()->transform().GetChild(i)->sceneObject().activeInHierarchy())
            << "button " << i << " is shown";

    // Index 1 is the No button: its press records "no" alone, and the dialog closes although the
    // action does not ask for it.
    auto* second = d->buttonsLayeout.Get()->transform().GetChild(1)->sceneObject().GetComponent<engine::Button>();
    EXPECT_TRUE(engine::UiPointer::Press(*second));
    EXPECT_EQ(pressed, (std::vector<std::string>{"no"}));
    EXPECT_FALSE(manager->IsModalPresent());
}

TEST_F(DialogTest, ASignalButtonDispatchesItsArguments) {
    auto fired = std::make_shared<Fired>();
    std::vector<std::string> got;
    // The listener joins both arguments, so "level" and 3 become "level3"; a lost or changed value
    // would show.
    fired->AddListener([&](std::string s, int n) { got.push_back(s + std::to_string(n)); });
    GeneralDialogData data;
    data.buttons.push_back(std::make_shared<SignalDialogButtonData>("Go", fired, std::string("level"), 3));
    auto* d = Dialog(service->Show(data, true, false, false));
    ASSERT_NE(d, nullptr);
    engine::UiPointer::Press(*d->buttonsLayeout.Get()->transform().GetChild(0)->sceneObject().GetComponent<engine::Button>());
    EXPECT_EQ(got, (std::vector<std::string>{"level3"}));
}

TEST_F(DialogTest, AnImageIsInsertedAndAMissingOneIsWarnedAbout) {
    GeneralDialogData data;
    data.imageTemplatePath = "Images/Star";
    auto* d = Dialog(service->Show(data, true, false, false));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Find(d, "Image")->activeSelf());
    EXPECT_NE(Find(d, "Image/Star(Clone)"), nullptr);

    data.imageTemplatePath = "Images/Nothing";
    // A missing image costs only the image: the dialog still opens with its message, the image
    // container is off and the log names the path.
    auto* missing = Dialog(service->Show(data, true, false, true));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(log.Contains("InsertImage prefabImages/Nothing not found"));
    EXPECT_FALSE(Find(missing, "Image")->activeSelf());
    EXPECT_TRUE(Find(missing, "Message")->activeSelf());
}

TEST_F(DialogTest, TheMaskClosesTheDialogOnlyWhenShownWithOutsideTap) {
    service->Show(GeneralDialogData{}, true, false, false);
    engine::UiPointer::Tap(*mask);
    EXPECT_TRUE(manager->IsModalPresent());
    // Closing the first dialog leaves the second as the only one, so the last check depends on its
    // tap alone.
    manager->CloseAllModals();

    auto handle = service->Show(GeneralDialogData{}, true, true, false);
    EXPECT_EQ(handle->MaskType(), IModalMaskType::CloseOnOutSideTap);
    engine::UiPointer::Tap(*mask);
    EXPECT_FALSE(manager->IsModalPresent());
}

TEST_F(DialogTest, TheBackButtonClosesTheDialog) {
    auto* d = Dialog(service->Show(GeneralDialogData{}, true, false, false));
    ASSERT_NE(d, nullptr);
    // Returning true marks the press as handled, which keeps the back-button service from passing
    // it on to older listeners.
    EXPECT_TRUE(d->HandleBackButtonPress());
    EXPECT_FALSE(manager->IsModalPresent());
}

TEST(NullGeneralDialogServiceTest, ShowsNothing) {
    NullGeneralDialogService service;
    // No handle comes back, so a caller has to allow for null when this service is in use.
    EXPECT_EQ(service.Show(GeneralDialogData{}, true, false, false), nullptr);
}

}  // namespace
}  // namespace Zintar::testing
