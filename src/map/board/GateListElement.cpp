/*
 * Fills one leaderboard row: a star count, then a school name and portrait picked by index. For
 * the player's row setBackgroundColor has to come after setPortraitAndSchoolName, since both write
 * the same text and image and the later call wins.
 */
#include "map/board/GateListElement.h"

namespace Zintar {

namespace {

// A non-negative position in a list of `count` entries.
size_t Wrap(int index, size_t count) {
    // Adding n lifts the negative remainder C++ gives for a negative index: with 7 entries, -1
    // stays -1, becomes 6 and ends as 6, while 7 wraps to 0. A count of 0 would divide by zero, so
    // the callers test for an empty list first.
    const long long n = static_cast<long long>(count);
    return static_cast<size_t>(((static_cast<long long>(index) % n) + n) % n);
}

}  // namespace

void GateListElement::OnCreate() {
    schoolNames = {"PigBlisters School of Wonder", "Strickland Middle School", "Markovia Technical Institute",
                   "Puppy Training Academy",       "Another School",           "Some Random School",
                   "School With Random Name"};
}

void GateListElement::setStarsNumber(int count) {
    stars = count;
    if (auto* text = starsNumber.Get()) text->text = std::to_string(count);
}

void GateListElement::setPortraitAndSchoolName(int index) {
    if (!schoolNames.empty())
        if (auto* text = schoolName.Get()) text->text = schoolNames[Wrap(index, schoolNames.size())];
    if (!kidPortraits.empty())
        if (auto* image = portrait.Get()) image->sprite = kidPortraits[Wrap(index, kidPortraits.size())];
}

void GateListElement::setBackgroundColor(bool isPlayer, bool isDusko) {
    if (!isPlayer) return;
    if (auto* text = schoolName.Get()) text->text = "Ostrel School";
    if (auto* image = portrait.Get()) image->sprite = isDusko ? duskoPortrait : vossaPortrait;
    if (auto* image = textBackground.Get()) image->sprite = redBackground;
    if (auto* image = frameBackground.Get()) image->sprite = redFrame;
}

}  // namespace Zintar
