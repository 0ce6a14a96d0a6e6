#include "vexa/monetization/VexaAdDebugViews.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "vexa/ads/IVexaBanners.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

namespace {

// Searching by type before creating keeps one object per type without a static pointer that could
// outlive the scene. The name is used only for a new object; an existing one is found whatever it
// is called.
template <class T>
T* FindOrCreate(const char* name) {
    if (auto found = engine::FindObjectsOfType<T>(true); !found.empty()) return found.front();
    engine::SceneObject* object = engine::SceneObject::Create(name);
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<T>();
}

// A child with a rectangle spanning that part of its parent (fractions of its size).
engine::SceneObject* Part(engine::SceneObject& parent, const std::string& name, engine::Vector2 min, engine::Vector2 max) {
    engine::SceneObject* child = engine::SceneObject::Create(name, &parent.transform());
    auto* rect = child->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    // With no size delta the anchors alone set the size: {0.1, 0.25} to {0.9, 0.75} covers 80% of
    // the parent's width and half its height.
    rect->SetSizeDelta({0, 0});
    return child;
}

// Turns the owner itself into the canvas and returns it, so the parts become its direct children.
// The size is read from the screen once, at creation.
engine::SceneObject* Canvas(engine::SceneObject& owner) {
    owner.AddComponent<VexaSdkView>();
    owner.AddComponent<engine::Canvas>();
    owner.AddComponent<engine::RectTransform>()->SetSizeDelta(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    return &owner;
}

// The caption is also the object's name, which is what ButtonNamed searches for; changing a
// caption changes the lookup key too.
engine::Button* AddButton(engine::SceneObject& parent, const std::string& caption, engine::Vector2 min,
                          engine::Vector2 max) {
    engine::SceneObject* object = Part(parent, caption, min, max);
    object->AddComponent<engine::Image>()->color = engine::Color{0.85f, 0.85f, 0.85f, 1};
    engine::SceneObject* label = Part(*object, "Text", {0, 0}, {1, 1});
    label->AddComponent<engine::Text>()->text = caption;
    return object->AddComponent<engine::Button>();
}

// Null without a set-up manager or a banners service; callers then leave the banners alone.
std::shared_ptr<IVexaBanners> Banners() {
    VexaMgr* mgr = VexaMgr::Existing();
    if (mgr == nullptr || !mgr->IsSetUp()) return nullptr;
    return std::dynamic_pointer_cast<IVexaBanners>(mgr->GetService(IVexaBanners::ClassName, "", false));
}

void TellHub(const char* message, const std::string& text = "") {
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->HandleMessage(message, text);
}

}  // namespace

// --- Locations ---

VexaLocationDebugButtons* VexaLocationDebugButtons::Instance() {
    return FindOrCreate<VexaLocationDebugButtons>(ObjectName);
}

// Unlike Instance, creates nothing: null means that no box has been made yet.
VexaLocationDebugButtons* VexaLocationDebugButtons::Existing() {
    auto found = engine::FindObjectsOfType<VexaLocationDebugButtons>(true);
    return found.empty() ? nullptr : found.front();
}

void VexaLocationDebugButtons::OnCreate() {
    engine::SceneObject* root = Canvas(sceneObject());
    engine::SceneObject* panel = Part(*root, "Box", {0.1f, 0.25f}, {0.9f, 0.75f});
    panel->AddComponent<engine::Image>()->color = engine::Color{0.2f, 0.2f, 0.2f, 0.9f};
    caption_ = Part(*panel, "LocationName", {0.05f, 0.5f}, {0.95f, 0.9f})->AddComponent<engine::Text>();
    close_ = AddButton(*panel, "Close", {0.3f, 0.1f}, {0.7f, 0.35f});
    engine::Ref<VexaLocationDebugButtons> self(this);
    close_.Get()->onClick.AddListener([self] {
        if (VexaLocationDebugButtons* buttons = self.Get()) buttons->Close();
    });
    // Only the panel is switched off, not the view's own object. It is a child, so showing and
    // hiding leaves the component itself active.
    panel->SetActive(false);
    panel_ = panel;
}

std::string VexaLocationDebugButtons::Message(const std::string& location) {
    return "{ \"location\":\"" + location + "\", \"attributes\": 2 }";
}

void VexaLocationDebugButtons::Show(const std::string& location) {
    // One box at a time: the location it showed is closed first, so its waiting show ends.
    if (visible_) Close();
    if (engine::Camera* camera = engine::Camera::main()) transform().SetPosition(camera->transform().position());
    location_ = location;
    visible_ = true;
    if (engine::Text* caption = caption_.Get()) caption->text = location;
    if (engine::SceneObject* panel = panel_.Get()) panel->SetActive(true);
    bannersWereActive_ = false;
    if (auto banners = Banners()) {
        // Remembers whether the banners were up, so that Hide restores only what this box took
        // away and does not show banners the game had hidden.
        bannersWereActive_ = banners->IsActive();
        if (bannersWereActive_) banners->Hide();
    }
    // Sent last, so a listener that reacts by closing the box finds the name, the flags and the
    // panel already in place.
    TellHub("OnShown", Message(location));
}

// Sends the report even when no box is up, which is why Show tests visible_ first. Hide keeps
// location_, so the message can still name the location; the banners are back before the hub hears
// of the close.
void VexaLocationDebugButtons::Close() {
    Hide();
    TellHub("OnClosed", Message(location_));
}

void VexaLocationDebugButtons::Hide() {
    visible_ = false;
    if (engine::SceneObject* panel = panel_.Get()) panel->SetActive(false);
    if (bannersWereActive_) {
        // Cleared before the banners are shown, so a second Hide does not show them again.
        bannersWereActive_ = false;
        if (auto banners = Banners()) banners->Show();
    }
}

// --- Rewarded ads ---

VexaRewardedAdsButtons* VexaRewardedAdsButtons::Instance() { return FindOrCreate<VexaRewardedAdsButtons>(ObjectName); }

VexaRewardedAdsButtons* VexaRewardedAdsButtons::Existing() {
    auto found = engine::FindObjectsOfType<VexaRewardedAdsButtons>(true);
    return found.empty() ? nullptr : found.front();
}

void VexaRewardedAdsButtons::OnCreate() {
    engine::SceneObject* root = Canvas(sceneObject());
    engine::SceneObject* panel = Part(*root, "Panel", {0.05f, 0.05f}, {0.95f, 0.95f});
    panel->AddComponent<engine::Image>()->color = engine::Color{0.1f, 0.1f, 0.1f, 0.9f};
    Part(*panel, "Caption", {0.05f, 0.85f}, {0.95f, 0.95f})->AddComponent<engine::Text>()->text = Caption;
    engine::Button* toggle = AddButton(*panel, "AdIsReady", {0.05f, 0.72f}, {0.45f, 0.82f});
    engine::Ref<VexaRewardedAdsButtons> self(this);
    // Only flips the flag that AdIsReady() returns; the hub is not told.
    toggle->onClick.AddListener([self] {
        if (VexaRewardedAdsButtons* buttons = self.Get()) buttons->adIsReady_ = !buttons->adIsReady_;
    });
    struct Step {
        const char* caption;
        const char* message;
        float top;
    };
    // The captions double as keys: the loop below compares them with "X" and "Close" to choose
    // position and behaviour. The tops leave gaps between buttons 0.1 high: "Will Show" fills 0.52
    // to 0.62 and "Should Reward" 0.38 to 0.48.
    const Step steps[] = {{"X", "OnRewardedAdDidClose", 0.82f},
                          {"Will Show", "OnRewardedAdWillShow", 0.62f},
                          {"Should Reward", "OnRewardedAdShouldReward", 0.48f},
                          {"Should Not Reward", "OnRewardedAdShouldNotReward", 0.34f},
                          {"Close", "OnRewardedAdDidClose", 0.2f}};
    for (const Step& step : steps) {
        const bool corner = std::string(step.caption) == "X";
        engine::Button* button = corner ? AddButton(*panel, step.caption, {0.85f, 0.72f}, {0.95f, 0.82f})
                                        : AddButton(*panel, step.caption, {0.3f, step.top - 0.1f}, {0.7f, step.top});
        // Copied into a string that the handler captures by value, since the handler runs long
        // after this loop has ended.
        const std::string message = step.message;
        const bool ends = corner || std::string(step.caption) == "Close";
        const bool closesAtOnce = corner;
        button->onClick.AddListener([self, message, ends, closesAtOnce] {
            VexaRewardedAdsButtons* buttons = self.Get();
            if (buttons == nullptr) return;
            // Noted before anything is sent, so a later "X" knows that a result is already out and
            // does not add a second, contradicting one.
            if (message == "OnRewardedAdShouldReward" || message == "OnRewardedAdShouldNotReward")
                buttons->resultSent_ = true;
            // "X" closes at once: a video closed before its result earns nothing.
            if (closesAtOnce && !buttons->resultSent_) buttons->Send("OnRewardedAdShouldNotReward");
            // Cleared before the message goes out, so whoever reacts to the close already sees the
            // video as ended. The panel stays up here; OnClosedWithResult hides it once the hub
            // has both the close and the result.
            if (ends) buttons->adIsPlaying_ = false;
            buttons->Send(message.c_str());
        });
    }
    panel->SetActive(false);
    panel_ = panel;
}

void VexaRewardedAdsButtons::OnDestroyed() { StopListening(); }

// Compares object names, which AddButton sets to the captions, and returns the first match or
// null. "AdIsReady" can be found this way as well.
engine::Button* VexaRewardedAdsButtons::ButtonNamed(const std::string& caption) const {
    for (engine::Button* button : GetComponentsInChildren<engine::Button>(true))
        if (button->name() == caption) return button;
    return nullptr;
}

void VexaRewardedAdsButtons::Send(const char* message) { TellHub(message); }

void VexaRewardedAdsButtons::Show() {
    visible_ = true;
    // Forgets the previous video's result; otherwise "X" would take it for this one's and send no
    // "not rewarded" message.
    resultSent_ = false;
    adIsPlaying_ = true;
    if (engine::SceneObject* panel = panel_.Get()) panel->SetActive(true);
    // An id of 0 stands for "not listening". A second Show before the result arrives keeps the
    // listener it has, so one close is not handled twice.
    if (closedListener_ == 0) {
        if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
            engine::Ref<VexaRewardedAdsButtons> self(this);
            closedListener_ = hub->onRewardedAdDidClosedWithResultEvent.Add([self](bool rewarded) {
                if (VexaRewardedAdsButtons* buttons = self.Get()) buttons->OnClosedWithResult(rewarded);
            });
        }
    }
    // Undone in OnClosedWithResult, not in Hide, so touches stay blocked until the hub reports the
    // result.
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->BlockTouches();
}

