#include "foundation/logging/SecretScrubber.h"

#include <cstddef>

namespace Zintar {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '-'; }
bool IsLocalChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool IsDomainChar(char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == '-'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool EndsBareValue(char c) {
    return IsBlank(c) || c == '&' || c == '"' || c == ',' || c == ';' || c == ')' || c == '}' || c == ']' ||
           c == '\\';
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsInToken(std::string_view name) {
    constexpr std::string_view Suffix = "token";
    if (name.size() < Suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - Suffix.size());
    for (std::size_t k = 0; k < Suffix.size(); ++k)
        if (Lower(tail[k]) != Suffix[k]) return false;
    return true;
}

bool EscapedQuoteAt(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && text[at] == '\\' && text[at + 1] == '"';
}

// Past the closing quote of the quoted text opening at `at` ("..." with its escapes); the end when unclosed.
std::size_t QuotedEnd(std::string_view text, std::size_t at) {
    for (std::size_t j = at + 1; j < text.size(); ++j) {
        if (text[j] == '\\') {
            ++j;
        } else if (text[j] == '"') {
            return j + 1;
        }
    }
    return text.size();
}

// Past the \" that closes the \"...\" opening at `at`; the end when unclosed.
std::size_t EscapedQuotedEnd(std::string_view text, std::size_t at) {
    for (std::size_t j = at + 2; j < text.size(); ++j)
        if (EscapedQuoteAt(text, j)) return j + 2;
    return text.size();
}

// Past the bracket that closes the one at `at`, brackets counted (not matched
// by kind) and quoted text skipped; the end when unclosed.
std::size_t BracketEnd(std::string_view text, std::size_t at) {
    std::size_t depth = 0;
    std::size_t j = at;
    while (j < text.size()) {
        const char c = text[j];
        if (c == '"') {
            j = QuotedEnd(text, j);
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return j + 1;
        }
        ++j;
    }
    return text.size();
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) { out_.reserve(text.size()); }

    std::string Run() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            // A word starts after what the output ends with, so a mask before it counts as a break.
            if (IsNameChar(c) && (out_.empty() || !IsNameChar(out_.back()))) {
                Name();
            } else if (c == '@' && inLocal_) {
                Address();
            } else {
                Emit(c);
                ++at_;
            }
        }
        return std::move(out_);
    }

private:
    void Emit(char c) {
        if (!IsLocalChar(c)) {
            inLocal_ = false;
        } else if (!inLocal_) {
            inLocal_ = true;
            localStart_ = out_.size();
        }
        out_ += c;
    }
    void EmitMask(std::string_view quote) {
        out_ += quote;
        out_ += SecretScrubber::Mask;
        out_ += quote;
        inLocal_ = false;
    }

    // A word; when it is a secret name with a separator after it, its value is masked.
    void Name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && IsNameChar(text_[at_])) Emit(text_[at_++]);
        if (!EndsInToken(text_.substr(start, at_ - start))) return;
        std::size_t k = at_;
        if (k < text_.size() && text_[k] == '"') {
            ++k;
        } else if (EscapedQuoteAt(text_, k)) {
            k += 2;
        }
        while (k < text_.size() && IsBlank(text_[k])) ++k;
        if (k >= text_.size() || (text_[k] != ':' && text_[k] != '=')) return;
        ++k;
        while (k < text_.size() && IsBlank(text_[k])) ++k;
        while (at_ < k) Emit(text_[at_++]);
        if (at_ >= text_.size()) return;
        const char v = text_[at_];
        if (v == '"') {
            at_ = QuotedEnd(text_, at_);
            EmitMask("\"");
        } else if (EscapedQuoteAt(text_, at_)) {
            at_ = EscapedQuotedEnd(text_, at_);
            EmitMask("\\\"");
        } else if (v == '{' || v == '[') {
            // Quoted, so that what follows the closing bracket never reads as more of the value.
            at_ = BracketEnd(text_, at_);
            EmitMask("\"");
        } else {
            const std::size_t valueStart = at_;
            while (at_ < text_.size() && !EndsBareValue(text_[at_])) ++at_;
            if (at_ > valueStart) EmitMask("");
        }
    }

    // At an "@" after local-part characters: an address is masked whole, anything else kept.
    void Address() {
        const std::size_t domain = at_ + 1;
        std::size_t end = domain;
        while (end < text_.size() && IsDomainChar(text_[end])) ++end;
        // The address ends with the letters after the last "." that has a
        // character before it and two letters after it.
        std::size_t dot = end;
        for (std::size_t j = end; j > domain + 1; --j) {
            const std::size_t p = j - 1;
            if (text_[p] == '.' && p + 2 < text_.size() && IsLetter(text_[p + 1]) && IsLetter(text_[p + 2])) {
                dot = p;
                break;
            }
        }
        if (dot == end) {
            Emit('@');
            ++at_;
            return;
        }
        std::size_t stop = dot + 1;
        while (stop < end && IsLetter(text_[stop])) ++stop;
        out_.resize(localStart_);
        EmitMask("");
        at_ = stop;
    }

    std::string_view text_;
    std::string out_;
    std::size_t at_ = 0;
    // Whether the output ends in local-part characters, and where they start.
    bool inLocal_ = false;
    std::size_t localStart_ = 0;
};

}  // namespace

std::string SecretScrubber::Scrub(std::string_view text) { return Scanner(text).Run(); }

}  // namespace Zintar
