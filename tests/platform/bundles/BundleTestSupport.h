#pragma once
// Shared pieces of the bundle tests: bundle texts, stepped frames (and, from
// StepUntil.h, stepping until a condition holds), and the loopback server's request count.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "StepUntil.h"
#include "platform/bundles/AssetBundleFormat.h"
#include "platform/engine/Engine.h"

namespace zintar::testing {

// A bundle of plain templates, one per asset name; each root carries one child "Child".
inline std::string BundleText(const std::string& name, const std::vector<std::string>& assets) {
    engine::BundleDocument document;
    document.name = name;
    for (const auto& asset : assets)
        document.assets.push_back({asset, {{"name", asset + "Root"}, {"children", {{{"name", "Child"}}}}}});
    return document.ToText();
}

inline void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Instance().Tick(1.0f / 60);
}

}  // namespace zintar::testing
