/*
 * Turns a server reply into a checked country code, keeps it, and derives the country name from
 * it. GetCountryName builds on GetCountryCode, which goes to RefreshCountryCode only while nothing
 * is kept. The kept code sits in a shared string that the request callback writes and later calls
 * read. Both injected services must be present before a refresh can send anything.
 */
#include "server/country/RegionalService.h"

#include "foundation/util/StringExtensions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/OutsideJson.h"
#include "platform/ioc/InjectionBinder.h"
#include "server/country/ISO3166.h"

namespace Zintar {

void RegionalService::Inject(ioc::Injector& in) {
    in.IntoOptional(connectionHandler);
    in.IntoOptional(routineRunner);
}

namespace {

// The country code of an Ok reply, or why there is none.
std::string ReadCountry(const std::string& reply, std::string& why) {
    const auto json = engine::OutsideJson::TryParse(reply);
    if (!json || !json->is_object()) {
        why = "the country reply is not a JSON object";
        return "";
    }
    const auto it = json->find("country");
    if (it == json->end() || !it->is_string()) {
        why = "the country reply has no \"country\" text";
        return "";
    }
    // The table lookup is exact, so "DE" passes while "de" is refused even though both are text.
    const std::string code = it->get<std::string>();
    if (ISO3166::FromAlpha2(code) == nullptr) {
        why = "the country code \"" + code + "\" is not in the country table";
        return "";
    }
    return code;
}

}  // namespace

promise::Promise<std::string> RegionalService::GetCountryCode() {
    // An empty string stands for "not known yet", so the kept code needs no separate flag.
    if (!countryCode_->empty()) {
        promise::Promise<std::string> known;
        known.Resolve(*countryCode_);
        return known;
    }
    return RefreshCountryCode();
}

promise::Promise<std::string> RegionalService::RefreshCountryCode() {
    promise::Promise<std::string> answer;
    // Both dependencies are injected as optional, so a missing one ends in a rejected promise here
    // instead of a null dereference below.
    if (!connectionHandler || !routineRunner) {
        answer.Reject(std::string(Tag) + ": no request layer to ask for the country");
        return answer;
    }
    // The callback holds the shared string rather than this object, so a reply that arrives after
    // the service is destroyed still writes to live memory. CountryCode() reads the same string.
    auto kept = countryCode_;
    routineRunner->StartRoutine(connectionHandler->SendRequest(
        RequestType::GetCountry,
        [answer, kept](RequestResult result, const std::string& reply) mutable {
            if (result != RequestResult::Ok) {
                answer.Reject(reply);
                return;
            }
            std::string why;
            const std::string code = ReadCountry(reply, why);
            // ReadCountry reports failure through an empty result, and why is filled in on each of
            // those paths.
            if (code.empty()) {
                engine::Debug::LogWarning(std::string(Tag) + ": " + why);
                answer.Reject(why);
                return;
            }
            *kept = code;
            answer.Resolve(code);
        },
        "", nullptr, ""));
    return answer;
}

promise::Promise<std::string> RegionalService::GetCountryName(bool limitedLength) {
    return GetCountryCode().Then([limitedLength](const std::string& code) {
        const ISO3166Country* country = ISO3166::FromAlpha2(code);
        // Every kept code is in the table; a caller that changed the table may have removed it.
        if (country == nullptr) throw promise::RejectionError("the country code \"" + code + "\" is not in the country table");
        engine::Debug::Log(std::string(Tag) + ": Code :" + country->Name);
        return limitedLength ? StringExtensions::SSubstring(country->Name, 12) : country->Name;
    });
}

}  // namespace Zintar
