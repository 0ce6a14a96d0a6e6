/*
 * Keeps the process-wide map from an (implementation, interface) pair to the function that binds
 * the two; a lookup matches the exact pair only.
 */
#include "platform/ioc/BindableTypes.h"

namespace ioc {

BindableTypes& BindableTypes::Instance() {
    static BindableTypes table;
    return table;
}

void BindableTypes::ResetForTests() { Instance().table_.clear(); }

const BindableTypes::BindTo* BindableTypes::Find(std::type_index impl, std::type_index interface) const {
    auto found = table_.find({impl, interface});
    return found == table_.end() ? nullptr : &found->second;
}

// Registering a pair again replaces its function.
void BindableTypes::Add(std::type_index impl, std::type_index interface, BindTo bindTo) {
    table_[{impl, interface}] = std::move(bindTo);
}

}  // namespace ioc
