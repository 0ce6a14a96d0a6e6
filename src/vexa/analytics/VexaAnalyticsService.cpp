/*
 * Sends the game's analytics events to the backend of the running platform. VexaAnalyticsService
 * is the front: its constructor picks an editor, iPhone or Android implementation, and its own
 * methods build dictionaries that this implementation then delivers. The editor writes events to
 * the log, the iPhone passes JSON text to native functions, and Android passes Java objects to a
 * Java service. Level and mission values also go to the native side as extras, separately from the
 * event itself. Real-currency amounts are converted to whole minor units with a table read from an
 * XML file.
 */
#include "vexa/analytics/VexaAnalyticsService.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/native/IosVexaLibrary.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaPlatformManagers.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa {

namespace {

constexpr const char* MissingMessage = "Please import VexaAnalytics.enginepackage to use Analytics services !";

std::string Json(const ObjectDictionary* dictionary) {
    // A null dictionary becomes the JSON text null, which stays distinct from an empty one,
    // written as {}.
    if (dictionary == nullptr) return "null";
    // Invalid UTF-8 in a value is replaced instead of making the dump throw, so one bad string
    // cannot stop an event. The output is compact, on one line.
    return Zintar::ToJson(*dictionary).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Json(const TextDictionary* dictionary) {
    return VexaUtils::BuildJsonStringFromDict(dictionary).value_or("null");
}

std::string Bool(bool value) { return value ? "True" : "False"; }

// Adds every entry of `extra` to `into`; false (logged) when a key is already there.
bool AddAll(ObjectDictionary& into, const ObjectDictionary* extra, const std::string& operation) {
    if (extra == nullptr) return true;
    for (const auto& [key, value] : *extra) {
        // emplace does not overwrite, so a clash is detected with the operation's value intact.
        // Entries added before the clash remain in the dictionary, so callers must drop the event
        // when this returns false, as they do.
        if (!into.emplace(key, value).second) {
            engine::Debug::LogError(operation + ": the key \"" + key + "\" is set by the operation itself; not sent");
            return false;
        }
    }
    return true;
}

ObjectDictionary LevelUpEvent(const std::string& skinName, const std::string& levelUpName) {
    return ObjectDictionary{{"levelUpName", levelUpName}, {"skinName", skinName}};
}

// The id is stored as text, so 7 becomes "7". These three keys are the ones MissionComplete later
// names for removal; the two lists must stay in step.
ObjectDictionary MissionExtras(std::int32_t id, const std::string& name, const std::string& type) {
    return ObjectDictionary{{"missionID", std::to_string(id)}, {"missionName", name}, {"missionType", type}};
}

// The mission's own keys plus the caller's; "isTutorial" is always false.
void WithTutorialFlag(ObjectDictionary& event, const ObjectDictionary* additionalParams) {
    // Unlike AddAll, a clash here is silent: emplace keeps the value already present, so a
    // caller's "missionID" cannot replace the one MissionStarted set.
    if (additionalParams != nullptr)
        for (const auto& [key, value] : *additionalParams) event.emplace(key, value);
    // Assignment rather than emplace, so a caller's own "isTutorial" is overwritten.
    event["isTutorial"] = false;
}

// The decimal text times 10^minorUnits, the fraction dropped; throws for a text that is no decimal number.
std::int32_t MinorUnits(const std::string& amount, int minorUnits) {
    std::size_t i = 0;
    bool negative = false;
    // The index moves past a sign of either kind, but only a minus sets the flag.
    if (i < amount.size() && (amount[i] == '-' || amount[i] == '+')) negative = amount[i++] == '-';
    std::string whole, fraction;
    while (i < amount.size() && std::isdigit(static_cast<unsigned char>(amount[i]))) whole += amount[i++];
    if (i < amount.size() && amount[i] == '.') {
        ++i;
        while (i < amount.size() && std::isdigit(static_cast<unsigned char>(amount[i]))) fraction += amount[i++];
    }
    // Anything left over, such as a second point, a space or a thousands separator, is refused,
    // and so is a text without digits. One side may be empty: "5." and ".5" both pass.
    if (i != amount.size() || (whole.empty() && fraction.empty()))
        throw std::invalid_argument("Input string was not in a correct format: \"" + amount + "\"");
    // The resize does the scaling, padding or cutting the fraction to exactly minorUnits digits.
    // With 2 units, "12.345" keeps "34" and gives 1234, and "5" gets "00" and gives 500. With 0
    // units "1.9" gives 1, as nothing is rounded.
    fraction.resize(static_cast<std::size_t>(minorUnits), '0');
    const std::string digits = whole + fraction;
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // The limit is one above the largest Int32 because the sign is not applied yet: 2147483648
        // is valid when negative. Checking after each digit also keeps a very long number from
        // overflowing the 64-bit value.
        if (value > 2147483648LL) throw std::overflow_error("Value was either too large or too small for an Int32.");
    }
    if (negative) value = -value;
    // Catches the one case the loop lets through, a positive 2147483648.
    if (value > 2147483647LL) throw std::overflow_error("Value was either too large or too small for an Int32.");
    return static_cast<std::int32_t>(value);
}

}  // namespace

