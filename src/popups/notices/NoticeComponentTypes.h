#pragma once
// The component types the notices' templates name: the plain popup state
// machine "AppModalView", the buttons' "ButtonCall" and the five notice views (the buy notice reads the
// path of its status text below its object, "status").
namespace Zintar {

struct NoticeComponentTypes {
    static void Register();
};

}  // namespace Zintar
