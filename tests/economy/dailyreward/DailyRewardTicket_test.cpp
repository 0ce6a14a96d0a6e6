// The day tile of the daily reward popup: its four looks and its five reward
// kinds switch exactly the children the popup relies on, and leave the others.
#include "economy/dailyreward/DailyRewardTicket.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace Zintar {
namespace {

// One list drives the tile's construction, the state set before each check and the check itself,
// so a child added here is watched in every look.
constexpr std::array<const char*, 15> kChildren = {"BG_White_Top", "TODAY", "BG_Orange", "BG_Pink",      "BG_Green",
                                                   "DAY",          "Mska",  "COINS",     "HARDS",        "ITEM",
                                                   "PRICE",        "CASH",  "STATE",     "Gray_Overlay", "Checkmark"};

// Builds a tile from real child objects, so a look is judged by their active flags and the text in
// PRICE.
class DailyRewardTicketTest : public ::testing::Test {
protected:
    void SetUp() override {
        tile = engine::SceneObject::Create("Ticket");
        for (const char* name : kChildren) {
            auto* child = engine::SceneObject::Create(name);
            child->transform().SetParent(&tile->transform(), false);
            if (std::string(name) == "PRICE") child->AddComponent<engine::Text>();
        }
        // The component comes last because it looks its children up by name when it is created;
        // children added afterwards would not be found.
        ticket = tile->AddComponent<DailyRewardTicket>();
    }
    engine::SceneObject& Child(const std::string& name) { return tile->transform().Find(name)->sceneObject(); }
    void SetAll(bool active) {
        for (const char* name : kChildren) Child(name).SetActive(active);
    }
    // "+" shown, "-" hidden, "=" as it was before the call (tested from both sides).
    template <class Call>
    void ExpectLook(const std::map<std::string, char>& look, Call call) {
        // Running the call from both sides is what proves "=": a call that hides STATE by mistake
        // passes while all children start hidden, but fails in the second pass, where STATE should
        // have stayed shown.
        for (bool before : {false, true}) {
            SetAll(before);
            call();
            for (const char* name : kChildren) {
                const auto it = look.find(name);
                const char want = it == look.end() ? '=' : it->second;
                const bool expected = want == '+' ? true : want == '-' ? false : before;
                EXPECT_EQ(Child(name).activeSelf(), expected) << name << " (all children " << before << " before)";
            }
        }
    }
    std::string Price() { return Child("PRICE").GetComponent<engine::Text>()->text; }

