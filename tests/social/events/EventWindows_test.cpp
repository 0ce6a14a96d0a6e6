// The timed events by the game clock: which event is open, the player's
// registration in it, the end notice, the ended registrations, the best
// score and the time left; and the two models under them.
#include <gtest/gtest.h>

#include <set>

#include "EventWorld.h"
#include "platform/engine/Debug.h"

namespace Zintar::testing {
namespace {

// Drives the event service and its two models from rows written to a test database and a clock
// moved by hand. A test writes event_config and event_state rows, calls Start to load them, then
// advances the clock or changes state and reads the answers. Rows edited directly in the database
// count after another Start or a sync signal naming their table. At takes a day, an hour and
// optionally minutes, and the clock begins at At(10, 12), noon of day 10, so an event from At(9,
// 0) to At(20, 0) is running.
class EventWindows : public EventWorld {
protected:
    // Keeps order and repeats, so an end that is announced twice shows up.
    std::vector<std::string> heardEnded;
    // Call it before the query expected to notice an end; an earlier announcement is not recorded.
    void Listen() {
        ended->AddListener([this](const std::string& id) { heardEnded.push_back(id); });
    }
    // Not a mere read: asking for the available events is what notices a passed end and announces
    // it, so the number of calls matters in the tests below.
    std::vector<std::string> AvailableIds() {
        std::vector<std::string> ids;
        for (const auto& event : service->GetAvailableEvents()) ids.push_back(event.id);
        return ids;
    }
};

TEST_F(EventWindows, AFutureEventIsListedButNotOpen) {
    Row("event_config", Event("later", At(11, 0), At(12, 0)));
    Row("event_config", Event("past", At(1, 0), At(2, 0)));
    Start();
    ASSERT_EQ(service->NextEvents().size(), 1u) << "an event that has ended is not listed";
    EXPECT_EQ(service->NextEvents()[0].id, "later");
    EXPECT_TRUE(AvailableIds().empty());
    EXPECT_EQ(service->CheckEventState(), EventDispatch::noEvents);
    // Noon of day 10 plus 13 hours is 01:00 on day 11, inside the window. The event opens by the
    // clock alone, without another Start.
    clock->Advance(Data::TimeSpan::FromHours(13));
    EXPECT_EQ(AvailableIds(), std::vector<std::string>{"later"});
    EXPECT_EQ(service->CheckEventState(), EventDispatch::showAvailable);
}

// Both windows contain noon of day 10, yet one event is open at a time; the other waits until the
// first has ended.
TEST_F(EventWindows, OnlyTheFirstRunningEventIsOpenUntilItEnds) {
    Listen();
    Row("event_config", Event("second", At(9, 0), At(20, 0)));
    Row("event_config", Event("first", At(8, 0), At(11, 0)));
    Start();
    EXPECT_EQ(AvailableIds(), std::vector<std::string>{"first"});
    // Now noon of day 11: the first event ended at that day's midnight, and the second runs on to
    // day 20.
    clock->Advance(Data::TimeSpan::FromDays(1));
    EXPECT_EQ(AvailableIds(), std::vector<std::string>{"second"}) << "the call that notices the end moves on";
    EXPECT_EQ(heardEnded, std::vector<std::string>{"first"});
    EXPECT_EQ(AvailableIds(), std::vector<std::string>{"second"});
    EXPECT_EQ(heardEnded.size(), 1u) << "the end is told once";
}

TEST_F(EventWindows, TheFirstEndingBeforeTheNextStartsLeavesNothingOpen) {
    Listen();
    Row("event_config", Event("first", At(9, 0), At(10, 13)));
    Row("event_config", Event("next", At(11, 0), At(12, 0)));
    Start();
    engine::LogCapture log;
    EXPECT_EQ(AvailableIds(), std::vector<std::string>{"first"});
    // 14:00 on day 10: an hour past the first end and ten hours before the next start. The
    // repeated query below shows that the end is announced once even when no event takes over.
    clock->Advance(Data::TimeSpan::FromHours(2));
    EXPECT_TRUE(AvailableIds().empty());
    EXPECT_TRUE(AvailableIds().empty());
    EXPECT_EQ(heardEnded, std::vector<std::string>{"first"});
    EXPECT_TRUE(log.Contains("Event ended : first"));
}

// Two checks treat the boundary differently: an open event counts as ended when its end is earlier
// than now, while building the list keeps ends later than now. An end equal to now passes the
// first and fails the second.
TEST_F(EventWindows, AnEndEqualToNowIsNotEndedButIsLeftOutOfARebuild) {
    Listen();
    Row("event_config", Event("edge", At(9, 0), At(10, 13)));
    Row("event_config", Event("gone", At(8, 0), At(10, 12, 30)));
    Start();
    // Now 13:00: "gone" ended at 12:30, and noticing that triggers the rebuild, which drops "edge"
    // as well.
    clock->Advance(Data::TimeSpan::FromHours(1));
    // "gone" ended: the rebuild at now = its end... and "edge" ends exactly now.
    EXPECT_TRUE(AvailableIds().empty()) << "the rebuild keeps only ends later than now";
    // "edge" left the list through the rebuild, so no end was announced for it.
    EXPECT_EQ(heardEnded, std::vector<std::string>{"gone"});

    Exec("DELETE FROM event_config");
    Row("event_config", Event("edge", At(9, 0), At(10, 13)));
    // The clock is not set back by Start: it still stands at 13:00, exactly the end of "edge".
    Start();
    EXPECT_TRUE(service->NextEvents().empty()) << "an end equal to now is not listed at set-up";
    Exec("DELETE FROM event_config");
    Row("event_config", Event("edge", At(9, 0), At(10, 14)));
    Start();
    // Listed at 13:00 with its end at 14:00, the event meets its end with no rebuild under way, so
    // it stays open.
    clock->Advance(Data::TimeSpan::FromHours(1));
    EXPECT_EQ(AvailableIds(), std::vector<std::string>{"edge"}) << "its end equals now: not ended yet";
}

// A row is current when it belongs to the open event and is not concluded. "later" has a row but
// starts on day 15, so it does not count yet.
TEST_F(EventWindows, TheCurrentEventIsThePlayersUnconcludedRowOfTheOpenEvent) {
    Row("event_config", Event("open", At(9, 0), At(20, 0)));
    Row("event_config", Event("later", At(15, 0), At(21, 0)));
    Row("event_state", Entry("later", 5));
    Start();
    EXPECT_FALSE(service->HaveCurrentEvents()) << "a row of another event";
    Row("event_state", Entry("open", 7));
    Start();
    const auto& current = service->GetCurrentEvents();
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0], stateModel->GetEvent("open")) << "the model's own row";
    // Compares addresses: callers share the service's list, and its content can change under a
    // reference they keep.
    EXPECT_EQ(&service->GetCurrentEvents(), &current) << "one list object for every caller";
    EXPECT_EQ(service->CheckEventState(), EventDispatch::showCurrent);

