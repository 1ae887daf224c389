#pragma once

#include <ostream>

#include "engine/MessageOwner.h"

namespace hushline {

// The command line's owner of messages: each message is written to a stream (standard
// error), one text after another, and counted, so the caller can tell that an operation
// reported something. Nobody is there to answer a question, so questions are declined.
class ConsoleMessageOwner final : public MessageOwner {
public:
    explicit ConsoleMessageOwner(std::ostream& out);

    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon,
                              MessageButtons buttons = MessageButtons::Ok) override;

    int MessageCount() const { return m_nMessages; }

private:
    std::ostream& m_out;
    int m_nMessages = 0;
};

}  // namespace hushline