    engine::SceneObject* tile = nullptr;
    DailyRewardTicket* ticket = nullptr;
};

TEST_F(DailyRewardTicketTest, TheChildrenAreFoundByNameAtCreation) {
    EXPECT_EQ(ticket->BG_White_Top.Get(), &Child("BG_White_Top"));
    EXPECT_EQ(ticket->Checkmark.Get(), &Child("Checkmark"));
    EXPECT_EQ(ticket->PRICE.Get(), Child("PRICE").GetComponent<engine::Text>());
}

TEST_F(DailyRewardTicketTest, EachLookSwitchesItsChildrenAndLeavesTheOthers) {
    // Reset names all fifteen children, so nothing of an earlier look can survive it.
    ExpectLook({{"BG_White_Top", '-'}, {"TODAY", '-'}, {"BG_Orange", '-'}, {"BG_Pink", '+'}, {"BG_Green", '-'},
                {"DAY", '+'}, {"Mska", '+'}, {"Gray_Overlay", '-'}, {"Checkmark", '-'}, {"COINS", '-'},
                {"HARDS", '+'}, {"ITEM", '-'}, {"CASH", '-'}, {"STATE", '-'}, {"PRICE", '+'}},
               [&] { ticket->Reset(); });
    // Mska, STATE, PRICE and the four icons are absent from the map and must keep their state:
    // this look does not disturb the reward kind already set on the tile.
    ExpectLook({{"BG_White_Top", '+'}, {"TODAY", '+'}, {"BG_Orange", '+'}, {"BG_Pink", '-'}, {"BG_Green", '-'},
                {"DAY", '-'}, {"Gray_Overlay", '-'}, {"Checkmark", '-'}},
               [&] { ticket->SetToDayReward(); });
    // Differs from the look before it in three children: BG_White_Top and TODAY go off, DAY comes
    // on.
    ExpectLook({{"BG_White_Top", '-'}, {"TODAY", '-'}, {"BG_Orange", '+'}, {"BG_Pink", '-'}, {"BG_Green", '-'},
                {"DAY", '+'}, {"Gray_Overlay", '-'}, {"Checkmark", '-'}},
               [&] { ticket->SetNextDayReward(); });
    ExpectLook({{"BG_White_Top", '-'}, {"TODAY", '-'}, {"BG_Orange", '-'}, {"BG_Pink", '-'}, {"BG_Green", '+'},
                {"DAY", '+'}, {"Mska", '+'}, {"Gray_Overlay", '+'}, {"Checkmark", '+'}},
               [&] { ticket->SetCollectedReward(); });
}

TEST_F(DailyRewardTicketTest, ResetWritesZeroAndEachKindShowsItsIconAndAmount) {
    ticket->Reset();
    EXPECT_EQ(Price(), "0");

    struct Kind {
        const char* icon;
        void (DailyRewardTicket::*set)(std::int32_t);
    };
    // Member function pointers let one loop check four setters. The map starts with all four icons
    // hidden and turns only the setter's own entry to shown, so a setter that leaves the previous
    // kind's icon on fails.
    for (const Kind& kind : {Kind{"HARDS", &DailyRewardTicket::SetHardsReward},
                             Kind{"COINS", &DailyRewardTicket::SetCoinsReward},
                             Kind{"ITEM", &DailyRewardTicket::SetItemReward},
                             Kind{"CASH", &DailyRewardTicket::SetCashReward}}) {
        SCOPED_TRACE(kind.icon);
        std::map<std::string, char> look = {{"Mska", '+'}, {"PRICE", '+'}, {"COINS", '-'},
                                            {"HARDS", '-'}, {"ITEM", '-'},  {"CASH", '-'}};
        look[kind.icon] = '+';
        // "STATE" is not theirs to touch.
        DailyRewardTicket* target = ticket;
        const auto set = kind.set;
        ExpectLook(look, [target, set] { (target->*set)(250); });
        EXPECT_EQ(Price(), "250");
    }
    // No icon belongs to this kind; STATE is shown instead, and the amount is written as given,
    // even a negative one.
    ExpectLook({{"Mska", '+'}, {"PRICE", '+'}, {"COINS", '-'}, {"HARDS", '-'}, {"ITEM", '-'}, {"CASH", '-'},
                {"STATE", '+'}},
               [&] { ticket->SetCollectibleReward(-3); });
    EXPECT_EQ(Price(), "-3");
}

// The bare tile has no children at all, so each setter must skip what was not found.
TEST_F(DailyRewardTicketTest, ATileWithoutSomeChildrenStillWorksAndACopyUsesItsOwnChildren) {
    auto* bare = engine::SceneObject::Create("Bare");
    auto* partial = bare->AddComponent<DailyRewardTicket>();
    EXPECT_NO_THROW({
        partial->Reset();
        partial->SetCollectedReward();
        partial->SetCoinsReward(5);
    });

    // The copy must point at its own children. If it kept the original's references, the 7 would
    // land in the original's price, which the last check rules out.
    auto* copy = engine::Instantiate(*tile);
    auto* copied = copy->GetComponent<DailyRewardTicket>();
    ASSERT_NE(copied, nullptr);
    copied->SetCoinsReward(7);
    EXPECT_EQ(copied->PRICE->text, "7");
    EXPECT_TRUE(copy->transform().Find("COINS")->sceneObject().activeSelf());
    EXPECT_NE(Price(), "7");
}

}  // namespace
}  // namespace Zintar