// --- Editor ---

void EditorVexaAnalytics::LogEvent(std::int64_t targets, const std::string& eventName,
                                   const ObjectDictionary* eventParams, bool timed) {
    // The message is built inside the function given to Log, not before the call. The captures are
    // references, so they are only good while this call lasts.
    engine::Debug::Log([&] {
        return "Vexa Analytic Event: " + eventName + " -> " + Json(eventParams) + ", timed:" + Bool(timed) +
               ", targets:" + std::to_string(targets);
    });
}

void EditorVexaAnalytics::LogEvent(std::int64_t targets, const std::string& eventName,
                                   const ObjectDictionary* eventParams, bool timed, bool vexaEvent) {
    engine::Debug::Log([&] {
        return "Vexa Analytic Event: " + eventName + " -> " + Json(eventParams) + ", timed:" + Bool(timed) +
               ", targets:" + std::to_string(targets) + ", vexaEvent:" + Bool(vexaEvent);
    });
}

void EditorVexaAnalytics::LogEvent(const std::string& eventName, const TextDictionary* eventParams, bool timed) {
    engine::Debug::Log("Vexa Analytic Event: " + eventName + " -> " + Json(eventParams) + ", timed:" + Bool(timed));
}

void EditorVexaAnalytics::EndLogEvent(const std::string& eventName, const TextDictionary* eventParams) {
    engine::Debug::Log("Vexa Analytic End Event: " + eventName + " -> " + Json(eventParams));
}

void EditorVexaAnalytics::LogComplexEvent(const std::string& eventName, const ObjectDictionary* eventParams) {
    engine::Debug::Log("Vexa Analytic Log Complex Event: " + eventName + " -> " + Json(eventParams));
}

// --- iPhone ---

void IphoneVexaAnalytics::vexaStartedEvent() { native::ios::vexaSetupAnalytics(); }

void IphoneVexaAnalytics::LogEvent(std::int64_t targets, const std::string& eventName,
                                   const ObjectDictionary* eventParams, bool timed) {
    // The dictionary crosses to the native side as JSON text, so a null one arrives as the text
    // null and not as a null pointer.
    native::ios::vexaAnalyticsLogEvent(targets, eventName, Json(eventParams), timed);
}

void IphoneVexaAnalytics::LogEvent(std::int64_t targets, const std::string& eventName,
                                   const ObjectDictionary* eventParams, bool timed, bool vexaEvent) {
    // The form with vexaEvent has its own native function; the shorter form above does not pass a
    // default for the flag.
    native::ios::vexaAnalyticsLogEventInternal(targets, eventName, Json(eventParams), timed, vexaEvent);
}

void IphoneVexaAnalytics::EndLogEvent(const std::string& eventName, const ObjectDictionary* eventParams) {
    native::ios::vexaAnalyticsEndLogEvent(eventName, Json(eventParams));
}

void IphoneVexaAnalytics::LogComplexEvent(const std::string& eventName, const ObjectDictionary* eventParams) {
    native::ios::vexaAnalyticsLogComplexEvent(eventName, Json(eventParams));
}

void IphoneVexaAnalytics::ReportPurchase(const std::string& price, const std::string& currency,
                                         const std::string& productId) {
    native::ios::vexaAnalyticsReportPurchase(price, currency, productId);
}

bool IphoneVexaAnalytics::RequestEngagement(const std::string& decisionPoint, const ObjectDictionary* parameters) {
    return native::ios::vexaRequestEngagement(decisionPoint, Json(parameters));
}

