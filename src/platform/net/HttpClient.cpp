/*
 * Runs HTTP requests through one shared curl multi handle without blocking the frame. Start turns
 * a request into a Transfer and hands it to curl; Poll then drives the transfers, during which the
 * curl callbacks write body, headers and progress into the request. When curl reports an end, Poll
 * stores the outcome, frees the Transfer and only then completes the request. The engine hook that
 * calls Poll exists only while it is needed: Start adds it, and the last transfer to end or be
 * aborted removes it. All of this shares one State with no lock, so calls must stay on one thread.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpRequest.h"

namespace net {

namespace detail {
struct HttpRequestAccess {
    static std::string& body(HttpRequest& r) { return r.body_; }
    static std::uint64_t& bytes(HttpRequest& r) { return r.bytesReceived_; }
    static std::string& statusLine(HttpRequest& r) { return r.statusLine_; }
    static HttpHeaders& headers(HttpRequest& r) { return r.responseHeaders_; }
    static long& status(HttpRequest& r) { return r.statusCode_; }
    static HttpError& error(HttpRequest& r) { return r.error_; }
    static std::string& errorText(HttpRequest& r) { return r.errorText_; }
};
}  // namespace detail

namespace {

using Access = detail::HttpRequestAccess;

// Progress of a running exchange never reaches 1; Complete sets that.
constexpr float RunningProgressCap = 0.99f;

// One exchange in flight. It holds a share of the request, so the request outlives a caller that
// drops its own pointer. Curl is given the address of this struct and of its error buffer, so it
// must not move while the transfer exists; the map therefore stores it by unique_ptr.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;  // the body passed the request's limit; curl is told to stop

    ~Transfer() {
        // The easy handle goes first because curl does not copy the header list and the handle
        // still points to it.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// The transfers are keyed by easy handle because that is what curl reports when one ends. A hook
// of 0 means none is installed.
struct State {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::filesystem::path caFile;
    engine::Engine::HookId hook = 0;
    bool polling = false;

    State() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("HttpClient: curl_global_init failed");
        multi = curl_multi_init();
        if (!multi) throw std::runtime_error("HttpClient: curl_multi_init failed");
    }
    ~State() {
        DropAll();
        curl_multi_cleanup(multi);
    }
    void DropAll() {
        // Handles must leave the multi handle before clear destroys the transfers, whose
        // destructors clean those handles up.
        for (auto& [easy, transfer] : transfers) curl_multi_remove_handle(multi, easy);
        transfers.clear();
    }
};

State& S() {
    static State state;
    return state;
}

// --- callbacks (run inside curl_multi_perform) ---

std::string TrimLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return std::string(line);
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Takes one piece of the body. With a limit of 100 and 80 bytes stored, a piece of 20 is kept,
// since exactly 100 is allowed, while a piece of 30 ends the transfer. The refused piece still
// counts in the received bytes but is not stored.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    HttpRequest& r = *t.request;
    Access::bytes(r) += n;
    // Curl reports -1 when the reply announces no length. The test for length > 0 must come before
    // the cast to unsigned, or -1 would become a huge number and refuse the reply.
    curl_off_t length = -1;
    const bool announced = curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK;
    if ((announced && length > 0 && static_cast<std::uint64_t>(length) > r.maxReplyBytes()) ||
        r.body().size() + n > r.maxReplyBytes()) {
        // Any count other than n makes curl end the transfer now.
        t.tooLarge = true;
        return n == 0 ? 1 : 0;
    }
    Access::body(r).append(data, n);
    // With 250 of 1000 bytes the progress is 0.25; at 1000 of 1000 it is held at 0.99 until
    // completion. Without an announced length it is not updated here.
    if (announced && length > 0)
        r.SetProgress(std::min(RunningProgressCap, static_cast<float>(static_cast<double>(r.body().size()) /
                                                                      static_cast<double>(length))));
    return n;
}

// Curl calls this once per complete header line, including the status line and the blank line that
// ends the headers. The blank line matches no branch, but its bytes are counted.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    HttpRequest& r = *t.request;
    Access::bytes(r) += n;
    HttpHeaders& headers = Access::headers(r);
    const std::string line = TrimLineEnd(std::string_view(data, n));
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after an interim one): only the last counts.
        Access::statusLine(r) = line;
        headers.Clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        // An obsolete folded line continues the field before it, in place: the
        // fields are never copied, however many lines a reply folds.
        headers.AppendToLast(" ");
        // A field value "a" followed by the line "\t b" becomes "a b": one space replaces the line
        // break and its indentation.
        headers.AppendToLast(TrimSpace(line));
    } else if (auto colon = line.find(':'); colon != std::string::npos && colon > 0) {
        // Only the first colon splits, so a value may contain colons itself. A line that starts
        // with a colon has no name and is skipped.
        headers.Add(line.substr(0, colon), std::string(TrimSpace(std::string_view(line).substr(colon + 1))));
    }
    return n;
}

// Maps a curl result to the public error. An oversized reply has no case here and comes out as
// Other; Poll replaces that with ReplyTooLarge.
HttpError Classify(CURLcode code, long osErrno) {
    switch (code) {
        case CURLE_OK: return HttpError::None;
        case CURLE_URL_MALFORMAT: return HttpError::InvalidUrl;
        // The scheme was checked before sending: this is a reply curl refuses (HTTP/0.9).
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::InvalidReply;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::CouldNotResolve;
        // Curl uses one code for every failed connect; the system error number tells a host that
        // refused from one that was not reached.
        case CURLE_COULDNT_CONNECT: return osErrno == ECONNREFUSED ? HttpError::ConnectionRefused : HttpError::NoConnection;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::TimedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_USE_SSL_FAILED: return HttpError::TlsFailure;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return HttpError::ConnectionClosed;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING: return HttpError::InvalidReply;
        case CURLE_ABORTED_BY_CALLBACK: return HttpError::Aborted;
        default: return HttpError::Other;
    }
}

void EnsureHook() {
    auto& s = S();
    if (s.hook != 0) return;
    s.hook = engine::Engine::Instance().AddHook(engine::FrameHook::BeforeRoutines, [] { HttpClient::Poll(); });
}

// Poll calls this too, so the hook may be removed from inside its own run.
void DropHookWhenIdle() {
    auto& s = S();
    if (!s.transfers.empty() || s.hook == 0) return;
    engine::Engine::Instance().RemoveHook(s.hook);
    s.hook = 0;
}

// Ends the request at once: its transfer could not be set up.
void FailNow(HttpRequest& request, HttpError error, std::string text) {
    // The error fields are set before Complete, so that whoever is told of the end can already
    // read them. This happens inside Send, before it returns.
    Access::error(request) = error;
    Access::errorText(request) = std::move(text);
    request.Complete();
}

// Schemes are checked here so that a refused one is told from a refused reply.
bool HasWebScheme(std::string_view url) {
    auto starts = [&](std::string_view scheme) {
        // The strict comparison also refuses an address that is only a scheme with nothing after
        // it.
        return url.size() > scheme.size() && HttpHeaders::NameEquals(url.substr(0, scheme.size()), scheme);
    };
    return starts("http://") || starts("https://");
}

}  // namespace

// Sets up and launches one exchange. Setup failures do not throw: they end the request through
// FailNow, so a caller sees them as it sees network errors.
void HttpClient::Start(const std::shared_ptr<HttpRequest>& request) {
    auto& s = S();
    if (!HasWebScheme(request->url())) {
        FailNow(*request, HttpError::InvalidUrl, "only http:// and https:// addresses are requested: '" + request->url() + "'");
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->easy = curl_easy_init();
    if (!t->easy) {
        FailNow(*request, HttpError::Other, "cannot create a transfer");
        return;
    }
    CURLcode failed = CURLE_OK;
    // The first failure sticks and later options are skipped, so one check after the whole setup
    // is enough.
    auto set = [&](CURLoption option, auto value) {
        if (failed != CURLE_OK) return;
        failed = curl_easy_setopt(t->easy, option, value);
    };
    set(CURLOPT_URL, request->url().c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_PROXY, "");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) set(CURLOPT_CAINFO, s.caFile.c_str());
    set(CURLOPT_ERRORBUFFER, t->errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
    set(CURLOPT_HEADERFUNCTION, &OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(t.get()));
    // Refuses a reply whose announced length passes the limit before its body is read.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->maxReplyBytes()));
    // A time-out of 0 leaves curl's default of no limit. Because curl also reads 0 ms as no limit,
    // a tiny value such as 0.0004 s is raised from 0 to 1 ms; 1.5 s gives 1500.
    if (request->timeout() > 0)
        set(CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(request->timeout() * 1000.0)));
    // Curl keeps only a pointer to the posted bytes, so the request's body must stay unchanged
    // until the transfer ends. The size is passed explicitly because a body may contain NUL bytes.
    if (request->method() == HttpMethod::Post) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->requestBody().size()));
        set(CURLOPT_POSTFIELDS, request->requestBody().data());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    // A failed append returns null and leaves the old list intact, so the old pointer is kept for
    // the destructor to free.
    auto append = [&](const std::string& line) {
        if (curl_slist* next = curl_slist_append(t->headers, line.c_str())) t->headers = next;
        else failed = CURLE_OUT_OF_MEMORY;
    };
    for (const auto& [name, value] : request->requestHeaders().entries())
        append(value.empty() ? name + ";" : name + ": " + value);  // "Name;" sends an empty value
    // To curl, a name with a colon and no value removes a header it would add by itself. Without
    // this a large POST could pause for an interim "100 Continue" reply; the Content-Type line
    // below stops curl from labelling the body as form data.
    if (!request->requestHeaders().Contains("Expect")) append("Expect:");
    if (request->method() == HttpMethod::Post && !request->requestHeaders().Contains("Content-Type"))
        append("Content-Type:");
    set(CURLOPT_HTTPHEADER, t->headers);
    if (failed != CURLE_OK) {
        FailNow(*request, Classify(failed, 0), std::string("cannot set up the request: ") + curl_easy_strerror(failed));
        return;
    }
    if (s.transfers.empty() && s.hook != 0) {
        // An engine reset may have dropped the hook; start from a fresh one.
        engine::Engine::Instance().RemoveHook(s.hook);
        s.hook = 0;
    }
    CURL* easy = t->easy;
    if (CURLMcode m = curl_multi_add_handle(s.multi, easy); m != CURLM_OK) {
        FailNow(*request, HttpError::Other, std::string("cannot start the request: ") + curl_multi_strerror(m));
        return;
    }
    // The map owns the transfer from here on. It is stored only after curl has accepted the
    // handle; on the earlier returns t frees everything itself.
    s.transfers.emplace(easy, std::move(t));
    EnsureHook();
}

// Advances the transfers, collects those that ended, then completes them. Completion is left until
// the loop is over because a handler may call Start, Abort or Poll and so change the map.
void HttpClient::Poll(std::chrono::milliseconds wait) {
    auto& s = S();
    // The flag makes a nested call, from code reached through a curl callback, return at once:
    // curl does not allow curl_multi_perform to be entered again from there.
    if (s.polling || s.transfers.empty()) return;
    s.polling = true;
    std::vector<std::shared_ptr<HttpRequest>> ended;
    try {
        if (wait.count() > 0) curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
        int running = 0;
        if (CURLMcode m = curl_multi_perform(s.multi, &running); m != CURLM_OK)
            engine::Debug::LogError(std::string("HttpClient: curl_multi_perform failed: ") + curl_multi_strerror(m));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = s.transfers.find(msg->easy_handle);
            if (it == s.transfers.end()) continue;
            Transfer& t = *it->second;
            HttpRequest& r = *t.request;
            // The result is copied out now because the message is no longer valid once its handle
            // is removed from the multi handle.
            const CURLcode code = msg->data.result;
            long status = 0;
            long osErrno = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osErrno);
            Access::status(r) = status;
            Access::error(r) = Classify(code, osErrno);
            // Curl does not fill the buffer for every failure, so the general text for the code
            // stands in when it is empty.
            if (code != CURLE_OK)
                Access::errorText(r) = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(code);
            // Two paths lead here: OnBody stopped the transfer, or curl refused the announced
            // length itself. Both are reported as the same error, replacing what was stored above.
            if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                Access::error(r) = HttpError::ReplyTooLarge;
                Access::errorText(r) = "the reply is larger than " + std::to_string(r.maxReplyBytes()) + " bytes";
                // Swapping with an empty string releases the memory, which clear need not do.
                std::string().swap(Access::body(r));
            }
            // The share is taken before the erase, which destroys the Transfer and makes t and r
            // dangle.
            ended.push_back(t.request);
            curl_multi_remove_handle(s.multi, t.easy);
            s.transfers.erase(it);
        }
    } catch (...) {
        // Left set, the flag would turn each later Poll into a no-op.
        s.polling = false;
        throw;
    }
    s.polling = false;
    DropHookWhenIdle();
    // Completion handlers run last: they may send new requests.
    for (const auto& request : ended) request->Complete();
}

std::size_t HttpClient::ActiveCount() { return S().transfers.size(); }

void HttpClient::SetCaFile(std::filesystem::path file) { S().caFile = std::move(file); }

const std::filesystem::path& HttpClient::caFile() { return S().caFile; }

// Ends a request in flight and completes it before returning. If no transfer holds it, for
// instance because Poll has already taken it out and is about to complete it, nothing happens and
// its outcome stands.
void HttpClient::Abort(HttpRequest& request) {
    auto& s = S();
    for (auto it = s.transfers.begin(); it != s.transfers.end(); ++it) {
        if (it->second->request.get() != &request) continue;
        // The transfer may hold the last share, so this copy keeps the request alive past the
        // erase and through Complete.
        auto keep = it->second->request;
        curl_multi_remove_handle(s.multi, it->first);
        s.transfers.erase(it);
        Access::error(*keep) = HttpError::Aborted;
        Access::errorText(*keep) = "aborted";
        DropHookWhenIdle();
        keep->Complete();
        return;
    }
}

// The requests are marked first, while the transfers still give access to them; the transfers must
// be gone before the multi handle is cleaned up.
void HttpClient::ResetForTests() {
    auto& s = S();
    for (auto& [easy, transfer] : s.transfers) {
        Access::error(*transfer->request) = HttpError::Aborted;
        Access::errorText(*transfer->request) = "dropped by a reset";
    }
    s.DropAll();
    // A fresh multi handle also closes the connections kept for reuse.
    curl_multi_cleanup(s.multi);
    s.multi = curl_multi_init();
    if (!s.multi) throw std::runtime_error("HttpClient: curl_multi_init failed");
    if (s.hook != 0) engine::Engine::Instance().RemoveHook(s.hook);
    s.hook = 0;
    s.caFile.clear();
}

}  // namespace net
