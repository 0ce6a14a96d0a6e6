#pragma once
// The driver of every HTTP exchange: one libcurl multi handle, advanced by
// Poll. While exchanges are in flight a BeforeRoutines hook on the engine
// polls once per frame, so routines waiting on a request resume in the frame
// its exchange ends. Main thread only.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>

namespace net {

class HttpRequest;

class HttpClient {
public:
    // Advances every exchange in flight and completes those that ended. With
    // a positive wait it first waits up to that long for network activity,
    // for the rare caller that must wait on the spot instead of across frames.
    static void Poll(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Exchanges sent and not yet ended.
    static std::size_t ActiveCount();

    // A PEM file of certificate authorities to trust instead of the system's
    // bundle (tests trust their own); empty for the system's. Applies to
    // requests sent later. Verification itself is never switched off.
    static void SetCaFile(std::filesystem::path file);
    static const std::filesystem::path& caFile();

    // Drops every exchange in flight (each is marked Aborted but not
    // completed, so no handler of a finished test runs) and forgets the CA file.
    static void ResetForTests();

private:
    friend class HttpRequest;
    static void Start(const std::shared_ptr<HttpRequest>& request);
    static void Abort(HttpRequest& request);
};

}  // namespace net
