// The table that every message box and input box is shown through, for
// whatever stands in for the player in the place of Qt's dialogs. The game
// only calls msgBox and inputBox.
#pragma once

#include <string>

#include "frontend/message_box.h"

namespace pomlets {

// A box to be shown.
struct ShownBox {
    bool input = false;
    std::string text;   // the message or the prompt
    std::string title;  // the input box's title
    MsgButtons buttons = MsgButtons::OkOnly;
};

// What shows a box and waits for the answer. The default entries show Qt's
// dialogs; msgBox and inputBox call through the table once the program is
// not on its way out.
struct BoxCalls {
    MsgResult (*message)(const ShownBox& box);
    // The typed text, or empty text on Cancel.
    std::string (*input)(const ShownBox& box, const std::string& defaultText);
};
BoxCalls& boxCalls();
// Qt's dialogs, as the table holds them at program start.
const BoxCalls& dialogBoxCalls();

} // namespace pomlets
