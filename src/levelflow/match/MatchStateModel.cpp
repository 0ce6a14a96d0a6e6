/*
 * Builds the record of one match, changes it while the match runs and pays out its result at the
 * end. StartMatchInLevelWithSeed replaces the players and the level data, and the score,
 * experience, currency and progress methods then work on the local player that Player() finds.
 * EndMatch hands those totals to the analytics service, the progress model and the level rows, in
 * an order that matters because the report compares against what was stored before. The stored
 * seed and randGenerator_ are set together, so a match's draws can be repeated from its seed.
 */
#include "levelflow/match/MatchStateModel.h"

#include <charconv>
#include <cmath>
#include <string>

#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/economy/GameElementListExtensions.h"
#include "contracts/server/ISyncService.h"
#include "data/util/ICollectionExtensions.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "platform/engine/Debug.h"
#include "social/state/SocialStateModel.h"

namespace Zintar {
namespace {

constexpr const char* kTag = "MatchStateModel";

// The level id read as a whole decimal number; none for any other text.
std::optional<std::int32_t> LevelNumber(const std::string& id) {
    std::int32_t number = 0;
    const auto* end = id.data() + id.size();
    const auto [ptr, ec] = std::from_chars(id.data(), end, number);
    // The whole text must be consumed: "12" gives 12, "12a" stops early and gives none, and
    // "3000000000" overflows 32 bits and gives none.
    if (id.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return number;
}

}  // namespace

void MatchStateModel::Inject(ioc::Injector& in) {
    StateModel::Inject(in);
    in.Into(matchStartSignal);
    in.Into(matchEndSignal);
    in.Into(matchScoreUpdateSignal);
    in.Into(progressStateModel);
    in.Into(currencyStateModel);
    in.Into(inventoryStateModel);
    in.Into(levelStateModel);
    in.Into(socialStateModel);
    in.IntoOptional(analyticsService);
    in.IntoOptional(syncService);
}

// Creates the row on first use, so a test for a missing row has to look at data_ itself before
// anything calls this.
MatchStateData& MatchStateModel::Data() {
    if (!data_) data_ = MatchStateData{};
    return *data_;
}

// The reference points into the players vector, which starting a match clears, so don't hold it
// across a start. A player added here has the default status Lost, which EndMatch refuses.
PlayerMatchData& MatchStateModel::Player() {
    auto& players = Data().playersMatchData;
    for (auto& player : players)
        if (player.playerType == PlayerType::Local) return player;
    players.emplace_back();
    return players.back();
}

void MatchStateModel::StartMatchInLevelWithSeed(int seed, const std::string& levelConfigId) {
    // The mask clears the sign bit, so the replacement lies in 0 to 2147483647 and cannot be -1
    // again.
    if (seed == -1) seed = static_cast<int>(std::random_device{}() & 0x7fffffffu);
    // Tested before Player() below, which would create the missing row. Both errors only log, and
    // the start goes on.
    if (!data_)
        logger.LogError(kTag,
                        "Cannot Start Match - Match data is empty, this means serialisation failed. Check the data in "
                        "the DB");
    if (Player().matchStatus == Zintar::MatchStatus::Playing)
        logger.LogError(kTag, "MatchStateModel: Starting a match when the current match status is Playing, StartMatch "
                              "was called multiple times without calling EndMatch");

    auto& data = Data();
    data.playersMatchData.clear();
    PlayerMatchData player;
    if (inventoryStateModel)
        for (const auto& item : inventoryStateModel->GetItemsInUse())
            if (item) player.itemsInUse.push_back(*item);
    if (socialStateModel)
        if (auto profile = socialStateModel->GetState()) player.playerProfile = *profile;
    player.matchStatus = Zintar::MatchStatus::Playing;
    data.playersMatchData.push_back(std::move(player));
    data.levelMatchData = LevelMatchData{};
    if (levelConfigId != "-1") data.levelMatchData->levelConfigId = levelConfigId;
    // Needs the level data created above, and comes before the signal so that listeners drawing
    // random values already use the new seed.
    SetMatchSeed(seed);
    // Listeners get their own copy; changing it does not change this model.
    if (matchStartSignal) matchStartSignal->Dispatch(std::make_shared<MatchStateData>(data));
}

void MatchStateModel::EndMatch(Zintar::MatchStatus matchStatus) {
    auto& player = Player();
    if (player.matchStatus != Zintar::MatchStatus::Playing && player.matchStatus != Zintar::MatchStatus::Pause) {
        engine::Debug::LogError(
            "Tried to end a match when status isnt Playing or Paused, make sure a match has been started.");
        return;
    }
    // Set before the calls below, since ReportLevel and UpdateLevelState read the result from the
    // player, not from an argument.
    player.matchStatus = matchStatus;
    const std::string levelConfigId = GetLevel().value_or("");
    const auto number = LevelNumber(levelConfigId);
    // Must run before the progress and level updates, as it compares with the old highest level
    // and the old stored score. An id that is not a number is reported with level number 0.
    ReportLevel(levelConfigId, number.value_or(0));

    if (progressStateModel) {
        if (number && matchStatus == Zintar::MatchStatus::Won) progressStateModel->ReportLevel(*number);
        progressStateModel->ReportScore(player.score, true);
        progressStateModel->IncreaseXp(player.xpGained);
        for (const auto& entry : player.progress)
            if (entry) progressStateModel->IncreaseProgress(entry);
    }
    UpdateLevelState(levelConfigId);
    if (matchEndSignal) matchEndSignal->Dispatch();
    if (syncDataOnMatchEnd_ && syncService) syncService->SyncData();
    if (!Save()) logger.LogError(kTag, "the match row could not be saved");
}

// The third argument is true while the level's stored score is 0, and the fourth only for a win
// above the highest level so far: winning level 8 with a maximum of 7 gives true, replaying level
// 5 gives false.
void MatchStateModel::ReportLevel(const std::string& levelConfigId, std::int32_t levelNumber) {
    if (!analyticsService) return;
    const auto& player = Player();
    const bool won = player.matchStatus == Zintar::MatchStatus::Won;
    const std::int32_t storedScore = levelStateModel ? levelStateModel->GetLevel(levelConfigId).score : 0;
    const std::int32_t maxLevel = progressStateModel ? progressStateModel->GetMaxLevel() : 0;
    analyticsService->LevelReport(levelConfigId, won, storedScore == 0, won && levelNumber > maxLevel, player.score);
}

void MatchStateModel::UpdateLevelState(const std::string& levelConfigId) {
    if (levelConfigId.empty() || !levelStateModel) return;
    const auto& player = Player();
    LevelStateData stored = levelStateModel->GetLevel(levelConfigId);
    bool write = false;
    // The leading entry decides first and the score breaks a tie. With 3 stored at 5000 points, a
    // match with 2 and 9000 points is not written, while one with 3 and 5000 points is.
    if (leadingProgressType_) {
        const std::int32_t mine = GetProgress(*leadingProgressType_)->value;
        const auto storedEntry = levelStateModel->GetLevelProgress(levelConfigId, *leadingProgressType_);
        const std::int32_t theirs = storedEntry ? storedEntry->value : 0;
        write = mine > theirs || (mine == theirs && player.score >= stored.score);
    } else {
        write = player.score >= stored.score;
    }
    if (!write) return;
    stored.id = levelConfigId;
    stored.score = player.score;
    stored.xpGained = player.xpGained;
    stored.itemsInUse = ICollectionExtensions::Clone(player.itemsInUse);
    stored.status = player.matchStatus;
    stored.progress = ICollectionExtensions::Clone(player.progress);
    stored.properties = ICollectionExtensions::Clone(player.properties);
    stored.currenciesEarned = ICollectionExtensions::Clone(player.currenciesEarned);
    if (!levelStateModel->SetLevel(stored)) logger.LogError(kTag, "the result of level " + levelConfigId + " was not stored");
}

std::optional<std::string> MatchStateModel::GetLevel() const {
    if (!data_ || !data_->levelMatchData) return std::nullopt;
    return data_->levelMatchData->levelConfigId;
}

std::optional<LevelMatchData> MatchStateModel::GetLevelData() const {
    if (!data_) return std::nullopt;
    return data_->levelMatchData;
}

std::optional<PlayerMatchData> MatchStateModel::GetPlayer(const std::string& profileId) const {
    if (!data_) return std::nullopt;
    for (const auto& player : data_->playersMatchData)
        if (player.playerProfile.facebookId == profileId) return player;
    return std::nullopt;
}

std::vector<PlayerMatchData> MatchStateModel::GetPlayers() const {
    return data_ ? data_->playersMatchData : std::vector<PlayerMatchData>{};
}

bool MatchStateModel::SetPlayer(const PlayerMatchData& player) {
    for (auto& held : Data().playersMatchData) {
        if (held.playerProfile.facebookId == player.playerProfile.facebookId) {
            held = player;
            return true;
        }
    }
    return false;
}

std::int32_t MatchStateModel::GetScore(const std::string& profileId) {
    if (profileId.empty()) return Player().score;
    const auto player = GetPlayer(profileId);
    return player ? player->score : 0;
}

bool MatchStateModel::SetScore(std::int32_t score) {
    auto& player = Player();
    const std::int32_t before = player.score;
    player.score = score;
    // The new score is already stored here: going from 100 to 150, listeners receive 100 and read
    // 150 from the model.
    if (score != before && matchScoreUpdateSignal) matchScoreUpdateSignal->Dispatch(before);
    return true;
}

bool MatchStateModel::IncreaseXp(std::int32_t deltaXp) {
    Player().xpGained += deltaXp;
    return true;
}

bool MatchStateModel::IncreaseCurrencyEarned(Currency currency, std::int32_t amount) {
    if (amount < 0) {
        engine::Debug::LogError("MatchStateModel: cannot earn a negative amount (" + std::to_string(amount) + ") of " +
                                ToString(currency));
        return false;
    }
    if (!currencyStateModel) {
        engine::Debug::LogError("MatchStateModel: no currency state to add the earned " + ToString(currency) + " to");
        return false;
    }
    // Two elements: the balance and the match list each keep their own.
    if (!currencyStateModel->IncreaseCurrency(GameElementData::CreateCurrency(currency, amount))) return false;
    // Reached only once the balance has accepted the amount, so the match list does not count
    // currency the player never got.
    GameElementListExtensions::Increase(Player().currenciesEarned, GameElementData::CreateCurrency(currency, amount));
    return true;
}

// Callers get a clone, so changing the result leaves the match entry as it is; SetProgress is the
// way to store a value.
std::shared_ptr<GameElementData> MatchStateModel::GetProgress(GameBase::LevelProgress key) {
    const std::string name = ToString(key);
    for (const auto& entry : Player().progress)
        if (entry && entry->key == name) return entry->Clone();
    return GameElementData::CreateState(name, 0);
}

bool MatchStateModel::SetProgress(GameBase::LevelProgress key, std::int32_t value, bool setOnlyIfHigher) {
    const std::string name = ToString(key);
    auto& progress = Player().progress;
    for (auto& entry : progress) {
        if (!entry || entry->key != name) continue;
        // Equal values pass: with 3 held, 2 is refused, while 3 is stored again and returns true.
        if (setOnlyIfHigher && value < entry->value) return false;
        entry = GameElementData::CreateState(name, value);
        return true;
    }
    progress.push_back(GameElementData::CreateState(name, value));
    return true;
}

std::int32_t MatchStateModel::MatchSeed() const {
    return data_ && data_->levelMatchData ? data_->levelMatchData->seed : 0;
}

bool MatchStateModel::SetMatchSeed(std::int32_t seed) {
    auto& data = Data();
    if (!data.levelMatchData) data.levelMatchData = LevelMatchData{};
    data.levelMatchData->seed = seed;
    // Reseeding restarts the sequence, even when the seed is unchanged; a negative seed is wrapped
    // modulo 2^32.
    randGenerator_.seed(static_cast<std::mt19937::result_type>(seed));
    return true;
}

// mt19937 draws 32 bits; the shift leaves 0 to 16777215, which a float holds exactly, and dividing
// by 16777216 keeps the largest result below 1. The other two overloads call this once, so a call
// of any of the three uses up one draw.
float MatchStateModel::GetRandValue() {
    // 24 bits of the draw: every value is a float below 1.
    return static_cast<float>(randGenerator_() >> 8) / static_cast<float>(1u << 24);
}

// floor, not a plain cast, keeps negative ranges even: for min -3 and max 3 a draw of 0.1 gives
// -2.4 and so -3, where a cast would give -2.
int MatchStateModel::GetRandValue(int min, int max) {
    return static_cast<int>(std::floor(GetRandValue() * static_cast<float>(max - min) + static_cast<float>(min)));
}

float MatchStateModel::GetRandValue(float min, float max) { return GetRandValue() * (max - min) + min; }

}  // namespace Zintar
