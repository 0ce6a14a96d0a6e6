// Packs a folder of template descriptions into one asset-bundle file.
//
//   zintar_bundlepack <bundle name> <source folder> <output file>
//
// Every "<path>.template.json" below the source folder becomes the asset
// "<path>" ('/' between names), in path order. The bundle is checked whole
// (the same reader that loads bundles at run time reads it back) before the
// output is replaced, so a malformed description fails the build and leaves
// no half-written file behind.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/bundles/AssetBundleFormat.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TemplateSuffix = ".template.json";

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::BundleDocument Collect(const std::string& name, const fs::path& source) {
    if (!fs::is_directory(source)) throw std::runtime_error(source.string() + " is not a folder");
    std::vector<std::pair<std::string, fs::path>> files;
    for (const auto& item : fs::recursive_directory_iterator(source)) {
        if (!item.is_regular_file()) continue;
        const std::string relative = item.path().lexically_relative(source).generic_string();
        if (!EndsWith(relative, TemplateSuffix)) continue;
        files.emplace_back(relative.substr(0, relative.size() - TemplateSuffix.size()), item.path());
    }
    std::sort(files.begin(), files.end());
    engine::BundleDocument document;
    document.name = name;
    for (const auto& [assetName, file] : files) {
        nlohmann::json description;
        try {
            description = nlohmann::json::parse(ReadFile(file));
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
        document.assets.push_back({assetName, std::move(description)});
    }
    return document;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zintar_bundlepack <bundle name> <source folder> <output file>\n";
        return 2;
    }
    const std::string name = argv[1];
    const fs::path source = argv[2];
    const fs::path output = argv[3];
    try {
        const std::string text = Collect(name, source).ToText();
        (void)engine::BundleDocument::Parse(text);
        if (output.has_parent_path()) fs::create_directories(output.parent_path());
        const fs::path temporary = fs::path(output).concat(".tmp");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
        }
        fs::rename(temporary, output);
    } catch (const std::exception& e) {
        std::cerr << "zintar_bundlepack: bundle " << name << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
