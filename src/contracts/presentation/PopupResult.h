#pragma once
// How a popup ended, as the kernel's default popup handlers receive it.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "contracts/presentation/IModalHandle.h"

namespace Zintar::Publishing {

enum class PopupEndResult { Unknown = 0, Fail = 1, ContentConsumed = 2, Close = 3, NoContent = 4 };

const char* ToString(PopupEndResult result);

struct PopupResult {
    PopupEndResult Result = PopupEndResult::Unknown;
    std::any Payload;

    PopupResult() = default;
    PopupResult(PopupEndResult result, std::any payload) : Result(result), Payload(std::move(payload)) {}
    // A result without payload.
    explicit PopupResult(PopupEndResult result) : Result(result) {}

    // "PopupResult(Close)"; a payload adds its type: "PopupResult(Close, int)".
    std::string ToString() const;
};

using PopupHandleReceiver = std::function<void(const std::shared_ptr<IModalHandle>& handle)>;
using PopupResultHandler = std::function<void(const std::shared_ptr<IModalHandle>& handle, const PopupResult& result)>;

}  // namespace Zintar::Publishing
