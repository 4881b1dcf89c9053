#pragma once

#include "platform/controls.h"
#include "platform/window.h"

namespace UnitmainLizenz {

// The licence-terms window: created hidden, opened from the exercise window's copyright
// line, hidden again when closed, so that what was typed into it stays until the program ends.
class TFormLizenz : public platform::Form {
public:
    // The window belongs to owner: it stays in front of it, is minimised and restored with
    // it, and has no taskbar button of its own.
    explicit TFormLizenz(platform::Form& owner);

private:
    void BtCloseClick();

    platform::TextArea Memo1;
    platform::Button BtClose;
};

} // namespace UnitmainLizenz
