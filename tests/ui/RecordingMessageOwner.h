// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/main/MessageOwner.h"

namespace hushline::test {

// Keeps every message it is shown and answers Yes/No questions from a queue (Yes when the
// queue is empty).
class RecordingMessageOwner final : public MessageOwner {
public:
    struct Message {
        std::string text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;
    // The texts shown so far, in order.
    std::vector<std::string> Texts() const;

    std::vector<Message> messages;
    std::deque<MessageAnswer> answers;
};

}  // namespace hushline::test
