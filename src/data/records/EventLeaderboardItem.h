#pragma once
// One row of the event leaderboard popup. The widgets come with the row's
// template; the popup fills ID and scoreNumber and sorts rows by the score,
// highest first.
#include <string>

#include "data/records/WidgetRefs.h"

class EventLeaderboardItem : public engine::CopyableComponent<EventLeaderboardItem> {
public:
    Zintar::ImageWidgetRef background;
    Zintar::TextWidgetRef rank;
    Zintar::TextWidgetRef name;
    Zintar::TextWidgetRef score;
    Zintar::ImageWidgetRef avatar;

    std::string ID;
    int scoreNumber = 0;

    // A copied row points at its own copied widgets.
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(background);
        map.Remap(rank);
        map.Remap(name);
        map.Remap(score);
        map.Remap(avatar);
    }
};
