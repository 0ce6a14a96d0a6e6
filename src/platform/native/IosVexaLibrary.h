#pragma once
// The SDK's iPhone library, absent from this build: one entry point per
// operation the iPhone variants call, each answering what a build without
// the library answers (no start, no ids, no resume state, the consent text
// "What?", no accepted event, no analytics, no ad ready or shown).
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
// Analytics: nothing is sent, no engagement is requested.
inline void vexaSetupAnalytics() {}
inline void vexaAnalyticsLogEvent(long long, const std::string&, const std::string&, bool) {}
inline void vexaAnalyticsLogEventInternal(long long, const std::string&, const std::string&, bool, bool) {}
inline void vexaAnalyticsEndLogEvent(const std::string&, const std::string&) {}
inline void vexaAnalyticsLogComplexEvent(const std::string&, const std::string&) {}
inline void vexaAnalyticsReportPurchase(const std::string&, const std::string&, const std::string&) {}
inline bool vexaRequestEngagement(const std::string&, const std::string&) { return false; }
inline void vexaAddExtras(const std::string&) {}
inline void vexaRemoveExtras(const std::string&) {}

// Locations: nothing can be shown (status 0).
inline bool vexaSetupLocationsManager() { return false; }
inline long long vexaLocationMgrShow(const std::string&) { return 0; }
inline long long vexaLocationMgrIsLocationReady(const std::string&) { return 0; }
inline bool vexaLocationMgrIsViewVisible() { return false; }
inline void vexaLocationMgrReportLocation(const std::string&) {}
inline const char* vexaLocationMgrGetLocations() { return nullptr; }
inline void vexaLocationMgrLevelOfFirstPopupStatus(bool) {}

// Rewarded ads: none ready, none shown.
inline bool vexaSetupRewardedAds() { return false; }
inline bool vexaRewardedAds_ShowAd() { return false; }
inline bool vexaRewardedAds_IsAdReady() { return false; }
inline bool vexaRewardedAds_IsAdPlaying() { return false; }

// Banners: none.
inline bool vexaSetupBanners() { return false; }
inline bool vexaBanners_Show() { return false; }
inline bool vexaBanners_Hide() { return false; }
inline float vexaBanners_GetAdHeight() { return 0.0f; }
inline bool vexaBanners_IsBlockingViewNeeded() { return false; }
inline bool vexaBanners_IsActive() { return false; }
inline bool vexaBanners_IsAlignedToTop() { return false; }

}  // namespace native::ios
