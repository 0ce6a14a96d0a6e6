#include "platform/window/GameWindow.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Screen.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include "platform/window/LeakSuppressions.h"

extern "C" const char* __lsan_default_suppressions() { return engine::window::LeakSuppressions; }
#endif

namespace engine::window {

namespace {

// Open windows; SDL runs while there is one.
int openWindows = 0;

bool StartSdl(std::string& error) {
    if (openWindows > 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        SDL_Quit();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    return true;
}

// The leak check names a leak's library at exit, and one SDL has unloaded
// (the GL driver an accelerated renderer opened) has no name left to be
// suppressed by: in the sanitizer build every library loaded by now stays
// mapped. Its threads still end with the display.
void KeepLibrariesForTheLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* names) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    // Opened after the walk: the walk holds the loader's lock.
    for (const std::string& name : loaded) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// Closes the display connection, which also ends the threads of a GL driver
// an accelerated renderer started; SDL's hints are cleared with it.
void StopSdl() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

// SDL's own software renderer, by name: asked by flags alone, SDL may also
// weigh the accelerated ones.
int SoftwareDriver() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software") return i;
    }
    return -1;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "the window size must be positive";
        return nullptr;
    }
    if (!StartSdl(error)) return nullptr;
    ++openWindows;
    std::unique_ptr<GameWindow> w(new GameWindow());
    if (options.software) {
        // Unless told otherwise SDL backs a software window's surface with a
        // texture of an accelerated renderer, which starts the GL driver and
        // its threads for a picture drawn on the CPU all the same.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_RESIZABLE);
    if (!w->window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, SoftwareDriver(), SDL_RENDERER_SOFTWARE | vsync);
    if (!w->renderer_) {
        error = std::string("SDL renderer: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    w->software_ = SDL_GetRendererInfo(w->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    w->art_ = std::make_unique<ArtLibrary>(w->renderer_, options.artFolder);
    w->drawer_ = std::make_unique<SceneDrawer>(w->renderer_, *w->art_);
    w->input_ = std::make_unique<PointerInput>(*w->drawer_);
    if (!options.soundFolder.empty()) w->audio_ = std::make_unique<AudioOutput>(options.soundFolder);
    w->SyncScreen();
    return w;
}

GameWindow::~GameWindow() {
    if (openWindows == 1) KeepLibrariesForTheLeakCheck();
    audio_.reset();
    input_.reset();
    drawer_.reset();
    art_.reset();
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (--openWindows == 0) StopSdl();
}

int GameWindow::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int GameWindow::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void GameWindow::SyncScreen() {
    const int w = outputWidth(), h = outputHeight();
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetResolution(w, h);
    if (software_ || w <= 0 || h <= 0) return;
    int cw = 0, ch = 0;
    if (canvas_ && SDL_QueryTexture(canvas_, nullptr, nullptr, &cw, &ch) == 0 && cw == w && ch == h) return;
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // Without one the frame is drawn whole into the back buffer every time.
    if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    drawer_->RedrawAll();
}

void GameWindow::AfterFrame() {
    Draw();
    lastFramePresented_ = Present();
    if (audio_) audio_->Update();
    PumpEvents();
}

bool GameWindow::Draw() {
    // An accelerated window's back buffer is lost at each present; without a
    // canvas every draw is whole.
    if (!software_ && !canvas_) drawer_->RedrawAll();
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    const std::vector<SDL_Rect>& changed = drawer_->Draw(input_->pressedObject());
    if (canvas_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        if (!changed.empty()) SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    if (changed.empty()) return false;
    unshown_.insert(unshown_.end(), changed.begin(), changed.end());
    DrawList::Merge(unshown_, outputWidth(), outputHeight());
    return true;
}

bool GameWindow::Present() {
    if (unshown_.empty()) return false;
    if (software_) {
        // The surface holds the whole picture: only the changed areas go to the screen.
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, unshown_.data(), static_cast<int>(unshown_.size()));
    } else {
        SDL_RenderPresent(renderer_);
    }
    unshown_.clear();
    ++presents_;
    return true;
}

bool GameWindow::WaitForEvent(double seconds) {
    const Uint64 start = SDL_GetTicks64();
    const auto ms = static_cast<Uint64>(std::max(0.0, seconds) * 1000 + 0.5);
    for (Uint64 now = start; now - start < ms; now = SDL_GetTicks64())
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(ms - (now - start)))) return true;
    return false;
}

void GameWindow::PumpEvents() {
    SDL_Event event;
    const Uint32 id = SDL_GetWindowID(window_);
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.windowID != id) continue;
        // The shown picture (or the canvas) is gone: the next frame is drawn and shown whole.
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET ||
            (event.type == SDL_WINDOWEVENT &&
             (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED))) {
            drawer_->RedrawAll();
            ++wholeRedrawEvents_;
        }
        input_->Take(event);
    }
    SyncScreen();
    input_->ApplyForNextFrame(outputHeight());
}

std::optional<Color32> GameWindow::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= outputWidth() || y >= outputHeight()) return std::nullopt;
    Uint32 pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    // From the retained picture: a back buffer is undefined after its present.
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    const int read = SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    if (canvas_) SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0) return std::nullopt;
    const auto* bytes = reinterpret_cast<const Uint8*>(&pixel);
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

bool GameWindow::SavePng(const std::filesystem::path& path) const {
    const int w = outputWidth(), h = outputHeight();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (canvas_) SDL_SetRenderTarget(renderer_, nullptr);
    ok = ok && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine::window