void IphoneVexaAnalytics::LevelUp(const std::string& skinName, const std::string& levelUpName, std::int32_t level,
                                  const ObjectDictionary* additionalParams) {
    ObjectDictionary event = LevelUpEvent(skinName, levelUpName);
    const ObjectDictionary extras{{"userLevel", level}};
    // The level travels only as an extra, not in the event. It is set before the merge is checked,
    // so it is updated even when a clashing key stops the event.
    native::ios::vexaAddExtras(Json(&extras));
    if (!AddAll(event, additionalParams, "LevelUp")) return;
    LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "levelUp", &event, false, false);
}

void IphoneVexaAnalytics::MissionStarted(std::int32_t id, const std::string& name, const std::string& type,
                                         const ObjectDictionary* additionalParams) {
    ObjectDictionary event = MissionExtras(id, name, type);
    // Sent before the caller's parameters are merged in, so the extras hold just the three mission
    // keys. Moving this below WithTutorialFlag would add the caller's entries and "isTutorial" to
    // them, and MissionComplete would not remove those.
    native::ios::vexaAddExtras(Json(&event));
    WithTutorialFlag(event, additionalParams);
    LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "missionStarted", &event, false, false);
}

void IphoneVexaAnalytics::MissionComplete(const ObjectDictionary* additionalParams) {
    ObjectDictionary event;
    WithTutorialFlag(event, additionalParams);
    // The event goes out while the mission extras are still set. It holds only the caller's
    // entries and the tutorial flag, so the mission's identity is not in the event dictionary
    // itself.
    LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "missionCompleted", &event, false, false);
    // The keys are joined by semicolons and must match those of MissionExtras.
    native::ios::vexaRemoveExtras("missionID;missionName;missionType");
}

// --- Android ---

AndroidVexaAnalytics::AndroidVexaAnalytics(IVexaServiceManager* platform)
    : object_(platform, "getAnalytics", "AndroidVexaAnalytics") {
    // A failed registration is logged and not passed on, so the analytics object is still built
    // and can forward events.
    try {
        auto delegate = native::JavaObject::New(DelegateClass);
        native::JavaClass manager(AndroidVexaServiceMgr::ServiceManagerClass);
        manager.CallStatic("setAnalyticsDelegate", {delegate});
        manager.Dispose();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAnalytics: registering the analytics delegate failed: ") +
                                e.what());
    }
}

// Calls a Java method whose arguments include one dictionary, placed between the before and after
// values: logEvent receives targets, name, JSON object, timed. The result is false only when the
// Java service object is missing. An exception during the call is logged here and still gives
// true, so the callers' "not sent" messages speak of a missing object and not of a failed call.
bool AndroidVexaAnalytics::CallWithObject(const char* method, std::vector<native::JavaValue> before,
                                          const ObjectDictionary* dictionary, std::vector<native::JavaValue> after) {
    auto object = object_.Get();
    if (!object) return false;
    std::shared_ptr<native::JavaObject> json;
    try {
        // For a null dictionary the pointer stays null but is still added to the arguments, so the
        // Java method sees the same number of parameters.
        if (dictionary != nullptr) {
            const nlohmann::json document = Zintar::ToJson(*dictionary);
            json = VexaUtils::CreateJavaJSONObjectFromDictionary(&document);
        }
        native::JavaArgs args = std::move(before);
        args.emplace_back(json);
        for (auto& value : after) args.push_back(std::move(value));
        object->Call(method, std::move(args));
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAnalytics::") + method + ": " + e.what());
    }
    // Placed after the try block so the Java reference is released whether the call succeeded or
    // threw.
    if (json) json->Dispose();
    return true;
}

void AndroidVexaAnalytics::LogEvent(std::int64_t targets, const std::string& eventName,
                                    const ObjectDictionary* eventParams, bool timed) {
    if (!CallWithObject("logEvent", {targets, eventName}, eventParams, {timed}))
        engine::Debug::Log("Event was not sent: " + eventName + " -> " + Json(eventParams));
}

void AndroidVexaAnalytics::LogEvent(std::int64_t targets, const std::string& eventName,
                                    const ObjectDictionary* eventParams, bool timed, bool vexaEvent) {
    // The same Java method name as the shorter form; the extra argument is what tells the two
    // calls apart.
    if (!CallWithObject("logEvent", {targets, eventName}, eventParams, {timed, vexaEvent}))
        engine::Debug::Log("Event was not sent: " + eventName + " -> " + Json(eventParams));
}

