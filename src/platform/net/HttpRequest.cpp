/*
 * Holds the request object with its headers, and the helpers that decide which addresses may stay
 * on plain http. A request is configured, sent once and then fixed: the setters and Send throw
 * after sending. Send passes the request to HttpClient, which fills in the reply and completes it;
 * Abort ends it at whatever stage it is in. Header names compare without regard to ASCII case
 * throughout, and the URL helpers reuse that comparison for schemes and host names.
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/net/HttpClient.h"

namespace net {

namespace {

// Changes only A to Z and ignores the locale, so other bytes compare exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// RFC 9110 token characters.
bool IsTokenChar(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

const char* ToString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

const char* ToString(HttpError error) {
    switch (error) {
        case HttpError::None: return "None";
        case HttpError::InvalidUrl: return "InvalidUrl";
        case HttpError::CouldNotResolve: return "CouldNotResolve";
        case HttpError::ConnectionRefused: return "ConnectionRefused";
        case HttpError::NoConnection: return "NoConnection";
        case HttpError::TimedOut: return "TimedOut";
        case HttpError::TlsFailure: return "TlsFailure";
        case HttpError::ConnectionClosed: return "ConnectionClosed";
        case HttpError::InvalidReply: return "InvalidReply";
        case HttpError::Aborted: return "Aborted";
        case HttpError::ReplyTooLarge: return "ReplyTooLarge";
        case HttpError::Other: return "Other";
    }
    return "?";
}

// Accepts "localhost" in any case, the IPv6 loopback with or without brackets, and full dotted
// addresses that start with 127. Short forms such as "127.1" are refused, and no name is resolved.
bool IsLoopbackHost(std::string_view host) {
    if (HttpHeaders::NameEquals(host, "localhost")) return true;
    if (host == "::1" || host == "[::1]") return true;
    // 127.a.b.c: four decimal parts, each 0..255, the first 127.
    int parts = 0;
    std::size_t i = 0;
    while (parts < 4) {
        std::size_t start = i;
        int value = 0;
        while (i < host.size() && host[i] >= '0' && host[i] <= '9' && i - start < 3) value = value * 10 + (host[i++] - '0');
        // An empty part, a part such as 256, or a first part other than 127 ends the check here.
        if (i == start || value > 255 || (parts == 0 && value != 127)) return false;
        ++parts;
        if (parts < 4) {
            if (i >= host.size() || host[i] != '.') return false;
            ++i;
        }
    }
    // Leftover text must fail: a host name that merely begins with four such parts is not a
    // loopback address.
    return i == host.size();
}

// Plain http needs both the exact lower-case wish for it and a loopback host; any other
// combination gives https.
std::string SchemeFor(std::string_view wanted, std::string_view host) {
    return wanted == "http" && IsLoopbackHost(host) ? "http" : "https";
}

// Cuts the host out of a URL, without user part or port: the authority "u@h:80" gives "h". The
// result is empty when there is no "://". An IPv6 host keeps its brackets, a form IsLoopbackHost
// accepts.
std::string HostOf(std::string_view url) {
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    std::string_view authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The last '@' ends the user part, so an earlier one belongs to the user part and not to the
    // host.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // Brackets are handled before the port is cut, because the last colon of "[::1]" lies inside
    // the address and cutting there would leave "[:".
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return std::string(authority.substr(0, close == std::string_view::npos ? close : close + 1));
    }
    return std::string(authority.substr(0, authority.rfind(':')));
}

// Raises http to https unless the host is loopback; a URL with another scheme comes back
// unchanged.
std::string SecureUrl(std::string_view url) {
    constexpr std::string_view Plain = "http://";
    const bool plain = url.size() >= Plain.size() && HttpHeaders::NameEquals(url.substr(0, Plain.size()), Plain);
    if (!plain || IsLoopbackHost(HostOf(url))) return std::string(url);
    // Skips the four letters of "http" in whatever case they were written and keeps the rest from
    // "://" on.
    return "https" + std::string(url.substr(4));
}

// --- HttpHeaders ---

bool HttpHeaders::NameEquals(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal takes b's length on trust and would read past a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Keeps duplicates, so a reply field sent twice gives two entries; Set leaves just one.
void HttpHeaders::Add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }

void HttpHeaders::AppendToLast(std::string_view text) {
    // With no field yet there is nothing to continue, and the text is dropped.
    if (!entries_.empty()) entries_.back().second.append(text);
}

// Removes every entry of that name in any case, then adds the new one at the end, so a replaced
// header changes its position.
void HttpHeaders::Set(std::string name, std::string value) {
    std::erase_if(entries_, [&](const Entry& e) { return NameEquals(e.first, name); });
    Add(std::move(name), std::move(value));
}

// Returns the first match when a name occurs several times.
std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& [key, value] : entries_)
        if (NameEquals(key, name)) return value;
    return std::nullopt;
}

// A header with an empty value counts as present.
bool HttpHeaders::Contains(std::string_view name) const { return Get(name).has_value(); }

// --- HttpRequest ---

HttpRequest::HttpRequest(Key, HttpMethod method, std::string url, std::string body)
    : method_(method), url_(std::move(url)), requestBody_(std::move(body)) {}

// Requests are created under shared ownership because Send needs shared_from_this.
std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::make_shared<HttpRequest>(Key{}, HttpMethod::Get, std::move(url), std::string());
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body) {
    return std::make_shared<HttpRequest>(Key{}, HttpMethod::Post, std::move(url), std::move(body));
}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    if (sent_) throw std::logic_error("HttpRequest::SetRequestHeader: the request has been sent");
    // The empty name needs its own test, since all_of is true for an empty range.
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar))
        throw std::invalid_argument("HttpRequest::SetRequestHeader: '" + name + "' is not a header name");
    // The explicit length 3 brings the NUL into the search set; a plain literal would end before
    // it. A line break in a value would start a new header line.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        throw std::invalid_argument("HttpRequest::SetRequestHeader: the value of " + name +
                                    " holds a line break or a NUL character");
    requestHeaders_.Set(std::move(name), std::move(value));
}

// Zero is allowed and means no limit, because the client sets a time-out only when it is above
// zero.
void HttpRequest::SetTimeout(double seconds) {
    if (sent_) throw std::logic_error("HttpRequest::SetTimeout: the request has been sent");
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("HttpRequest::SetTimeout: a time-out is a finite number of seconds, not negative");
    timeout_ = seconds;
}

void HttpRequest::SetMaxReplyBytes(std::uint64_t bytes) {
    if (sent_) throw std::logic_error("HttpRequest::SetMaxReplyBytes: the request has been sent");
    if (bytes == 0) throw std::invalid_argument("HttpRequest::SetMaxReplyBytes: the limit must be at least one byte");
    maxReplyBytes_ = bytes;
}

void HttpRequest::Send() {
    if (sent_) throw std::logic_error("HttpRequest::Send: the request has been sent already");
    // The header is compared as text: for a 3-byte body "3" passes and "03" does not. The check
    // precedes sent_, so after this exception the header can be corrected and Send called again.
    if (auto length = requestHeaders_.Get("Content-Length"); length && *length != std::to_string(requestBody_.size()))
        throw std::invalid_argument("HttpRequest::Send: Content-Length " + *length + " does not match the body of " +
                                    std::to_string(requestBody_.size()) + " bytes");
    // Set before Start, which may complete the request at once when setup fails.
    sent_ = true;
    HttpClient::Start(std::static_pointer_cast<HttpRequest>(shared_from_this()));
}

// A finished request is left as it is, and one in flight is ended by the client.
void HttpRequest::Abort() {
    if (isDone()) return;
    if (sent_) {
        HttpClient::Abort(*this);
        return;
    }
    // Marking an unsent request as sent makes a later Send throw instead of starting it.
    sent_ = true;
    error_ = HttpError::Aborted;
    errorText_ = "aborted before it was sent";
    Complete();
}

}  // namespace net
