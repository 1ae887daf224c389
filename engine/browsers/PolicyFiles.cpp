// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/PolicyFiles.h"

#include <algorithm>
#include <utility>

#include "engine/browsers/FirefoxPolicyMerge.h"
#include "platform/AtomicFileWriter.h"
#include "platform/FileSystem.h"

namespace hushline {

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A text the state file remembers; null when it holds none there (or, edited by hand,
// something else).
const JsonValue* RememberedText(const JsonValue& remembered, const char* name) {
    const JsonValue* text = remembered.Find(name);
    return text != nullptr && text->IsString() ? text : nullptr;
}

// The root of a policies file holds "policies"; anything else is no file Firefox reads.
JsonValue* PoliciesOf(JsonValue& root) {
    if (!root.IsObject()) return nullptr;
    if (root.Find("policies") == nullptr) root.Set("policies", JsonValue::Object());
    return root.Find("policies");
}

}  // namespace

PolicyFiles::Locations PolicyFiles::Locations::Under(const std::string& root) {
    const std::string base = root.empty() || root.back() != '/' ? root : root.substr(0, root.size() - 1);
    return {
        {base + "/etc/chromium/policies/managed", base + "/etc/opt/chrome/policies/managed",
         base + "/etc/opt/edge/policies/managed"},
        // Debian's firefox-esr reads this one, not a folder named after itself.
        base + "/etc/firefox/policies/policies.json",
        {base + "/usr/lib/firefox-esr/distribution/policies.json", base + "/usr/lib/firefox/distribution/policies.json"},
    };
}

PolicyFiles::PolicyFiles(FileSystem& files, Locations locations, std::string statePath)
    : m_files(files), m_locations(std::move(locations)), m_state(files, std::move(statePath)) {}

std::string PolicyFiles::ChromiumPolicy(const BrowserBlockList& list) {
    const auto array = [](std::vector<std::string> texts) {
        JsonValue items = JsonValue::Array();
        for (std::string& text : texts) items.Items().push_back(JsonValue::String(std::move(text)));
        return items;
    };
    JsonValue policy = JsonValue::Object(
        {{"DnsOverHttpsMode", JsonValue::String("off")}, {"URLBlocklist", array(list.ChromiumFilters())}});
    // Only while there are exceptions: the file of a machine with nothing blocked stays as it was.
    if (!list.Exceptions().empty()) policy.Set("URLAllowlist", array(list.ChromiumAllowFilters()));
    return policy.Dump();
}

std::vector<std::string> PolicyFiles::MissingFolders(const std::string& path) {
    std::vector<std::string> missing;
    std::string folder = DirectoryOf(path);
    while (!folder.empty() && folder != "/" && folder != "." && !m_files.Attributes(folder).valid) {
        missing.push_back(folder);
        folder = DirectoryOf(folder);
    }
    std::reverse(missing.begin(), missing.end());
    return missing;
}

PolicyFiles::FirefoxPlan PolicyFiles::PlanFirefox(const JsonValue& state, const BrowserBlockList& list) {
    FirefoxPlan plan;
    const std::string& path = m_locations.firefoxFile;
    plan.present = m_files.Attributes(path).valid;
    std::optional<JsonValue> root;
    if (plan.present) {
        if (!m_files.ReadAll(path, plan.current)) return plan;
        root = JsonValue::Parse(plan.current);
    } else {
        root = JsonValue::Object();
        for (const std::string& fallback : m_locations.firefoxFallbacks) {
            std::string text;
            std::optional<JsonValue> seed;
            if (m_files.ReadAll(fallback, text) && (seed = JsonValue::Parse(text)) && seed->IsObject()) {
                root = std::move(seed);
                break;
            }
        }
    }
    JsonValue* policies = root ? PoliciesOf(*root) : nullptr;
    if (policies == nullptr) return plan;
    plan.existed = plan.present;
    if (plan.present) plan.original = plan.current;
    const JsonValue* remembered = plan.present ? state.Find("firefox") : nullptr;
    if (remembered != nullptr) {
        // Our share of the last change comes out first; what it replaced stays remembered.
        if (const JsonValue* share = remembered->Find("share")) FirefoxPolicyMerge::Unmerge(*policies, *share);
        const JsonValue* written = RememberedText(*remembered, "written");
        const JsonValue* original = RememberedText(*remembered, "original");
        const JsonValue* existed = remembered->Find("existed");
        if (written != nullptr && written->Text() == plan.current) {
            plan.existed = existed != nullptr && existed->BooleanValue();
            plan.original = original != nullptr ? std::optional<std::string>(original->Text()) : std::nullopt;
        } else {
            // Someone changed the file after us: what they wrote is to stay.
            plan.existed = true;
            plan.original.reset();
        }
    }
    if (!FirefoxPolicyMerge::CanMerge(*policies)) return plan;
    plan.share = FirefoxPolicyMerge::Merge(*policies, list.FirefoxPatterns(), list.FirefoxExceptionPatterns());
    plan.bytes = root->Dump();
    plan.readable = true;
    return plan;
}

BrowserPolicies::Outcome PolicyFiles::Write(const BrowserBlockList& list) {
    Outcome outcome;
    outcome.leftOut = list.LeftOut();
    JsonValue state = m_state.Load();
    JsonValue made = state.Find("folders") != nullptr ? *state.Find("folders") : JsonValue::Array();
    std::vector<std::string> targets;
    for (const std::string& folder : m_locations.chromiumFolders) targets.push_back(Joined(folder, kOwnFileName));
    targets.push_back(m_locations.firefoxFile);
    std::vector<std::string> toMake;
    for (const std::string& target : targets)
        for (std::string& folder : MissingFolders(target))
            if (std::find(toMake.begin(), toMake.end(), folder) == toMake.end()) toMake.push_back(std::move(folder));
    for (const std::string& folder : toMake) made.Items().push_back(JsonValue::String(folder));
    if (!made.Items().empty()) state.Set("folders", made);

    FirefoxPlan firefox = PlanFirefox(state, list);
    if (firefox.readable) {
        JsonValue remembered = JsonValue::Object({{"existed", JsonValue::Boolean(firefox.existed)}});
        if (firefox.original) remembered.Set("original", JsonValue::String(*firefox.original));
        remembered.Set("written", JsonValue::String(firefox.bytes));
        remembered.Set("share", firefox.share);
        state.Set("firefox", std::move(remembered));
    } else {
        outcome.unreadable.push_back(m_locations.firefoxFile);
    }
    // What we are about to make and replace is known before anything changes.
    if (!m_state.Save(state)) {
        outcome.failed = targets;
        return outcome;
    }
    for (const std::string& folder : toMake) m_files.MakeDirectory(folder);

    const std::string chromium = ChromiumPolicy(list);
    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
        std::string now;
        if (m_files.ReadAll(targets[i], now) && now == chromium) continue;
        if (!AtomicFileWriter::Write(m_files, targets[i], chromium)) outcome.failed.push_back(targets[i]);
    }
    if (firefox.readable && !(firefox.present && firefox.current == firefox.bytes) &&
        !AtomicFileWriter::Write(m_files, m_locations.firefoxFile, firefox.bytes)) {
        outcome.failed.push_back(m_locations.firefoxFile);
    }
    return outcome;
}

