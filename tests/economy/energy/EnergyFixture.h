/*
 * Builds the energy service and its three models by hand over a real database, so that a test
 * decides what is stored before they load and how time moves afterwards. SetUp stores a maximum of
 * 5 lives and a recharge time of 300 s and puts the clock in place. A test then writes its rows,
 * calls Service, which loads the models and runs Init, and moves the clock with Advance. Lives are
 * read from the model and two counters record the signals, so looking at a result does not itself
 * set the service to work.
 */
#pragma once
// The energy system over a real game database file: the currency and energy
// rows, the general parameters, and a game clock on a manual source that the
// tests move.
#include <memory>
#include <string>

#include "../../data/models/ModelFixture.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/energy/EnergyStateModel.h"
#include "economy/energy/EnergySystemService.h"
#include "contracts/economy/EnergySignals.h"
#include "economy/state/CurrencyStateModel.h"
#include "platform/engine/Logger.h"
#include "server/preferences/ZRPreferences.h"
#include "server/time/ClockSource.h"
#include "server/time/ServerTime.h"

namespace zintar::testing {

// Stored rows belong before the call to Service. A model that is already loaded learns of a later
// change through a dispatched signal or an explicit Load.
class EnergyTest : public ModelTest {
protected:
    // 2026-03-01 12:00:00 UTC; local time is two hours ahead.
    static Zintar::Data::DateTime StartTime() { return {2026, 3, 1, 12, 0, 0}; }
    // In seconds: the start, 12:00 UTC, reads 14:00 in the local times that the service stores.
    static constexpr std::int64_t Offset = 2 * 3600;

    void SetUp() override {
        ModelTest::SetUp();
        SetParameter("EnergySystemMaxCharge", "int", "5");
        SetParameter("EnergySystemRechargeTime", "string", "300");
        clock = std::make_shared<Zintar::ManualClockSource>(StartTime(), Zintar::Data::TimeSpan::FromSeconds(Offset));
        serverTime = std::make_shared<Zintar::ServerTime>();
        serverTime->SetClockSource(clock);
        serverTime->Init();
    }

    // Replaces every row of the id by one row.
    void SetParameter(const std::string& id, const std::string& type, const std::string& value) {
        Sql(Local(), "DELETE FROM general_parameter_config WHERE general_parameter_config_id = '" + id + "'");
        Sql(Local(), "INSERT INTO general_parameter_config VALUES ('" + id + "', '" +
                         Zintar::RecordText(Zintar::GeneralParameterConfigData(id, type, value)) + "')");
        // Before Service there is no model to tell. Afterwards the signal makes the model take up
        // the changed table, so the new value counts at the next use.
        if (parameters) configsSignal->Dispatch({"general_parameter_config"});
    }
    void RemoveParameter(const std::string& id) {
        Sql(Local(), "DELETE FROM general_parameter_config WHERE general_parameter_config_id = '" + id + "'");
        if (parameters) configsSignal->Dispatch({"general_parameter_config"});
    }

    // The service with its models; `Init` runs when asked (the injector runs it at once).
    Zintar::EnergySystemService& Service(bool init = true) {
        parameters = std::make_shared<Zintar::GeneralParameterConfigModel>(db, configsSignal);
        parameters->Init();
        currencies = std::make_shared<Zintar::CurrencyStateModel>(db, statesSignal);
        currencies->Init();
        energyState = std::make_shared<Zintar::EnergyStateModel>(db, statesSignal);
        energyState->Init();
        service = std::make_shared<Zintar::EnergySystemService>();
        service->currencyStateModel = currencies;
        service->energyStateModel = energyState;
        service->energyChargeCompleteSignal = charged;
        service->energyConsumedCompleteSignal = consumed;
        service->generalParameterConfigModel = parameters;
        service->serverTime = serverTime;
        service->logger = engine::Logger::Default();
        // Each call adds these listeners again to the same two signals, so after a second Service
        // in one test every signal is counted twice. They are added before Init, so that a signal
        // raised there would be counted too.
        charged->AddListener([this] { ++chargeSignals; });
        consumed->AddListener([this] { ++consumeSignals; });
        if (init) service->Init();
        return *service;
    }

    // Writes the stored rows before the models load them.
    void StoreLives(int lives) {
        // Replaces the whole currency list, and only updates: the row must already exist in the
        // database.
        Sql(Local(), "UPDATE state SET state_data = '{\"currencies\":[{\"type\":0,\"key\":\"energy\",\"value\":" +
                         std::to_string(lives) + "}]}' WHERE state_id = 'currencyState'");
    }
    void StoreLastCharge(const std::string& text) {
        Sql(Local(), "UPDATE state SET state_data = '{\"lastChargeTime\":\"" + text +
                         "\"}' WHERE state_id = 'energyState'");
    }
    // The clock's local time `secondsAgo` before now, as the service stores it.
    std::string LocalTextAgo(std::int64_t secondsAgo) const {
        // A negative number gives a time in the future. At the start, 240 yields
        // 2026-03-01T13:56:00.
        return Zintar::EnergySystemService::ToStoredText(serverTime->GetLocalTime() -
                                                         Zintar::Data::TimeSpan::FromSeconds(secondsAgo));
    }
    // The first charge after installation has happened already.
    static void NotFirstRun() { Zintar::ZRPreferences::SetValue("firstTimer", true); }

    void Advance(std::int64_t seconds) { clock->Advance(Zintar::Data::TimeSpan::FromSeconds(seconds)); }
    std::string NowText() const { return Zintar::EnergySystemService::ToStoredText(serverTime->GetLocalTime()); }
    // Asks the model, not EnergyAmount, because the service's first read gives a new player lives.
    int Lives() const { return currencies->GetCurrencyAmount(Zintar::CurrenciesType::energy); }
    // From the database rather than the model, to prove that a change was saved.
    std::string StoredEnergyRow() {
        return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'energyState'");
    }

    std::shared_ptr<Zintar::ManualClockSource> clock;
    std::shared_ptr<Zintar::ServerTime> serverTime;
    std::shared_ptr<Zintar::GeneralParameterConfigModel> parameters;
    std::shared_ptr<Zintar::CurrencyStateModel> currencies;
    std::shared_ptr<Zintar::EnergyStateModel> energyState;
    std::shared_ptr<Zintar::EnergySystemService> service;
    std::shared_ptr<Zintar::EnergyChargeCompleteSignal> charged = std::make_shared<Zintar::EnergyChargeCompleteSignal>();
    std::shared_ptr<Zintar::EnergyConsumedCompleteSignal> consumed =
        std::make_shared<Zintar::EnergyConsumedCompleteSignal>();
    int chargeSignals = 0;
    int consumeSignals = 0;
};

}  // namespace zintar::testing
