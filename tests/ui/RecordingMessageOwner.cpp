// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/RecordingMessageOwner.h"

namespace hushline::test {

// Plays the user without a screen: it records each message and answers at once, with Ok, the next
// queued answer, or Yes when the queue is empty.
MessageAnswer RecordingMessageOwner::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    messages.push_back({text, icon, buttons});
    // Returning here keeps the queued answers for messages that ask a question.
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    if (answers.empty()) return MessageAnswer::Yes;
    MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> RecordingMessageOwner::Texts() const {
    std::vector<std::string> texts;
    for (const Message& message : messages) texts.push_back(message.text);
    return texts;
}

}  // namespace hushline::test
