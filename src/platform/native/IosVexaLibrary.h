#pragma once
// The SDK's iPhone library, absent from this build: one entry point per
// operation the iPhone variants call, each answering what a build without
// the library answers (no start, no ids, no resume state, the consent text
// "What?", no accepted event).
#include <string>

namespace native::ios {

inline bool vexaSetup(const std::string& /*configJson*/, const std::string& /*language*/) { return false; }
inline void vexaSetLanguage(const std::string&) {}
inline void vexaServiceMgr_PurchaseAd() {}
inline void vexaServiceMgr_cancelPurchaseAd() {}
inline const char* vexaServiceManager_getAppID() { return nullptr; }
inline void vexaServiceManager_reportLevel(int) {}
inline void vexaSetSceneName(const std::string&) {}

// App life cycle: 0 is ALCRS_NONE.
inline int vexaAlmOnResume() { return 0; }
inline void vexaAlmOnPaused() {}
inline void vexaAlmOnStart() {}
inline void vexaAlmOnStop() {}
inline void vexaAlmOnDestroy() {}
inline void vexaSetConfigParams(long long, long long, long long) {}
inline void vexaAlmAppIsReady() {}
inline void vexaAlmNotify(const std::string& /*notification*/) {}

inline std::string vexaConsentGetConsent() { return "What?"; }
inline void vexaConsentSetConsent(const std::string&) {}
inline void vexaConsentForgetUser() {}
inline void vexaConsentShowPrivacySettings() {}

inline void vexaAppsFlyerReportPurchase(const std::string&, const std::string&) {}
inline bool vexaAppsFlyerLogEvent(const std::string&, const std::string&) { return false; }

// Native campaign: no location is ever shown or ready, no properties.
inline bool vexaNativeCampaignShowLocation(const std::string&, double, double, double, double, double) { return false; }
inline bool vexaNativeCampaignHideLocation(const std::string&) { return false; }
inline bool vexaNativeCampaignIsLocationReady(const std::string&) { return false; }
inline const char* vexaNativeCampaignGetLocationProperties(const std::string&) { return nullptr; }
inline void vexaNativeCampaignOnShown(const std::string&, const std::string&) {}
inline void vexaNativeCampaignOnHidden(const std::string&) {}
inline void vexaNativeCampaignOnClicked(const std::string&) {}

}  // namespace native::ios
