/*
 * Turns a JSON array of records into bindings stored in a binder, and reports what became of each.
 * Load first refuses the whole text, with a single rejection, when it is nested too deeply, does
 * not parse or is not an array. Each record then goes through bindOne, which checks its members,
 * resolves both names against the registry and the table of bindable pairs, builds the binding and
 * stores it. A refused record does not stop the ones after it.
 */
#include "platform/ioc/BindingLoader.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/engine/OutsideJson.h"

namespace ioc {

namespace {

using Json = nlohmann::json;
using Kind = BindingRejection::Kind;

// Why one record was not bound; Load adds the record's text to make a BindingRejection of it.
struct Refusal {
    Kind kind;
    std::string reason;
};

// Compact text of a record; ensure_ascii-free, and invalid UTF-8 replaced, so it never throws.
std::string TextOf(const Json& record) { return engine::OutsideJson::Dump(record); }

// Gives nothing both for a missing member and for one that is not a string, so the caller reports
// the two alike.
std::optional<std::string> StringMember(const Json& record, const char* name) {
    auto found = record.find(name);
    if (found == record.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Binding records are three levels deep; far deeper text is refused before
// parsing, since reading and writing JSON recurse per level.
constexpr int kMaxDepth = 16;

// Counts open brackets without parsing. Sixteen levels pass and the seventeenth opening bracket is
// refused. Brackets inside strings do not count, and whether the kinds of bracket match is left to
// the parser.
bool NestedTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and the second of two backslashes does not escape what follows.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

BindingLoadResult BindingLoader::Load(std::string_view json) const {
    BindingLoadResult result;
    if (NestedTooDeeply(json)) {
        result.rejected.push_back(
            {Kind::Injection, engine::OutsideJson::Excerpt(json), "the bindings text is nested too deeply"});
        return result;
    }
    std::string error;
    auto read = engine::OutsideJson::TryParse(json, &error);
    if (!read) {
        result.rejected.push_back({Kind::Injection, engine::OutsideJson::Excerpt(json), "the bindings text is not JSON: " + error});
        return result;
    }
    const Json& parsed = *read;
    if (!parsed.is_array()) {
        result.rejected.push_back(
            {Kind::Injection, engine::OutsideJson::Excerpt(TextOf(parsed)), "the bindings text is not a JSON array"});
        return result;
    }

    for (const Json& record : parsed) {
        auto refuse = [&](Kind kind, std::string reason) -> std::optional<Refusal> {
            return Refusal{kind, std::move(reason)};
        };
        auto bindOne = [&]() -> std::optional<Refusal> {
            if (!record.is_object()) return refuse(Kind::Injection, "a binding record must be a JSON object");
            // A misspelled member, such as "Option", refuses the record instead of silently
            // binding it without its options.
            for (const auto& [member, value] : record.items()) {
                if (member != "Bind" && member != "To" && member != "Options") {
                    return refuse(Kind::Injection, "unknown member \"" + member + "\"");
                }
            }
            auto bindName = StringMember(record, "Bind");
            auto toName = StringMember(record, "To");
            if (!bindName) return refuse(Kind::Injection, "\"Bind\" must be a type name");
            if (!toName) return refuse(Kind::Injection, "\"To\" must be a type name");

            bool singleton = false;
            bool crossContext = false;
            // A missing or null "Options" means none, and naming an option twice changes nothing.
            if (auto options = record.find("Options"); options != record.end() && !options->is_null()) {
                if (!options->is_array()) return refuse(Kind::Injection, "\"Options\" must be a list of option names");
                for (const Json& option : *options) {
                    if (option == "ToSingleton") {
                        singleton = true;
                    } else if (option == "CrossContext") {
                        crossContext = true;
                    } else {
                        return refuse(Kind::Injection, "unknown option " + TextOf(option));
                    }
                }
            }

            const engine::TypeInfo* interface = registry_->FindByFullName(*bindName);
            // The lookup may find a type that is registered but not as an interface; that is
            // refused like an unknown name.
            if (!interface || !registry_->IsInterface(interface->type())) {
                return refuse(Kind::Injection, "\"" + *bindName + "\" is not a registered interface");
            }
            const engine::TypeInfo* impl = registry_->FindByFullName(*toName);
            if (!impl) return refuse(Kind::Injection, "\"" + *toName + "\" is not a registered type");
            // Both types can be registered and still not go together: this exact pair must be in
            // the table.
            const BindableTypes::BindTo* bindTo = bindable_->Find(impl->type(), interface->type());
            if (!bindTo) {
                return refuse(Kind::Injection,
                              "\"" + *toName + "\" is not registered as a bindable implementation of \"" + *bindName + "\"");
            }

            // Built aside and stored in one step, so a refusal leaves nothing behind.
            auto binding = std::make_shared<Binding>(std::vector<std::type_index>{interface->type()});
            // Set-up and Add report trouble by throwing; catching it here turns it into a
            // rejection of this record alone.
            try {
                (*bindTo)(*binding);
                if (singleton) binding->SetSingleton();
                binding->SetCrossContext(crossContext);
                // Looks in the context's own binder even for a cross-context record; a key taken
                // in the cross-context binder makes Add throw instead. Of two plain records for
                // the same interface, the first is bound and the second is refused here.
                if (binder_->OwnBinder().Has(interface->type())) {
                    return refuse(Kind::Binder, "\"" + *bindName + "\" is already bound in this context");
                }
                (crossContext ? binder_->CrossContextBinder() : binder_->OwnBinder()).Add(binding);
            } catch (const std::exception& e) {
                return refuse(Kind::Binder, e.what());
            }
            return std::nullopt;
        };

        // An empty result means the record was bound, so each record ends up in exactly one of the
        // two lists, in input order.
        if (auto refusal = bindOne()) {
            result.rejected.push_back({refusal->kind, TextOf(record), std::move(refusal->reason)});
        } else {
            result.loaded.push_back(TextOf(record));
        }
    }
    return result;
}

}  // namespace ioc
