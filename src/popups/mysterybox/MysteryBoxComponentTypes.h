#pragma once
// The mystery-box folder's component types for templates:
// "ModalMysteryBoxRewardView" (its two screens, prize picture holder, the two
// boxes, prize texts, the items that grow in, its animators and tap surface,
// linked by path; the screens' own parts are found by their names below
// them), "MysteryBoxAnimatorDispatch" (on an animated box object, turning its
// clips' events into the box signals; the reward view's clips end in the
// events of the level's popup relay "LevelUIAnimEvents", registered with the
// level's HUD by LevelUILayout::Register); the prize list "ModalMysteryBoxPrizeListView" (its three panels, jackpot text
// and animator) with its rows "MysteryRareItem" and "MysterySpecialItem"
// (icon, description, amount; the icons they pick from as "sprites") and
// "MysteryCommonItem" (icon, the fallback "tempS" and the names of
// "spriteListRewards").
// Registering twice replaces the factories with the same ones.
namespace Zintar {

class MysteryBoxComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
