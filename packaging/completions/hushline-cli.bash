# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion of hushline-cli: its options, commands and their arguments, and the
# names of the built-in networks. The names of your own networks live in the settings file,
# which only root may read, so they are not offered.

%%COMMAND_TABLE%%

# Prints, one per line, the word that each form of COMMAND offers after the ARGUMENTS typed
# so far: a literal word such as --all, or a placeholder such as NAME. A form offers
# nothing when a typed argument does not fit it or it has no more words.
_hushline_cli_next() {
    local command=$1
    shift
    local form word i n
    local -a tokens
    for form in "${_hushline_cli_forms[@]}"; do
        read -r -a tokens <<<"$form"
        [[ ${tokens[0]} == "$command" ]] || continue
        tokens=("${tokens[@]:1}")
        n=${#tokens[@]}
        for ((i = 0; i <= $#; i++)); do
            if ((i < n)); then
                word=${tokens[i]}
            elif ((n > 0)) && [[ ${tokens[n - 1]} == *... ]]; then
                word=${tokens[n - 1]}
            else
                continue 2
            fi
            word=${word#\[}
            word=${word%\]}
            word=${word%...}
            local typed=${*:i+1:1}
            if ((i == $#)); then
                printf '%s\n' "$word"
            elif [[ $word =~ ^[A-Z][A-Z-]*$ ]]; then
                [[ $typed != -* ]] || continue 2
            else
                [[ $typed == "$word" ]] || continue 2
            fi
        done
    done
}

# What a placeholder stands for: networks, files, formats, or nothing.
_hushline_cli_kind() {
    local entry
    for entry in "${_hushline_cli_kinds[@]}"; do
        if [[ ${entry%%:*} == "$1" ]]; then
            printf '%s' "${entry#*:}"
            return
        fi
    done
}

_hushline_cli() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    case $prev in
        --hosts | --settings)
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames 2>/dev/null
            return
            ;;
    esac

    # The command is the first word after the options.
    local i command="" first=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --hosts | --settings) ((i++)) ;;
            -*) ;;
            *)
                command=${COMP_WORDS[i]}
                first=$((i + 1))
                break
                ;;
        esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "--hosts --settings --help --version ${_hushline_cli_commands[*]}" -- "$cur"))
        return
    fi

    local next offered=" " name
    while IFS= read -r next; do
        [[ $offered != *" $next "* ]] || continue
        offered+="$next "
        if [[ ! $next =~ ^[A-Z][A-Z-]*$ ]]; then
            [[ $next != "$cur"* ]] || COMPREPLY+=("$next")
            continue
        fi
        case $(_hushline_cli_kind "$next") in
            networks)
                for name in "${_hushline_cli_networks[@]}"; do
                    # Names compare ignoring case, so "face" finds Facebook.
                    if [[ ${name,,} == "${cur,,}"* ]]; then
                        COMPREPLY+=("$(printf '%q' "$name")")
                    fi
                done
                ;;
            files)
                COMPREPLY+=($(compgen -f -- "$cur"))
                compopt -o filenames 2>/dev/null
                ;;
            formats)
                COMPREPLY+=($(compgen -W "${_hushline_cli_formats[*]}" -- "$cur"))
                ;;
        esac
    done < <(_hushline_cli_next "$command" "${COMP_WORDS[@]:first:COMP_CWORD-first}")
}

complete -F _hushline_cli hushline-cli