    stateModel->SetConcluded("open");
    EXPECT_FALSE(service->HaveCurrentEvents()) << "a concluded row is never current";
    // The reference taken before the conclusion now shows the emptied list; a caller that needs
    // the old rows must copy them.
    EXPECT_TRUE(current.empty());
    EXPECT_EQ(service->CheckEventState(), EventDispatch::showAvailable);
    // Being offline takes precedence: the event is still open, but the state no longer offers it.
    network->OnProbeResult(false);
    EXPECT_EQ(service->CheckEventState(), EventDispatch::noInternet);
}

// Each of the other three rows fails one condition: "running" has not ended, "settled" is
// concluded, and "unknown" has no config row to give it an end.
TEST_F(EventWindows, EndedRegistrationsAreTheUnconcludedRowsOfEndedListedEvents) {
    Row("event_config", Event("over", At(1, 0), At(2, 0)));
    Row("event_config", Event("running", At(9, 0), At(20, 0)));
    Row("event_config", Event("settled", At(1, 0), At(2, 0)));
    Row("event_state", Entry("over"));
    Row("event_state", Entry("running"));
    Row("event_state", Entry("settled", 0, 1, true));
    Row("event_state", Entry("unknown"));
    Start();
    const auto endedRows = service->GetEndedEvents();
    ASSERT_EQ(endedRows.size(), 1u);
    EXPECT_EQ(endedRows[0]->id, "over");
    EXPECT_EQ(service->EndedEventsCount(), 1);
    EXPECT_EQ(service->GetEventEndDate("running"), At(20, 0));
    EXPECT_FALSE(service->GetEventEndDate("unknown").has_value());
}

