#pragma once

#include "platform/controls.h"
#include "platform/text_area.h"
#include "platform/window.h"

namespace UnitmainLizenz {

// The licence-terms window: created hidden, opened from the exercise window's copyright
// line, hidden again when closed, so that what was typed into it stays until the program ends.
class TFormLizenz : public platform::Form {
    Q_OBJECT
public:
    // The window belongs to owner: it stays in front of it, is minimised and restored with
    // it, and has no taskbar entry of its own.
    explicit TFormLizenz(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtCloseClick();

    platform::TextArea* const Memo1;
    platform::Button* const BtClose;
};

} // namespace UnitmainLizenz
