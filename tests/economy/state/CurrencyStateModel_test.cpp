// Balances grow by currency element, hand out copies, and refuse what is not
// a positive currency amount without changing anything.
#include <gtest/gtest.h>

#include "economy/state/CurrencyStateModel.h"
#include "platform/engine/Debug.h"

namespace Zintar {
namespace {

TEST(CurrencyStateModelTest, EarningsAddUpPerCurrencyAndReadsAreCopies) {
    CurrencyStateModel model;
    EXPECT_EQ(model.GetCurrency(Currency::SOFT)->value, 0);
    EXPECT_EQ(model.GetCurrency(Currency::SOFT)->key, "SOFT");
    EXPECT_TRUE(model.Balances().empty()) << "reading creates no balance";

    auto mine = GameElementData::CreateCurrency(Currency::SOFT, 5);
    EXPECT_TRUE(model.IncreaseCurrency(mine));
    mine->value = 1000;  // the caller's element is not the balance
    EXPECT_TRUE(model.IncreaseCurrency(GameElementData::CreateCurrency(Currency::SOFT, 2)));
    EXPECT_TRUE(model.IncreaseCurrency(GameElementData::CreateCurrency(Currency::Tests, 1)));

    EXPECT_EQ(model.GetCurrency(Currency::SOFT)->value, 7);
    EXPECT_EQ(model.GetCurrency(Currency::Tests)->value, 1);
    EXPECT_EQ(model.GetCurrency(Currency::HARD)->value, 0);
    ASSERT_EQ(model.Balances().size(), 2u);

    model.GetCurrency(Currency::SOFT)->value = 0;
    EXPECT_EQ(model.GetCurrency(Currency::SOFT)->value, 7) << "a read is a copy";
}

TEST(CurrencyStateModelTest, RefusesAbsentForeignAndNegativeAmounts) {
    const std::shared_ptr<GameElementData> bad[] = {
        nullptr,
        GameElementData::CreateItem("SOFT", 3),
        GameElementData::CreateState("SOFT", 3),
        std::make_shared<GameElementData>(GameElementType::Currency, "", 3),
        GameElementData::CreateCurrency(Currency::SOFT, -3),
    };
    for (const auto& amount : bad) {
        CurrencyStateModel model;
        ASSERT_TRUE(model.IncreaseCurrency(GameElementData::CreateCurrency(Currency::SOFT, 4)));
        engine::LogCapture log;
        EXPECT_FALSE(model.IncreaseCurrency(amount)) << (amount ? amount->ToString() : "absent");
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 1u);
        EXPECT_EQ(model.GetCurrency(Currency::SOFT)->value, 4);
        EXPECT_EQ(model.Balances().size(), 1u);
    }
}

}  // namespace
}  // namespace Zintar
