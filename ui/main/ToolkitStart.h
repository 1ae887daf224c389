// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline::ui {

// What the toolkit's application object is started from. Qt reads options from the
// program's arguments and choices from the environment, and some of them make it load a
// library from a folder the caller names (-platformpluginpath, -style with QT_PLUGIN_PATH)
// or serve the window elsewhere (QT_QPA_PLATFORM=vnc listens on the network). Whatever
// runs with administrator rights must take none of them from the person who started it.
class ToolkitStart {
public:
    ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    // The arguments for the application object: the program's name alone, on every
    // platform, since the program takes no options. Both stay valid while this object
    // lives, which must be as long as the application object.
    int& ArgumentCount() { return m_count; }
    char** Arguments() { return m_arguments; }

#ifndef _WIN32
    // Run as root for someone (CallingUser), takes out of this process's environment
    // every variable that makes the toolkit load code or choose its platform, input or
    // style, since they are that person's (sudo -E, or a root shell that kept them).
    // Otherwise leaves the environment as it is: that is how tests choose the offscreen
    // platform. Call before the application object exists and before any thread starts.
    static void ForgetCallersChoices();
#endif

private:
    char m_name[9] = "hushline";
    int m_count = 1;
    char* m_arguments[2];
};

}  // namespace hushline::ui
