// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/CommandTable.h"

namespace hushline {

// How the synopses of the command table are read: into the forms a user types, and each
// form into its words. The documentation tools and their tests read the table through it.
class FormGrammar {
public:
    // The forms of a command as a user types them: "block NAME...", "block --all".
    static std::vector<std::string> Forms(const CommandTable::Entry& entry);
    // One word of a form after the command's word: "[FILE]" is the optional placeholder
    // FILE, "NAME..." the placeholder NAME that may repeat, "--all" a literal word.
    struct Word {
        std::string bare;  // without brackets and dots
        bool placeholder = false;
        bool optional = false;
        bool repeats = false;
    };
    static std::vector<Word> WordsOf(const std::string& form);

    // What a placeholder of the synopses stands for, as far as a shell's completion can
    // offer it: the built-in networks' names, file names, the export formats, or nothing
    // (a text only the user knows).
    enum class Offers { Nothing, NetworkNames, Files, ExportFormats };
    struct Placeholder {
        const char* name;
        Offers offers;
    };
    // Every placeholder the synopses may use; a synopsis with another one stops the build
    // of the completions.
    static std::span<const Placeholder> Placeholders();
};

}  // namespace hushline