void AndroidVexaAnalytics::EndLogEvent(const std::string& eventName, const ObjectDictionary* eventParams) {
    // The result is ignored, so a missing Java object drops the end of the event without a
    // message.
    CallWithObject("endLogEvent", {eventName}, eventParams);
}

void AndroidVexaAnalytics::LogEvent(const std::string& eventName, const TextDictionary* eventParams, bool timed) {
    auto object = object_.Get();
    if (!object) {
        engine::Debug::LogWarning("Not calling android vexa analytics LogEvent !, cause object is null");
        engine::Debug::Log("Event was not sent: " + eventName + " -> " + Json(eventParams) + ", timed:" + Bool(timed));
        return;
    }
    std::shared_ptr<native::JavaObject> map;
    try {
        // The text form travels as a Java HashMap, not as the JSON object used for object
        // dictionaries, so it cannot go through CallWithObject.
        map = VexaUtils::CreateJavaHashMapFromDictionary(eventParams);
        object->Call("logEvent", {eventName, map, timed});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAnalytics::LogEvent: ") + e.what());
    }
    if (map) map->Dispose();
}

void AndroidVexaAnalytics::EndLogEvent(const std::string& eventName, const TextDictionary* eventParams) {
    auto object = object_.Get();
    if (!object) {
        engine::Debug::Log("End timed Event was not sent: " + eventName + " -> " + Json(eventParams));
        return;
    }
    std::shared_ptr<native::JavaObject> map;
    try {
        map = VexaUtils::CreateJavaHashMapFromDictionary(eventParams);
        object->Call("endLogEvent", {eventName, map});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAnalytics::EndLogEvent: ") + e.what());
    }
    // Runs after a failure too; the pointer is null if creating the map was what threw.
    if (map) map->Dispose();
}

void AndroidVexaAnalytics::LogComplexEvent(const std::string& eventName, const ObjectDictionary* eventParams) {
    if (!CallWithObject("logComplexEvent", {eventName}, eventParams)) {
        engine::Debug::LogWarning("Not calling android vexa analytics LogComplexEvent !, cause object is null");
        engine::Debug::Log("Complex Event was not sent: " + eventName + " -> " + Json(eventParams));
    }
}

void AndroidVexaAnalytics::ReportPurchase(const std::string& price, const std::string& currency,
                                          const std::string& productId) {
    auto object = object_.Get();
    if (!object) {
        engine::Debug::LogWarning("Not calling android vexa analytics reportPurchase !, cause object is null");
        return;
    }
    try {
        object->Call("reportPurchase", {price, currency, productId});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAnalytics::ReportPurchase: ") + e.what());
    }
}

// Makes its own call instead of using CallWithObject because it needs the Java method's answer.
// False therefore means a refusal, a missing object or a logged exception, and the caller cannot
// tell which.
bool AndroidVexaAnalytics::RequestEngagement(const std::string& decisionPoint, const ObjectDictionary* parameters) {
    auto object = object_.Get();
    if (!object) {
        engine::Debug::LogWarning("Not calling android vexa analytics RequestEngagement !, cause object is null");
        return false;
    }
    std::shared_ptr<native::JavaObject> json;
    bool answer = false;
    try {
        if (parameters != nullptr) {
            const nlohmann::json document = Zintar::ToJson(*parameters);
            json = VexaUtils::CreateJavaJSONObjectFromDictionary(&document);
        }
        answer = object->Call("requestEngagement", {decisionPoint, json}).AsBool();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAnalytics::RequestEngagement: ") + e.what());
    }
    if (json) json->Dispose();
    return answer;
}

void AndroidVexaAnalytics::AddExtras(const ObjectDictionary& extras, const char* missingWarning) {
    // An empty before list makes the dictionary the only argument. The warning text comes from the
    // caller so that the log names the operation that lost its extras.
    if (!CallWithObject("addExtras", {}, &extras)) engine::Debug::LogWarning(missingWarning);
}

void AndroidVexaAnalytics::LevelUp(const std::string& skinName, const std::string& levelUpName, std::int32_t level,
                                   const ObjectDictionary* additionalParams) {
    ObjectDictionary event = LevelUpEvent(skinName, levelUpName);
    // The merge result is kept and not acted on at once, because the level extra is sent even when
    // a clashing key means the event is not.
    const bool complete = AddAll(event, additionalParams, "LevelUp");
    AddExtras(ObjectDictionary{{"userLevel", level}}, "Not calling android vexa analytics LevelUp ! cause object is null");
    if (complete) LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "levelUp", &event, false, false);
}

