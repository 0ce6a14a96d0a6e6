/*
 * Reads an error object out of a reply and prints it. Parsing is all or nothing: the fields fill a
 * local object, and one field of the wrong kind discards it, so a caller never sees a half-read
 * error. An empty object under the key still counts as an error, with empty texts and code 0.
 */
#include "contracts/server/ServerErrorData.h"

#include <limits>

#include "platform/engine/OutsideJson.h"

namespace Zintar {

std::string ServerErrorData::ToString() const {
    return "ServerErrorData: message=" + message + " type=" + type + " code=" + std::to_string(code) +
           " title=" + title + " when=" + when;
}

std::optional<ServerErrorData> ServerErrorData::FromReply(const std::string& replyText, const std::string& key) {
    const auto parsed = engine::OutsideJson::TryParse(replyText);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto& reply = *parsed;
    const auto it = reply.find(key);
    if (it == reply.end() || !it->is_object()) return std::nullopt;
    ServerErrorData error;
    // False means only a wrong kind; a missing or null member returns true and leaves the field at
    // its default.
    auto text = [&](const char* name, std::string& field) {
        auto f = it->find(name);
        if (f == it->end() || f->is_null()) return true;
        if (!f->is_string()) return false;
        field = f->get<std::string>();
        return true;
    };
    if (!text("message", error.message) || !text("type", error.type) || !text("title", error.title) ||
        !text("when", error.when))
        return std::nullopt;
    if (auto c = it->find("code"); c != it->end() && !c->is_null()) {
        // A fraction or a quoted number is refused, so 404 passes but 404.5 and "404" do not.
        if (!c->is_number_integer()) return std::nullopt;
        // Must come before the signed read below: 18446744073709551615 would turn into -1 there
        // and pass the range check.
        if (c->is_number_unsigned() &&
            c->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return std::nullopt;
        const auto value = c->get<long long>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
        error.code = static_cast<int>(value);
    }
    return error;
}

}  // namespace Zintar
