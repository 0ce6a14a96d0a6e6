#pragma once
// A text file shipped with the application (a configuration document, a table).
#include <string>

namespace engine {

class TextAsset final {
public:
    TextAsset(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}
    // The resource path it was loaded from.
    const std::string& path() const { return path_; }
    const std::string& text() const { return text_; }

private:
    std::string path_;
    std::string text_;
};

}  // namespace engine
