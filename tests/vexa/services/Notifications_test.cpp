// The notification services of this build: they keep or log, and post nothing.
#include <gtest/gtest.h>

#include "contracts/vexa/NullNotificationService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "vexa/notifications/EngineNotifications.h"

namespace Zintar {
namespace {

// The same two Schedule calls run against an engine component and a plain object through their
// common interface, so both must build the same pending list. Each keeps its own queue: the second
// pass again expects exactly two entries, which would fail if they shared one. The null service
// has its cancel, hide and schedule calls checked through captured log lines, and its flag and
// badge through the getters.
TEST(LocalNotifications, ScheduledNotificationsStayPendingInOrder) {
    auto* provider = engine::SceneObject::Create("Kernel")->AddComponent<EngineNotifications>();
    NullNotifications kernelOwn;
    for (ILocalNotificationServices* service : {static_cast<ILocalNotificationServices*>(provider),
                                                static_cast<ILocalNotificationServices*>(&kernelOwn)}) {
        auto first = service->Schedule("Lives", "Full again", "heart", Data::DateTime());
        service->Schedule("Event", "Starts", "", Data::DateTime());
        auto pending = service->Pending();
        ASSERT_EQ(pending.size(), 2u);
        // The handle that Schedule returns must equal the list entry, so a caller can find its own
        // notification among the pending ones.
        EXPECT_EQ(pending[0], first);
        EXPECT_EQ(pending[0]->Title(), "Lives");
        EXPECT_EQ(pending[0]->Body(), "Full again");
        EXPECT_EQ(pending[0]->Image(), "heart");
        EXPECT_EQ(pending[1]->Title(), "Event");
    }
}

TEST(NotificationService, TheNullServiceLogsAndKeepsItsFlagInMemory) {
    // The capture has to exist before the calls whose log lines are checked below.
    engine::LogCapture log;
    NullNotificationService service;
    EXPECT_TRUE(service.IsInitialised());
    EXPECT_TRUE(service.NotificationsEnabled());
    service.SetNotificationsEnabled(false);
    EXPECT_FALSE(service.NotificationsEnabled());
    service.CancelNotification(7);
    service.HideNotification(8);
    service.ScheduleNotificationRepeating(Data::DateTime(), 60, "t", "x", 1, "p");
    EXPECT_TRUE(log.Contains("cancel Notification id: 7"));
    EXPECT_TRUE(log.Contains("hide Notification id: 8"));
    EXPECT_TRUE(log.Contains("schedule repeating Notification"));
    EXPECT_EQ(service.GetBadge(), 0);
}

}  // namespace
}  // namespace Zintar