void AndroidVexaAnalytics::MissionStarted(std::int32_t id, const std::string& name, const std::string& type,
                                          const ObjectDictionary* additionalParams) {
    ObjectDictionary event = MissionExtras(id, name, type);
    // Comes before WithTutorialFlag so that only the three mission keys become extras; the
    // caller's entries belong to the event alone.
    AddExtras(event, "Not calling android vexa analytics MissionStarted ! cause object is null");
    WithTutorialFlag(event, additionalParams);
    LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "missionStarted", &event, false, false);
}

void AndroidVexaAnalytics::MissionComplete(const ObjectDictionary* additionalParams) {
    ObjectDictionary event;
    WithTutorialFlag(event, additionalParams);
    // Logged before the extras are removed, so the mission keys are still set when the completion
    // event is handed over.
    LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "missionCompleted", &event, false, false);
    // Fetched again for the removal, since LogEvent handles a missing object by itself and does
    // not report it back. With no object, the unsent event and the skipped removal are each
    // logged.
    auto object = object_.Get();
    if (!object) {
        engine::Debug::LogWarning("Not calling android vexa analytics MissionCompleted ! cause object is null");
        return;
    }
    try {
        object->Call("removeExtras", {std::string("missionID;missionName;missionType")});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAnalytics::MissionComplete: ") + e.what());
    }
}

// --- The front ---

VexaAnalyticsService::VexaAnalyticsService(IVexaServiceManager& manager) {
    // The choice is made once, at construction. An unsupported platform throws, so a constructed
    // service has an implementation and the methods below use impl_ without a null check.
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaAnalytics>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaAnalytics>(); break;
        case engine::RuntimePlatform::Android:
            // Android needs the platform's own service manager, the source of its Java object, so
            // it gets the manager's implementation and not the front manager.
            impl_ = std::make_unique<AndroidVexaAnalytics>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for Analytics.");
    }
}

void VexaAnalyticsService::LogEvent(const std::string& eventName, const TextDictionary* eventParams, bool timed) {
    if (eventParams == nullptr) {
        // The cast picks the object-dictionary pointer form among the overloads, as a bare nullptr
        // has no dictionary type. Null is passed on as null and is not turned into an empty
        // dictionary.
        impl_->LogEvent(AnalyticsTargets::ANALYTICS_VEXA_INTERNAL_TARGETS, eventName,
                        static_cast<const ObjectDictionary*>(nullptr), timed);
        return;
    }
    // Text entries are copied into an object dictionary, so this form reaches the implementation
    // by the same route as object events, under the fixed internal targets. The copy lives only
    // until the call returns.
    ObjectDictionary copy;
    for (const auto& [key, value] : *eventParams) copy.emplace(key, value);
    impl_->LogEvent(AnalyticsTargets::ANALYTICS_VEXA_INTERNAL_TARGETS, eventName, &copy, timed);
}

void VexaAnalyticsService::LogTransaction(const std::optional<std::string>& transactionName,
                                          const ObjectDictionary* productsReceived,
                                          const ObjectDictionary* productsSpent,
                                          const ObjectDictionary* otherEventParams) {
    engine::Debug::Log("VexaAnalyticsService::LogTransaction was called");
    // The four keys are present in any case: a missing name becomes "transaction", and a null
    // product dictionary becomes an empty one.
    ObjectDictionary event{{"transactionName", transactionName.value_or("transaction")},
                           {"transactionType", "PURCHASE"},
                           {"productsReceived", productsReceived ? *productsReceived : ObjectDictionary{}},
                           {"productsSpent", productsSpent ? *productsSpent : ObjectDictionary{}}};
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) {
        // The score is optional. It is left out when there is no hub, no answer or a negative
        // answer; a score of 0 is sent.
        if (auto score = hub->OnGetPlayerScore.Ask(); score && *score >= 0) event["userScore"] = *score;
    }
    // Runs after the score is set, so a caller's own "userScore" is a clash when the hub supplied
    // one and is accepted when it did not. A clash drops the whole transaction.
    if (!AddAll(event, otherEventParams, "LogTransaction")) return;
    impl_->LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "transaction", &event, false, true);
}

