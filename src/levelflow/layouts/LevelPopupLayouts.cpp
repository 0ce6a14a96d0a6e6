/*
 * Builds the popups of the level and the map in code and registers their builders as resource
 * templates, so a popup can be made from its path. A typical builder calls PopupRoot for the
 * rectangle, panel and animator, adds an animation-event relay and the view, then creates the
 * children and stores them in the view's fields. The "AnimationIn" and "AnimationOut" triggers
 * drive the animator, whose clips end in named events. Buttons reach the view by handler name. The
 * view must therefore exist before its buttons, and event and handler strings must stay in step
 * with the methods they name.
 */
#include "levelflow/layouts/LevelPopupLayouts.h"

#include <memory>
#include <string>
#include <vector>

#include "levelflow/endscreen/EndScreenLayout.h"
#include "levelflow/endscreen/ModalPopupEndScreen.h"
#include "levelflow/scene/LevelUIAnimEvents.h"
#include "map/relays/MapUIAnimEvents.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar {

namespace {

using engine::Color;
using engine::SceneObject;

const Color kPanel{0.13f, 0.17f, 0.32f, 0.95f};
const Color kGreen{0.22f, 0.66f, 0.29f, 1};
const Color kOrange{0.93f, 0.56f, 0.13f, 1};
const Color kGrey{0.45f, 0.45f, 0.5f, 1};
const Color kWhite{1, 1, 1, 1};
// Alpha 0 keeps an image component present without drawing it: the tap area behind the buttons and
// the countdown's root use this.
const Color kClear{0, 0, 0, 0};

// Creates a child with a rectangle only, so it draws nothing until a component is added. Positions
// are offsets within the parent, which is why moving a group moves its contents. The default zero
// size suits objects that serve only as references.
SceneObject* Under(SceneObject& parent, const std::string& name, engine::Vector2 at = {0, 0},
                   engine::Vector2 size = {0, 0}) {
    auto* o = SceneObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return o;
}
// Text on a new child object, returned so that the builder can store it in the view. Builders pass
// an empty string where the view holds the reference and no wording is fixed here.
engine::Text* TextAt(SceneObject& parent, const std::string& name, const std::string& text, engine::Vector2 at,
                     engine::Vector2 size, int fontSize, Color color = kWhite) {
    auto* t = Under(parent, name, at, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}
engine::Image* ImageAt(SceneObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                       Color color) {
    auto* image = Under(parent, name, at, size)->AddComponent<engine::Image>();
    image->color = color;
    return image;
}
// A circular countdown image that starts full. SetFillAmount only has a radial meaning once the
// type and method above it are set.
engine::Image* Ring(SceneObject& parent, const std::string& name, engine::Vector2 at, float diameter) {
    auto* ring = ImageAt(parent, name, at, {diameter, diameter}, kGreen);
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->SetFillAmount(1);
    return ring;
}
// A button calling the view's handler by name, with its caption.
engine::Button* ButtonAt(SceneObject& parent, const std::string& name, const std::string& caption, engine::Vector2 at,
                         engine::Vector2 size, Color color, engine::Component& view, const std::string& handler) {
    auto* o = Under(parent, name, at, size);
    // The image sits on the button's own object, not on a child; BuildPausePanel relies on this
    // when it fetches the toggle's background from the button.
    o->AddComponent<engine::Image>()->color = color;
    auto* button = o->AddComponent<engine::Button>();
    button->onClick.AddPersistentListener(view, handler);
    // An empty caption creates no child at all. Callers use that to place their own texts, as the
    // refill button does with its label and price.
    if (!caption.empty()) TextAt(*o, "Caption", caption, {0, 0}, size, 40);
    return button;
}
// The tap beside the buttons: first child, so every later sibling covers it.
void Background(SceneObject& root, engine::Vector2 size, engine::Component& view) {
    // Call this before any other child of the root is made. Made later, it would lie over the
    // earlier siblings and take their taps.
    auto* o = Under(root, "Background", {0, 0}, size);
    o->AddComponent<engine::Image>()->color = kClear;
    o->AddComponent<engine::Button>()->onClick.AddPersistentListener(view, "OnClickBackground");
}
// The sprite carries a name and no image data.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name) { return std::make_shared<engine::Sprite>(name, nullptr); }

// A state that plays once, raises `endEvent` at its end and moves on to `then`; either may be
// null. `seconds` must not be zero because it is a divisor: 0.5 gives speed 2, so the one-second
// state finishes in half a second.
engine::AnimatorState Clip(const std::string& name, float seconds, const char* endEvent, const char* then) {
    engine::AnimatorState state;
    state.name = name;
    state.speed = 1.0f / seconds;  // a state without a clip lasts one second at speed 1
    if (endEvent) state.events.push_back({1.0f, endEvent, {}});
    if (then) {
        engine::AnimatorStateTransition exit;
        exit.destinationState = then;
        // Without an exit time the transition could leave before the end; at 1 the state plays
        // through, so the event at 1.0 belongs to the same moment.
        exit.hasExitTime = true;
        exit.exitTime = 1;
        state.transitions.push_back(exit);
    }
    return state;
}
// A transition taken when `trigger` is set. It can't enter the state it is already in, so a
// repeated trigger doesn't restart a clip that is still playing.
engine::AnimatorStateTransition OnTrigger(const std::string& trigger, const std::string& to) {
    return {.destinationState = to,
            .conditions = {{engine::AnimatorConditionMode::If, trigger}},
            .canTransitionToSelf = false};
}
// Hidden until "AnimationIn", whose clip ends in `inEvent`; "AnimationOut" from any state plays the
// out clip, which ends in `outEvent`. Null events are left out.
// Every state carries `onEnter`, when given.
std::shared_ptr<const engine::AnimatorController> PopupController(
    const std::string& name, const char* inEvent, const char* outEvent, const std::vector<std::string>& bools = {},
    const std::shared_ptr<engine::StateMachineBehaviour>& onEnter = nullptr) {
    using P = engine::AnimatorControllerParameter;
    // The two resting states loop and have no transitions of their own. They are left only through
    // the any-state triggers given to the controller below.
    engine::AnimatorState hidden, shown;
    hidden.name = "Hidden";
    hidden.loop = true;
    shown.name = "Shown";
    shown.loop = true;
    // The state names are the links: "In" leads to "Shown", "Out" back to "Hidden", and the
    // triggers name "In" and "Out". Renaming one means changing every place that refers to it.
    std::vector<engine::AnimatorState> states{hidden, Clip("In", LevelPopupLayouts::clipSeconds, inEvent, "Shown"), shown,
                                              Clip("Out", LevelPopupLayouts::clipSeconds, outEvent, "Hidden")};
    // All four states share the one behaviour object, so anything it stores is common to them.
    if (onEnter)
        for (auto& state : states) state.behaviours.push_back(onEnter);
    return std::make_shared<engine::AnimatorController>(
        name,
        [&] {
            // The two triggers rely on the parameter's default type, while the extra names are
            // declared as Bool explicitly.
            std::vector<P> parameters{{.name = "AnimationIn"}, {.name = "AnimationOut"}};
            for (const auto& b : bools) parameters.push_back({.name = b, .type = engine::AnimatorControllerParameterType::Bool});
            return parameters;
        }(),
        std::move(states),
        "Hidden",
        std::vector<engine::AnimatorStateTransition>{OnTrigger("AnimationOut", "Out"), OnTrigger("AnimationIn", "In")});
}
// The root's rectangle, panel, state machine and animator; the relay and the view come after.
engine::Animator* PopupRoot(SceneObject& root, engine::Vector2 size, const char* inEvent, const char* outEvent,
                            bool realTime) {
    // Callers add the relay and the view after this returns. The controller takes the root's name,
    // so the root must be named beforehand.
    root.AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    root.AddComponent<engine::Image>()->color = kPanel;
    root.AddComponent<AppModalView>();
    auto* animator = root.AddComponent<engine::Animator>(PopupController(root.name(), inEvent, outEvent));
    // Unscaled time lets the clips run, and their end events fire, while the game's time scale is
    // zero. When `realTime` is false the animator keeps its default mode.
    if (realTime) animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    return animator;
}

// The timer, the refill and the ask-friends buttons of the two lives popups.
void LivesRows(SceneObject& root, LivesPopupBase& popup) {
    // The rows are spaced for the 600 x 640 root both callers use. The close button, centred at
    // (255, 275) and 80 wide, reaches 295 and 315, just inside the panel's edges at 300 and 320. A
    // smaller root would push it outside.
    popup.timerCounter = TextAt(root, "Timer", "", {0, 110}, {500, 80}, 56);
    // The caption stays empty because two texts share the button. The label spans -180 to 20 and
    // the price 20 to 180, so they meet without overlapping inside the 420 width.
    auto* refill = ButtonAt(root, "Refill", "", {0, -30}, {420, 110}, kOrange, popup,
                            "OnClickHandlerRefillEnergyForHardCurrency");
    TextAt(refill->sceneObject(), "Label", "REFILL", {-80, 0}, {200, 100}, 40);
    popup.refillHardCurrencyText = TextAt(refill->sceneObject(), "Price", "", {100, 0}, {160, 100}, 40);
    ButtonAt(root, "AskFriends", "ASK FRIENDS", {0, -160}, {420, 110}, kGreen, popup, "OnClickHandlerAskForLives");
    // Only an empty object marks this place: it has no image, button or handler.
    popup.fbButton = Under(root, "FacebookButton", {0, -260}, {300, 70});
    ButtonAt(root, "Close", "X", {255, 275}, {80, 80}, kGrey, popup, "OnClickHandlerClose");
}

// `Popup` is deduced from the builder, so builders with different view types share this code. A
// path that already has a template is left alone, so an earlier registration wins. The builder
// isn't run here; it is handed over to run on a root, and the view it returns is dropped.
template <class Popup>
void Register(const char* path, const char* name, Popup* (*build)(SceneObject&)) {
    if (engine::Resources::Contains(path)) return;
    engine::Resources::AddTemplate(path, name, [build](SceneObject& root) { build(root); });
}

}  // namespace

// Gives code outside this file the same hidden, in, shown and out machine the popups use, without
// extra bool parameters.
std::shared_ptr<const engine::AnimatorController> LevelPopupLayouts::InOutController(
    const std::string& name, const char* inEvent, const char* outEvent,
    const std::shared_ptr<engine::StateMachineBehaviour>& onEnter) {
    return PopupController(name, inEvent, outEvent, {}, onEnter);
}

// Rests in "Idle"; `trigger` plays "Pulse" for clipSeconds, after which it returns by itself. No
// event marks the end, and a trigger during the pulse doesn't restart it.
std::shared_ptr<const engine::AnimatorController> LevelPopupLayouts::PulseController(const std::string& name,
                                                                                     const std::string& trigger) {
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    return std::make_shared<engine::AnimatorController>(
        name, std::vector<engine::AnimatorControllerParameter>{{.name = trigger}},
        std::vector<engine::AnimatorState>{idle, Clip("Pulse", clipSeconds, nullptr, "Idle")}, "Idle",
        std::vector<engine::AnimatorStateTransition>{OnTrigger(trigger, "Pulse")});
}

// The end screen is laid out elsewhere and only gets its state machine and relay here.
// RegisterTemplates doesn't include it, so this has to be called separately.
void LevelPopupLayouts::RegisterEndScreen() {
    if (engine::Resources::Contains(ModalPopupEndScreen::templatePath)) return;
    engine::Resources::AddTemplate(ModalPopupEndScreen::templatePath, "EndScreen", [](SceneObject& root) {
        EndScreenLayout::Build(root);
        // This must follow Build, which is what fills the root. If the root has no animator, the
        // controller is skipped but the relay is still added.
        if (auto* animator = root.GetComponent<engine::Animator>()) {
            animator->SetRuntimeAnimatorController(PopupController(root.name(), "AnimEventEndScreenSlideInFinished",
                                                                   "AnimEventEndScreenAnimationOutFinished", {"isWin"}));
            // The level is over (and may be paused) while the screen is up.
            animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        }
        root.AddComponent<LevelUIAnimEvents>();
    });
}

// Holds two arrangements at once: a single continue button, shown at first, and a continue and
// coins pair that starts hidden. The view has references to both sets.
ModalPopupRevive* LevelPopupLayouts::BuildRevive(SceneObject& root) {
    const engine::Vector2 size{600, 700};
    PopupRoot(root, size, "AnimEventReviveAnimationInFinished", "AnimEventReviveAnimationOutFinished", true);
    root.AddComponent<LevelUIAnimEvents>();
    auto* revive = root.AddComponent<ModalPopupRevive>();
    Background(root, size, *revive);
    revive->reviveTitle = TextAt(root, "Title", "", {0, 280}, {560, 90}, 64);
    // This ring and the one for two buttons occupy the same spot. The other sits at 160 within a
    // group at -50, which is again 110 from the root's centre.
    revive->reviveFillAlone = Ring(root, "FillAlone", {0, 110}, 200);
    revive->reviveCounter = TextAt(root, "Counter", "", {0, 110}, {160, 140}, 80);
    auto* alone = Under(root, "ExtraTimeAlone", {0, -50}, {560, 80});
    revive->additionalTimeAloneNum = TextAt(*alone, "Number", "", {-130, 0}, {160, 80}, 52);
    revive->additionalTimeAloneSecondPart = TextAt(*alone, "Word", "", {80, 0}, {280, 80}, 44);
    auto* two = Under(root, "ExtraTimeTwoButtons", {0, -50}, {560, 80});
    revive->additionalTimeTwoButtonsNum = TextAt(*two, "Number", "", {0, 0}, {200, 80}, 52);
    // As a child of the group, this ring is shown and hidden together with the two-button time
    // text.
    revive->reviveFillTwoButtons = Ring(*two, "FillTwoButtons", {0, 160}, 200);
    two->SetActive(false);
    auto* note = Under(root, "FreeRevive", {0, -125}, {560, 60});
    TextAt(*note, "Text", "FREE WITH THE KING'S COSTUME", {0, 0}, {560, 60}, 30, kOrange);
    note->SetActive(false);
    // Despite the field's name, it holds the whole note object, so activating it shows the text
    // inside.
    revive->freeReviveText = note;
    // Direct children of the root, so the in animation's end finds them; pressable only then.
    auto* continueAlone =
        ButtonAt(root, "ContinueAlone", "CONTINUE", {0, -250}, {400, 110}, kGreen, *revive, "OnClickHandlerContinue");
    // The pair sits side by side: centres at -145 and 145 with width 260 leave a gap of 30. The
    // lone button covers -200 to 200 at the same height, so the two arrangements can't be shown
    // together.
    auto* continueTwo =
        ButtonAt(root, "Continue", "CONTINUE", {-145, -250}, {260, 110}, kGreen, *revive, "OnClickHandlerContinue");
    auto* cache = ButtonAt(root, "Cache", "COINS", {145, -250}, {260, 110}, kOrange, *revive, "OnClickHandlerCache");
    // The hidden pair is switched off as well, so neither arrangement can be pressed early.
    for (auto* button : {continueAlone, continueTwo, cache}) button->interactable = false;
    continueTwo->sceneObject().SetActive(false);
    cache->sceneObject().SetActive(false);
    // The view gets the buttons' objects rather than the button components, which is what showing
    // and hiding needs.
    revive->reviveContinueAlone = &continueAlone->sceneObject();
    revive->reviveContinue = &continueTwo->sceneObject();
    revive->reviveCache = &cache->sceneObject();
    return revive;
}

// Runs on unscaled time like the revive popup, but its buttons are not switched off here to wait
// for the slide-in.
ModalPopupPrelevelBooster* LevelPopupLayouts::BuildPrelevelBooster(SceneObject& root) {
    const engine::Vector2 size{600, 700};
    PopupRoot(root, size, "AnimEventPreLevelBoosterAnimInFinised", "AnimEventPreLevelBoosterAnimOutFinised", true);
    root.AddComponent<LevelUIAnimEvents>();
    auto* booster = root.AddComponent<ModalPopupPrelevelBooster>();
    Background(root, size, *booster);
    TextAt(root, "Title", "CALL A FRIEND", {0, 290}, {460, 90}, 52);
    auto* coins = Under(root, "CoinBox", {-180, 210}, {200, 60});
    coins->AddComponent<engine::Image>()->color = kGrey;
    booster->coinBoxAmount = TextAt(*coins, "Amount", "", {0, 0}, {200, 60}, 34);
    booster->IconHolder = ImageAt(root, "Friend", {0, 80}, {180, 180}, kWhite);
    booster->dusko_icon = Sprite("DuskoIcon");
    booster->vossa_icon = Sprite("VossaIcon");
    booster->Fill = Ring(root, "Fill", {0, -90}, 130);
    booster->Counter = TextAt(root, "Counter", "6", {0, -90}, {130, 130}, 64);
    booster->WatchVideo =
        ButtonAt(root, "WatchVideo", "WATCH VIDEO", {-145, -250}, {270, 110}, kGreen, *booster, "OnClickHandlerWatch");
    // No caption here, since the price text fills the whole button and is kept by the view.
    auto* buy = ButtonAt(root, "BuyForCoins", "", {145, -250}, {270, 110}, kOrange, *booster, "OnClickHandlerBuyForCoins");
    booster->coinButtonPriceAmount = TextAt(buy->sceneObject(), "Price", "", {0, 0}, {270, 110}, 44);
    ButtonAt(root, "Close", "X", {255, 305}, {80, 80}, kGrey, *booster, "OnClickClose");
    return booster;
}

ModalPopupOutOfLives* LevelPopupLayouts::BuildOutOfLives(SceneObject& root) {
    // Its slide-out ends through the level's relay (over the end screen) as through the map's.
    PopupRoot(root, {600, 640}, nullptr, "AnimEventOutOfLivesAnimationOutFinished", false);
    root.AddComponent<LevelUIAnimEvents>();
    auto* popup = root.AddComponent<ModalPopupOutOfLives>();
    TextAt(root, "Title", "OUT OF LIVES", {0, 245}, {460, 90}, 56);
    LivesRows(root, *popup);
    return popup;
}

// Shares its rows with the out-of-lives popup but adds a caption line. That caption spans 155 to
// 215, between the timer's top at 150 and the title's bottom at 220, so the title sits higher than
// in the other popup. This one uses the map's relay.
ModalPopupGetMoreLives* LevelPopupLayouts::BuildGetMoreLives(SceneObject& root) {
    PopupRoot(root, {600, 640}, nullptr, "AnimEventGetMoreLivesAnimationOutFinished", false);
    root.AddComponent<MapUIAnimEvents>();
    auto* popup = root.AddComponent<ModalPopupGetMoreLives>();
    popup->timerText = TextAt(root, "Caption", "LIVES FULL", {0, 185}, {460, 60}, 40);
    TextAt(root, "Title", "LIVES", {0, 260}, {400, 80}, 56);
    LivesRows(root, *popup);
    return popup;
}

ModalPopupAskForLives* LevelPopupLayouts::BuildAskForLives(SceneObject& root) {
    PopupRoot(root, {600, 700}, nullptr, "AnimEventAskForLivesAnimationOutFinished", false);
    root.AddComponent<MapUIAnimEvents>();
    auto* popup = root.AddComponent<ModalPopupAskForLives>();
    TextAt(root, "Title", "ASK FRIENDS FOR LIVES", {0, 290}, {480, 90}, 44);
    // The friends list is the map's view; its place in the popup.
    Under(root, "FriendsList", {0, -30}, {540, 520});
    // Added after the list's placeholder, and clear of it: the list's top is at 230, the button's
    // lower edge at 265.
    ButtonAt(root, "Close", "X", {255, 305}, {80, 80}, kGrey, *popup, "OnClickHandlerClose");
    return popup;
}

// The in clip has no end event, so nothing is raised when it finishes; only the slide-out reports.
// The "OK" button calls the ordinary close handler.
ModalPopupEnergyRestored* LevelPopupLayouts::BuildLivesFull(SceneObject& root) {
    PopupRoot(root, {600, 500}, nullptr, "AnimEventEnergyRestoredNotificationAnimationOutFinished", false);
    root.AddComponent<MapUIAnimEvents>();
    auto* popup = root.AddComponent<ModalPopupEnergyRestored>();
    TextAt(root, "Title", "LIVES FULL!", {0, 140}, {540, 100}, 60);
    TextAt(root, "Text", "Your lives are refilled. Play on!", {0, 10}, {540, 120}, 36);
    ImageAt(root, "Heart", {0, -90}, {90, 90}, Color{0.9f, 0.2f, 0.3f, 1})->sprite = Sprite("Heart");
    ButtonAt(root, "Close", "OK", {0, -190}, {260, 100}, kGreen, *popup, "OnClickHandlerClose");
    return popup;
}

ModalPopupPausePanel* LevelPopupLayouts::BuildPausePanel(SceneObject& root) {
    const engine::Vector2 size{600, 760};
    PopupRoot(root, size, "AnimEventPausePanelAnimationInFinished", "AnimEventPausePanelAnimationOutFinished", true);
    root.AddComponent<LevelUIAnimEvents>();
    auto* pause = root.AddComponent<ModalPopupPausePanel>();
    TextAt(root, "Title", "PAUSED", {0, 290}, {540, 100}, 64);
    // Both are empty objects of zero size: the view gets valid references, but nothing is drawn.
    pause->duskoPauseImage = Under(root, "DuskoPause");
    pause->vossaPauseImage = Under(root, "VossaPause");
    // Direct children of the root, so the in animation's end makes them pressable; not before.
    auto* resume = ButtonAt(root, "Resume", "RESUME", {0, 130}, {420, 120}, kGreen, *pause, "OnClickHandlerResume");
    auto* quit = ButtonAt(root, "Quit", "QUIT", {0, -20}, {420, 120}, kOrange, *pause, "OnClickHandlerQuit");
    // Writes straight into the view's fields through the two reference parameters, so each call
    // ties one button's background and icon to the view.
    auto toggle = [&](const char* name, const char* caption, float x, const char* handler,
                      engine::Ref<engine::Image>& background, engine::Ref<engine::Image>& icon) {
        auto* button = ButtonAt(root, name, "", {x, -200}, {200, 150}, kGrey, *pause, handler);
        background = button->sceneObject().GetComponent<engine::Image>();
        icon = ImageAt(button->sceneObject(), "Icon", {0, 20}, {80, 80}, kWhite);
        // The caption is placed by hand to leave room for the icon: the icon spans -20 to 60 and
        // the caption -75 to -25, ending at the button's lower edge.
        TextAt(button->sceneObject(), "Caption", caption, {0, -50}, {200, 50}, 30);
        return button;
    };
    // Centres at -110 and 110 with width 200 leave a gap of 20, and the outer edges at 210 line up
    // with the 420-wide buttons above.
    auto* music = toggle("Music", "MUSIC", -110, "OnClickHandlerToggleMusic", pause->musicButtonBg, pause->musicButtonIcon);
    auto* sound = toggle("Sound", "SOUND", 110, "OnClickHandlerToggleSound", pause->soundButtonBg, pause->soundButtonIcon);
    for (auto* button : {resume, quit, music, sound}) button->interactable = false;
    // Both looks of each toggle are stored for the view; the layout itself doesn't assign any of
    // them to an icon or background.
    pause->musicOn = Sprite("MusicOn");
    pause->musicOff = Sprite("MusicOff");
    pause->soundOn = Sprite("SoundOn");
    pause->soundOff = Sprite("SoundOff");
    pause->normalBlueButton = Sprite("ButtonBlue");
    pause->darkBlueButton = Sprite("ButtonDarkBlue");
    return pause;
}

// Has no relay, because neither clip raises an event.
ModalBigCountdown* LevelPopupLayouts::BuildBigCountdown(SceneObject& root) {
    PopupRoot(root, {400, 400}, nullptr, nullptr, true);
    // Must come after PopupRoot, which has just given this image the panel colour.
    root.GetComponent<engine::Image>()->color = kClear;
    auto* countdown = root.AddComponent<ModalBigCountdown>();
    // The array order decides which digit goes where: index 0 creates "Countdown1" showing "1" and
    // fills countdownOne. All three lie on the same spot and start hidden, so they are meant to be
    // shown one at a time.
    engine::Ref<engine::SceneObject>* digits[] = {&countdown->countdownOne, &countdown->countdownTwo,
                                                  &countdown->countdownThree};
    for (int i = 0; i < 3; ++i) {
        auto* digit = TextAt(root, "Countdown" + std::to_string(i + 1), std::to_string(i + 1), {0, 0}, {400, 400}, 300);
        digit->sceneObject().SetActive(false);
        *digits[i] = &digit->sceneObject();
    }
    return countdown;
}

ModalPopupPreLevel* LevelPopupLayouts::BuildPreLevel(SceneObject& root) {
    // Tall enough for the start button's two places (-500 and -600 from the centre).
    const engine::Vector2 size{900, 1330};
    // With the start button at its lower place, -600, and 130 high, its bottom edge is at -665,
    // exactly half of 1330. Less height would leave it hanging out of the panel.
    PopupRoot(root, size, "AnimEventPreLevelAnimationInFinished", "AnimEventPreLevelAnimationOutFinished", false);
    root.AddComponent<MapUIAnimEvents>();
    auto* popup = root.AddComponent<ModalPopupPreLevel>();
    popup->title = TextAt(root, "Title", "", {0, 560}, {600, 110}, 72);
    auto* grade = Under(root, "RedCircleGrade", {200, 560}, {110, 110});
    grade->AddComponent<engine::Image>()->color = Color{0.85f, 0.2f, 0.2f, 1};
    popup->redCircleGrade = grade;
    // A child of the circle, so hiding the circle hides the grade too.
    popup->gradeText = TextAt(*grade, "Grade", "", {0, 0}, {110, 110}, 56);
    popup->lights = ImageAt(root, "Lights", {0, 400}, {560, 200}, Color{1, 0.95f, 0.6f, 0.4f});
    popup->lights->sprite = Sprite("Lights");
    popup->starOn = Sprite("StarOn");
    // Has to be set before the loop below, which gives this sprite to all three stars.
    popup->starOff = Sprite("StarOff");
    engine::Ref<engine::Image>* stars[] = {&popup->star1, &popup->star2, &popup->star3};
    // The centres come out at -170, 0 and 170. The stars are made after the lights, so they lie
    // over them.
    for (int i = 0; i < 3; ++i) {
        // The fill reads the star's state; a sprite (on or off) replaces it where the art has one.
        auto* star = ImageAt(root, "Star" + std::to_string(i + 1), {-170.0f + 170.0f * i, 400}, {90, 90},
                             Color{1, 0.84f, 0.2f, 1});
        star->sprite = popup->starOff;
        *stars[i] = star;
    }
    // The goal box spans 56 to 284 and the objective row below it -80 to 40, so either can grow by
    // only a few units before they touch.
    auto* goal = Under(root, "GoalArea", {0, 170}, {800, 228});
    goal->AddComponent<engine::Image>()->color = Color{0.2f, 0.25f, 0.45f, 1};
    popup->goalScorePrefix = TextAt(*goal, "Prefix", "", {-300, 0}, {140, 140}, 80, kOrange);
    popup->goalScore = TextAt(*goal, "Goal", "", {60, 0}, {560, 120}, 52);
    auto* objective = Under(root, "ObjectiveRow", {0, -20}, {800, 120});
    popup->objective1Image = ImageAt(*objective, "Icon", {-320, 0}, {100, 100}, kWhite);
    popup->objective1Text = TextAt(*objective, "Objective", "", {60, 0}, {620, 110}, 40);
    // One sprite per mode, except belly rumble, which has a male and a female one.
    popup->modeBasicSprite = Sprite("ModeBasic");
    popup->modeAngerManagmentSprite = Sprite("ModeAngerManagement");
    popup->modeFirstToFinishSprite = Sprite("ModeFirstToFinish");
    popup->modeNoWhereToRunSprite = Sprite("ModeNowhereToRun");
    popup->modeBellyRumbleSpriteMale = Sprite("ModeBellyRumbleMale");
    popup->modeBellyRumbleSpriteFemale = Sprite("ModeBellyRumbleFemale");
    popup->modeRiotSprite = Sprite("ModeRiot");
    popup->bottomPart = Under(root, "BottomPart", {0, -300}, {800, 200});
    // Pressable once the slide-in has ended.
    popup->startButton = ButtonAt(root, "Play", "PLAY", {0, -500}, {420, 130}, kGreen, *popup, "OnClickHandlerStart");
    popup->closeButton =
        ButtonAt(root, "Close", "X", {400, 615}, {90, 90}, kGrey, *popup, "OnClickHandlerClosePreLevel");
    // Both are switched off only after they are stored, so the view already holds what it needs to
    // enable them.
    popup->startButton->interactable = false;
    popup->closeButton->interactable = false;
    // The animator PopupRoot added, handed to the view so that it can drive the clips itself.
    popup->animator = root.GetComponent<engine::Animator>();
    return popup;
}

// Unlike the popups, this creates its own object under a canvas instead of filling a root, so it
// isn't among the registered templates. Its far position hides it, not its animator: "Idle" is
// simply the resting state.
ModalBoosterNotification* LevelPopupLayouts::BuildBoosterNotification(SceneObject& canvas) {
    // Out of sight until it plays: showing it moves it to the canvas's centre.
    auto* o = Under(canvas, "BoosterNotification", {0, 5000}, {300, 300});
    using P = engine::AnimatorControllerParameter;
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    // A single trigger plays the whole notification, lasting notificationSeconds; the end event
    // fires just before the return to "Idle". The view is on the animator's own object and no
    // separate relay is added.
    auto controller = std::make_shared<engine::AnimatorController>(
        "BoosterNotification", std::vector<P>{{.name = "AnimationOut"}},
        std::vector<engine::AnimatorState>{idle, Clip("Notify", notificationSeconds, "AnimaOutFinish", "Idle")}, "Idle",
        std::vector<engine::AnimatorStateTransition>{OnTrigger("AnimationOut", "Notify")});
    auto* animator = o->AddComponent<engine::Animator>(controller);
    auto* view = o->AddComponent<ModalBoosterNotification>();
    view->iconImage = ImageAt(*o, "Icon", {0, 0}, {260, 260}, kWhite);
    view->iconDusko = Sprite("DuskoIcon");
    view->iconQuilly = Sprite("VossaIcon");
    view->anim = animator;
    return view;
}

// Paths that already have a template are skipped, so the order of these lines doesn't matter and
// repeated calls add nothing. A new popup needs its builder listed here as well as its path.
void LevelPopupLayouts::RegisterTemplates() {
    Register(revivePath, "ReviveScreen", &BuildRevive);
    Register(prelevelBoosterPath, "PrelevelBooster", &BuildPrelevelBooster);
    Register(outOfLivesPath, "OutOfLivesPopup", &BuildOutOfLives);
    Register(getMoreLivesPath, "GetMoreLivesPopup", &BuildGetMoreLives);
    Register(askForLivesPath, "AskForLivesPopup", &BuildAskForLives);
    Register(livesFullPath, "NotificationMaxEnergyPopup", &BuildLivesFull);
    Register(preLevelPath, "PreLevelPopup", &BuildPreLevel);
    Register(pausePanelPath, "PausePanel", &BuildPausePanel);
    Register(bigCountdownPath, "BigCountdown", &BuildBigCountdown);
}

}  // namespace Zintar
