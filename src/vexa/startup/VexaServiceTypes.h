#pragma once
// The SDK service classes this build has, registered by their full class
// names so the SDK manager can create them: the app life cycle, audience,
// consent, in-app purchase campaign, external configuration, attribution,
// crash tool, billing, analytics and the ad services (locations, rewarded
// videos, banners). Registering again replaces the same factories.
namespace Zintar::Plugins::Vexa {

struct VexaServiceTypes {
    static void Register();
};

}  // namespace Zintar::Plugins::Vexa