namespace {
// Null inputs leave their key out, while an empty list is still written. With all three null the
// result is an empty dictionary, which LogTransaction accepts.
ObjectDictionary Products(const AnalyticsList* items, const ObjectDictionary* realCurrency,
                          const AnalyticsList* virtualCurrencies) {
    ObjectDictionary products;
    if (items != nullptr) products["items"] = *items;
    if (realCurrency != nullptr) products["realCurrency"] = *realCurrency;
    if (virtualCurrencies != nullptr) products["virtualCurrencies"] = *virtualCurrencies;
    return products;
}
}  // namespace

std::optional<ObjectDictionary> VexaAnalyticsService::generateProductsReceived(const AnalyticsList* items,
                                                                               const ObjectDictionary* realCurrency,
                                                                               const AnalyticsList* virtualCurrencies) {
    // Received and spent products have the same shape; the key LogTransaction files them under is
    // what separates them. The optional holds a value here in every case.
    return Products(items, realCurrency, virtualCurrencies);
}

std::optional<ObjectDictionary> VexaAnalyticsService::generateProductsSpent(const AnalyticsList* items,
                                                                            const ObjectDictionary* realCurrency,
                                                                            const AnalyticsList* virtualCurrencies) {
    return Products(items, realCurrency, virtualCurrencies);
}

std::optional<ObjectDictionary> VexaAnalyticsService::generateItem(std::int32_t itemAmount,
                                                                   const std::optional<std::string>& itemName,
                                                                   const std::optional<std::string>& itemType) {
    // A missing name or type gives no dictionary at all, but an empty text counts as present. The
    // amount is not checked.
    if (!itemName || !itemType) {
        engine::Debug::LogError("no itemName or itemType");
        return std::nullopt;
    }
    // The fields are wrapped in an outer "item" key, so each result can stand as one element of
    // the items list that Products takes.
    return ObjectDictionary{
        {"item", ObjectDictionary{{"itemAmount", itemAmount}, {"itemName", *itemName}, {"itemType", *itemType}}}};
}

std::optional<ObjectDictionary> VexaAnalyticsService::generateVirtualCurrency(
    std::int32_t virtualCurrencyAmount, const std::optional<std::string>& virtualCurrencyName,
    const std::optional<std::string>& virtualCurrencyType) {
    if (!virtualCurrencyName || !virtualCurrencyType) {
        engine::Debug::LogError("no virtualCurrencyName or virtualCurrencyType");
        return std::nullopt;
    }
    // Wrapped in "virtualCurrency" in the same way, ready to be an element of the
    // virtualCurrencies list.
    return ObjectDictionary{{"virtualCurrency", ObjectDictionary{{"virtualCurrencyAmount", virtualCurrencyAmount},
                                                                 {"virtualCurrencyName", *virtualCurrencyName},
                                                                 {"virtualCurrencyType", *virtualCurrencyType}}}};
}

// Converts a decimal price to minor units: "4.99" in a currency with 2 decimal places becomes 499.
// The result has no outer key, unlike the item and virtual-currency forms, because Products puts
// it directly under "realCurrency". A malformed or too large amount throws out of this method,
// whereas a missing currency type only returns nothing.
std::optional<ObjectDictionary> VexaAnalyticsService::generateRealCurrency(
    const std::string& realCurrencyAmount, const std::optional<std::string>& realCurrencyType) {
    if (!realCurrencyType) {
        engine::Debug::LogError("no realCurrencyType");
        return std::nullopt;
    }
    // The file is read and parsed again on each call; nothing is cached.
    const std::map<std::string, int> table = ReadCurrencyTable();
    // Stays 0 for a currency the table does not know, so the dictionary is still returned, with a
    // warning in the log.
    std::int32_t amount = 0;
    auto found = table.find(*realCurrencyType);
    if (found == table.end()) {
        // The text is still checked: a malformed amount fails whatever the currency.
        MinorUnits(realCurrencyAmount, 0);
        engine::Debug::LogWarning("Failed to find currency for: " + *realCurrencyType);
    } else {
        amount = MinorUnits(realCurrencyAmount, found->second);
    }
    return ObjectDictionary{{"realCurrencyAmount", amount}, {"realCurrencyType", *realCurrencyType}};
}

void VexaAnalyticsService::TutorialStep(bool isMandatory, std::int32_t tutorialStepID, const std::string& tutorialName,
                                        const std::string& tutorialStepName, const ObjectDictionary* additionalParams) {
    // The flag is sent as a word, "mandatory" or "optional". All four keys are reserved: a
    // caller's parameter with one of these names stops the event.
    ObjectDictionary event{{"stepType", isMandatory ? "mandatory" : "optional"},
                           {"tutorialStepID", tutorialStepID},
                           {"tutorialName", tutorialName},
                           {"tutorialStepName", tutorialStepName}};
    if (!AddAll(event, additionalParams, "TutorialStep")) return;
    LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "tutorialStep", &event, false, false);
}

