# SPDX-License-Identifier: GPL-3.0-or-later
# Fish completion of hushline-cli: its options, commands and their arguments, and the names
# of the built-in networks. The names of your own networks live in the settings file, which
# only root may read, so they are not offered.

%%COMMAND_TABLE%%

# Prints, one per line, the word that each form of COMMAND offers after the ARGUMENTS typed
# so far: a literal word such as --all, or a placeholder such as NAME. A form offers
# nothing when a typed argument does not fit it or it has no more words.
function __hushline_cli_next --argument-names command
    set -l typed $argv[2..-1]
    for form in $__hushline_cli_forms
        set -l tokens (string split ' ' -- $form)
        test "$tokens[1]" = "$command"; or continue
        set -e tokens[1]
        set -l n (count $tokens)
        for i in (seq 1 (math (count $typed) + 1))
            set -l word
            if test $i -le $n
                set word $tokens[$i]
            else if test $n -gt 0; and string match -q -- '*...' $tokens[$n]
                set word $tokens[$n]
            else
                break
            end
            set word (string replace -r -- '^\[(.*)\]$' '$1' $word)
            set word (string replace -r -- '\.\.\.$' '' $word)
            if test $i -gt (count $typed)
                echo $word
            else if string match -qr -- '^[A-Z][A-Z-]*$' $word
                string match -q -- '-*' $typed[$i]; and break
            else if test "$typed[$i]" != "$word"
                break
            end
        end
    end
end

function __hushline_cli_complete
    set -l words (commandline -opc)
    set -e words[1]
    set -l command
    set -l typed
    set -l file_next 0
    # The command is the first word after the options.
    for word in $words
        if test -n "$command"
            set -a typed $word
        else if test $file_next = 1
            set file_next 0
        else if contains -- $word --hosts --settings
            set file_next 1
        else if not string match -q -- '-*' $word
            set command $word
        end
    end
    if test $file_next = 1
        __fish_complete_path (commandline -ct)
        return
    end
    if test -z "$command"
        printf '%s\t%s\n' --hosts 'the hosts file to change' --settings 'the settings file to use' \
            --help 'show the commands and options' --version 'show the version'
        for i in (seq (count $__hushline_cli_commands))
            printf '%s\t%s\n' $__hushline_cli_commands[$i] $__hushline_cli_summaries[$i]
        end
        return
    end
    set -l offered
    for next in (__hushline_cli_next $command $typed)
        contains -- $next $offered; and continue
        set -a offered $next
        if not string match -qr -- '^[A-Z][A-Z-]*$' $next
            echo $next
            continue
        end
        for entry in $__hushline_cli_kinds
            set -l pair (string split -m 1 ':' -- $entry)
            test "$pair[1]" = "$next"; or continue
            switch "$pair[2]"
                case networks
                    printf '%s\n' $__hushline_cli_networks
                case files
                    __fish_complete_path (commandline -ct)
                case formats
                    printf '%s\n' $__hushline_cli_formats
            end
        end
    end
end

complete -c hushline-cli -f -a '(__hushline_cli_complete)'
