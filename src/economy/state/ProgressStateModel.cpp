/*
 * Keeps the player's level, rank, experience, top score and named counters in one row, saves
 * changes to it and signals a higher level, rank or top score. The Report methods only raise a
 * value, while the Reset methods overwrite it without sending those signals. Added experience also
 * goes through UpdateRank, which can raise the rank. Changing methods get the row from Data, which
 * logs when it is absent; the getters then answer 0 or null. A signal that was not supplied is
 * skipped.
 */
#include "economy/state/ProgressStateModel.h"

#include <limits>
#include <string>

#include "contracts/economy/GameElementListExtensions.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

void ProgressStateModel::Inject(ioc::Injector& in) {
    StateModel::Inject(in);
    in.Into(rankConfigModel);
    in.Into(firstWinInLevelSignal);
    in.Into(rankUpSignal);
    in.Into(topScoreSignal);
    in.Into(socialProgressUpdatedSignal);
}

// Gives null after logging, so each caller has to stop before it touches a field.
ProgressStateData* ProgressStateModel::Data(const char* operation) {
    if (data_) return &*data_;
    logger.LogError("ProgressStateModel",
                    std::string(operation) + " refused: the progress row could not be read, no progress is known");
    return nullptr;
}

bool ProgressStateModel::Present(const std::shared_ptr<GameElementData>& element, const char* operation) const {
    if (element) return true;
    logger.LogError("ProgressStateModel", std::string(operation) + " refused: the element is absent");
    return false;
}

std::int32_t ProgressStateModel::GetMaxLevel() const { return data_ ? data_->maxLevel : 0; }

bool ProgressStateModel::ReportLevel(std::int32_t level) {
    ProgressStateData* data = Data("ReportLevel");
    // An equal level is not an advance: with maxLevel 5, reporting 5 returns false and neither
    // signals nor saves. A caller therefore cannot tell from false alone whether the level was too
    // low, the row was absent or the save failed.
    if (!data || data->maxLevel >= level) return false;
    data->maxLevel = level;
    // The field is set before this, so a listener that calls GetMaxLevel already gets the new
    // level.
    if (firstWinInLevelSignal) firstWinInLevelSignal->Dispatch(level);
    return Save();
}

bool ProgressStateModel::ResetMaxLevel() {
    ProgressStateData* data = Data("ResetMaxLevel");
    if (!data) return false;
    data->maxLevel = 0;
    return Save();
}

std::int32_t ProgressStateModel::GetRank() const { return data_ ? data_->rankIndex : 0; }

bool ProgressStateModel::ResetRank() {
    ProgressStateData* data = Data("ResetRank");
    if (!data) return false;
    if (rankConfigModel) {
        // The starting rank is whatever the table gives for 0 experience, not a fixed 0; if it
        // gives none, the rank stays. The experience is untouched, so the next IncreaseXp can lift
        // the rank again unless ResetXp is called too.
        if (const auto rank = rankConfigModel->GetRankForXp(0)) data->rankIndex = rank->index;
    } else {
        logger.LogError(class_, "ResetRank - there is no rank table; the rank stays");
    }
    return Save();
}

std::int32_t ProgressStateModel::GetXp() const { return data_ ? data_->xp : 0; }

// Goes straight to the rank for the total experience, so passing several ranks at once sends one
// signal, with the final index. True means that the rank rose, not that the save worked.
bool ProgressStateModel::UpdateRank(ProgressStateData& data) {
    if (!rankConfigModel) {
        logger.LogError(class_, "the rank cannot follow the experience: there is no rank table");
        return false;
    }
    const auto rank = rankConfigModel->GetRankForXp(data.xp);
    // The rank never falls here: with rankIndex 3 and a table answer of 2, nothing changes, so a
    // negative experience delta does not cost the player a rank.
    if (!rank || data.rankIndex >= rank->index) return false;
    data.rankIndex = rank->index;
    if (rankUpSignal) rankUpSignal->Dispatch(rank->index);
    Save();
    return true;
}

bool ProgressStateModel::IncreaseXp(std::int32_t deltaXp) {
    ProgressStateData* data = Data("IncreaseXp");
    if (!data) return false;
    // The sum is made in 64 bits so that it can be tested before it is stored: 2147483600 + 100
    // gives 2147483700, above the limit of 2147483647, and is refused.
    const std::int64_t xp = std::int64_t{data->xp} + deltaXp;
    if (xp > std::numeric_limits<std::int32_t>::max() || xp < std::numeric_limits<std::int32_t>::min()) {
        // A wrapped total would throw the player's experience far back.
        logger.LogError(class_, engine::TextFormat::Format("IncreaseXp refused: {0} + {1} leaves the range of the "
                                                           "experience",
                                                           data->xp, deltaXp));
        return false;
    }
    data->xp = static_cast<std::int32_t>(xp);
    // The result is ignored because an unchanged rank is no failure. UpdateRank saves only when
    // the rank rises, so the save below is what stores the experience in the other cases.
    UpdateRank(*data);
    return Save();
}

bool ProgressStateModel::ResetXp() {
    ProgressStateData* data = Data("ResetXp");
    if (!data) return false;
    // Only the experience is cleared; the rank keeps its index until ResetRank is called.
    data->xp = 0;
    return Save();
}

std::int32_t ProgressStateModel::GetTopScore() const { return data_ ? data_->topScore : 0; }

bool ProgressStateModel::ReportScore(std::int32_t score, bool notifyOnTopScore) {
    ProgressStateData* data = Data("ReportScore");
    if (!data || data->topScore >= score) return false;
    data->topScore = score;
    // The save comes before the signal, so listeners run once the row has been handed to storage.
    // The notify flag silences only the signal, not the update.
    const bool saved = Save();
    if (notifyOnTopScore && topScoreSignal) topScoreSignal->Dispatch(score);
    // A failed save is reported, not hidden behind the new top score.
    return saved;
}

