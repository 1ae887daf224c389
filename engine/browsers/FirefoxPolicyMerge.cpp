// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/FirefoxPolicyMerge.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace hushline {

namespace {

struct OwnValue {
    const char* object;  // a member of "policies"
    const char* name;    // the member of that object we set
};

constexpr OwnValue kOwnValues[] = {
    {"DNSOverHTTPS", "Enabled"},
    {"DNSOverHTTPS", "Locked"},
    {"Preferences", "network.dnsCacheExpiration"},
    {"Preferences", "network.dnsCacheExpirationGracePeriod"},
};
constexpr const char* kFilter = "WebsiteFilter";
constexpr const char* kBlock = "Block";
constexpr const char* kExceptions = "Exceptions";

JsonValue LockedPreference(int seconds) {
    return JsonValue::Object({{"Value", JsonValue::Integer(seconds)}, {"Status", JsonValue::String("locked")}});
}

JsonValue OurValue(const OwnValue& own) {
    const std::string name = own.name;
    if (name == "Enabled") return JsonValue::Boolean(false);
    if (name == "Locked") return JsonValue::Boolean(true);
    if (name == "network.dnsCacheExpiration") return LockedPreference(FirefoxPolicyMerge::kDnsCacheSeconds);
    return LockedPreference(FirefoxPolicyMerge::kDnsCacheGraceSeconds);
}

// The object `name` of `parent`, made (and noted in `made`) when it is missing.
JsonValue& ObjectIn(JsonValue& parent, const std::string& name, JsonValue& made, const std::string& madeName) {
    if (parent.Find(name) == nullptr) {
        parent.Set(name, JsonValue::Object());
        made.Items().push_back(JsonValue::String(madeName));
    }
    return *parent.Find(name);
}

bool Has(const std::vector<JsonValue>& items, const std::string& text) {
    return std::any_of(items.begin(), items.end(),
                       [&](const JsonValue& item) { return item.IsString() && item.Text() == text; });
}

// Adds each of `texts` to the list `name` of `filter` (made, and noted in `made`, when it
// is missing) that the list does not hold already: an administrator's own entry stays
// theirs. Returns those added.
JsonValue AddToList(JsonValue& filter, const char* name, const std::vector<std::string>& texts, JsonValue& made) {
    JsonValue added = JsonValue::Array();
    if (filter.Find(name) == nullptr) {
        filter.Set(name, JsonValue::Array());
        made.Items().push_back(JsonValue::String(std::string(kFilter) + "." + name));
    }
    std::vector<JsonValue>& items = filter.Find(name)->Items();
    for (const std::string& text : texts) {
        if (Has(items, text)) continue;
        items.push_back(JsonValue::String(text));
        added.Items().push_back(JsonValue::String(text));
    }
    return added;
}

// Takes the texts `share` remembers under `remembered` out of the list `name` of `filter`.
void TakeFromList(JsonValue* filter, const char* name, const JsonValue& share, const char* remembered) {
    JsonValue* items = filter != nullptr && filter->IsObject() ? filter->Find(name) : nullptr;
    const JsonValue* added = share.Find(remembered);
    if (items == nullptr || !items->IsArray() || added == nullptr) return;
    std::erase_if(items->Items(),
                  [&](const JsonValue& item) { return item.IsString() && Has(added->Items(), item.Text()); });
}

}  // namespace

bool FirefoxPolicyMerge::CanMerge(const JsonValue& policies) {
    if (!policies.IsObject()) return false;
    for (const OwnValue& own : kOwnValues) {
        const JsonValue* object = policies.Find(own.object);
        if (object != nullptr && !object->IsObject()) return false;
    }
    const JsonValue* filter = policies.Find(kFilter);
    if (filter == nullptr) return true;
    if (!filter->IsObject()) return false;
    const JsonValue* block = filter->Find(kBlock);
    const JsonValue* exceptions = filter->Find(kExceptions);
    return (block == nullptr || block->IsArray()) && (exceptions == nullptr || exceptions->IsArray());
}

