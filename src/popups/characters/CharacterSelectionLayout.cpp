/*
 * Builds the object trees of the character selection popup and of one carousel cell in code, and
 * registers both builders as resource templates. Small helpers create a placed child and give it
 * an image, a text or a button; the builders store the results in the component's fields, which is
 * how the component reaches its parts later. Buttons are tied to their handlers by method name.
 * Positions are offsets within the parent, so moving a panel moves its contents. Parts that should
 * start hidden are created inactive or with their image disabled.
 */
#include "popups/characters/CharacterSelectionLayout.h"

#include <string>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "popups/characters/WheelTriggers.h"
#include "popups/frame/PopupFrame.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

namespace {

// The look of the layout: the canvas is 1080 x 1920 with its origin at the centre.
constexpr engine::Color Backdrop{0.14f, 0.17f, 0.27f, 1};
constexpr engine::Color Panel{0.95f, 0.93f, 0.85f, 1};
constexpr engine::Color Ink{0.1f, 0.1f, 0.2f, 1};
constexpr engine::Color White{1, 1, 1, 1};
constexpr engine::Color Blue{0.2f, 0.5f, 0.9f, 1};
constexpr engine::Color DarkBlue{0.1f, 0.25f, 0.55f, 1};
constexpr engine::Color Green{0.25f, 0.7f, 0.35f, 1};
constexpr engine::Color Red{0.85f, 0.25f, 0.25f, 1};
constexpr engine::Color Gold{1, 0.8f, 0.15f, 1};

// The parent is set before size and position, and without keeping the world position, so `at`
// counts from the parent. With `active` false only this object is switched off: children added
// later are active themselves and appear as soon as it is turned on.
engine::SceneObject* Under(engine::SceneObject& parent, const std::string& name, engine::Vector2 size,
                           engine::Vector2 at, bool active = true) {
    auto* o = engine::SceneObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    o->SetActive(active);
    return o;
}
engine::Image* Paint(engine::SceneObject& o, engine::Color color) {
    auto* image = o.AddComponent<engine::Image>();
    image->color = color;
    return image;
}
// The text sits on a child of its own, and the returned component is that child's. Texts left
// empty here are for the popup to fill.
engine::Text* Write(engine::SceneObject& parent, const std::string& name, engine::Vector2 size, engine::Vector2 at,
                    int fontSize, engine::Color color = Ink, const std::string& text = {}) {
    auto* t = Under(parent, name, size, at)->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->text = text;
    return t;
}
// The filled type lets one image act as a progress bar, without resizing its rectangle.
engine::Image* Gauge(engine::SceneObject& parent, engine::Vector2 size, engine::Vector2 at) {
    auto* image = Paint(*Under(parent, "Gauge", size, at), Gold);
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    return image;
}
// A button of one colour with its label across it.
engine::Button* ButtonTo(engine::SceneObject& parent, const std::string& name, engine::Vector2 size, engine::Vector2 at,
                         engine::Color color, const std::string& label, engine::Component& target, const char* method) {
    auto* o = Under(parent, name, size, at);
    Paint(*o, color);
    auto* b = o->AddComponent<engine::Button>();
    // The handler is given as a string, so the compiler does not check it: renaming a handler
    // means changing the name here too.
    b->onClick.AddPersistentListener(target, method);
    // An empty label adds no child, which leaves room for a button with contents of its own, as in
    // the buy parts.
    if (!label.empty()) Write(*o, "Label", size, {0, 0}, 36, White, label);
    return b;
}
// Starts inactive; the mark appears only when something turns it on.
engine::SceneObject* Mark(engine::SceneObject& parent, engine::Vector2 at) {
    auto* mark = Under(parent, "CallToActionMark", {40, 40}, at, false);
    Paint(*mark, Red);
    return mark;
}

}  // namespace

// Fills the given root with one cell. The picture and silhouette holders share one place and size,
// so either can stand in for the other without a shift.
ItemCharacter* CharacterSelectionLayout::BuildCell(engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({CellWidth, 400});
    Paint(root, Panel);
    // The collider covers the whole cell, so the carousel's centre trigger can detect it.
    root.AddComponent<engine::BoxCollider2D>(engine::Vector2{CellWidth, 400});
    auto* cell = root.AddComponent<ItemCharacter>();
    cell->silhouetteHolder = Under(root, "Silhouette", {260, 300}, {0, 20});
    cell->imageHolder = Under(root, "Picture", {260, 300}, {0, 20});
    cell->spotLight = Paint(*Under(root, "SpotLight", {CellWidth, 400}, {0, 0}), {1, 0.95f, 0.6f, 0.45f});
    // Only the image is disabled here and for the checkmark; their objects stay active, so
    // enabling the image is enough to show them.
    cell->spotLight->SetEnabled(false);
    cell->checkmark = Paint(*Under(root, "Checkmark", {70, 70}, {100, 150}), Green);
    cell->checkmark->SetEnabled(false);
    // The whole cell is its button; it shows once a costume fills the cell.
    auto* button = Under(root, "Button", {CellWidth, 400}, {0, 0});
    // Alpha 0 keeps the cell's picture visible beneath a button that covers all of it.
    Paint(*button, {1, 1, 1, 0});
    cell->charachterButton = button->AddComponent<engine::Button>();
    cell->charachterButton->onClick.AddPersistentListener(*cell, "OnClickHandlerCharacterSelect");
    button->SetActive(false);
    cell->callToAction = Mark(root, {125, 175});
    return cell;
}