void VexaRewardedAdsButtons::StopListening() {
    if (closedListener_ == 0) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->onRewardedAdDidClosedWithResultEvent.Remove(closedListener_);
    closedListener_ = 0;
}

void VexaRewardedAdsButtons::OnClosedWithResult(bool rewarded) {
    engine::Debug::Log(std::string("Rewarded:") + (rewarded ? "True" : "False"));
    // The listener lasts for one video: it is removed here and the next Show adds a new one.
    StopListening();
    Hide();
    adIsPlaying_ = false;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->UnblockTouches();
}

// Only takes the panel away. The listener, the playing flag and the touch block are ended by
// OnClosedWithResult, so calling this alone does not finish a video.
void VexaRewardedAdsButtons::Hide() {
    visible_ = false;
    if (engine::SceneObject* panel = panel_.Get()) panel->SetActive(false);
}

// --- Banner ---

VexaDebugBanner* VexaDebugBanner::Instance() { return FindOrCreate<VexaDebugBanner>(ObjectName); }

void VexaDebugBanner::OnCreate() {
    engine::SceneObject* root = Canvas(sceneObject());
    // Converts points to pixels at 160 dpi per point, then to a share of the screen height. At 320
    // dpi and 2000 pixels, 50 points are 100 pixels, a fraction of 0.05. A screen that reports no
    // height gets a tenth instead of a division by zero.
    const float fraction = engine::Screen::height() > 0
                               ? HeightPoints * engine::Screen::dpi() / 160.0f / static_cast<float>(engine::Screen::height())
                               : 0.1f;
    engine::SceneObject* bar = Part(*root, "Banner", {0, 0}, {1, fraction});
    bar->AddComponent<engine::Image>()->color = engine::Color{0.9f, 0.8f, 0.2f, 1};
    Part(*bar, "Text", {0, 0}, {1, 1})->AddComponent<engine::Text>()->text = "Banner";
    bar->SetActive(false);
    bar_ = bar;
}

// The flag is stored even if the bar object is gone, so IsVisible reports the last request, not
// what is drawn.
void VexaDebugBanner::SetVisible(bool visible) {
    visible_ = visible;
    if (engine::SceneObject* bar = bar_.Get()) bar->SetActive(visible);
}

}  // namespace Zintar::Plugins::Vexa
