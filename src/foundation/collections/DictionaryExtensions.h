#pragma once
#include <unordered_map>

namespace Zintar {

class DictionaryExtensions {
public:
    // A new hash dictionary of the entries of `dictionary` whose keys are absent
    // from `subtrahend`. The subtrahend's values play no part; neither argument changes.
    template <class TDict, class TSub>
    static std::unordered_map<typename TDict::key_type, typename TDict::mapped_type> Minus(
        const TDict& dictionary, const TSub& subtrahend) {
        std::unordered_map<typename TDict::key_type, typename TDict::mapped_type> result;
        for (const auto& [key, value] : dictionary) {
            if (!subtrahend.contains(key)) result.emplace(key, value);
        }
        return result;
    }
};

}  // namespace Zintar
