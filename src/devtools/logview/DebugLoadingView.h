#pragma once
// The start-up log overlay: a persistent on-screen log in pages, with
// coloured warnings and errors, a filter box and buttons that restart the
// app's first scenes. Fed through the static SetText, SetWarning and SetError
// and through Zintar_Logger_MessageLogged (the shape of the engine's
// log-message notice); nothing in the game feeds it unless told to.
//
// Rules:
//   - A line is "<seconds since the time origin, 2 decimals>:" + the text
//     (non-white colours wrapped as <color=#RRGGBB>..</color>) + a line feed.
//     Empty lines, and lines while no overlay exists, are dropped.
//   - A page takes up to maxLines + 1 lines (the check runs before a line is
//     added); at most MAX_PAGES pages are kept, the oldest dropped first.
//   - PageLeft starts paging at the second-newest page, then steps back;
//     PageRight steps forward, and reaching the newest page ends paging.
//     While not paging the newest page is shown.
//   - A filter searches the newest page as it was when filtering began
//     (case-insensitive); with ColorFilter the matching lines are highlighted
//     in yellow instead of the others being hidden.
//   - The shown text is rebuilt at most every 0.5 s of game time, only after
//     a change, and written only while the panel is active.
//   - The newest overlay is Instance; an older one keeps running unfed.
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"

namespace Zintar {

class DebugLoadingView final : public engine::Component {
public:
    static constexpr int MAX_PAGES = 8;

    static DebugLoadingView* Instance();
    static void ResetForTests();

    // Widgets, set in the scene.
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> currentPageText;
    engine::Ref<engine::SceneObject> debugPanel;
    engine::Ref<engine::SceneObject> button;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::SceneObject> pageLeft;
    engine::Ref<engine::SceneObject> pageRight;
    engine::Ref<engine::Text> extraInfoText;

    int maxLines = 100;
    bool ScrollLockActive = false;
    bool ColorFilter = false;

    static void SetText(const std::string& line);
    static void SetWarning(const std::string& line);
    static void SetError(const std::string& line);
    static void SetText(const std::string& line, engine::Color color);
    static void SetExtraLoadingInfo(const std::string& info);
    // Log types: 0 error, 1 assert, 2 warning, 3 log, 4 exception.
    static void Zintar_Logger_MessageLogged(const std::string& message, const std::string& stackTrace, int logType);

    void ToggleLogPanel();
    void PageLeft();
    void PageRight();
    void UpdateFilter(const std::string& filter);
    void LoadInitScene();
    void LoadSplashScene();
    void SetLoading();

    // What the overlay holds and shows.
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int CurrentPage() const { return currentPage_; }
    bool IsPaging() const { return isPaging_; }
    const std::string& Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    const std::string& VisibleData() const { return visibleData_; }
    // The refresh step (the routine runs it every 0.5 s).
    void Refresh();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void Append(const std::string& line, engine::Color color);
    void StartPage();
    void SetCurrentPage(int index);
    void ResetDebug();
    const std::string& ShownPage() const;
    void UpdateTextWidget();
    void ShowPageControls(bool shown);
    void SetScroll(float vertical);
    static engine::Routine RefreshLoop(DebugLoadingView* self);

    std::string extraInfo_;
    double firstExtraInfoDate_ = 0;
    double firstLogDate_ = 0;
    bool refreshText_ = false;
    bool debugActive_ = false;
    std::vector<std::string> pages_;
    int lineCount_ = 0;
    int currentPage_ = -1;
    bool isPaging_ = false;
    bool isFiltering_ = false;
    std::vector<std::string> filteredArr_;
    std::string visibleData_;
};

}  // namespace Zintar
