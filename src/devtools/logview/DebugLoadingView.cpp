/*
 * Collects log lines into pages and shows one page in a text widget. The static setters reach the
 * current view through one shared slot and do nothing when it is empty. Appending a line only
 * raises refreshText_; a coroutine copies the page to the widget every half second. Paging pins
 * the page shown, and filtering keeps that coroutine from replacing the filtered text. Much of the
 * code takes pages_.back(), so OnCreate has to open the first page before a line arrives.
 */
#include "devtools/logview/DebugLoadingView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"

namespace Zintar {
namespace {

constexpr engine::Color Yellow{1, 0.92156863f, 0.015686275f, 1};

DebugLoadingView*& InstanceSlot() {
    static DebugLoadingView* instance = nullptr;
    return instance;
}

double Now() { return engine::Time::realtimeAsDouble(); }

std::string Seconds(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
    return buffer;
}

// Alpha is dropped. Yellow's 0.92156863 * 255 gives 235, or EB, and the whole colour FFEB04. The
// clamp keeps each part to two digits, so the text and its terminator fit the buffer.
std::string Hex(engine::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buffer;
}

std::string Lower(std::string text) {
    // Taking the character as unsigned matters: tolower is undefined for negative values, which
    // bytes beyond ASCII can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

DebugLoadingView* DebugLoadingView::Instance() { return InstanceSlot(); }
void DebugLoadingView::ResetForTests() { InstanceSlot() = nullptr; }

void DebugLoadingView::OnCreate() {
    engine::DontDestroyOnLoad(&sceneObject());
    InstanceSlot() = this;
    ResetDebug();
}

void DebugLoadingView::OnStart() { StartCoroutine(RefreshLoop(this)); }

void DebugLoadingView::OnDestroyed() {
    // A newer view may have taken the slot already; an older one going away must not clear it.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

void DebugLoadingView::SetText(const std::string& line) { SetText(line, engine::Color::white()); }
void DebugLoadingView::SetWarning(const std::string& line) { SetText(line, Yellow); }
void DebugLoadingView::SetError(const std::string& line) { SetText(line, engine::Color::red()); }

void DebugLoadingView::SetText(const std::string& line, engine::Color color) {
    DebugLoadingView* view = Instance();
    if (view == nullptr || line.empty()) return;
    // The check runs before the line is added: with maxLines at 3 a page takes a fourth entry, and
    // the fifth opens a new page.
    if (view->lineCount_ > view->maxLines) view->StartPage();
    view->Append(line, color);
}

// The prefix is the seconds since the last reset, as in "12.34:text". An entry counts as one line
// even if its text contains line breaks.
void DebugLoadingView::Append(const std::string& line, engine::Color color) {
    std::string& page = pages_.back();
    page += Seconds(Now() - firstLogDate_) + ":";
    if (color == engine::Color::white()) page += line;
    else
        page += "<color=#" + Hex(color) + ">" + line + "</color>";
    page += '\n';
    ++lineCount_;
    refreshText_ = true;
}

void DebugLoadingView::SetExtraLoadingInfo(const std::string& info) {
    DebugLoadingView* view = Instance();
    if (view == nullptr || !view->extraInfoText || !view->debugActive_) return;
    view->extraInfoText->text = info;
    view->extraInfo_ = info;
    // Restarts the clock whose elapsed time Refresh writes after the info text.
    view->firstExtraInfoDate_ = Now();
}

void DebugLoadingView::Zintar_Logger_MessageLogged(const std::string& message, const std::string& stackTrace,
                                                   int logType) {
    switch (logType) {
        case 0: {
            // Text ahead of the marker is cut but the marker stays: "Net:Error:lost" is shown as
            // ":Error:lost" followed by the stack trace.
            const auto at = message.find(":Error:");
            SetError((at == std::string::npos ? message : message.substr(at)) + ": " + stackTrace);
            break;
        }
        case 4: SetError(message + ": " + stackTrace); break;
        case 2: SetWarning(message); break;
        default: break;
    }
}

void DebugLoadingView::StartPage() {
    pages_.emplace_back();
    // The new page is added before the oldest is dropped, so the list is not empty at any point.
    if (static_cast<int>(pages_.size()) > MAX_PAGES) pages_.erase(pages_.begin());
    lineCount_ = 0;
    SetScroll(0);
    // A reader who has paged back is not pulled to the new page.
    if (!isPaging_) SetCurrentPage(PageCount() - 1);
    if (PageCount() > 1) ShowPageControls(true);
}

// The label counts from one: index 2 of five pages reads "3/5". The page text is not redrawn here;
// callers also raise refreshText_.
void DebugLoadingView::SetCurrentPage(int index) {
    currentPage_ = index;
    if (currentPageText) currentPageText->text = std::to_string(index + 1) + "/" + std::to_string(PageCount());
    SetScroll(1);
}

void DebugLoadingView::ShowPageControls(bool shown) {
    for (const auto& object : {pageLeft, pageRight})
        if (object) object->SetActive(shown);
    if (currentPageText) currentPageText->sceneObject().SetActive(shown);
}

void DebugLoadingView::SetScroll(float vertical) {
    if (scrollRect) scrollRect->verticalNormalizedPosition = vertical;
}

void DebugLoadingView::PageLeft() {
    // The first press leaves the newest page and starts paging: of five pages it shows index 3,
    // "4/5". Later presses step down to index 0.
    if (!isPaging_ && PageCount() >= 2) {
        isPaging_ = true;
        SetCurrentPage(PageCount() - 2);
        refreshText_ = true;
        return;
    }
    if (currentPage_ > 0) {
        SetCurrentPage(currentPage_ - 1);
        refreshText_ = true;
    }
}

void DebugLoadingView::PageRight() {
    if (!isPaging_ || currentPage_ >= PageCount() - 1) return;
    SetCurrentPage(currentPage_ + 1);
    // Reaching the newest page ends paging, so the view follows new lines again.
    if (currentPage_ == PageCount() - 1) isPaging_ = false;
    refreshText_ = true;
}

// The reference points into pages_ and holds only until the list changes; callers copy the text at
// once.
const std::string& DebugLoadingView::ShownPage() const {
    if (!isPaging_ || currentPage_ < 0 || currentPage_ >= PageCount()) return pages_.back();
    return pages_[static_cast<std::size_t>(currentPage_)];
}

void DebugLoadingView::UpdateTextWidget() {
    // Nothing is written while the panel is hidden, so ToggleLogPanel fills the widget when it
    // opens the panel.
    if (!debugPanel || !debugPanel->activeInHierarchy() || !text) return;
    text->text = visibleData_;  // the header is empty
}

void DebugLoadingView::UpdateFilter(const std::string& filter) {
    if (filter.empty()) {
        filteredArr_.clear();
        isFiltering_ = false;
        visibleData_ = ShownPage();
        UpdateTextWidget();
        return;
    }
    // The newest page is split once, when filtering starts. Changing the filter searches the same
    // lines again, and new entries are not seen until an empty filter ends the mode.
    if (!isFiltering_) {
        filteredArr_.clear();
        const std::string& newest = pages_.back();
        std::size_t start = 0;
        // The bound includes the size, so text ending in a line break yields a last empty line:
        // "a\nb\n" gives "a", "b" and "".
        while (start <= newest.size()) {
            const std::size_t end = newest.find('\n', start);
            filteredArr_.push_back(newest.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    isFiltering_ = true;
    const std::string needle = Lower(filter);
    std::string result;
    for (const std::string& line : filteredArr_) {
        const bool match = Lower(line).find(needle) != std::string::npos;
        // With ColorFilter on, all lines stay and the matches are highlighted; with it off, only
        // the matches are kept.
        if (ColorFilter) result += match ? "<color=#" + Hex(Yellow) + ">" + line + "</color>" : line;
        else if (match)
            result += line;
        else
            continue;
        result += '\n';
    }
    visibleData_ = result;
    UpdateTextWidget();
    if (!ColorFilter) SetScroll(1);
    if (scrollRect) scrollRect->horizontalNormalizedPosition = 0;
}

void DebugLoadingView::Refresh() {
    if (refreshText_) {
        // The flag is cleared even while filtering. Nothing is lost, because emptying the filter
        // fetches the shown page itself.
        refreshText_ = false;
        if (!isFiltering_) {
            visibleData_ = ShownPage();
            UpdateTextWidget();
            if (ScrollLockActive) SetScroll(1);
            if (scrollRect) scrollRect->horizontalNormalizedPosition = 0;
        }
    }
    // Runs on each pass, whatever the flag says, because the elapsed time keeps growing.
    if (extraInfoText && !extraInfo_.empty())
        extraInfoText->text = extraInfo_ + " " + Seconds(Now() - firstExtraInfoDate_);
}

engine::Routine DebugLoadingView::RefreshLoop(DebugLoadingView* self) {
    for (;;) {
        self->Refresh();
        co_yield engine::WaitForSeconds{0.5f};
    }
}

void DebugLoadingView::ToggleLogPanel() {
    if (debugPanel) debugPanel->SetActive(!debugPanel->activeInHierarchy());
    if (button) button->SetActive(true);
    if (debugPanel && debugPanel->activeInHierarchy()) {
        visibleData_ = isFiltering_ ? visibleData_ : ShownPage();
        UpdateTextWidget();
    }
}

// Restarts the clock and opens a fresh page, but keeps the earlier pages. The controls are hidden
// last, since StartPage shows them once there are two pages.
void DebugLoadingView::ResetDebug() {
    firstLogDate_ = Now();
    refreshText_ = true;
    StartPage();
    ShowPageControls(false);
}

void DebugLoadingView::LoadInitScene() {
    // Resetting before the load makes the times of the lines that follow count from its start.
    ResetDebug();
    engine::SceneManager::LoadScene("Init", engine::LoadSceneMode::Single);
}

void DebugLoadingView::LoadSplashScene() {
    ResetDebug();
    engine::SceneManager::LoadScene("SplashScreen", engine::LoadSceneMode::Single);
}

void DebugLoadingView::SetLoading() { ResetDebug(); }

}  // namespace Zintar
