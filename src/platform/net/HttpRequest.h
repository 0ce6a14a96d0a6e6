#pragma once
// One HTTP exchange, run by HttpClient on libcurl and advanced once per frame,
// so it is an engine::AsyncOperation like any other: a routine yields it and
// is resumed once it is done.
//
//     auto request = net::HttpRequest::Post(url, body);
//     request->SetRequestHeader("Content-Type", "application/json");
//     request->Send();
//     co_yield request;
//     if (request->error() == net::HttpError::None) Use(request->statusCode(), request->body());
//
// What goes out: the method, the URL (http or https only), the headers set
// here and, for POST, the body. A "Content-Length" header, when set, must
// match the body. Nothing else is added but what HTTP needs (Host, Accept);
// curl's own form content type and "Expect: 100-continue" are left out.
// HTTP/1.1 is always used, redirects are not followed (a 3xx is the answer),
// no proxy is used, and TLS peers are verified with their host names, always.
//
// What comes back: error() tells whether the exchange completed. A completed
// exchange has a status code, the status line as the server wrote it
// ("HTTP/1.1 200 OK", without the line end), the response headers in order
// (looked up without regard to case) and the body; a 4xx or 5xx status is an
// answer, not an error. bytesReceived() counts every byte of the reply (status
// line, headers and body), so a caller can tell "nothing came back" from "the
// reply broke off". progress() follows the body against its announced length
// (0 while the length is unknown), stays below 1 while running, and is 1 once done.
//
// A reply body longer than maxReplyBytes() (DefaultMaxReplyBytes unless set)
// is never held: the transfer is aborted as soon as the announced length or
// the bytes read pass it, with HttpError::ReplyTooLarge and no body.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace net {

namespace detail {
struct HttpRequestAccess;
}

enum class HttpMethod { Get, Post };

enum class HttpError {
    None,               // the exchange completed; statusCode() says how the server answered
    InvalidUrl,         // malformed, or a scheme other than http and https
    CouldNotResolve,    // the host name does not resolve
    ConnectionRefused,  // the host answered that nothing listens on the port
    NoConnection,       // no connection for another reason (network or host unreachable)
    TimedOut,           // the time-out passed first
    TlsFailure,         // the TLS handshake failed or the peer's certificate is not trusted
    ConnectionClosed,   // the connection ended before the reply was complete (or before any reply)
    InvalidReply,       // what came back is not an HTTP reply
    Aborted,            // ended by Abort() (or dropped by HttpClient::ResetForTests)
    ReplyTooLarge,      // the reply body passed the request's limit (maxReplyBytes)
    Other,
};

const char* ToString(HttpMethod method);
const char* ToString(HttpError error);

// True for a host that names this machine: "localhost", an address in
// 127.0.0.0/8, or "::1" (bracketed or not). Plain http is used only for these.
bool IsLoopbackHost(std::string_view host);
// "http" when asked for and the host is loopback; "https" otherwise.
std::string SchemeFor(std::string_view wanted, std::string_view host);
// The host of a URL with a "scheme://" as IsLoopbackHost reads it: user
// information and port left out, an IPv6 address with its brackets; "" when
// the URL has no "://".
std::string HostOf(std::string_view url);
// The URL as it may be requested with a secret on board: an http URL to a host
// that is not loopback becomes https (the scheme compared without regard to
// case); every other URL is returned unchanged.
std::string SecureUrl(std::string_view url);

// Header fields in order; names compare without regard to ASCII case.
class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    void Add(std::string name, std::string value);
    // Appends to the value of the last field (an obsolete folded line); nothing when there is none.
    void AppendToLast(std::string_view text);
    // Replaces every field of that name with one.
    void Set(std::string name, std::string value);
    // The value of the first field of that name.
    std::optional<std::string> Get(std::string_view name) const;
    bool Contains(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    static bool NameEquals(std::string_view a, std::string_view b);

private:
    std::vector<Entry> entries_;
};

class HttpRequest final : public engine::AsyncOperation {
    struct Key {
        explicit Key() = default;
    };

public:
    static std::shared_ptr<HttpRequest> Get(std::string url);
    static std::shared_ptr<HttpRequest> Post(std::string url, std::string body);

    HttpRequest(Key, HttpMethod method, std::string url, std::string body);

    HttpMethod method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::string& requestBody() const { return requestBody_; }
    const HttpHeaders& requestHeaders() const { return requestHeaders_; }

    // Sets (replaces) a request header. Throws std::invalid_argument for a
    // name that is not an HTTP token or a value holding CR, LF or NUL, and
    // std::logic_error once sent.
    void SetRequestHeader(std::string name, std::string value);
    // Seconds the whole exchange may take; 0 (the default) for no limit.
    // Throws std::invalid_argument for a negative or non-finite value and
    // std::logic_error once sent.
    void SetTimeout(double seconds);
    double timeout() const { return timeout_; }
    // Most bytes of reply body kept; a longer reply ends the exchange. Throws
    // std::invalid_argument for 0 and std::logic_error once sent.
    static constexpr std::uint64_t DefaultMaxReplyBytes = 4u * 1024u * 1024u;
    void SetMaxReplyBytes(std::uint64_t bytes);
    std::uint64_t maxReplyBytes() const { return maxReplyBytes_; }

    // Starts the exchange. Throws std::logic_error when already sent and
    // std::invalid_argument when a "Content-Length" header does not match the body.
    void Send();
    bool isSent() const { return sent_; }
    // Ends a request that is not done with HttpError::Aborted (an unsent one too).
    void Abort();

    // The outcome, once done.
    HttpError error() const { return error_; }
    // What went wrong, in words ("" when nothing did).
    const std::string& errorText() const { return errorText_; }
    // 0 when no status line arrived.
    long statusCode() const { return statusCode_; }
    const std::string& statusLine() const { return statusLine_; }
    const HttpHeaders& responseHeaders() const { return responseHeaders_; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const { return responseHeaders_.Get(name); }
    const std::string& body() const { return body_; }
    std::uint64_t bytesReceived() const { return bytesReceived_; }

private:
    // The client's side of the request: filling in the outcome.
    friend struct detail::HttpRequestAccess;

    HttpMethod method_;
    std::string url_;
    std::string requestBody_;
    HttpHeaders requestHeaders_;
    double timeout_ = 0;
    std::uint64_t maxReplyBytes_ = DefaultMaxReplyBytes;
    bool sent_ = false;

    HttpError error_ = HttpError::None;
    std::string errorText_;
    long statusCode_ = 0;
    std::string statusLine_;
    HttpHeaders responseHeaders_;
    std::string body_;
    std::uint64_t bytesReceived_ = 0;
};

}  // namespace net
