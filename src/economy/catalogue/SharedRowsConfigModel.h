#pragma once
// A config model whose rows can be handed out as the model's own, read-only
// records. The rows are shared so that a caller holding one keeps a valid
// record after the table reloads (it then holds the row of before the
// reload, as a holder of a copy does); lookups that promise copies still copy.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/models/ConfigModel.h"

namespace Zintar {

template <ConfigRecordType T>
class SharedRowsConfigModel : public ConfigModel<T> {
public:
    using Row = std::shared_ptr<const T>;

    using ConfigModel<T>::ConfigModel;
    ~SharedRowsConfigModel() override {
        if (this->syncConfigsSignal && rowsListenerId_ != 0) this->syncConfigsSignal->RemoveListener(rowsListenerId_);
    }

    // The base loads the table and listens for the sync; the shared rows are
    // rebuilt after every load, from a listener added after the base's own.
    void Init() {
        ConfigModel<T>::Init();
        RebuildRows();
        rowsListenerId_ = this->syncConfigsSignal->AddListener([this](const NamesSignal::Names& names) {
            const std::string table = T{}.GetTableName();
            if (std::find(names.begin(), names.end(), table) != names.end()) RebuildRows();
        });
    }
    void PostConstruct() { Init(); }
    bool Load() {
        ConfigModel<T>::Load();
        RebuildRows();
        return true;
    }

protected:
    const std::vector<Row>& Rows() const { return rows_; }

    // The first row, in table order, whose id is exactly `id`; null when none.
    const T* Find(const std::string& id) const {
        for (const auto& row : rows_)
            if (row->GetId() == id) return row.get();
        return nullptr;
    }

    // A copy of the row (deep: records copy their lists), or null.
    static std::shared_ptr<T> CopyOf(const T* row) { return row ? std::make_shared<T>(*row) : nullptr; }

    // The model's own rows ordered by one key; rows with equal keys keep table order.
    template <class Key>
    std::vector<Row> SortedBy(Key key) const {
        std::vector<Row> sorted = rows_;
        std::stable_sort(sorted.begin(), sorted.end(), [&key](const Row& a, const Row& b) { return key(*a) < key(*b); });
        return sorted;
    }

private:
    void RebuildRows() {
        rows_.clear();
        rows_.reserve(this->configs_.size());
        for (const auto& config : this->configs_) rows_.push_back(std::make_shared<const T>(config));
    }

    std::vector<Row> rows_;
    int rowsListenerId_ = 0;
};

}  // namespace Zintar
