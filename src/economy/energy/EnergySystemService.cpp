#include "economy/energy/EnergySystemService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <limits>

#include "foundation/debug/Debugger.h"
#include "foundation/logging/CoreLogger.h"
#include "platform/engine/TextFormat.h"
#include "server/preferences/ZRPreferences.h"
#include "server/time/ServerTimeText.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

namespace {

constexpr int DefaultRechargeSeconds = 300;

// Whole seconds of a span, truncated toward zero and limited to 32 bits.
int WholeSeconds32(const Data::TimeSpan& span) {
    const std::int64_t seconds = span.TotalWholeSeconds();
    return static_cast<int>(std::clamp<std::int64_t>(seconds, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The seconds part of a span (-59 to 59), as the log lines show it.
std::string SecondsPart(const Data::TimeSpan& span) { return std::to_string(span.TotalWholeSeconds() % 60); }

// A whole number of seconds: white space around, an optional sign, decimal digits, 32 bits.
bool ParseWholeSeconds(const std::string& text, int& value) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // from_chars takes a '-' but no '+'.
    if (begin < end && text[begin] == '+') {
        ++begin;
        if (begin < end && text[begin] == '-') return false;
    }
    if (begin == end) return false;
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, last, value);
    return ec == std::errc() && ptr == last;
}

}  // namespace

void EnergySystemService::Inject(ioc::Injector& in) {
    in.Into(currencyStateModel);
    in.Into(energyStateModel);
    in.Into(energyChargeCompleteSignal);
    in.Into(energyConsumedCompleteSignal);
    in.Into(generalParameterConfigModel);
    in.Into(serverTime);
    in.Into(logger);
}

std::string EnergySystemService::DefaultTimeUntilNextChargeStringfier(int seconds) {
    return engine::TextFormat::Format("{0:0}:{1:00}", seconds / 60, seconds % 60);
}

std::string EnergySystemService::LogTag() { return StringLoggingExtensions::Colored("EnergySystemService", Colors::green); }

std::string EnergySystemService::ToStoredText(const Data::DateTime& time) { return ServerTimeText::FormatPlain(time); }

void EnergySystemService::Init() {
    Debugger::Assert(currencyStateModel && energyStateModel && energyChargeCompleteSignal &&
                         energyConsumedCompleteSignal && generalParameterConfigModel && serverTime && logger,
                     "EnergySystemService.Init() - the currency and energy models, both energy signals, the general "
                     "parameters, the server clock and a logger are required");
    StartTheClockOfAnUnchargedRecord();
    AdjustForShiftInServerTime();
}

void EnergySystemService::StartTheClockOfAnUnchargedRecord() {
    if (!energyStateModel->GetState()) return;
    try {
        // The zero date of a new row, or that date moved by an earlier shift adjustment.
        if (serverTime->ToLocal(energyStateModel->LastChargeTime()).Year() > 1) return;
    } catch (const std::exception&) {
        return;  // an unreadable time restarts the clock where it is read
    }
    Log("Init - the lives record names no charge yet; the recharge clock starts now");
    SetLastChargeTime(Now());
}

int EnergySystemService::MaxEnergy() const { return generalParameterConfigModel->GetInt(MaxEnergyParameter, 0); }

int EnergySystemService::MaxCooldownTimer() const {
    const std::string text = generalParameterConfigModel->GetString(RechargeTimeParameter, "300");
    int seconds = 0;
    if (ParseWholeSeconds(text, seconds)) return seconds;
    LogError(std::string("the general parameter ") + RechargeTimeParameter + " must be a whole number of seconds, not \"" +
             text + "\"; using " + std::to_string(DefaultRechargeSeconds));
    return DefaultRechargeSeconds;
}

int EnergySystemService::EnergyAmount() {
    const std::string key = ToString(CurrenciesType::energy);
    if (currencyStateModel->GetIndex(key) >= 0) return currencyStateModel->GetCurrencyAmount(key);

    // A new player starts with full lives.
    const int max = MaxEnergy();
    currencyStateModel->IncreaseCurrency(CurrenciesType::energy, max);
    if (currencyStateModel->GetIndex(key) < 0) {
        // The currency row could not be read: no entry can be made, and raising the
        // signal would make its listeners ask again, and again.
        LogError("EnergyAmount - could not create the energy balance; reporting " + std::to_string(max) + " lives");
        return max;
    }
    energyChargeCompleteSignal->Dispatch();
    return max;
}

bool EnergySystemService::IsEnergyEmpty() { return EnergyAmount() == 0; }

bool EnergySystemService::IsEnergyFull() { return EnergyAmount() == MaxEnergy(); }

bool EnergySystemService::IsEnergyPartial() {
    const int amount = EnergyAmount();
    return amount != MaxEnergy() && amount != 0;
}

void EnergySystemService::ConsumeEnergy(int energyToConsume) {
    if (energyToConsume < 0) {
        LogError("ConsumeEnergy - refusing to consume a negative amount of energy: " + std::to_string(energyToConsume));
        return;
    }
    // The stored balance, not EnergyAmount: taking lives never seeds a missing entry
    // (a missing balance holds 0 lives, so there is nothing to take).
    if (currencyStateModel->GetCurrencyAmount(CurrenciesType::energy) < energyToConsume) return;
    currencyStateModel->DecreaseCurrency(CurrenciesType::energy, energyToConsume);
    Log("Consuming energy by " + std::to_string(energyToConsume));
    energyConsumedCompleteSignal->Dispatch();
}

void EnergySystemService::ChargeEnergy(int energyToCharge, bool allowOvercharge) {
    Charge(energyToCharge, allowOvercharge, false);
}

void EnergySystemService::Charge(int energyToCharge, bool allowOvercharge, bool timeBased) {
    const int max = MaxEnergy();
    const int amount = EnergyAmount();
    if (amount == max) {
        Log("Energy full - skipping charge");
        return;
    }
    std::int64_t toCharge = energyToCharge;
    if (!allowOvercharge) toCharge = std::min<std::int64_t>(toCharge, static_cast<std::int64_t>(max) - amount);
    toCharge = std::max<std::int64_t>(toCharge, 0);

    SetLastChargeTime(Now());

    // Asked on every charge, so an explicit charge uses up the first-run skip too:
    // it has started the clock from a real time.
    const bool firstRun = FirstTimeRun();
    if (firstRun && timeBased) {
        Log("First time run - skipping charge");
        return;
    }
    Log("Charging energy by " + std::to_string(toCharge));
    currencyStateModel->IncreaseCurrency(CurrenciesType::energy, static_cast<std::int32_t>(toCharge));
    energyChargeCompleteSignal->Dispatch();
}

std::string EnergySystemService::TimeLeftUntilNextCharge(const Stringifier& stringifier) {
    const Stringifier& write = stringifier ? stringifier : Stringifier(DefaultTimeUntilNextChargeStringfier);
    if (!energyStateModel->GetState()) {
        // The last charge time can be neither read nor stored: counting from the zero
        // date would refill every lost life at once, on every query.
        LogError("TimeLeftUntilNextCharge - no recharge until the energy row can be read");
        const int period = MaxCooldownTimer();
        return write(period < 0 ? FallbackSecondsLeft : period);
    }
    AdjustForShiftInServerTime();

    Data::TimeSpan elapsed = CalcTimeSinceLastCharge();
    if (elapsed < Data::TimeSpan()) {
        Log("TimeLeftUntilNextCharge - possible time manipulation, time since last charge : " +
                   SecondsPart(elapsed));
        SetLastChargeTime(Now());
        elapsed = Data::TimeSpan();
    }

    const int period = MaxCooldownTimer();
    if (elapsed.TotalSeconds() > period && EnergyAmount() != MaxEnergy()) {
        const int count = period == 0 ? 0 : WholeSeconds32(elapsed) / period;
        Charge(count, false, true);
        // The charge restarted the clock at now; the part of a period beyond the whole ones is not carried over.
        elapsed = CalcTimeSinceLastCharge();
    }

    std::int64_t left = static_cast<std::int64_t>(period) - WholeSeconds32(elapsed);
    if (left < 0) {
        LogError("TimeLeftUntilNextCharge ERROR : " + SecondsPart(elapsed));
        left = FallbackSecondsLeft;
    }
    return write(static_cast<int>(std::min<std::int64_t>(left, std::numeric_limits<int>::max())));
}

void EnergySystemService::AdjustForShiftInServerTime() {
    // Without a row there is no last charge to move (and nothing could be stored).
    if (!energyStateModel->GetState()) return;
    const Data::TimeSpan elapsed = CalcTimeSinceLastCharge();
    if (elapsed.TotalSeconds() <= static_cast<double>(ShiftThresholdSeconds)) return;
    Log("AdjustForShiftInServerTime - shift in time since last charge");
    try {
        const Data::DateTime lastCharge = serverTime->ToLocal(energyStateModel->LastChargeTime());
        const Data::DateTime persisted = serverTime->GetPersistedServerTime();
        const Data::TimeSpan difference = persisted - lastCharge;
        if (difference <= Data::TimeSpan()) return;
        Log("Restting last charge time due to shift in server time");
        SetLastChargeTime(Now() - difference);
        Log(engine::TextFormat::Format(
            "Adjusted for shift in server time - lastCharge:{0}, serverTimeWhenLastWentToBackground:{1} "
            "difference:{2} setting last charge time to: {3}",
            lastCharge.ToString(), persisted.ToString(), difference.ToString(), energyStateModel->LastChargeTime()));
    } catch (const std::exception& e) {
        LogError(std::string("ERROR - Could not adjust last charge for shift in server time. ") + e.what());
    }
}

Data::TimeSpan EnergySystemService::CalcTimeSinceLastCharge() {
    const Data::DateTime now = Now();
    const std::string stored = energyStateModel->LastChargeTime();
    try {
        return now - serverTime->ToLocal(stored);
    } catch (const std::exception& e) {
        // A row that cannot be read back would stop every recharge for good.
        LogError("CalcTimeSinceLastCharge - the last charge time \"" + stored +
                 "\" cannot be read; restarting the recharge clock now: " + e.what());
        SetLastChargeTime(now);
        return Data::TimeSpan();
    }
}

bool EnergySystemService::FirstTimeRun() {
    if (ZRPreferences::HasKey(FirstTimerKey)) return false;
    ZRPreferences::SetValue(FirstTimerKey, true);
    // Written at once: losing it to a crash would skip a second charge after the restart.
    ZRPreferences::Save();
    return true;
}

void EnergySystemService::SetLastChargeTime(const Data::DateTime& time) {
    energyStateModel->LastChargeTime(ToStoredText(time));
}

Data::DateTime EnergySystemService::Now() const { return serverTime->GetLocalTime(); }

void EnergySystemService::Log(const std::string& message) const { logger->Log(LogTag(), message); }

void EnergySystemService::LogError(const std::string& message) const { logger->LogError(LogTag(), message); }

}  // namespace Zintar
