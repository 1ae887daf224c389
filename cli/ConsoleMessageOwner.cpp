/*
 * Writes each message as plain text, dropping its icon, to a borrowed stream that must outlive
 * this object.
 */
#include "cli/ConsoleMessageOwner.h"

namespace hushline {

ConsoleMessageOwner::ConsoleMessageOwner(std::ostream& out) : m_out(out) {}

MessageAnswer ConsoleMessageOwner::ShowMessage(const std::string& text, MessageIcon, MessageButtons buttons) {
    ++m_nMessages;
    m_out << text << '\n';
    m_out.flush();
    // Any button set except YesNo is answered Ok.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

}  // namespace hushline