BrowserPolicies::Outcome PolicyFiles::Remove() {
    Outcome outcome;
    JsonValue state = m_state.Load();
    for (const std::string& folder : m_locations.chromiumFolders) {
        const std::string target = Joined(folder, kOwnFileName);
        if (m_files.Attributes(target).valid && !m_files.RemovePlainFile(target)) outcome.failed.push_back(target);
    }
    if (const JsonValue* remembered = state.Find("firefox")) {
        const std::string& path = m_locations.firefoxFile;
        std::string now;
        bool done = true;
        if (m_files.ReadAll(path, now)) {
            const JsonValue* written = RememberedText(*remembered, "written");
            const JsonValue* original = RememberedText(*remembered, "original");
            const bool existed = remembered->Find("existed") != nullptr && remembered->Find("existed")->BooleanValue();
            if (written != nullptr && now == written->Text() && (!existed || original != nullptr)) {
                // Nobody changed it since: it gets back exactly what it held, or goes.
                done = existed ? AtomicFileWriter::Write(m_files, path, original->Text())
                               : m_files.RemovePlainFile(path);
                if (!done) outcome.failed.push_back(path);
            } else {
                std::optional<JsonValue> root = JsonValue::Parse(now);
                JsonValue* policies = root && root->IsObject() ? root->Find("policies") : nullptr;
                if (policies == nullptr) {
                    outcome.unreadable.push_back(path);
                    done = false;
                } else {
                    const JsonValue before = *root;
                    if (const JsonValue* share = remembered->Find("share")) FirefoxPolicyMerge::Unmerge(*policies, *share);
                    // A file that holds nothing of ours keeps its bytes as they are.
                    done = *root == before || AtomicFileWriter::Write(m_files, path, root->Dump());
                    if (!done) outcome.failed.push_back(path);
                }
            }
        }
        // What could not be taken out stays remembered for the next try.
        if (done) state.Erase("firefox");
    }
    if (const JsonValue* made = state.Find("folders")) {
        // Innermost first; a folder something else has put files into stays.
        for (auto it = made->Items().rbegin(); it != made->Items().rend(); ++it) m_files.RemoveEmptyDirectory(it->Text());
        state.Erase("folders");
    }
    if (!m_state.Save(state)) outcome.failed.push_back(m_state.Path());
    return outcome;
}

std::vector<std::string> PolicyFiles::Disagreeing(const std::optional<BrowserBlockList>& list) {
    std::vector<std::string> places;
    const JsonValue state = m_state.Load();
    const std::string chromium = list ? ChromiumPolicy(*list) : std::string();
    for (const std::string& folder : m_locations.chromiumFolders) {
        const std::string target = Joined(folder, kOwnFileName);
        std::string now;
        const bool present = m_files.ReadAll(target, now);
        if (list ? !present || now != chromium : m_files.Attributes(target).valid) places.push_back(target);
    }
    if (list) {
        const FirefoxPlan firefox = PlanFirefox(state, *list);
        if (!firefox.readable || !m_files.Attributes(m_locations.firefoxFile).valid || firefox.current != firefox.bytes)
            places.push_back(m_locations.firefoxFile);
    } else if (state.Find("firefox") != nullptr && m_files.Attributes(m_locations.firefoxFile).valid) {
        places.push_back(m_locations.firefoxFile);
    }
    return places;
}

}  // namespace hushline
