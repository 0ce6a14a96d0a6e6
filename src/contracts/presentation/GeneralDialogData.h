#pragma once
// The content of the generic dialog: title, message, optional image, optional
// close button and buttons shown in list order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zintar {

class BasicDialogButtonData {
public:
    std::string caption = "Caption";

    BasicDialogButtonData() = default;
    explicit BasicDialogButtonData(std::string caption) : caption(std::move(caption)) {}
    virtual ~BasicDialogButtonData() = default;
    // What a press does; nothing in this class.
    virtual void Dispatch() {}
};

class DialogButtonData : public BasicDialogButtonData {
public:
    std::function<void()> dispatchAction = [] {};

    DialogButtonData() = default;
    DialogButtonData(std::string caption, std::function<void()> action)
        : BasicDialogButtonData(std::move(caption)), dispatchAction(std::move(action)) {}
    void Dispatch() override {
        if (dispatchAction) dispatchAction();
    }
};

struct GeneralDialogData {
    std::string title = "Title";
    std::string message = "Message";
    // Resource path of an image object to show; empty: none.
    std::string imageTemplatePath;
    bool hasCloseButton = true;
    std::vector<std::shared_ptr<BasicDialogButtonData>> buttons;
};

}  // namespace Zintar
