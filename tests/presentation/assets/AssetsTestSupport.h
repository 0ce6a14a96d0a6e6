#pragma once
// The asset tests' fixture: the kernel fixture's clean state and log journal,
// every logger line let through, templates registered in code, and a real
// loopback HTTP server as asset and bundle server, reached over plain http
// through the "assetBundles" configuration.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BundleTestSupport.h"
#include "KernelTestSupport.h"
#include "LoopbackHttpServer.h"
#include "foundation/logging/IConfigurationSource.h"
#include "core/services/ServiceResolver.h"
#include "platform/engine/Resources.h"
#include "presentation/assets/AssetManager.h"

namespace Zintar::testing {

using zintar::testing::LoopbackHttpServer;

// A component that typed lookups can ask for.
class Marker final : public engine::CopyableComponent<Marker> {};

class FixedConfiguration final : public IConfigurationSource {
public:
    explicit FixedConfiguration(nlohmann::json documents) : documents_(std::move(documents)) {}
    std::optional<nlohmann::json> GetConfiguration(std::string_view id) override {
        auto it = documents_.find(std::string(id));
        if (it == documents_.end()) return std::nullopt;
        return *it;
    }

private:
    nlohmann::json documents_;
};

struct AssetsFixture : KernelFixture {
    LoopbackHttpServer server;

    void SetUp() override {
        KernelFixture::SetUp();
        CoreLogger::SetThreshold(CoreLogger::Severity::Trace);
        UseLoopbackServer();
    }

    void UseLoopbackServer() {
        nlohmann::json address = {{"ip", "127.0.0.1"}, {"port", server.Port()}};
        ConfigurationSource::Install(std::make_shared<FixedConfiguration>(nlohmann::json{
            {"assetBundles", {{"scheme", "http"}, {"assetServer", address}, {"bundleServer", address}}}}));
    }

    // A template in the packed resources; with `marked` its root carries a Marker.
    static void AddLocal(const std::string& path, bool marked = false) {
        engine::Resources::AddTemplate(path, "Local:" + path, [marked](engine::SceneObject& root) {
            if (marked) root.AddComponent<Marker>();
        });
    }

    // The catalogue reply: bundle name -> [(asset path, asset name)].
    void ServeCatalog(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& bundles) {
        nlohmann::json set = nlohmann::json::array();
        for (const auto& [bundle, assets] : bundles) {
            nlohmann::json assetSet = nlohmann::json::array();
            for (const auto& [path, name] : assets) assetSet.push_back({{"path", path}, {"name", name}});
            set.push_back({{"path", bundle}, {"asset_set", assetSet}});
        }
        server.On("GET", "/api/assetcatalogs", {200, nlohmann::json::array({{{"assetbundle_set", set}}}).dump()});
    }
    void ServeBundle(const std::string& name, const std::vector<std::string>& assets) {
        server.On("GET", "/" + name + ".enginebundle", {200, zintar::testing::BundleText(name, assets)});
    }
    std::size_t RequestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.Requests()) count += request.path == path ? 1 : 0;
        return count;
    }

    // A bundle-backed asset manager on its own object, its catalogue fetched.
    AssetManagement::AssetManager* StartManager(const std::string& objectName = "Assets") {
        auto* manager = engine::SceneObject::Create(objectName)->AddComponent<AssetManagement::AssetManager>();
        Frame();  // started: logs under the AssetManager module from now on
        resolvers.push_back(std::make_unique<ServiceResolver>(*manager, 0));
        auto init = manager->GetInitializer(*resolvers.back());
        auto ending = std::make_shared<TaskEnding>(TaskEnding::Cancelled);
        init->Start([ending](TaskEnding e) { *ending = e; }, 0);
        EXPECT_TRUE(zintar::testing::TickUntil([&] { return init->State() == TaskState::Done; }));
        EXPECT_EQ(*ending, TaskEnding::Done);
        return manager;
    }

    template <class T>
    static std::shared_ptr<ITaskOf<engine::Ref<T>>> Finish(std::shared_ptr<ITaskOf<engine::Ref<T>>> task) {
        task->Start(0);
        EXPECT_TRUE(zintar::testing::TickUntil([&] { return task->State() == TaskState::Done; }));
        return task;
    }

    std::vector<std::unique_ptr<ServiceResolver>> resolvers;
};

}  // namespace Zintar::testing