// Builds the popup under the given root and returns its component. The two hero rows are left
// without cells, which have their own template.
ModalPopupCharacterSelection* CharacterSelectionLayout::Build(engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    Paint(root, Backdrop);
    root.AddComponent<AppModalView>();
    auto* p = root.AddComponent<ModalPopupCharacterSelection>();

    // Header: the coins with their plus, the close button.
    auto* coins = Under(root, "CoinsPanel", {320, 90}, {-330, 880});
    Paint(*coins, Gold);
    p->softCurrency = Write(*coins, "Coins", {210, 80}, {-45, 0}, 40);
    // The panel's centre at -330 plus 110 puts the plus at x -220; its right edge, -180, stays
    // inside the panel's edge at -170.
    p->plusCurrencyButton = ButtonTo(*coins, "PlusCoins", {80, 80}, {110, 0}, Green, "+", *p,
                                     "OnClickHandlerSoftCurrencyPlus");
    p->closeButton = ButtonTo(root, "Close", {100, 100}, {460, 880}, Red, "X", *p, "OnClickHandlerClose");

    // The hero tabs: the button of the hidden tab, the pressed look of the shown one.
    auto tab = [&](const char* name, float x, const char* label, const char* method) {
        // A tab is built twice at the same place and size, once as a button and once as a plain
        // pressed look, so swapping them does not shift anything. The pressed look has no
        // listener.
        auto* b = ButtonTo(root, name, {320, 100}, {x, 750}, Blue, label, *p, method);
        Mark(b->sceneObject(), {140, 30});
        return b;
    };
    auto shown = [&](const char* name, float x, const char* label) {
        auto* o = Under(root, name, {320, 100}, {x, 750});
        Paint(*o, DarkBlue);
        Write(*o, "Label", {320, 100}, {0, 0}, 36, White, label);
        return o;
    };
    // The handler names do not match the tab names: the Dusko tab calls OnClickHandlerMogwin and
    // the Quillo tab OnClickHandlerDances.
    p->duskoButton = tab("DuskoTab", -170, "DUSKO", "OnClickHandlerMogwin");
    p->duskoButtonInactive = shown("DuskoTabShown", -170, "DUSKO");
    p->quillaButton = tab("QuilloTab", 170, "QUILLO", "OnClickHandlerDances");
    p->quillaButtonInactive = shown("QuilloTabShown", 170, "QUILLO");

    // The preview of the chosen costume.
    auto* preview = Under(root, "Preview", {1000, 900}, {0, 170});
    Paint(*preview, Panel);
    p->title = Write(*preview, "Title", {900, 80}, {0, 390}, 52);
    p->description = Write(*preview, "Description", {900, 100}, {0, 300}, 30);
    p->imageHolder = Under(*preview, "Picture", {320, 320}, {0, 80});
    // The references are the popup's own fields, so one call builds a row and links it. Rows are
    // 110 high and set 120 apart, at -150 and -270, which leaves a gap of 10.
    auto effect = [&](const char* name, float y, engine::Ref<engine::Text>& counter, engine::Ref<engine::Text>& text,
                      engine::Ref<engine::Image>& gauge) {
        auto* block = Under(*preview, name, {900, 110}, {0, y});
        counter = Write(*block, "Counter", {300, 56}, {-290, 22}, 32);
        text = Write(*block, "Description", {560, 56}, {160, 22}, 28);
        gauge = Gauge(*block, {860, 26}, {0, -32});
    };
    effect("Effect1", -150, p->Effect1Counter, p->Effect1Description, p->Effect1FillImage);
    effect("Effect2", -270, p->Effect2Counter, p->Effect2Description, p->Effect2FillImage);

    // The buy parts, one shown at a time, at the preview's foot.
    const engine::Vector2 part{440, 120}, partAt{0, -380};
    // The outer object is the part that gets shown or hidden; the button inside stays active.
    // Price and icon go out through the references, so the plain and the discounted part each keep
    // their own pair.
    auto buyPart = [&](const char* name, engine::Ref<engine::Text>& price, engine::Ref<engine::Image>& icon) {
        auto* o = Under(*preview, name, part, partAt, false);
        auto* b = ButtonTo(*o, "Button", part, {0, 0}, Green, "", *p, "OnclickHandlerBuy");
        price = Write(b->sceneObject(), "Price", {260, 90}, {40, 0}, 44, White);
        icon = Paint(*Under(b->sceneObject(), "Icon", {64, 64}, {-150, 0}), Gold);
        return o;
    };
    p->buyPartStandardBuy = buyPart("Buy", p->priceStandard, p->priceIconStandard);
    p->buyPartStandardBuyWithDiscount = buyPart("BuyDiscounted", p->priceDiscount, p->priceIconDiscount);
    // The old price hangs under the discounted part, so it appears and disappears with it.
    p->oldPrice = Write(*Under(*p->buyPartStandardBuyWithDiscount, "Was", {440, 50}, {0, 90}), "OldPrice",
                        {440, 50}, {0, 0}, 30, Red);
    // Hung on the preview rather than on a part, close to the parts' shared top right corner at
    // (220, -320), so one mark serves whichever part is shown.
    p->callToActionMark = Mark(*preview, {230, -330});
    p->buyPartFacebook = Under(*preview, "Connect", part, partAt, false);
    ButtonTo(*p->buyPartFacebook, "Button", part, {0, 0}, Blue, "CONNECT", *p, "OnClickHandlerFacebook");
    p->buyPartSwitch = Under(*preview, "Wear", part, partAt, false);
    ButtonTo(*p->buyPartSwitch, "Button", part, {0, 0}, Blue, "WEAR", *p, "OnClickHandlerSwitch");
    p->buyPartInUse = Under(*preview, "Worn", part, partAt, false);
    Write(*p->buyPartInUse, "Label", part, {0, 0}, 36, Ink, "IN USE");
    p->buyPartCollectProgress = Under(*preview, "Collect", part, partAt, false);
    p->currentCollectibleCounterText = Write(*p->buyPartCollectProgress, "Counter", {300, 60}, {60, 25}, 36);
    p->collectiblesFillAmount = Gauge(*p->buyPartCollectProgress, {420, 26}, {0, -35});
    p->collectiblesTokenImageHolder = Under(*p->buyPartCollectProgress, "Token", {64, 64}, {-150, 25});
    // Gathers the six parts that share one place. A part added above belongs here too, or code
    // that goes through the list will miss it.
    p->buyPartLayouts = {p->buyPartStandardBuy,     p->buyPartStandardBuyWithDiscount, p->buyPartFacebook,
                         p->buyPartSwitch,          p->buyPartInUse,                   p->buyPartCollectProgress};

    // The carousel: each hero's cells in a row from the view's left edge; the centre trigger names
    // the cell that reaches the middle.
    auto* scroll = Under(root, "ScrollView", {1080, 460}, {0, -620});
    Paint(*scroll, DarkBlue);
    p->scrollView = scroll->AddComponent<engine::ScrollRect>();
    auto content = [&](const char* name) {
        auto* o = Under(*scroll, name, {1080, 400}, {0, 0});
        auto* rect = o->GetComponent<engine::RectTransform>();
        // Anchors and pivot move to the middle of the left edge, so a row that gets wider grows to
        // the right. The position is set again afterwards because it is measured from the anchors.
        rect->SetAnchorMin({0, 0.5f});
        rect->SetAnchorMax({0, 0.5f});
        rect->SetPivot({0, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        return o;
    };
    p->charactersContent = content("Characters");
    p->dancesContent = content("Dances");
    // A child of the scroll view and not of a row, so it stays in the middle while a row moves. At
    // 10 wide it touches little more than the cell passing the centre.
    auto* centre = Under(*scroll, "Centre", {10, 400}, {0, 0});
    p->centerSnapElement = centre;
    centre->AddComponent<engine::BoxCollider2D>(engine::Vector2{10, 400})->isTrigger = true;
    centre->AddComponent<CenterTriger>();

    auto* hand = Under(root, "TutorialHand", {100, 100}, {0, -620}, false);
    Paint(*hand, {1, 0.85f, 0.7f, 1});
    p->tutorialHand = hand->AddComponent<Pulsar>();
    // Empty objects that only mark places for the hand. Step 1 lies within the carousel, which
    // spans -850 to -390; step 2 lies on the buy parts, as the preview's 170 plus their -380 gives
    // -210.
    p->tutFirstStepPosHolder = Under(root, "TutorialStep1", {10, 10}, {0, -700});
    p->tutSecondStepPosHolder = Under(root, "TutorialStep2", {10, 10}, {0, -210});

    // As large as the canvas and hidden at first; its black at alpha 0.6 dims the popup instead of
    // covering it fully.
    p->contactingStoreOverlay = Under(root, "ContactingStore", {1080, 1920}, {0, 0}, false);
    Paint(*p->contactingStoreOverlay, {0, 0, 0, 0.6f});
    Write(*p->contactingStoreOverlay, "Label", {800, 100}, {0, 0}, 44, White, "Contacting the store...");
    return p;
}

void CharacterSelectionLayout::RegisterTemplates() {
    // A path that already has a template is left alone, so a second call changes nothing and a
    // template registered earlier stays in use.
    if (!engine::Resources::Contains(PopupPaths::CharacterSelection))
        engine::Resources::AddTemplate(PopupPaths::CharacterSelection, "CharacterSelectionPopup",
                                       [](engine::SceneObject& root) { Build(root); });
    if (!engine::Resources::Contains(CellPath))
        engine::Resources::AddTemplate(CellPath, "CharacterSelectionCell",
                                       [](engine::SceneObject& root) { BuildCell(root); });
}

}  // namespace Zintar