// An equal or lower score is ignored without a save. A higher one is written to the database and
// marked for upload.
TEST_F(EventWindows, TheScoreOnlyGrowsAndGoesUpAsAnOutdatedRow) {
    Row("event_config", Event("open", At(9, 0), At(20, 0)));
    Row("event_state", Entry("open", 10));
    Start();
    engine::LogCapture log;
    service->UpdateEventScore("open", 10);
    EXPECT_FALSE(log.Contains("Updated Event"));
    // Still 3, the mark of a row with nothing to upload: an equal score must not cause a pointless
    // sync.
    EXPECT_EQ(Scalar("SELECT event_state_sync FROM event_state WHERE event_state_id = 'open'"), "3");
    service->UpdateEventScore("open", 4);
    EXPECT_EQ(stateModel->GetEventScore("open"), 10);
    service->UpdateEventScore("open", 25);
    EXPECT_EQ(stateModel->GetEventScore("open"), 25);
    EXPECT_TRUE(log.Contains("Updated Event:open score:25"));
    EXPECT_EQ(json::parse(Scalar("SELECT event_state_data FROM event_state WHERE event_state_id = 'open'"))["score"], 25);
    // The mark went from 3 to 1, outdated, so the next sync takes the row up.
    EXPECT_EQ(Scalar("SELECT event_state_sync FROM event_state WHERE event_state_id = 'open'"), "1");
}

// From 24 whole hours on the text counts whole days and drops the rest, so 2 days and 30 minutes
// read "2 Days"; there is no singular form. Below that it shows hours without padding, then
// two-digit minutes and seconds. A negative time gives no text.
TEST_F(EventWindows, TheTimeLeftShowsDaysFromTwentyFourWholeHours) {
    struct Case {
        Data::TimeSpan left;
        const char* text;
    };
    using T = Data::TimeSpan;
    const std::vector<Case> cases = {
        {T::FromDays(3) + T::FromHours(5), "3 Days"},
        {T::FromDays(2) + T::FromMinutes(30), "2 Days"},
        {T::FromHours(24), "1 Days"},
        {T::FromHours(24) + T::FromMinutes(59), "1 Days"},
        {T::FromHours(23) + T::FromMinutes(59) + T::FromSeconds(59), "23:59:59"},
        {T::FromHours(5) + T::FromMinutes(7) + T::FromSeconds(9), "5:07:09"},
        {T::FromSeconds(0), "0:00:00"},
        {-T::FromSeconds(1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Exec("DELETE FROM event_config");
        // Moves the event's end instead of the clock: now stays noon of day 10, so the end is now
        // plus the wanted time. With zero left, Start does not list the event, yet a text still
        // comes back, so the time is not taken from that list.
        Row("event_config", Event("open", At(9, 0), At(10, 12) + c.left));
        Start();
        EXPECT_EQ(service->TimeUntilEventEndsFormatted("open", EventSystemService::DailyTimeFormat,
                                                       EventSystemService::IntraDayTimeFormat),
                  c.text);
    }
}

TEST_F(EventWindows, ARandomLevelIsOneOfTheEventsLevels) {
    Row("event_config", Event("open", At(9, 0), At(20, 0), {{"levels", {"4", "5", "6"}}}));
    Start();
    std::set<std::string> seen;
    // With even draws, the chance that 60 of them miss one of the three levels is about 3 *
    // (2/3)^60, less than one in a billion.
    for (int i = 0; i < 60; ++i) seen.insert(service->GetRandomLevelForEvent("open"));
    EXPECT_EQ(seen, (std::set<std::string>{"4", "5", "6"}));
    EXPECT_EQ(service->GetRandomLevelForEvent("missing"), "");
}

// Progression prizes come back with the highest value first, rank prizes with the lowest first,
// whatever order the row was written in.
TEST_F(EventWindows, ConfigLookupsReadTheCachedRowAndSortItsPrizes) {
    const json prize = {{"type", 0}, {"key", "SOFT"}, {"value", 50}};
    Row("event_config",
        Event("open", At(9, 0), At(20, 0),
              {{"name", "Cup"},
               {"progressionPrizes", {{{"prize", prize}, {"value", 100}}, {{"value", 300}}, {{"value", 200}}}},
               {"rankPrizes", {{{"value", 3}}, {{"value", 1}}, {{"value", 2}}}},
               {"assets", {{{"id", "banner"}, {"assetType", 3}, {"value", "b.png"}}}}}));
    Start();
    auto values = [](const std::vector<EventPrizeData>& prizes) {
        std::vector<int> v;
        for (const auto& p : prizes) v.push_back(p.value);
        return v;
    };
    EXPECT_EQ(values(configModel->GetProgressionPrizes("open")), (std::vector<int>{300, 200, 100}));
    EXPECT_EQ(values(configModel->GetRankPrizes("open")), (std::vector<int>{1, 2, 3}));
    // The row was written as 3, 1, 2, so the cached config itself was reordered, not a copy; code
    // that reads it directly cannot count on the written order.
    EXPECT_EQ(values(configModel->GetAllConfigs()[0].rankPrizes), (std::vector<int>{1, 2, 3})) << "sorted in place";
    // Index 2 after the sort is the prize worth 100, the one written with a key. Index 0 is the
    // 300, written without a prize, so it shows the default type.
    EXPECT_EQ(configModel->GetProgressionPrizes("open")[2].prize.key, "SOFT");
    EXPECT_EQ(configModel->GetProgressionPrizes("open")[0].prize.type, GameElementType::Item) << "a new prize is an Item";
    EXPECT_EQ(configModel->GetName("open"), "Cup");
    EXPECT_EQ(configModel->GetAssets("open")[0].assetType, AssetType::ServerImage);
    EXPECT_TRUE(configModel->EventExists("open"));
    EXPECT_FALSE(configModel->EventExists("nope"));
    EXPECT_TRUE(configModel->GetLevels("nope").empty());
}

// One date is text that is no date, the other not even a string. The row still loads and counts
// among the configs, but its event is not open, and the error names the field and the event.
TEST_F(EventWindows, AnUnreadableDateKeepsTheEventClosedAndTheOtherRowsLoaded) {
    Row("event_config", {{"id", "bad"}, {"startTime", "soon"}, {"endTime", 5}});
    Row("event_config", Event("good", At(9, 0), At(20, 0)));
    // Capturing begins before Start, so an error logged while the rows load is not missed.
    engine::LogCapture log;
    Start();
    ASSERT_EQ(configModel->GetAllConfigs().size(), 2u);
    EXPECT_EQ(AvailableIds(), std::vector<std::string>{"good"});
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "the startTime of event bad is not a date-time"));
}

