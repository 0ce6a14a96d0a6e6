#pragma once
// Bindings read from configuration text: a JSON array of records
//     [{"Bind": "Zintar::IBillingService", "To": "Zintar::VexaBillingService",
//       "Options": ["ToSingleton", "CrossContext"]}]
// "Bind" names an interface and "To" an implementation by their full names in
// the type registry; "Options" (may be left out) holds the option names
// "ToSingleton" and "CrossContext".
//
// The text is outside input, so only what the closed tables allow is bound:
// a registered interface, an implementation registered as bindable for that
// interface (BindableTypes), known option names, no other members. Each
// record is bound or rejected on its own and loading goes on; nothing here
// throws for any input. A record that names what the tables do not allow is
// an injection rejection; one the binder refuses (its key already bound) is a
// binder rejection. Either way nothing of that record is bound.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/ioc/BindableTypes.h"
#include "platform/ioc/InjectionBinder.h"

namespace ioc {

struct BindingRejection {
    enum class Kind {
        Injection,  // not JSON, not a record, or a name, option or member the tables do not allow
        Binder,     // the binder refused: a key already bound
    };
    Kind kind;
    std::string record;  // the record as compact JSON (a short excerpt of the text when it is not JSON)
    std::string reason;
};

struct BindingLoadResult {
    std::vector<std::string> loaded;  // the records bound, as compact JSON, in order
    std::vector<BindingRejection> rejected;
};

class BindingLoader {
public:
    explicit BindingLoader(InjectionBinder& binder, const engine::TypeRegistry& registry = engine::TypeRegistry::Instance(),
                           const BindableTypes& bindable = BindableTypes::Instance())
        : binder_(&binder), registry_(&registry), bindable_(&bindable) {}

    BindingLoadResult Load(std::string_view json) const;

private:
    InjectionBinder* binder_;
    const engine::TypeRegistry* registry_;
    const BindableTypes* bindable_;
};

}  // namespace ioc
