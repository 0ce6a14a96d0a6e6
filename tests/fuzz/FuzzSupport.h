#pragma once
// What the fuzz targets share: a private data folder for the readers of files,
// and a quiet engine log (the readers log every refusal; libFuzzer's output is
// what matters).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace zintar::fuzz {

class NullLogSink final : public engine::ILogSink {
public:
    void Write(engine::LogChannel, std::string_view) override {}
};

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A data folder of this process, made once.
inline const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("zintar-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        engine::Application::SetPersistentDataPath(path);
        return path;
    }();
    return folder;
}

inline void QuietLog() { engine::Debug::SetSink(std::make_shared<NullLogSink>()); }

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zintar::fuzz