void VexaAnalyticsService::ReachedMainScreen(const ObjectDictionary* additionalParams) {
    // There are no keys of its own to protect, so the caller's dictionary goes on unchanged, null
    // included.
    LogEvent(AnalyticsTargets::ANALYTICS_TARGET_DELTA_DNA, "mainScreen", additionalParams, false, false);
}

std::map<std::string, int> VexaAnalyticsService::ReadCurrencyTable() {
    const std::optional<std::string> xml = VexaUtils::ReadStreamingAssetsFile("iso_4217.xml");
    // An unreadable file gives an empty table, and then every currency counts as unknown and its
    // amount becomes 0.
    return xml ? ParseCurrencyTable(*xml) : std::map<std::string, int>{};
}

// Scans the tags in order without building a tree. Text of Ccy and CcyMnrUnts is collected as it
// passes, and the closing CcyNtry stores the pair. An entry with Ccy USD and CcyMnrUnts 2 yields
// table["USD"] = 2. Nesting is not checked, and other elements are passed over.
std::map<std::string, int> VexaAnalyticsService::ParseCurrencyTable(const std::string& xml) {
    std::map<std::string, int> table;
    std::string code, units;
    std::string* textFor = nullptr;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        const std::size_t close = xml.find('>', at);
        // A tag that is never closed ends the scan; entries stored before it are kept.
        if (close == std::string::npos) break;
        std::string tag = xml.substr(at + 1, close - at - 1);
        at = close + 1;
        // Skips the XML declaration, comments and the like, along with empty tags, which also
        // makes the tag[0] and tag.back() reads below valid.
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        const bool end = tag[0] == '/';
        const bool empty = !end && tag.back() == '/';
        const std::size_t nameStart = end ? 1 : 0;
        // The name stops at white space or a slash, so attributes and the slash of a self-closing
        // tag are not part of it. For an end tag the search starts after its leading slash.
        const std::size_t nameEnd = tag.find_first_of(" \t\r\n/", nameStart);
        const std::string name = tag.substr(nameStart, nameEnd == std::string::npos ? std::string::npos : nameEnd - nameStart);
        if (end) {
            textFor = nullptr;
            if (name == "CcyNtry") {
                // Entries lacking a code or a unit text are left out. When a code occurs in
                // several entries, the last one read wins.
                if (!code.empty() && !units.empty()) {
                    int value = 0;
                    const auto [ptr, ec] = std::from_chars(units.data(), units.data() + units.size(), value);
                    // The whole text has to be a number: "2" gives 2, while "N.A." or "2x" gives
                    // 0. Such a currency is still known, so its amounts are converted as whole
                    // units without the warning.
                    table[code] = (ec == std::errc() && ptr == units.data() + units.size()) ? value : 0;
                }
                // Cleared at the end of each entry, stored or not, so that an entry without a code
                // cannot inherit the previous one's.
                code.clear();
                units.clear();
            }
            continue;
        }
        textFor = nullptr;
        // A self-closing element has no text; reading on would take whatever follows it as its
        // value.
        if (empty) continue;
        if (name == "Ccy") textFor = &code;
        if (name == "CcyMnrUnts") textFor = &units;
        if (textFor != nullptr) {
            // The text runs to the next tag and is taken as it stands, without trimming, so white
            // space before the digits makes the number parse fail and count as 0.
            const std::size_t next = xml.find('<', at);
            *textFor = xml.substr(at, next == std::string::npos ? std::string::npos : next - at);
        }
    }
    return table;
}

// Gives null until the SDK manager exists and is set up, and also when the service found is not an
// IVexaAnalytics, so callers must test the result. Existing is used instead of Instance so that a
// null manager can be answered with null.
std::shared_ptr<IVexaAnalytics> GetAnalyticsService() {
    VexaMgr* mgr = VexaMgr::Existing();
    if (mgr == nullptr || !mgr->IsSetUp()) return nullptr;
    return std::dynamic_pointer_cast<IVexaAnalytics>(mgr->GetService(IVexaAnalytics::ClassName, MissingMessage, false));
}

}  // namespace Zintar::Plugins::Vexa
