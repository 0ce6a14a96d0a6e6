/*
 * Gives tests a component that writes down the calls made to it, a way to tick the engine, and a
 * ready canvas object. Calls reach the component directly or by name through its message table.
 * Each public handler formats its call as text and hands it to one private function, which adds
 * the line to a shared list that the test compares. That function can also deactivate the object,
 * so a test can see what happens when a target switches itself off in the middle of a call.
 */
#pragma once
// Shared pieces of the UI, animator and audio tests.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace uitest {

// Records the calls it receives by name: "<method>" or "<method>(<argument>)",
// with the frame and phase when asked.
class Receiver : public engine::CopyableComponent<Receiver> {
public:
    // Shared so that a test can keep the list after the component is destroyed, or give a copy its
    // own. It must not be null, as Add writes through it.
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    bool withFrame = false;
    // Deactivates the object when this method is called.
    std::string deactivateOn;

    void Ping() { Add("Ping"); }
    void Pong() { Add("Pong"); }
    void Text(std::string s) { Add("Text(" + s + ")"); }
    void Number(int n) { Add("Number(" + std::to_string(n) + ")"); }
    // std::to_string prints six decimals, so 0.5f is recorded as "Amount(0.500000)".
    void Amount(float f) { Add("Amount(" + std::to_string(f) + ")"); }
    void Flag(bool b) { Add(std::string("Flag(") + (b ? "true" : "false") + ")"); }
    void OnOpenAnimationComplete() { Add("OnOpenAnimationComplete"); }
    void OnCloseAnimationComplete() { Add("OnCloseAnimationComplete"); }

    const engine::MessageTable* Messages() const override {
        // Built on the first call and then used by all receivers, so the returned pointer stays
        // valid. A new handler must be added here to be callable by name.
        static const engine::MessageTable table = engine::MessageTable()
                                                      .Add("Ping", &Receiver::Ping)
                                                      .Add("Pong", &Receiver::Pong)
                                                      .Add("Text", &Receiver::Text)
                                                      .Add("Number", &Receiver::Number)
                                                      .Add("Amount", &Receiver::Amount)
                                                      .Add("Flag", &Receiver::Flag)
                                                      .Add("OnOpenAnimationComplete", &Receiver::OnOpenAnimationComplete)
                                                      .Add("OnCloseAnimationComplete", &Receiver::OnCloseAnimationComplete);
        return &table;
    }

private:
    void Add(const std::string& call) {
        std::string line = call;
        if (withFrame)
            line += "@" + std::to_string(engine::Engine::Instance().frame()) + ":" +
                    engine::ToString(engine::Engine::Instance().phase());
        calls->push_back(line);
        // Compares the text without the frame suffix, and only its beginning, so "Text" matches
        // "Text(hi)". The line is recorded first. An empty name has to be excluded because every
        // string starts with it.
        if (!deactivateOn.empty() && call.starts_with(deactivateOn)) sceneObject().SetActive(false);
    }
};

// dt is the length of each tick, not the total: Frames(3, 0.1f) makes three ticks of 0.1.
inline void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine::Engine::Instance().Tick(dt);
}

// A root canvas object.
inline engine::SceneObject* MakeCanvas(const std::string& name = "Canvas") {
    auto* canvas = engine::SceneObject::Create(name);
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

}  // namespace uitest
