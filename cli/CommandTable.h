// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "cli/CommandLine.h"

namespace hushline {

// Every command of hushline-cli as its users meet it, with its help prose. --help, the
// manual page and the bash, zsh and fish completions are all made from these rows (the
// last three by tools/command_docs at build time), so a command exists once, here.
class CommandTable {
public:
    struct Entry {
        // What the user types.
        const char* word;
        CommandLine::Command command;
        // The forms of its arguments, separated by " | ", each as --help shows it after the
        // word: "NAME... | --all". Upper-case words are placeholders, each one of
        // FormGrammar::Placeholders(); "[X]" is optional and a last word "X..." may repeat
        // (options that go with names come first: "--for DURATION NAME...").
        const char* synopsis;
        // One line, lower case and without a full stop: the completions show it beside the word.
        const char* summary;
        // Sentences: --help and the manual page show them.
        const char* description;
    };
    // Every command, in the order --help and the manual page list them.
    static std::span<const Entry> Commands();
    // The command of the table a parsed command belongs to: Schedule for "schedule add",
    // the command itself for one without words of its own.
    static CommandLine::Command Family(CommandLine::Command command);
};

}  // namespace hushline
