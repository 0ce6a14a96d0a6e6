/*
 * Records full-screen copies rather than performing them: each Blit adds one entry to its target.
 * The screen target is a single shared image, made on first use and reused until reset.
 */
#include "platform/engine/Graphics.h"

#include <stdexcept>

#include "platform/engine/Screen.h"

namespace engine {

namespace {

std::shared_ptr<RenderTexture>& ScreenImage() {
    static std::shared_ptr<RenderTexture> screen;
    return screen;
}

}  // namespace

std::shared_ptr<RenderTexture> Graphics::screen() {
    auto& screen = ScreenImage();
    // Screen's size is read only here, so the image keeps it until a reset.
    if (!screen) screen = std::make_shared<RenderTexture>(Screen::width(), Screen::height(), 24);
    return screen;
}

void Graphics::Blit(std::shared_ptr<const Texture> source, const std::shared_ptr<RenderTexture>& destination,
                    std::shared_ptr<const Material> material) {
    if (!source) throw std::invalid_argument("Graphics::Blit: there is no source image");
    RenderTexture& target = destination ? *destination : *screen();
    target.Record({"", std::move(source), std::move(material)});
}

void Graphics::ResetForTests() {
    // Only this pointer is dropped; a caller still holding the old image keeps it.
    ScreenImage().reset();
}

}  // namespace engine
