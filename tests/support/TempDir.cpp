/*
 * Makes a uniquely named folder under the system's temporary directory when constructed and
 * deletes it with its contents when destroyed.
 */
#include "TempDir.h"

#include <atomic>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace zintar::testing {

TempDir::TempDir(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                          std::to_string(rd() % 100000));
        std::error_code ec;
        // This returns false when the folder already exists, so two owners never share one, and
        // the next attempt draws a new name.
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("TempDir: could not create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace zintar::testing
