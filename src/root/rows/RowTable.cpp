/*
 * Carries out the recording half of the binding table: templates in the header make the bindings,
 * and the functions here turn each one into a row with an id, kind, home and keys. Ids depend on
 * the context name and the current group, so the group must be set before its rows.
 */
#include "root/rows/RowTable.h"

#include "platform/engine/Debug.h"

namespace Zintar {

CommandRow& CommandRow::InSequence() {
    binding_->InSequence();
    record_->inSequence = true;
    return *this;
}

CommandRow& CommandRow::Once() {
    binding_->Once();
    record_->once = true;
    return *this;
}

RowTable::RowTable(ioc::Context& context, std::string contextName)
    : context_(context),
      injection_(context.injectionBinder()),
      commands_(context.commandBinder()),
      contextName_(std::move(contextName)) {}

void RowTable::Group(std::string name) { group_ = std::move(name); }

// A context name other than "game" counts as the main context.
RowHome RowTable::OwnHome() const { return contextName_ == "game" ? RowHome::GameOwn : RowHome::MainOwn; }

std::string RowTable::ShortName(const std::type_index& key) {
    std::string name = ioc::KeyName(key);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string RowTable::Id(const std::string& key) const { return contextName_ + "." + group_ + "." + key; }

void RowTable::Record(const ioc::Binding& binding, RowKind kind, RowHome home) {
    RowRecord record;
    std::string keys;
    // Keys are joined in binding order, so a binding of ISyncService and ModelSyncService is
    // recorded as "ISyncService+ModelSyncService".
    for (const auto& key : binding.Keys()) {
        if (!keys.empty()) keys += '+';
        keys += ShortName(key);
    }
    record.id = Id(keys);
    record.kind = kind;
    record.home = home;
    record.keys = binding.Keys();
    record.target = binding.TargetName();
    rows_.push_back(std::move(record));
}

RowRecord& RowTable::RecordCommands(std::type_index signal) {
    RowRecord record;
    record.id = Id(ShortName(signal) + " commands");
    record.kind = RowKind::Commands;
    record.home = OwnHome();
    record.keys = {signal};
    rows_.push_back(std::move(record));
    return rows_.back();
}

// Keys and target stay empty, and the home keeps its default of Shared, which says nothing about a
// real binding.
void RowTable::NotYet(std::string key) {
    RowRecord record;
    record.id = Id(std::move(key));
    record.kind = RowKind::NotYet;
    rows_.push_back(std::move(record));
}

void RowTable::ReportMissingValue(std::string_view what) const {
    engine::Debug::LogError("MainContext - the kernel has no " + std::string(what) +
                            " to bind; requests for it will fail");
}

}  // namespace Zintar
