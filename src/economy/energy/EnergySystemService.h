#pragma once
// Lives. They are the "energy" balance of the currency row; this service
// reads and changes it, keeps the time of the last charge in the row
// "energyState" and recharges one life per recharge period of the game clock.
// It has no timer: the recharge that is due is applied whenever the time left
// is asked (the lives counter asks once a second while it is shown).
//
// Charges:
//  - ChargeEnergy (a refill bought with coins or money, a gift) always adds
//    its lives, up to the maximum unless overcharging is allowed.
//  - The time-based recharge of TimeLeftUntilNextCharge skips the very first
//    charge after installation: it only starts the clock. An explicit charge
//    before it starts the clock as well, so it also uses up that first-run skip.
//  - A record that names no charge yet (the zero date of a new row, year 1,
//    or that date moved by an earlier shift adjustment) gets the time of the
//    start at Init, so no year-1 charge time is kept, shifted or synced.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/models/GeneralParameterConfigModel.h"
#include "foundation/tree/DateTime.h"
#include "economy/energy/EnergyStateModel.h"
#include "contracts/economy/EnergySignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "platform/engine/Logger.h"
#include "server/time/ServerTime.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class EnergySystemService {
public:
    // Whole seconds left to text.
    using Stringifier = std::function<std::string(int)>;

    static constexpr const char* MaxEnergyParameter = "EnergySystemMaxCharge";
    static constexpr const char* RechargeTimeParameter = "EnergySystemRechargeTime";
    static constexpr const char* FirstTimerKey = "firstTimer";
    // More than this since the last charge is taken as a shift of the server clock.
    static constexpr std::int64_t ShiftThresholdSeconds = 31'536'000;
    // What a negative time left shows instead.
    static constexpr int FallbackSecondsLeft = 300;

    // Injected.
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<EnergyStateModel> energyStateModel;
    std::shared_ptr<EnergyChargeCompleteSignal> energyChargeCompleteSignal;
    std::shared_ptr<EnergyConsumedCompleteSignal> energyConsumedCompleteSignal;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    std::shared_ptr<ServerTime> serverTime;
    std::shared_ptr<engine::ILogger> logger;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }

    // Minutes and seconds, "{0:0}:{1:00}": 299 gives "4:59", 0 gives "0:00".
    static std::string DefaultTimeUntilNextChargeStringfier(int seconds);
    // The log tag, "EnergySystemService" coloured green.
    static std::string LogTag();

    // Lives held. A player without an "energy" entry is given MaxEnergy lives
    // (the entry is created and EnergyChargeCompleteSignal raised).
    int EnergyAmount();
    bool IsEnergyEmpty();
    bool IsEnergyFull();
    bool IsEnergyPartial();
    // "EnergySystemMaxCharge", default 0; read on every use.
    int MaxEnergy() const;
    // "EnergySystemRechargeTime" (a text), default "300" seconds; read on every
    // use. A text that is not a whole number is a configuration error: logged,
    // and the default period is used.
    int MaxCooldownTimer() const;

    // After injection: the check for a shift of the server clock.
    void Init();

    // Applies the recharge that is due and returns the time left until the
    // next life as the stringifier's text (none: the default). While the energy
    // row cannot be read nothing recharges and the full period is shown.
    std::string TimeLeftUntilNextCharge(const Stringifier& stringifier = {});
    // Takes lives; more than are held (or a negative number) is refused.
    void ConsumeEnergy(int energyToConsume);
    // Adds lives: refused while full; without overcharge at most up to MaxEnergy;
    // a negative number adds 0. Restarts the recharge clock.
    void ChargeEnergy(int energyToCharge, bool allowOvercharge);
    // When more than a year seems to have passed since the last charge, only
    // the time between the last charge and the moment the game last left the
    // foreground counts.
    void AdjustForShiftInServerTime();
    // Now minus the last charge time. An unreadable stored time is logged and
    // restarted at now (a span of 0).
    Data::TimeSpan CalcTimeSinceLastCharge();
    // True exactly once per installation (the preference "firstTimer").
    bool FirstTimeRun();

    // The stored text form of a clock time (read back by the clock's ToLocal).
    static std::string ToStoredText(const Data::DateTime& time);

private:
    void Charge(int energyToCharge, bool allowOvercharge, bool timeBased);
    void SetLastChargeTime(const Data::DateTime& time);
    void StartTheClockOfAnUnchargedRecord();
    Data::DateTime Now() const;
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;
};

}  // namespace Zintar
