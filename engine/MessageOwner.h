#pragma once

#include <string>

namespace hushline {

enum class MessageIcon { Error, Warning, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// The caption of every message box Hushline shows.
inline constexpr const char* kMessageCaption = "Tessaly Hushline";

// The window that owns an operation's message boxes. The operation that meets a failure
// shows it through its owner and returns false; its callers show nothing more.
class MessageOwner {
public:
    virtual ~MessageOwner() = default;
    virtual MessageAnswer ShowMessage(const std::string& text, MessageIcon icon,
                                      MessageButtons buttons = MessageButtons::Ok) = 0;
};

}  // namespace hushline
