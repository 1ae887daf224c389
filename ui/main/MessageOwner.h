// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

enum class MessageIcon { Error, Warning, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// The window's seam for message boxes: the window that owns them, or a recorder in tests.
// The caption is always kMessageCaption (engine/MessageTexts.h).
class MessageOwner {
public:
    virtual ~MessageOwner() = default;
    virtual MessageAnswer ShowMessage(const std::string& text, MessageIcon icon,
                                      MessageButtons buttons = MessageButtons::Ok) = 0;
};

}  // namespace hushline