TEST_F(EventWindows, TheStateModelsLookupsAndConcluding) {
    Row("event_state", Entry("a", 12, 4));
    Row("event_state", Entry("done", 0, 1, true));
    Start();
    std::vector<std::string> heard;
    concluded->AddListener([&](const std::string& id) { heard.push_back(id); });
    EXPECT_EQ(stateModel->GetEventScore("a"), 12);
    EXPECT_EQ(stateModel->GetPlayerBucket("a"), 4);
    EXPECT_EQ(stateModel->GetEventScore("none"), 0);
    EXPECT_EQ(stateModel->GetPlayerBucket("none"), 0);
    // An unknown event has score 0 and bucket 0 but counts as concluded, so nothing is left to
    // settle for it.
    EXPECT_TRUE(stateModel->IsConcluded("none"));
    ASSERT_EQ(stateModel->GetUnConcludedEvents().size(), 1u);

    engine::LogCapture log;
    stateModel->SetConcluded("done");
    stateModel->SetConcluded("none");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "EventStateModel: Event is already concluded : done"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "EventStateModel: Cannot find an event with the specified id : none"));
    // Neither call changed a row, so the concluded signal must stay silent; listeners can take it
    // as a real transition.
    EXPECT_TRUE(heard.empty());

    // Holding the pointer keeps the old row alive past the reload. Code that caches a row must
    // fetch it again after a save to see later changes.
    const auto before = stateModel->GetEvent("a");
    stateModel->SetConcluded("a");
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    EXPECT_TRUE(stateModel->IsConcluded("a"));
    EXPECT_TRUE(stateModel->GetUnConcludedEvents().empty());
    EXPECT_NE(stateModel->GetEvent("a"), before) << "a save reloads the rows as new objects";
    EXPECT_TRUE(before->isConcluded) << "the old object stays readable";
}

TEST_F(EventWindows, ASyncThatNamesTheTableRebuildsTheUnconcludedList) {
    Row("event_state", Entry("a"));
    Start();
    // Written straight to the database, so the model does not know yet. A signal naming another
    // table leaves its list as it was; one naming event_state makes it read the rows again.
    Exec("UPDATE event_state SET event_state_data = '" + Entry("a", 0, 1, true).dump() + "'");
    sharedSignal->Dispatch({"other_table"});
    EXPECT_EQ(stateModel->GetUnConcludedEvents().size(), 1u);
    sharedSignal->Dispatch({"event_state"});
    EXPECT_TRUE(stateModel->GetUnConcludedEvents().empty());
}

}  // namespace
}  // namespace Zintar::testing
