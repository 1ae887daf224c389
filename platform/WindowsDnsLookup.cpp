// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowsDnsLookup.h"

#include <winsock2.h>
#include <windns.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/BoundedLookups.h"
#include "platform/WideText.h"

namespace hushline {

namespace {

// Questions asked at the same time. The DNS client answers each from the network (the
// cache is bypassed) and one call asks one question, so a network of a few dozen names,
// two questions each, needs this many at once to be through within the bound from a
// resolver across the Internet; blocking every network at once asks several hundred, of
// which those past the bound stay unknown.
constexpr std::size_t kThreads = 64;

// Past the hosts file, which holds our own 0.0.0.0 lines now, and past the cache, which
// the hosts file's lines may have filled too.
constexpr DWORD kOptions = DNS_QUERY_NO_HOSTS_FILE | DNS_QUERY_BYPASS_CACHE;

SystemResolver::Answer Ask(const std::wstring& host, WORD type) {
    SystemResolver::Answer answer;
    PDNS_RECORD records = nullptr;
    const DNS_STATUS status = ::DnsQuery_W(host.c_str(), type, kOptions, nullptr, &records, nullptr);
    // No such name, a name without records of this type, and a name the client will not
    // ask about are answers too: there is nothing more to wait for.
    answer.answered = status == ERROR_SUCCESS || status == DNS_ERROR_RCODE_NAME_ERROR ||
                      status == DNS_INFO_NO_RECORDS || status == ERROR_INVALID_NAME;
    for (const DNS_RECORD* record = records; record != nullptr; record = record->pNext) {
        // Addresses of the name and of the aliases it leads to; not those a server adds
        // for other names.
        if (record->Flags.S.Section != DnsSectionAnswer) continue;
        IpAddress address;
        if (record->wType == DNS_TYPE_A && record->wDataLength >= sizeof(DNS_A_DATA)) {
            std::array<std::uint8_t, 4> bytes{};
            std::memcpy(bytes.data(), &record->Data.A.IpAddress, 4);
            address = IpAddress::V4(bytes);
        } else if (record->wType == DNS_TYPE_AAAA && record->wDataLength >= sizeof(DNS_AAAA_DATA)) {
            std::array<std::uint8_t, 16> bytes{};
            std::memcpy(bytes.data(), &record->Data.AAAA.Ip6Address, 16);
            address = IpAddress::V6(bytes);
        } else {
            continue;
        }
        if (std::find(answer.addresses.begin(), answer.addresses.end(), address) == answer.addresses.end())
            answer.addresses.push_back(address);
    }
    if (records != nullptr) ::DnsRecordListFree(records, DnsFreeRecordList);
    return answer;
}

}  // namespace

WindowsDnsLookup::Result WindowsDnsLookup::LookUp(const std::vector<std::string>& hosts,
                                                  std::chrono::milliseconds bound) {
    Result result;
    result.addresses.resize(hosts.size());
    if (hosts.empty()) {
        result.complete = true;
        return result;
    }
    // Each name twice, A then AAAA, as items 2n and 2n + 1. A name that is not UTF-8 is
    // not asked at all.
    auto names = std::make_shared<std::vector<std::wstring>>();
    for (const std::string& host : hosts) names->push_back(WideText::FromUtf8(host));
    const std::vector<SystemResolver::Answer> answers = BoundedLookups::Run(
        hosts.size() * 2, kThreads,
        [names](std::size_t index) {
            const std::wstring& name = (*names)[index / 2];
            if (name.empty()) return SystemResolver::Answer{true, {}};
            return Ask(name, index % 2 == 0 ? DNS_TYPE_A : DNS_TYPE_AAAA);
        },
        bound);
    result.complete = true;
    for (std::size_t index = 0; index < answers.size(); ++index) {
        result.complete = result.complete && answers[index].answered;
        std::vector<IpAddress>& addresses = result.addresses[index / 2];
        for (const IpAddress& address : answers[index].addresses)
            if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
                addresses.push_back(address);
    }
    return result;
}

}  // namespace hushline