bool ProgressStateModel::ResetTopScore() {
    ProgressStateData* data = Data("ResetTopScore");
    if (!data) return false;
    data->topScore = 0;
    return Save();
}

std::shared_ptr<GameElementData> ProgressStateModel::GetProgress(const std::string& key) const {
    if (!data_) return nullptr;
    const int index = GameElementListExtensions::GetIndex(data_->progress, key);
    // The lookup uses the key alone, whatever the entry's kind. The clone keeps a caller from
    // changing the counter without a save.
    return index < 0 ? nullptr : data_->progress[static_cast<std::size_t>(index)]->Clone();
}

std::int32_t ProgressStateModel::GetProgressValue(const std::string& key) const {
    const auto entry = GetProgress(key);
    return entry ? entry->value : 0;
}

bool ProgressStateModel::IncreaseProgress(const std::shared_ptr<GameElementData>& progress) {
    if (!Present(progress, "IncreaseProgress")) return false;
    ProgressStateData* data = Data("IncreaseProgress");
    if (!data) return false;
    // The counter the addition lands on: the first of the same kind and key.
    std::int64_t counter = 0;
    // This pass only reads, so that an overflow can be refused before the list is touched. Without
    // a match the counter stays 0 and the sum is the added value itself; with a stored 40 and an
    // addition of 2 it is 42.
    for (const auto& entry : data->progress) {
        if (entry && entry->type == progress->type && entry->key == progress->key) {
            counter = entry->value;
            break;
        }
    }
    const std::int64_t sum = counter + progress->value;
    if (sum > std::numeric_limits<std::int32_t>::max() || sum < std::numeric_limits<std::int32_t>::min()) {
        // A wrapped running total would fail every restriction on it.
        logger.LogError(class_, engine::TextFormat::Format("IncreaseProgress refused: {0} + {1} leaves the range of "
                                                           "the counter {2}",
                                                           counter, progress->value, progress->key));
        return false;
    }
    // A copy: the caller's element never becomes the model's counter.
    GameElementListExtensions::Increase(data->progress, progress->Clone());
    return Save();
}

bool ProgressStateModel::IncreaseProgress(const std::string& key, std::int32_t value) {
    // Wrapping the pair in an element leaves the matching, the range check and the save in one
    // place.
    return IncreaseProgress(GameElementData::CreateState(key, value));
}

void ProgressStateModel::SetProgress(const std::string& key, std::int32_t value, GameElementType type) {
    ProgressStateData* data = Data("SetProgress");
    if (!data) return;
    const int index = GameElementListExtensions::GetIndex(data->progress, key);
    // The type matters only for a new counter; an existing one keeps its kind and takes just the
    // value.
    if (index < 0) data->progress.push_back(std::make_shared<GameElementData>(type, key, value));
    else
        data->progress[static_cast<std::size_t>(index)]->value = value;
    Save();
}

void ProgressStateModel::SetProgress(const std::shared_ptr<GameElementData>& element) {
    if (!Present(element, "SetProgress")) return;
    ProgressStateData* data = Data("SetProgress");
    if (!data) return;
    const int index = GameElementListExtensions::GetIndex(data->progress, element->key);
    if (index < 0) {
        data->progress.push_back(element->Clone());
    } else {
        GameElementData& entry = *data->progress[static_cast<std::size_t>(index)];
        // Unlike the overload above, this one also overwrites the kind. The key already matches,
        // and editing in place keeps the entry's position and leaves the caller's element separate
        // from the list.
        entry.type = element->type;
        entry.value = element->value;
    }
    Save();
}

bool ProgressStateModel::ResetProgress(const std::string& key, std::int32_t value) {
    ProgressStateData* data = Data("ResetProgress");
    if (!data) return false;
    const int index = GameElementListExtensions::GetIndex(data->progress, key);
    if (index < 0) return false;
    // The whole entry is replaced at its position, so it takes the kind CreateState gives instead
    // of keeping its old one. An unknown key has already returned false, so a reset never adds a
    // counter.
    data->progress[static_cast<std::size_t>(index)] = GameElementData::CreateState(key, value);
    return Save();
}

bool ProgressStateModel::VerifyRestriction(const std::shared_ptr<GameElementData>& restriction) const {
    if (!Present(restriction, "VerifyRestriction")) return false;
    if (restriction->type != GameElementType::State || !data_) return false;
    const std::string& key = restriction->key;
    std::int32_t value = 0;
    // The four fixed names are tried before the counters, so a counter stored under "xp" is never
    // consulted for a restriction on "xp".
    if (key == ToString(ProgressType::maxLevel)) value = data_->maxLevel;
    else if (key == ToString(ProgressType::rank))
        value = data_->rankIndex;
    else if (key == ToString(ProgressType::xp))
        value = data_->xp;
    else if (key == ToString(ProgressType::topScore))
        value = data_->topScore;
    else {
        const auto entry = GetProgress(key);
        // A counter that does not exist fails even a required value of 0, whereas a fixed field at
        // 0 would meet it.
        if (!entry) return false;
        value = entry->value;
    }
    return value >= restriction->value;
}

void ProgressStateModel::PerformAfterSync() {
    // Sent without looking at data_, so listeners may run while the getters still answer 0 for an
    // absent row.
    if (socialProgressUpdatedSignal) socialProgressUpdatedSignal->Dispatch();
}

}  // namespace Zintar
