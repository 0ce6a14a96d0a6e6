/*
 * Turns named messages from the native SDK into typed events and questions for the game. A table
 * maps each message name to a handler that reads the payload, mostly JSON, and raises or asks the
 * matching member of the hub. Object messages reach the whole table, while the static synchronous
 * entry points find internal entries only and use a hub that already exists, never creating one.
 * Between messages the hub remembers who holds the music paused, how far a rewarded ad has come,
 * and which cameras and canvases it switched off. OnUpdate has to keep running while touches are
 * blocked, because it extends the block to newly loaded scenes.
 */
#include "vexa/core/VexaEventSystem.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <functional>

#include "platform/store/Purchasing.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/native/JavaBridge.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa {

// One entry of the message table. The hub is passed to run as an argument because the table is
// shared and can be built before a hub exists.
struct VexaEventSystem::Handler {
    // Reached by the synchronous and direct-with-return paths too.
    bool internal = true;
    // No value means there is no text to hand back, which is what entries made with Do give.
    std::function<std::optional<std::string>(VexaEventSystem&, const std::string&)> run;
};

namespace {

// Kept outside the component so that the static entry points can use it and it outlives a single
// hub. ResetForTests takes lock first and callbacksLock inside it; code that needs both should
// keep that order.
struct HubState {
    std::mutex lock;
    engine::Ref<VexaEventSystem> instance;
    // Once true, Instance() answers null instead of creating a hub during shutdown. The
    // synchronous entry points do not look at it; they go by the instance reference alone.
    std::atomic<bool> quitting{false};
    std::mutex callbacksLock;
    // A name can stay here with an empty list after its last callback is removed; that counts as
    // having no callback.
    std::map<std::string, std::vector<VexaEventSystem::NativeCallback>> callbacks;
    // The last clip loaded and, below, the path it came from. They change together, so equal paths
    // mean the clip can be reused.
    std::shared_ptr<const engine::AudioClip> soundClip;
    std::string soundPath;
    std::atomic<VexaEventSystem::PermissionsReceiver> permissions{nullptr};
};

// Created on the first call, so it is ready whichever entry point runs first.
HubState& State() {
    static HubState state;
    return state;
}

bool DebugMode() {
    VexaMgr* mgr = VexaMgr::Existing();
    return mgr != nullptr && mgr->DebugMode();
}

// Null until the manager exists and is set up. Life cycle messages that come earlier are therefore
// dropped by LifeCycleCall, and OnResumed reads them as ALCRS_NONE.
std::shared_ptr<IVexaAppLifeCycleManager> LifeCycle() {
    VexaMgr* mgr = VexaMgr::Existing();
    return mgr != nullptr && mgr->IsSetUp() ? mgr->GetAppLifecycleManager() : nullptr;
}

// The payload as a JSON object; else logged, and the handler goes on with its defaults.
nlohmann::json Parse(const std::string& text) {
    // An array or a bare number is valid JSON but has no named members, so it counts as a failure
    // too. The empty object returned then makes every later lookup miss.
    auto parsed = engine::OutsideJson::TryParse(text);
    if (parsed && parsed->is_object()) return *parsed;
    engine::Debug::LogError("Didn't manage to convert from json string " + text);
    return nlohmann::json::object();
}

// A missing key and a value of another type both give none; nothing is converted. With {"amount":
// 5} this answers none for amount, with {"amount": "5"} it answers 5 as text.
std::optional<std::string> Text(const nlohmann::json& doc, const char* key) {
    auto found = doc.find(key);
    if (found == doc.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Accepts whole JSON numbers only: 3 is read, while 3.0 and "3" give none.
std::optional<std::int64_t> Integer(const nlohmann::json& doc, const char* key) {
    auto found = doc.find(key);
    if (found == doc.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

// The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
// char can hold with non-ASCII text.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Location {
    std::string location;
    std::int64_t attributes;
};

// Always yields a location. {"location":"sessionStart"} gives sessionStart with attributes 0, and
// unreadable text gives ErrorLocation with 0, so listeners are still told.
Location ReadLocation(const std::string& text) {
    nlohmann::json doc = Parse(text);
    return {Text(doc, "location").value_or("ErrorLocation"), Integer(doc, "attributes").value_or(0)};
}

void LogDebugPayload(const char* name, const std::string& text) {
    if (DebugMode()) engine::Debug::Log(std::string("VexaEventSystem::") + name + " " + text);
}

// A store offer (one member: productId) or a virtual-currency offer (itemId, amount, currencyId).
struct Offer {
    // Tells which of the other fields are filled: productId when true, the remaining three when
    // false.
    bool store = true;
    std::string productId, itemId, currencyId;
    int amount = 0;
};

// Shared by OnIsReadyForSale and OnPurchase, which differ only in the prefix of the last log line.
// An offer is returned complete or not at all, so callers need not check single fields.
std::optional<Offer> ReadOffer(const std::string& text, const char* failurePrefix) {
    nlohmann::json doc = Parse(text);
    Offer offer;
    // The member count alone picks the kind. {"productId":"p1"} is a store offer; an object with
    // itemId, amount and currencyId is a currency offer. Text that did not parse arrives as an
    // empty object, so it takes the currency branch and fails there.
    offer.store = doc.size() == 1;
    bool ok = false;
    if (offer.store) {
        auto product = Text(doc, "productId");
        if (product) offer.productId = *product;
        ok = product.has_value();
        if (!ok) engine::Debug::LogError("VexaEventSystem:: OnIsReadyForSale, could not parse productId for store sale.");
    } else {
        auto item = Text(doc, "itemId");
        auto currency = Text(doc, "currencyId");
        // The amount travels as text, so a JSON number here is refused by Text.
        auto amount = Text(doc, "amount");
        int value = 0;
        bool amountOk = false;
        if (amount) {
            const char* begin = amount->data();
            const char* end = begin + amount->size();
            auto [ptr, ec] = std::from_chars(begin, end, value);
            // from_chars stops at the first character it cannot use, so the end check demands that
            // the whole text is the number. "12" passes; "12x", " 12", an empty text and a value
            // too large for int do not.
            amountOk = ec == std::errc() && ptr == end;
        }
        ok = item && currency && amountOk;
        if (ok) {
            offer.itemId = *item;
            offer.currencyId = *currency;
            offer.amount = value;
        } else {
            engine::Debug::LogError(
                "VexaEventSystem:: OnIsReadyForSale, could not parse itemId, amount or currencyId for vc sale.");
        }
    }
    if (!ok) {
        engine::Debug::LogError(std::string(failurePrefix) + text);
        return std::nullopt;
    }
    return offer;
}

using H = VexaEventSystem::Handler;
using Result = std::optional<std::string>;

// Adapts a handler that has nothing to answer to the table's signature. Entries are internal
// unless the caller passes false.
template <class F>
H Do(F f, bool internal = true) {
    return H{internal, [f](VexaEventSystem& hub, const std::string& text) -> Result {
                 f(hub, text);
                 return std::nullopt;
             }};
}

void LogNative(const std::string& name) { engine::Debug::Log("NATIVE CALL " + name); }

// The local shared pointer keeps the manager alive for the length of the call.
void LifeCycleCall(void (IVexaAppLifeCycleManager::*call)()) {
    if (auto alc = LifeCycle()) (alc.get()->*call)();
}

// Built once on first use and not changed afterwards, so lookups need no lock and pointers to
// entries stay valid. Names are case-sensitive and follow no single style: onResumed and
// OnResumeEvent are different messages.
const std::map<std::string, H>& Handlers() {
    static const std::map<std::string, H> handlers = [] {
        std::map<std::string, H> h;
        // SDK state and configuration.
        h["OnVexaReady"] = Do([](VexaEventSystem& hub, const std::string&) { hub.OnVexaReady(); }, false);
        // One message raises two events, so a listener on both is called twice.
        h["OnConfigurationReady"] = Do([](VexaEventSystem& hub, const std::string&) {
            hub.onConfigurationReady.Raise();
            hub.OnGLDReady.Raise();
        });
        h["OnConfigurationLoaded"] = Do([](VexaEventSystem& hub, const std::string&) { hub.onConfigurationLoaded.Raise(); });
        // Raises onConfigurationLoadedEvent, which is a different member from the
        // onConfigurationLoaded raised by the entry above.
        h["OnLocMgrConfigurationLoaded"] = Do([](VexaEventSystem& hub, const std::string&) {
            if (DebugMode()) engine::Debug::Log("VexaEventSystem::OnLocMgrConfigurationLoaded");
            hub.onConfigurationLoadedEvent.Raise();
        });
        // An empty payload, a missing key and an unknown word all leave NONE. The word is compared
        // in lower case, so "Any" gives ANY.
        h["OnRemoteConsentModeReady"] = Do([](VexaEventSystem& hub, const std::string& text) {
            ConsentFormType type = ConsentFormType::NONE;
            if (!text.empty()) {
                const std::string mode = Lower(Text(Parse(text), "consentFormType").value_or(""));
                if (mode == "any") type = ConsentFormType::ANY;
                if (mode == "no_purchase") type = ConsentFormType::NO_PURCHASE;
            }
            if (!hub.OnRemoteConsentModeReadyEvent.HasListeners()) {
                engine::Debug::Log("VexaEventSystem::OnRemoteConsentModeReadyEvent is null");
                return;
            }
            hub.OnRemoteConsentModeReadyEvent.Raise(type);
        });
        h["OnRequestEngagementComplete"] = Do([](VexaEventSystem& hub, const std::string& text) {
            // Tested before parsing, so a message nobody listens for costs no parse and logs no
            // parse error.
            if (!hub.OnRequestEngagementCompleteEvent.HasListeners()) return;
            nlohmann::json doc = Parse(text);
            // Stays empty when the key is missing or is not an object, so listeners can tell that
            // from an empty object.
            std::optional<nlohmann::json> parameters;
            auto found = doc.find("parameters");
            if (found != doc.end() && found->is_object()) parameters = *found;
            hub.OnRequestEngagementCompleteEvent.Raise(Text(doc, "decisionPoint").value_or(""), parameters);
        });

        // App life cycle.
        h["OnResumeEvent"] = Do([](VexaEventSystem& hub, const std::string& text) {
            // The state's number or its name.
            int value = 0;
            // from_chars leaves value untouched when the text is not a number, so a name arrives
            // at the loop with 0. The text "2" gives 2 here, and a name gets its number from the
            // loop.
            std::from_chars(text.data(), text.data() + text.size(), value);
            for (int i = 0; i <= 3; ++i) {
                if (text == ToString(static_cast<AppLifeCycleResumeState>(i))) value = i;
            }
            // Keeps the cast below within the four known states: "7" and an unknown name both
            // become 0.
            if (value < 0 || value > 3) value = 0;
            hub.OnResumeEvent(static_cast<AppLifeCycleResumeState>(value));
        });
        // Not internal, like onResumed below: the synchronous entry points do not find these
        // names, while an object message does.
        h["onPaused"] = Do([](VexaEventSystem&, const std::string&) { LifeCycleCall(&IVexaAppLifeCycleManager::OnPaused); }, false);
        h["onResumed"] = Do([](VexaEventSystem& hub, const std::string&) { hub.OnResumed(); }, false);
        h["onStart"] = Do([](VexaEventSystem&, const std::string&) { LifeCycleCall(&IVexaAppLifeCycleManager::OnStart); });
        h["onStop"] = Do([](VexaEventSystem&, const std::string&) { LifeCycleCall(&IVexaAppLifeCycleManager::OnStop); });
        h["applicationWillResignActive"] = Do([](VexaEventSystem&, const std::string&) {
            LogNative("applicationWillResignActive");
            LifeCycleCall(&IVexaAppLifeCycleManager::ApplicationWillResignActive);
        });
        // Ends in OnPaused, the same call that the onPaused message makes, rather than in the
        // interface's ApplicationDidEnterBackground.
        h["applicationDidEnterBackground"] = Do([](VexaEventSystem&, const std::string&) {
            LogNative("applicationDidEnterBackground");
            LifeCycleCall(&IVexaAppLifeCycleManager::OnPaused);
        });
        // Shares OnResumed with the onResumed and OnNativeAndroidResume messages, so a platform
        // that sends two of them for one return asks the manager twice.
        h["applicationDidBecomeActive"] = Do([](VexaEventSystem& hub, const std::string&) {
            LogNative("applicationDidBecomeActive");
            hub.OnResumed();
        });
        // These names are in the table so that the message is found and logged; they change
        // nothing in the hub or the manager.
        for (const char* name : {"applicationWillEnterForeground", "applicationDidFinishLaunching",
                                 "willFinishLaunchingWithOptions", "didFinishLaunchingWithOptions",
                                 "OnNativeAndroidBackPressed"}) {
            const std::string copy = name;
            h[name] = Do([copy](VexaEventSystem&, const std::string&) { LogNative(copy); });
        }
        h["OnNativeAndroidStart"] = Do([](VexaEventSystem&, const std::string&) {
            LogNative("OnNativeAndroidStart");
            LifeCycleCall(&IVexaAppLifeCycleManager::OnStart);
        });
        h["OnNativeAndroidStop"] = Do([](VexaEventSystem&, const std::string&) {
            LogNative("OnNativeAndroidStop");
            LifeCycleCall(&IVexaAppLifeCycleManager::OnStop);
        });
        h["OnNativeAndroidResume"] = Do([](VexaEventSystem& hub, const std::string&) {
            LogNative("OnNativeAndroidResume");
            hub.OnResumed();
        });
        h["OnNativeAndroidDestroy"] = Do([](VexaEventSystem&, const std::string&) {
            LogNative("OnNativeAndroidDestroy");
            // From here on Instance() answers null. The existing hub stays referenced, so
            // synchronous messages can still reach it.
            State().quitting = true;
        });

        // Advertisement locations.
        h["OnLocationLoaded"] = Do([](VexaEventSystem& hub, const std::string& text) {
            LogDebugPayload("OnLocationLoaded", text);
            Location l = ReadLocation(text);
            hub.onLocationLoadedEvent.Raise(l.location, l.attributes);
        });
        h["OnLocationFailed"] = Do([](VexaEventSystem& hub, const std::string& text) {
            LogDebugPayload("OnLocationFailed", text);
            nlohmann::json doc = Parse(text);
            // Missing values become empty text here, not the ErrorLocation that ReadLocation
            // supplies.
            hub.onLocationFailedEvent.Raise(Text(doc, "location").value_or(""), Text(doc, "vexaError").value_or(""));
        });
        h["OnShown"] = Do([](VexaEventSystem& hub, const std::string& text) {
            LogDebugPayload("OnShown", text);
            Location l = ReadLocation(text);
            // Blocks before raising, so listeners of the shown event already run with the game's
            // input off.
            hub.BlockTouches();
            hub.onShownEvent.Raise(l.location, l.attributes);
        });
        h["OnShownFailed"] = Do([](VexaEventSystem& hub, const std::string& text) {
            LogDebugPayload("OnShownFailed", text);
            Location l = ReadLocation(text);
            // Gives up the pause held under the location manager's name, so that it does not
            // outlast a view that failed to appear.
            hub.PauseGameMusicEventNotification(l.attributes, false, VexaEventSystem::LocMgrCaller);
            hub.onShownFailedEvent.Raise(l.location, l.attributes);
        });
        h["OnClosed"] = Do([](VexaEventSystem& hub, const std::string& text) {
            LogDebugPayload("OnClosed", text);
            Location l = ReadLocation(text);
            // Input and music are released before listeners hear of the close. A listener that
            // shows another location at once then keeps its new block, since nothing after the
            // event undoes it.
            hub.UnblockTouches();
            hub.PauseGameMusicEventNotification(l.attributes, false, VexaEventSystem::LocMgrCaller);
            hub.onClosedEvent.Raise(l.location, l.attributes);
        });

        // Rewarded ads.
        h["OnRewardedAdIsReady"] = Do([](VexaEventSystem& hub, const std::string&) { hub.onRewardedAdIsReadyEvent.Raise(); });
        h["OnRewardedAdIsNotReady"] =
            Do([](VexaEventSystem& hub, const std::string&) { hub.onRewardedAdIsNotReadyEvent.Raise(); });
        h["OnRewardedAdWillShow"] = Do([](VexaEventSystem& hub, const std::string&) { hub.RewardedAdWillShow(); });
        h["OnRewardedAdDidClose"] = Do([](VexaEventSystem& hub, const std::string&) { hub.RewardedAdDidClose(); });
        // Both results go through RewardedAdResult, which joins them with the close message in
        // whichever order they come.
        h["OnRewardedAdShouldReward"] = Do([](VexaEventSystem& hub, const std::string&) { hub.RewardedAdResult(true); });
        h["OnRewardedAdShouldNotReward"] =
            Do([](VexaEventSystem& hub, const std::string&) { hub.RewardedAdResult(false); });
        h["OnRewardedAdDidCloseWithResult"] = Do([](VexaEventSystem& hub, const std::string&) { hub.RewardedAdFinish(); });

        // Banners.
        using BannerEvent = VexaEvent<> VexaEventSystem::*;
        // The banner messages differ only in the event they raise, so a list of member pointers
        // builds their entries.
        const std::pair<const char*, BannerEvent> banners[] = {
            {"onBannerShown", &VexaEventSystem::onBannerShownEvent},
            {"onBannerFailed", &VexaEventSystem::onBannerFailedEvent},
            {"onBannerConfigurationUpdate", &VexaEventSystem::onBannerConfigurationUpdateEvent},
            {"onBannerWillDisplay", &VexaEventSystem::onBannerWillDisplayEvent},
            {"onBannerClose", &VexaEventSystem::onBannerCloseEvent},
            {"onBannerHidden", &VexaEventSystem::onBannerHiddenEvent},
        };
        for (const auto& [name, event] : banners) {
            // The std::string makes this compare characters; two const char pointers would compare
            // addresses.
            const bool failed = std::string(name) == "onBannerFailed";
            // Both values are captured by copy because the handler outlives this loop and its
            // local array.
            h[name] = Do([event, failed](VexaEventSystem& hub, const std::string&) {
                if (failed) engine::Debug::Log("VexaEventSystem: Banners failed !!");
                (hub.*event).Raise();
            });
        }

        // Splash, sound, animation.
        h["OnSplashAdded"] = Do([](VexaEventSystem& hub, const std::string&) {
            // The splash uses the same touch block as the locations but its own name for the
            // music, so a closing location does not release the splash's pause.
            hub.BlockTouches();
            hub.onSplashAdded.Raise();
            hub.PauseGameMusicEventNotification(0, true, VexaEventSystem::SplashCaller);
        });
        h["OnSplashRemoved"] = Do([](VexaEventSystem& hub, const std::string&) {
            hub.UnblockTouches();
            hub.onSplashRemoved.Raise();
            hub.PauseGameMusicEventNotification(0, false, VexaEventSystem::SplashCaller);
        });
        h["onPlaySound"] = Do([](VexaEventSystem& hub, const std::string& text) { hub.OnPlaySound(text); });
        h["onStartAnimationEnded"] =
            Do([](VexaEventSystem& hub, const std::string&) { hub.onStartAnimationEndedEvent.Raise(); });

        // Cross-device persistency and permissions.
        h["OnCDPStoreChange"] = Do([](VexaEventSystem& hub, const std::string& text) {
            // Parsed before the listener test, so a bad payload is logged even when nobody
            // listens.
            nlohmann::json doc = Parse(text);
            if (hub.OnCDPStoreChangeEvent.HasListeners()) {
                // Only 1 means an account change; any other number, or no reason at all, is
                // reported as a server change.
                const CDPReason reason =
                    Integer(doc, "reason").value_or(0) == 1 ? CDPReason::ACCOUNT_CHANGE : CDPReason::SERVER_CHANGE;
                hub.OnCDPStoreChangeEvent.Raise(Text(doc, "keysChanged").value_or(""), reason);
            }
            // Without listeners the cross-device persistency service would be
            // answered; that service is not part of this build.
        });
        h["OnCDPUpdate"] = Do([](VexaEventSystem& hub, const std::string& text) {
            if (!hub.OnCDPUpdateEvent.HasListeners()) return;
            hub.OnCDPUpdateEvent.Raise(Text(Parse(text), "keysChanged").value_or(""));
        });
        h["OnPermissionsRequestResult"] =
            Do([](VexaEventSystem& hub, const std::string& text) { hub.OnPermissionsRequestResult(text); });

        // Store and in-app offers asked by the native side.
        h["OnGetSceneName"] = H{true, [](VexaEventSystem& hub, const std::string&) -> Result {
                                    // Without a listener the caller gets no text at all, which
                                    // differs from an empty scene name. dump() escapes the name,
                                    // and throws if it is not valid UTF-8; the entry points with
                                    // return catch that.
                                    auto name = hub.onGetSceneName.Ask();
                                    if (!name) return std::nullopt;
                                    return nlohmann::json{{"sceneName", *name}}.dump();
                                }};
        h["OnGetPriceString"] = H{true, [](VexaEventSystem& hub, const std::string& text) -> Result {
                                      if (!hub.onGetPriceString.HasListeners()) return std::nullopt;
                                      auto price = hub.onGetPriceString.Ask(Text(Parse(text), "productId").value_or(""));
                                      if (!price) return std::nullopt;
                                      return nlohmann::json{{"priceString", *price}}.dump();
                                  }};
        h["OnGetCurrencyBalance"] =
            H{true, [](VexaEventSystem& hub, const std::string& text) -> Result {
                  if (!hub.onGetCurrencyBalance.HasListeners()) return std::nullopt;
                  auto balance = hub.onGetCurrencyBalance.Ask(Text(Parse(text), "currencyId").value_or(""));
                  if (!balance) return std::nullopt;
                  // The balance is sent as text: 250 becomes {"currencyBalance":"250"}.
                  return nlohmann::json{{"currencyBalance", std::to_string(*balance)}}.dump();
              }};
        h["OnIsReadyForSale"] =
            H{true, [](VexaEventSystem& hub, const std::string& text) -> Result {
                  auto offer = ReadOffer(text, "OnIsReadyForSale:: internal error: failed to parse action - ");
                  if (!offer) return std::nullopt;
                  // The offer's kind picks which of two questions is asked, so a listener on one
                  // never sees offers of the other kind.
                  std::optional<bool> ready =
                      offer->store ? hub.onIsReadyForStoreSale.Ask(offer->productId)
                                   : hub.onIsReadyForVCSale.Ask(offer->itemId, offer->amount, offer->currencyId);
                  // No listener means no answer, which is kept apart from the answer "False".
                  if (!ready) return std::nullopt;
                  // The result is the text "True" or "False", capitalised, not a JSON boolean.
                  return nlohmann::json{{"result", *ready ? "True" : "False"}}.dump();
              }};
        // Reads the same payload shapes as OnIsReadyForSale; an offer that cannot be read is
        // logged and raises nothing.
        h["OnPurchase"] = Do([](VexaEventSystem& hub, const std::string& text) {
            auto offer = ReadOffer(text, "OnPurchase:: internal error: failed to parse action - ");
            if (!offer) return;
            if (offer->store) {
                hub.onStorePurchase.Raise(offer->productId);
            } else {
                hub.onVCPurchase.Raise(offer->itemId, offer->amount, offer->currencyId);
            }
        });
        // Answers a bare number such as 1200, not a JSON object, and -1 when nobody supplies a
        // score.
        h["CallGetPlayerScore"] = H{false, [](VexaEventSystem& hub, const std::string&) -> Result {
                                        return std::to_string(hub.CallGetPlayerScore().value_or(-1));
                                    }};
        h["CallSocialSignOutEvent"] =
            Do([](VexaEventSystem& hub, const std::string&) { hub.CallSocialSignOutEvent(); }, false);
        return h;
    }();
    return handlers;
}

// Null stands both for an unknown name and for an entry that is not internal, so callers treat the
// two alike.
const H* FindInternal(const std::string& name) {
    auto found = Handlers().find(name);
    if (found == Handlers().end() || !found->second.internal) return nullptr;
    return &found->second;
}

// Holds a reference instead of a plain pointer because the hub can be destroyed before the frame
// ends.
engine::Routine RaiseResumeAtEndOfFrame(engine::Ref<VexaEventSystem> hub, AppLifeCycleResumeState state) {
    co_yield engine::WaitForEndOfFrame{};
    // Listeners are looked up again after the wait, since they may have changed since the routine
    // was started.
    if (VexaEventSystem* h = hub.Get(); h != nullptr && h->onResumeEvent.HasListeners()) h->onResumeEvent.Raise(state);
}

// The path is taken by value so that the routine owns it across the yield; the caller's string may
// be gone by then.
engine::Routine LoadSound(engine::Ref<VexaEventSystem> hub, std::string path) {
    co_yield nullptr;
    // The engine loads the clip of that local path (the device reads it as a "file://" URL).
    auto clip = engine::AudioResources::LoadClip(path);
    // A failed load leaves the earlier clip and path in place, so that sound can still be replayed
    // without loading.
    if (!clip) {
        engine::Debug::LogError("VexaEventSystem::onPlaySound: could not load " + path);
        co_return;
    }
    // Stored even when the hub has gone meanwhile, because the cache belongs to the shared state.
    State().soundClip = clip;
    State().soundPath = path;
    if (VexaEventSystem* h = hub.Get(); h != nullptr && h->onPlaySoundEvent.HasListeners()) h->onPlaySoundEvent.Raise(clip);
}

}  // namespace

// Tries the known hub, then one already in the scene, and creates one only when both fail. Callers
// must expect null once the application is quitting.
VexaEventSystem* VexaEventSystem::Instance() {
    HubState& state = State();
    if (state.quitting) return nullptr;
    // Held while AddComponent runs OnCreate on this same thread. OnCreate must therefore not take
    // this lock or call Instance(), as a std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(state.lock);
    if (VexaEventSystem* hub = state.instance.Get()) return hub;
    auto found = engine::FindObjectsOfType<VexaEventSystem>(true);
    if (found.size() > 1) {
        engine::Debug::LogError(
            "[VexaSingleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning "
            "the scene might fix it.");
    }
    if (!found.empty()) {
        state.instance = found.front();
        return found.front();
    }
    // VexaEventCallbackFromNative finds the object by this name, and the Java listener is
    // registered with it, so all three must use the same constant.
    engine::SceneObject* object = engine::SceneObject::Create(ObjectName);
    engine::DontDestroyOnLoad(object);
    // OnCreate makes it the instance.
    auto* hub = object->AddComponent<VexaEventSystem>();
    state.instance = hub;
    return hub;
}

// Forgets the hub without destroying its object; a test that leaves the object in the scene will
// have Instance() find it again.
void VexaEventSystem::ResetForTests() {
    HubState& state = State();
    std::lock_guard lock(state.lock);
    state.instance = nullptr;
    state.quitting = false;
    {
        std::lock_guard callbacks(state.callbacksLock);
        state.callbacks.clear();
    }
    state.soundClip.reset();
    state.soundPath.clear();
    state.permissions = nullptr;
}

// Keeps the first hub: a second one destroys its own object, so listeners already added to the
// first are not lost.
void VexaEventSystem::OnCreate() {
    HubState& state = State();
    VexaEventSystem* existing = state.instance.Get();
    if (existing != nullptr && existing != this) {
        engine::Destroy(&sceneObject());
        // A duplicate's removal must not count as the application's end, so the surviving hub
        // stays available through Instance().
        state.quitting = false;
        return;
    }
    engine::DontDestroyOnLoad(&sceneObject());
    state.instance = this;
}

// A duplicate removed by OnCreate leaves another live instance and so sets nothing. The null case
// covers a reference that no longer resolves by the time this runs.
void VexaEventSystem::OnDestroyed() {
    // Only the hub's own end means the application is going away.
    if (State().instance.Get() == this || State().instance.Get() == nullptr) State().quitting = true;
}

// Publishes every table name to the engine's object messages, so a new entry in Handlers() becomes
// reachable here without further work. Built once and shared by all instances.
const engine::MessageTable* VexaEventSystem::Messages() const {
    static const engine::MessageTable table = [] {
        engine::MessageTable t;
        for (const auto& [name, handler] : Handlers()) {
            const std::string copy = name;
            // The argument may hold a std::string or a C string; any other type, or none, is
            // delivered as empty text.
            t.AddInvoker(name, [copy](engine::Component& c, const std::any& arg) {
                std::string text;
                if (const auto* s = std::any_cast<std::string>(&arg)) text = *s;
                // Tests the stored pointer as well, because building a std::string from a null one
                // is undefined.
                if (const auto* p = std::any_cast<const char*>(&arg); p && *p) text = *p;
                static_cast<VexaEventSystem&>(c).HandleMessage(copy, text);
            });
        }
        return t;
    }();
    return &table;
}

std::optional<std::string> VexaEventSystem::Run(const Handler& handler, const std::string& text) {
    return handler.run(*this, text);
}

// Runs internal and other entries alike, ignores unknown names and drops the answer. An exception
// from a handler or listener passes on to the caller.
void VexaEventSystem::HandleMessage(const std::string& name, const std::string& text) {
    auto found = Handlers().find(name);
    if (found != Handlers().end()) Run(found->second, text);
}

void VexaEventSystem::OnVexaReady() { onVexaReady.Raise(); }

std::optional<std::int64_t> VexaEventSystem::CallGetPlayerScore() { return OnGetPlayerScore.Ask(); }

void VexaEventSystem::CallSocialSignOutEvent() { onSocialSignOut.Raise(); }
void VexaEventSystem::NotifyOnSocialAuthenticate(bool result) { onSocialAuthenticate.Raise(result); }
void VexaEventSystem::NotifyOnBillingInit(int result) { onBillingInit.Raise(result); }
void VexaEventSystem::NotifyOnBillingPurchased(const std::any& result) { onBillingPurchased.Raise(result); }
void VexaEventSystem::NotifyOnBillingPurchaseRestored(bool result) { onBillingPurchaseRestored.Raise(result); }

// Waits for the end of the frame before raising, whereas OnResumed raises at once. Without
// listeners now, no routine starts, so one added later in the frame does not hear of this resume.
void VexaEventSystem::OnResumeEvent(AppLifeCycleResumeState state) {
    engine::Debug::Log("VEXAEventSystem: OnResumeEvent - " + ToString(state));
    if (!onResumeEvent.HasListeners()) return;
    StartCoroutine(RaiseResumeAtEndOfFrame(engine::Ref<VexaEventSystem>(this), state));
}

void VexaEventSystem::OnResumed() {
    auto alc = LifeCycle();
    // The manager decides what kind of resume this is. ALCRS_NONE, also used when there is no
    // manager yet, is logged but not raised.
    const AppLifeCycleResumeState state = alc ? alc->OnResume() : AppLifeCycleResumeState::ALCRS_NONE;
    engine::Debug::Log("vexaService resume with state:" + ToString(state));
    if (state != AppLifeCycleResumeState::ALCRS_NONE) onResumeEvent.Raise(state);
}

// Keeps one pause flag per caller and resumes the music only when none is left. If A and B both
// pause, A's release raises nothing because B still holds, and B's release then raises false. The
// attributes argument is not used.
void VexaEventSystem::PauseGameMusicEventNotification(std::int64_t, bool pause, const std::string& caller) {
    if (VexaMgr* mgr = VexaMgr::Existing(); mgr != nullptr && mgr->IsSetUp()) {
        // While an SDK view covers the screen the request is dropped whole: the caller's flag
        // keeps its earlier value and nothing is raised.
        if (auto locations = mgr->GetLocationManagerService(); locations && locations->IsSdkViewVisible()) return;
    }
    musicPauses_[caller] = pause;
    if (DebugMode()) {
        for (const auto& [name, paused] : musicPauses_) {
            engine::Debug::Log("VexaEventSystem music pause " + name + ": " + (paused ? "true" : "false"));
        }
    }
    const bool held = std::any_of(musicPauses_.begin(), musicPauses_.end(), [](const auto& e) { return e.second; });
    // Every pause is passed on, even when the music is already held, so listeners have to accept
    // repeated values.
    if (pause || !held) pauseGameMusicEvent.Raise(pause);
}

void VexaEventSystem::RewardedAdWillShow() {
    // Clears what an earlier ad left behind, so an old close or result cannot complete this one.
    rewardClosed_ = rewardGotResult_ = rewardRewarded_ = false;
    rewardDidShow_ = true;
    onRewardedAdWillShowEvent.Raise();
}

void VexaEventSystem::RewardedAdDidClose() {
    rewardClosed_ = true;
    // Comes before the finish step so that the music request is made before listeners learn the
    // ad's result.
    PauseGameMusicEventNotification(0, false, RewardedAdsCaller);
    TryFinishRewarded();
}

void VexaEventSystem::RewardedAdResult(bool rewarded) {
    rewardGotResult_ = true;
    rewardRewarded_ = rewarded;
    TryFinishRewarded();
}

// Waits for both the close and the result, whichever comes first. If the result true arrives
// first, this logs that the close is missing; the close then calls it again and listeners get
// true.
void VexaEventSystem::TryFinishRewarded() {
    if (!rewardClosed_) {
        engine::Debug::Log("VexaEventSystem::OnRewardedAdDidCloseWithResult did not get close yet.");
        return;
    }
    if (!rewardGotResult_) {
        engine::Debug::Log("VexaEventSystem::OnRewardedAdDidCloseWithResult did not get result yet.");
        return;
    }
    // Copied and reset before raising, so a listener that starts the next ad meets fresh flags. A
    // repeated close afterwards stops at the missing result and reports nothing twice.
    const bool rewarded = rewardRewarded_;
    rewardClosed_ = rewardGotResult_ = rewardRewarded_ = rewardDidShow_ = false;
    if (onRewardedAdDidClosedWithResultEvent.HasListeners()) onRewardedAdDidClosedWithResultEvent.Raise(rewarded);
}

void VexaEventSystem::OnPermissionsRequestResult(const std::string& text) {
    std::vector<std::string> names;
    std::vector<bool> results;
    VexaUtils::ReadPermissionResults(text, names, results);
    // Read once into a local, so another thread clearing the receiver cannot make it null between
    // the test and the call. The receiver is told before the event's listeners.
    if (PermissionsReceiver receiver = State().permissions.load()) receiver(names, results);
    OnRequestPermissionsResultEvent.Raise(names, results);
}

// There is room for one receiver: a new one replaces the old, and null removes it.
void VexaEventSystem::SetPermissionsReceiver(PermissionsReceiver receiver) { State().permissions = receiver; }

// Remembers one clip only. Playing a, a, b, a in turn loads a, reuses it, loads b and loads a
// again. Requests for a new path that arrive before its load ends each start a load of their own.
void VexaEventSystem::OnPlaySound(const std::string& path) {
    HubState& state = State();
    if (state.soundClip && path == state.soundPath) {
        if (onPlaySoundEvent.HasListeners()) onPlaySoundEvent.Raise(state.soundClip);
        return;
    }
    StartCoroutine(LoadSound(engine::Ref<VexaEventSystem>(this), path));
}

// Touch blocking ------------------------------------------------------------

void VexaEventSystem::BlockTouches() {
    // Two separate events surround the flag change: this one goes out before blocked_ is set,
    // onBlockTouches after it, and both before any camera or canvas is changed. The block is a
    // flag and not a count, so a single UnblockTouches ends it.
    OnBlockTouchesEvent.Raise(true);
    blocked_ = true;
    onBlockTouches.Raise(true);
    ApplyBlock();
}

// Runs when the block starts and again from OnUpdate whenever the scene changes, so each step must
// cope with objects it has already switched off.
void VexaEventSystem::ApplyBlock() {
    for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>()) {
        const bool known = std::any_of(savedMasks_.begin(), savedMasks_.end(),
                                       [camera](const auto& saved) { return saved.first.Get() == camera; });
        // Saved once per camera. On a second pass the mask is already 0, and saving that would
        // leave the camera without events after the unblock.
        if (!known) savedMasks_.emplace_back(camera, camera->eventMask);
        camera->eventMask = 0;
    }
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>()) {
        // Canvases under an SDK view are skipped, so the player can still use the view that caused
        // the block.
        if (canvas->GetComponentInParent<VexaSdkView>(true) != nullptr) continue;
        engine::CanvasGroup* group = canvas->GetComponent<engine::CanvasGroup>();
        if (group != nullptr) {
            const bool listed = std::any_of(existedGroups_.begin(), existedGroups_.end(),
                                            [group](const auto& g) { return g.Get() == group; });
            const bool ours = std::any_of(addedGroups_.begin(), addedGroups_.end(),
                                          [group](const auto& g) { return g.Get() == group; });
            // Only groups that were interactable are listed. One the game had disabled itself is
            // left out, so unblocking does not make it interactable.
            if (group->interactable && !listed && !ours) existedGroups_.emplace_back(group);
        } else {
            // A canvas without a group gets a temporary one. It is listed apart because
            // UnblockTouches removes it again instead of only switching it on.
            group = canvas->sceneObject().AddComponent<engine::CanvasGroup>();
            addedGroups_.emplace_back(group);
        }
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    const auto cameras = engine::FindObjectsOfType<engine::Camera>();
    // The camera count and the last camera's id are what OnUpdate compares to notice that cameras
    // have come or gone; id 0 stands for no cameras.
    cameraCount_ = cameras.size();
    lastCameraId_ = cameras.empty() ? 0 : cameras.back()->GetInstanceID();
}

void VexaEventSystem::UnblockTouches() {
    OnBlockTouchesEvent.Raise(false);
    // Cleared first so that OnUpdate does not put the block back.
    blocked_ = false;
    onBlockTouches.Raise(false);
    // Each restoring step has its own try, so a failure among the canvas groups does not keep the
    // cameras from getting their masks back.
    try {
        for (auto& group : existedGroups_) {
            // A reference answers null when its object went away with its scene; such entries are
            // skipped.
            if (engine::CanvasGroup* g = group.Get()) g->interactable = g->blocksRaycasts = true;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaEventSystem: restoring canvas groups: ") + e.what());
    }
    existedGroups_.clear();
    try {
        for (auto& group : addedGroups_) {
            if (engine::CanvasGroup* g = group.Get()) {
                g->interactable = g->blocksRaycasts = true;
                engine::Destroy(g);
            }
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaEventSystem: removing canvas groups: ") + e.what());
    }
    addedGroups_.clear();
    try {
        for (auto& [camera, mask] : savedMasks_) {
            if (engine::Camera* c = camera.Get()) c->eventMask = mask;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaEventSystem: restoring cameras: ") + e.what());
    }
    // The lists are emptied even after an error. A leftover entry would make the next block take
    // the camera as already saved and later restore an outdated mask.
    savedMasks_.clear();
}

// Deliver() comes before the blocked test because purchase answers are due on every frame, blocked
// or not.
void VexaEventSystem::OnUpdate() {
    // The purchasing package answers on a frame after it was asked.
    store::Purchasing::Store().Deliver();
    if (!blocked_) return;
    // A scene that changed under the block brings cameras and canvases of its own.
    if (levelLoadFrames_ >= 2) {
        // Starts the count anew, so a load that is still running leads to another pass a few
        // frames later.
        levelLoadFrames_ = 0;
        ApplyBlock();
        return;
    }
    // Gives a load time to bring its objects in. The first loading frame sets the counter to 1,
    // the next raises it to 2, or 3 if still loading, and the frame after that applies the block
    // again.
    if (levelLoadFrames_ == 1) levelLoadFrames_ = 2;
    if (engine::SceneManager::isLoadingLevel()) {
        ++levelLoadFrames_;
        return;
    }
    const int level = engine::SceneManager::GetActiveScene().buildIndex();
    if (level != levelSeen_) {
        // The level is recorded only while blocked, so the first blocked frame may differ from an
        // old value and apply the block once more; the saved masks are kept.
        levelSeen_ = level;
        ApplyBlock();
        return;
    }
    const auto cameras = engine::FindObjectsOfType<engine::Camera>();
    const std::int64_t lastId = cameras.empty() ? 0 : cameras.back()->GetInstanceID();
    // One camera replaced by another can leave the count at 2 while the last id changes, so both
    // are compared.
    if (cameras.size() != cameraCount_ || lastId != lastCameraId_) ApplyBlock();
}

// The ways in --------------------------------------------------------------

void VexaEventSystem::VexaEventCallbackFromNative(const std::optional<std::string>& message,
                                                  const std::optional<std::string>& param) {
    // A missing parameter is treated as empty text, while a missing message name is an error and
    // stops here.
    const std::string text = param.value_or("");
    if (!message) {
        engine::Debug::LogError("P/Invoke VexaEventCallbackFromNative( NULL ," + text + ")");
        return;
    }
    engine::Debug::Log("VexaEventCallbackFromNative(" + *message + ", " + text + ")");
    // Copied under the lock and called outside it, so a callback may register or unregister others
    // without a deadlock. One that is removed meanwhile can still run from the copy.
    std::vector<NativeCallback> callbacks;
    {
        std::lock_guard lock(State().callbacksLock);
        auto found = State().callbacks.find(*message);
        if (found != State().callbacks.end()) callbacks = found->second;
    }
    for (NativeCallback callback : callbacks) callback(text);
    // Registered callbacks take the place of the object message, so a handler they call does not
    // run a second time through SendMessage.
    if (callbacks.empty()) {
        // No receiver required, as with an object message to a missing object.
        if (engine::SceneObject* object = engine::SceneObject::Find(ObjectName)) object->SendMessage(*message, text);
    }
}

std::optional<std::string> VexaEventSystem::VexaEventCallbackFromNativeWithReturn(const std::string& methodName,
                                                                                  const std::string& message) {
    const H* handler = FindInternal(methodName);
    // Uses the hub that is already there. Creating one here would only give a hub without
    // listeners to answer.
    VexaEventSystem* hub = State().instance.Get();
    if (handler == nullptr || hub == nullptr) {
        engine::Debug::Log("VexaEventCallbackFromNativeWithReturn:: " + methodName + " - not found.");
        return std::nullopt;
    }
    // The exception is turned into a log line and no answer, so it does not travel out into the
    // native caller.
    try {
        auto result = hub->Run(*handler, message);
        if (!result) engine::Debug::Log(methodName + " - return object is null or not string.");
        return result;
    } catch (const std::exception& e) {
        engine::Debug::LogError("VexaEventCallbackFromNativeWithReturn:: " + methodName + " " + e.what());
        return std::nullopt;
    }
}

// Runs the handler before returning, on the calling thread, and drops its answer. Callbacks from
// RegisterNativeCallback are not consulted on this path.
void VexaEventSystem::SendSyncMessage(const std::optional<std::string>& methodName,
                                      const std::optional<std::string>& message) {
    engine::Debug::Log("VexaEventSystem::sendSyncMessage " + methodName.value_or("null"));
    if (!methodName) return;
    const H* handler = FindInternal(*methodName);
    VexaEventSystem* hub = State().instance.Get();
    if (handler == nullptr || hub == nullptr) return;
    try {
        hub->Run(*handler, message.value_or(""));
    } catch (const std::exception& e) {
        engine::Debug::LogError("VexaEventSystem::sendSyncMessage " + *methodName + " " + e.what());
    }
}

// No value can mean a missing name, no handler or hub, a handler without text, or an exception;
// only the log tells these apart.
std::optional<std::string> VexaEventSystem::SendSyncMessageWithReturn(const std::optional<std::string>& methodName,
                                                                      const std::optional<std::string>& message) {
    engine::Debug::Log("VexaEventSystem::sendSyncMessageWithReturn " + methodName.value_or("null"));
    if (!methodName) {
        engine::Debug::Log("VexaEventSystem::sendSyncMessageWithReturn: no method name");
        return std::nullopt;
    }
    const H* handler = FindInternal(*methodName);
    VexaEventSystem* hub = State().instance.Get();
    if (handler == nullptr || hub == nullptr) {
        engine::Debug::Log("VexaEventSystem::sendSyncMessageWithReturn: no handler " + *methodName);
        return std::nullopt;
    }
    try {
        auto result = hub->Run(*handler, message.value_or(""));
        // Expected for entries made with Do, which have run but have nothing to answer.
        if (!result) engine::Debug::Log("VexaEventSystem::sendSyncMessageWithReturn: " + *methodName + " answered no text");
        return result;
    } catch (const std::exception& e) {
        engine::Debug::LogError("VexaEventSystem::sendSyncMessageWithReturn " + *methodName + " " + e.what());
        return std::nullopt;
    }
}

void VexaEventSystem::RegisterNativeCallback(const std::string& message, NativeCallback callback) {
    std::lock_guard lock(State().callbacksLock);
    auto& list = State().callbacks[message];
    // The same function is kept once per message, so registering again after another
    // initialization does not run the handler twice.
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
}

// Once a name's list is empty, VexaEventCallbackFromNative goes back to the object message for it.
void VexaEventSystem::UnregisterNativeCallback(const std::string& message, NativeCallback callback) {
    std::lock_guard lock(State().callbacksLock);
    auto found = State().callbacks.find(message);
    if (found != State().callbacks.end()) std::erase(found->second, callback);
}

namespace {
// Calls the handler inside the native call instead of through an object message, and does nothing
// when there is no hub.
void RunHandlerIfHub(const char* name, const std::string& text) {
    if (VexaEventSystem* hub = State().instance.Get()) hub->HandleMessage(name, text);
}
// A callback receives the text but not the message name, so each name needs a function of its own.
void WillResignActive(const std::string& text) { RunHandlerIfHub("applicationWillResignActive", text); }
void DidEnterBackground(const std::string& text) { RunHandlerIfHub("applicationDidEnterBackground", text); }
void RewardedWillShow(const std::string& text) { RunHandlerIfHub("OnRewardedAdWillShow", text); }
}  // namespace

// The try covers the Java call only, so the callbacks below are registered even when that call
// fails.
void VexaEventSystem::RegisterNativeCallbacksAfterVexaInitialization() {
    // Only Android has a Java side to tell; elsewhere the native libraries call in directly.
    if (engine::Application::platform() == engine::RuntimePlatform::Android) try {
        native::JavaClass utils(EngineUtilsClass);
        utils.CallStatic("registerVexaEventSystemListener", {std::string(ObjectName)});
        utils.Dispose();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("VexaEventSystem: registering the native listener failed: ") + e.what());
    }
    // These messages run their handlers directly through the hub reference, so pausing the app and
    // resetting the reward state do not depend on finding the object by name.
    RegisterNativeCallback("applicationWillResignActive", &WillResignActive);
    RegisterNativeCallback("applicationDidEnterBackground", &DidEnterBackground);
    RegisterNativeCallback("OnRewardedAdWillShow", &RewardedWillShow);
}

}  // namespace Zintar::Plugins::Vexa
