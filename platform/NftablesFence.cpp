// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NftablesFence.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/SharedLibrary.h"

namespace hushline {

namespace {

// libnftables' own interface, as its header declares it; the library is opened at run
// time so that a machine without it still blocks.
struct nft_ctx;
struct Library {
    nft_ctx* (*contextNew)(std::uint32_t flags);
    void (*contextFree)(nft_ctx* context);
    int (*runCommands)(nft_ctx* context, const char* buffer);
    int (*bufferOutput)(nft_ctx* context);
    const char* (*outputBuffer)(nft_ctx* context);
    int (*bufferError)(nft_ctx* context);
    const char* (*errorBuffer)(nft_ctx* context);
};

const Library* Load() {
    static Library library{};
    void* handle = SharedLibrary::Open("libnftables.so.1");
    if (handle == nullptr) return nullptr;
    const bool complete = SharedLibrary::Resolve(handle, "nft_ctx_new", library.contextNew) &&
                          SharedLibrary::Resolve(handle, "nft_ctx_free", library.contextFree) &&
                          SharedLibrary::Resolve(handle, "nft_run_cmd_from_buffer", library.runCommands) &&
                          SharedLibrary::Resolve(handle, "nft_ctx_buffer_output", library.bufferOutput) &&
                          SharedLibrary::Resolve(handle, "nft_ctx_get_output_buffer", library.outputBuffer) &&
                          SharedLibrary::Resolve(handle, "nft_ctx_buffer_error", library.bufferError) &&
                          SharedLibrary::Resolve(handle, "nft_ctx_get_error_buffer", library.errorBuffer);
    return complete ? &library : nullptr;
}

const Library* Get() {
    static const Library* const library = Load();
    return library;
}

std::mutex& Serial() {
    static std::mutex mutex;
    return mutex;
}

// Runs commands in one transaction: all of them take effect, or none. What nftables
// prints stays in its buffers; `output` gets what a listing printed.
bool Run(const std::string& commands, std::string* output = nullptr) {
    const Library* library = Get();
    if (library == nullptr) return false;
    const std::lock_guard<std::mutex> serial(Serial());
    nft_ctx* context = library->contextNew(0);
    if (context == nullptr) return false;
    library->bufferOutput(context);
    library->bufferError(context);
    const bool done = library->runCommands(context, commands.c_str()) == 0;
    if (output != nullptr) {
        const char* printed = library->outputBuffer(context);
        *output = printed != nullptr ? printed : "";
    }
    library->contextFree(context);
    return done;
}

std::string SetOf(const IpAddress& address) {
    return address.GetFamily() == IpAddress::Family::V4 ? "fenced4" : "fenced6";
}

// "add element inet hushline fenced4 { 192.0.2.1 timeout 120s }" and its kin.
std::string ElementCommand(std::string_view verb, const IpAddress& address, std::string_view suffix = {}) {
    return std::string(verb) + " element inet " + NftablesFence::kTable + " " + SetOf(address) + " { " +
           address.ToString() + std::string(suffix) + " }\n";
}

std::vector<IpAddress> Fenceable(const std::vector<IpAddress>& addresses) {
    std::vector<IpAddress> kept;
    for (const IpAddress& address : addresses) {
        const IpAddress plain = address.Unmapped();
        if (!plain.IsLocalOrSpecial()) kept.push_back(plain);
    }
    return kept;
}

// nftables' time span, "1m58s", "2h3m", "1s500ms", as whole seconds; it ends at a blank.
long SecondsIn(std::string_view text) {
    long total = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        long number = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number < 100000000) {
            number = number * 10 + (text[i] - '0');
            ++i;
        }
        if (text.substr(i).starts_with("ms")) {
            total += number / 1000;
            i += 2;
            continue;
        }
        const char unit = i < text.size() ? text[i] : ' ';
        const long scale = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
        if (scale == 0) break;
        total += number * scale;
        ++i;
    }
    return total;
}

}  // namespace

bool NftablesFence::Available() { return Get() != nullptr; }

bool NftablesFence::Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration) {
    const std::vector<IpAddress> kept = Fenceable(addresses);
    if (kept.empty()) return true;
    const std::string table = std::string("inet ") + kTable;
    // The table is declared (made when missing, kept when there) and its chain's rules are
    // laid anew, so that they are always these, whatever an older run left.
    std::string commands = "table " + table +
                           " {\n"
                           "  set fenced4 { type ipv4_addr; flags timeout; }\n"
                           "  set fenced6 { type ipv6_addr; flags timeout; }\n"
                           "  chain output { type filter hook output priority filter; policy accept; }\n"
                           "}\n"
                           "flush chain " + table + " output\n"
                           "add rule " + table + " output ip daddr @fenced4 meta l4proto tcp reject with tcp reset\n"
                           "add rule " + table + " output ip daddr @fenced4 reject with icmpx type admin-prohibited\n"
                           "add rule " + table + " output ip6 daddr @fenced6 meta l4proto tcp reject with tcp reset\n"
                           "add rule " + table + " output ip6 daddr @fenced6 reject with icmpx type admin-prohibited\n";
    const std::string timeout = " timeout " + std::to_string(duration.count()) + "s";
    for (const IpAddress& address : kept) {
        // Added, taken out and added with the new time: an element that is there already
        // would otherwise keep its old time, and one that is not cannot be deleted.
        commands += ElementCommand("add", address);
        commands += ElementCommand("delete", address);
        commands += ElementCommand("add", address, timeout);
    }
    return Run(commands);
}

bool NftablesFence::Lift(const std::vector<IpAddress>& addresses) {
    const std::vector<IpAddress> kept = Fenceable(addresses);
    if (kept.empty()) return true;
    std::string commands;
    for (const IpAddress& address : kept) {
        commands += ElementCommand("add", address);
        commands += ElementCommand("delete", address);
    }
    return Run(commands);
}

std::vector<NftablesFence::Fenced> NftablesFence::List() {
    std::vector<Fenced> fenced;
    for (const char* set : {"fenced4", "fenced6"}) {
        std::string output;
        if (!Run(std::string("list set inet ") + kTable + " " + set + "\n", &output)) continue;
        // "elements = { 192.0.2.1 timeout 2m expires 1m58s, 2001:db8::1 timeout ... }"
        const std::size_t open = output.find("elements = {");
        if (open == std::string::npos) continue;
        const std::size_t close = output.find('}', open);
        std::string_view elements(output);
        elements = elements.substr(open + 12, close == std::string::npos ? std::string::npos : close - open - 12);
        std::size_t begin = 0;
        while (begin < elements.size()) {
            std::size_t end = elements.find(',', begin);
            if (end == std::string_view::npos) end = elements.size();
            std::string_view element = elements.substr(begin, end - begin);
            begin = end + 1;
            element.remove_prefix(std::min(element.find_first_not_of(" \t\n"), element.size()));
            const std::string_view word = element.substr(0, element.find_first_of(" \t\n"));
            const std::optional<IpAddress> address = IpAddress::Parse(word);
            if (!address) continue;
            const std::size_t expires = element.find("expires ");
            fenced.push_back(
                {*address, expires == std::string_view::npos ? 0 : SecondsIn(element.substr(expires + 8))});
        }
    }
    return fenced;
}

bool NftablesFence::Fencing() { return !List().empty(); }

bool NftablesFence::Remove() {
    if (Get() == nullptr) return true;
    std::string output;
    if (!Run(std::string("list tables inet\n"), &output)) return true;
    if (output.find(std::string("table inet ") + kTable + "\n") == std::string::npos) return true;
    return Run(std::string("delete table inet ") + kTable + "\n");
}

}  // namespace hushline
