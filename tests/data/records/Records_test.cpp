// The shared small records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/records/AllCharactersProperty.h"
#include "data/records/Base64Data.h"
#include "data/records/CameraMovementData.h"
#include "data/records/EventLeaderboardItem.h"
#include "data/records/EventModeGlobalVars.h"
#include "data/records/HeroData.h"
#include "data/records/Progress.h"
#include "data/records/TemplateData.h"
#include "platform/engine/Engine.h"

namespace {

// A stand-in widget: any component will do for the records' references.
class Widget : public engine::CopyableComponent<Widget> {};

}  // namespace

// One progress object gives 0, then 0.4, then 1, so it asks the operation at each read instead of
// keeping a number from its creation. Complete() alone lifts the value to 1. A null operation is
// refused when the object is made, not at the first read.
TEST(Progress, ReportsTheOperationsProgressWhenRead) {
    auto operation = std::make_shared<engine::AsyncOperation>();
    std::shared_ptr<Zintar::IProgress> progress = Zintar::Progress::FromAsyncOperation(operation);
    EXPECT_FLOAT_EQ(progress->Progress(), 0.0f);
    operation->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(progress->Progress(), 0.4f);
    operation->Complete();
    EXPECT_FLOAT_EQ(progress->Progress(), 1.0f);
    EXPECT_THROW(Zintar::Progress::FromAsyncOperation(nullptr), std::invalid_argument);
}

// The flag is reached through a function returning a reference, which is why the call can stand on
// the left of an assignment. It is shared by the whole process, so it is reset at both ends to
// keep tests from affecting each other.
TEST(EventModeGlobalVars, StartsClearAndResets) {
    EventModeGlobalVars::ResetForTests();
    EXPECT_FALSE(EventModeGlobalVars::isLevelEventMode());
    EventModeGlobalVars::isLevelEventMode() = true;
    EXPECT_TRUE(EventModeGlobalVars::isLevelEventMode());
    EventModeGlobalVars::ResetForTests();
    EXPECT_FALSE(EventModeGlobalVars::isLevelEventMode());
}

TEST(Base64Data, MapsTheDataMemberByName) {
    // The text is kept as it came, without decoding, and the unknown member is ignored.
    auto row = nlohmann::json::parse(R"({"data": "eyJpZCI6MX0=", "other": 1})").get<Zintar::Base64Data>();
    EXPECT_EQ(row.data, "eyJpZCI6MX0=");
    EXPECT_EQ(nlohmann::json::parse("{}").get<Zintar::Base64Data>().data, "") << "a missing member keeps the default";
    EXPECT_EQ(nlohmann::json(Zintar::Base64Data{"x"}).dump(), R"({"data":"x"})");
}

TEST(HeroData, StartsHybernatedWithNoSeatsOrPatron) {
    HeroData hero;
    EXPECT_EQ(hero.state, HeroData::State::HYBERNATED);
    // Pins the number as well as the name: a state slipped in ahead of WON could shift it
    // unnoticed.
    EXPECT_EQ(static_cast<int>(HeroData::State::WON), 6);
    EXPECT_FALSE(hero.seat);
    EXPECT_FALSE(hero.patron);
    EXPECT_FALSE(hero.eatingAnimTriggered);

    auto* seatObject = engine::SceneObject::Create("Seat");
    hero.seat = seatObject->AddComponent<Widget>();
    EXPECT_TRUE(hero.seat);
    // Destroys the object at once, so the next line can already look. Nothing assigns to
    // hero.seat; the reference itself notices that its widget is gone, where a raw pointer would
    // dangle.
    engine::DestroyImmediate(seatObject);
    EXPECT_FALSE(hero.seat) << "a destroyed seat reads as none";
}

TEST(SceneRecords, CopiesOfATemplatePointAtTheirOwnWidgets) {
    auto* rowTemplate = engine::SceneObject::Create("Row");
    // The parent puts Rank inside the tree that gets copied. The Shared object has no parent here,
    // so it stays outside, and the two cases can be told apart.
    auto* rankObject = engine::SceneObject::Create("Rank", &rowTemplate->transform());
    auto* outside = engine::SceneObject::Create("Shared")->AddComponent<Widget>();
    auto* item = rowTemplate->AddComponent<EventLeaderboardItem>();
    item->rank = rankObject->AddComponent<Widget>();
    item->background = outside;
    item->ID = "player-1";
    item->scoreNumber = 120;
    auto* entry = rowTemplate->AddComponent<AllCharactersProperty>();
    entry->IconImgHolder = rankObject;
    entry->unlockDesription = "unlocks";
    auto* camera = rowTemplate->AddComponent<Zintar::CameraMovementData>();
    // Points at the template's own root rather than at a child, so in the copy it must become the
    // copy's root.
    camera->cameraTransform = rowTemplate;
    camera->allowVerticalMove = true;

    Zintar::TemplateData templateData{rowTemplate, "GamePopups/Row"};
    auto* copy = engine::Instantiate(*templateData.itemTemplate);
    auto* copiedItem = copy->GetComponent<EventLeaderboardItem>();
    ASSERT_NE(copiedItem, nullptr);
    // Finds the copied rank widget by position, not through the record under test. Rank is the
    // only child of the row, so index 0 is enough.
    auto* copiedRank = copy->transform().GetChild(0)->sceneObject().GetComponent<Widget>();
    EXPECT_EQ(copiedItem->rank.Get(), copiedRank);
    EXPECT_NE(copiedItem->rank.Get(), item->rank.Get());
    EXPECT_EQ(copiedItem->background.Get(), outside) << "references outside the template stay";
    EXPECT_EQ(copiedItem->ID, "player-1");
    EXPECT_EQ(copiedItem->scoreNumber, 120);
    auto* copiedEntry = copy->GetComponent<AllCharactersProperty>();
    // This reference holds a scene object and not a component, so it is compared with the object
    // that carries the copied widget.
    EXPECT_EQ(copiedEntry->IconImgHolder.Get(), &copiedRank->sceneObject());
    EXPECT_EQ(copiedEntry->unlockDesription, "unlocks");
    auto* copiedCamera = copy->GetComponent<Zintar::CameraMovementData>();
    EXPECT_EQ(copiedCamera->cameraTransform.Get(), copy);
    EXPECT_TRUE(copiedCamera->allowVerticalMove);
}