JsonValue FirefoxPolicyMerge::Merge(JsonValue& policies, const std::vector<std::string>& blockPatterns,
                                    const std::vector<std::string>& exceptionPatterns) {
    JsonValue made = JsonValue::Array();
    JsonValue values = JsonValue::Array();
    for (const OwnValue& own : kOwnValues) {
        JsonValue& object = ObjectIn(policies, own.object, made, own.object);
        JsonValue remembered = JsonValue::Object(
            {{"object", JsonValue::String(own.object)}, {"name", JsonValue::String(own.name)}});
        if (const JsonValue* before = object.Find(own.name)) remembered.Set("before", *before);
        values.Items().push_back(std::move(remembered));
        object.Set(own.name, OurValue(own));
    }
    JsonValue added = JsonValue::Array();
    JsonValue excepted = JsonValue::Array();
    if (!blockPatterns.empty()) {
        JsonValue& filter = ObjectIn(policies, kFilter, made, kFilter);
        // What the Block list holds before ours is the administrator's (our last share is out).
        const JsonValue* theirs = filter.Find(kBlock);
        const bool theyBlock = theirs != nullptr && !theirs->Items().empty();
        added = AddToList(filter, kBlock, blockPatterns, made);
        if (!theyBlock && !exceptionPatterns.empty()) excepted = AddToList(filter, kExceptions, exceptionPatterns, made);
    }
    JsonValue share = JsonValue::Object({{"values", std::move(values)}, {"blocked", std::move(added)}});
    // A share without exceptions keeps the form it had before there were any.
    if (!excepted.Items().empty()) share.Set("excepted", std::move(excepted));
    share.Set("made", std::move(made));
    return share;
}

void FirefoxPolicyMerge::SetPreferences(JsonValue& preferences) {
    for (const OwnValue& own : kOwnValues)
        if (std::string_view(own.object) == "Preferences") preferences.Set(own.name, OurValue(own));
}

void FirefoxPolicyMerge::Unmerge(JsonValue& policies, const JsonValue& share) {
    if (!policies.IsObject() || !share.IsObject()) return;
    if (const JsonValue* values = share.Find("values"); values != nullptr && values->IsArray()) {
        for (const JsonValue& remembered : values->Items()) {
            const JsonValue* objectName = remembered.Find("object");
            const JsonValue* name = remembered.Find("name");
            if (objectName == nullptr || name == nullptr) continue;
            JsonValue* object = policies.Find(objectName->Text());
            if (object == nullptr || !object->IsObject()) continue;
            const JsonValue* now = object->Find(name->Text());
            bool ours = false;
            for (const OwnValue& own : kOwnValues)
                ours = ours || (objectName->Text() == own.object && name->Text() == own.name && now != nullptr &&
                                *now == OurValue(own));
            // A value someone set since is theirs now.
            if (!ours) continue;
            if (const JsonValue* before = remembered.Find("before")) object->Set(name->Text(), *before);
            else object->Erase(name->Text());
        }
    }
    JsonValue* filter = policies.Find(kFilter);
    TakeFromList(filter, kBlock, share, "blocked");
    TakeFromList(filter, kExceptions, share, "excepted");
    // What we made goes when nothing else came into it, the innermost first.
    if (const JsonValue* made = share.Find("made"); made != nullptr && made->IsArray()) {
        for (auto it = made->Items().rbegin(); it != made->Items().rend(); ++it) {
            const std::string& path = it->Text();
            const std::size_t dot = path.find('.');
            JsonValue* parent = &policies;
            std::string name = path;
            if (dot != std::string::npos) {
                parent = policies.Find(path.substr(0, dot));
                name = path.substr(dot + 1);
                if (parent == nullptr || !parent->IsObject()) continue;
            }
            const JsonValue* member = parent->Find(name);
            if (member == nullptr) continue;
            const bool empty = (member->IsObject() && member->Members().empty()) ||
                               (member->IsArray() && member->Items().empty());
            if (empty) parent->Erase(name);
        }
    }
}

}  // namespace hushline
