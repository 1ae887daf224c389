// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/PolicyRegistry.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/browsers/FirefoxPolicyMerge.h"

namespace hushline {

namespace {

using Value = PolicyKeys::Value;

constexpr const char* kChromiumKeys[] = {"Google\\Chrome", "Microsoft\\Edge"};
constexpr const char* kFirefoxKey = "Mozilla\\Firefox";
constexpr const char* kPreferences = "Preferences";

// One value Hushline sets: where, and what.
struct OwnValue {
    std::string key;
    std::string name;
    Value value;
};

JsonValue ToJson(const Value& value) {
    return value.kind == Value::Kind::Number
               ? JsonValue::Object({{"number", JsonValue::Integer(value.number)}})
               : JsonValue::Object({{"text", JsonValue::String(value.text)}});
}

std::optional<Value> FromJson(const JsonValue* json) {
    if (json == nullptr || !json->IsObject()) return std::nullopt;
    if (const JsonValue* text = json->Find("text")) return Value::Text(text->Text());
    if (const JsonValue* number = json->Find("number")) {
        // A state file edited by hand may hold anything: a number that is no 32-bit one is none of ours.
        const std::string& digits = number->Text();
        if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const unsigned long long value = std::stoull(digits);
        if (value > 0xFFFFFFFFull) return std::nullopt;
        return Value::Number(static_cast<std::uint32_t>(value));
    }
    return std::nullopt;
}

// Whether `now` is still the value an entry remembers as ours.
bool StillOurs(const std::optional<Value>& now, const JsonValue* remembered) {
    if (remembered == nullptr) return false;
    const std::optional<Value> ours = FromJson(remembered->Find("ours"));
    return ours && now == ours;
}

// The remembered entry of `items` (an array of objects) whose "key" and "name" are these.
const JsonValue* RememberedFor(const JsonValue* items, const std::string& key, const std::string& name) {
    if (items == nullptr || !items->IsArray()) return nullptr;
    for (const JsonValue& item : items->Items()) {
        const JsonValue* k = item.Find("key");
        const JsonValue* n = item.Find("name");
        if (k != nullptr && n != nullptr && k->Text() == key && n->Text() == name) return &item;
    }
    return nullptr;
}

// The keys above and at `key` that are not there yet, outermost first.
void MissingKeys(PolicyKeys& keys, const std::string& key, std::vector<std::string>& missing) {
    std::vector<std::string> chain;
    for (std::size_t at = key.find('\\'); at != std::string::npos; at = key.find('\\', at + 1))
        chain.push_back(key.substr(0, at));
    chain.push_back(key);
    for (const std::string& part : chain)
        if (std::find(missing.begin(), missing.end(), part) == missing.end() && !keys.KeyExists(part))
            missing.push_back(part);
}

}  // namespace

PolicyRegistry::PolicyRegistry(PolicyKeys& keys, FileSystem& files, std::string statePath, std::string rootName)
    : m_keys(keys), m_state(files, std::move(statePath)), m_rootName(std::move(rootName)) {}

PolicyRegistry::PolicyRegistry(std::unique_ptr<PolicyKeys> keys, FileSystem& files, std::string statePath,
                               std::string rootName)
    : m_ownKeys(std::move(keys)), m_keys(*m_ownKeys), m_state(files, std::move(statePath)),
      m_rootName(std::move(rootName)) {}

std::string PolicyRegistry::PlaceOf(const std::string& key) const {
    const std::size_t second = key.find('\\', key.find('\\') + 1);
    return m_rootName + "\\" + key.substr(0, second);
}

PolicyRegistry::Plan PolicyRegistry::PlanFor(const JsonValue& state, const BrowserBlockList& list) {
    Plan plan;
    const JsonValue* before = state.Find("registry");
    const JsonValue* rememberedValues = before != nullptr ? before->Find("values") : nullptr;
    const JsonValue* rememberedLists = before != nullptr ? before->Find("lists") : nullptr;
    JsonValue values = JsonValue::Array();
    JsonValue lists = JsonValue::Array();

    std::vector<OwnValue> own;
    for (const char* key : kChromiumKeys) own.push_back({key, "DnsOverHttpsMode", Value::Text("off")});
    own.push_back({std::string(kFirefoxKey) + "\\DNSOverHTTPS", "Enabled", Value::Number(0)});
    own.push_back({std::string(kFirefoxKey) + "\\DNSOverHTTPS", "Locked", Value::Number(1)});

    // Firefox reads its preferences as JSON text in one value; the older form, a key of
    // that name, cannot stand beside it.
    const std::optional<Value> preferences = m_keys.Read(kFirefoxKey, kPreferences);
    const JsonValue* rememberedPreferences = RememberedFor(rememberedValues, kFirefoxKey, kPreferences);
    std::optional<Value> preferencesBase = preferences;
    if (StillOurs(preferences, rememberedPreferences)) preferencesBase = FromJson(rememberedPreferences->Find("before"));
    std::optional<JsonValue> merged = JsonValue::Object();
    if (preferencesBase) merged = preferencesBase->kind == Value::Kind::Text ? JsonValue::Parse(preferencesBase->text)
                                                                             : std::nullopt;
    if (m_keys.KeyExists(std::string(kFirefoxKey) + "\\" + kPreferences) || !merged || !merged->IsObject()) {
        plan.unreadable.push_back(PlaceOf(kFirefoxKey) + "\\" + kPreferences);
    } else {
        FirefoxPolicyMerge::SetPreferences(*merged);
        own.push_back({kFirefoxKey, kPreferences, Value::Text(merged->Dump())});
    }

    for (const OwnValue& value : own) {
        const std::optional<Value> now = m_keys.Read(value.key, value.name);
        const JsonValue* remembered = RememberedFor(rememberedValues, value.key, value.name);
        // While the value is still the one we wrote, what it replaced stays remembered;
        // otherwise what is there now is the administrator's.
        std::optional<Value> was = now;
        if (StillOurs(now, remembered)) was = FromJson(remembered->Find("before"));
        JsonValue entry = JsonValue::Object({{"key", JsonValue::String(value.key)},
                                             {"name", JsonValue::String(value.name)},
                                             {"ours", ToJson(value.value)}});
        if (was) entry.Set("before", ToJson(*was));
        values.Items().push_back(std::move(entry));
        if (now != value.value) {
            MissingKeys(m_keys, value.key, plan.keysToMake);
            plan.changes.push_back({PlaceOf(value.key), value.key, value.name, value.value});
        }
    }

    // The block lists and their exceptions: an administrator's numbered values keep their
    // numbers, ours fill the free ones from 1 on in the list's order. Where the
    // administrator blocks sites of their own, no exception of ours goes beside them: a
    // browser that read it could let one of theirs through after our block ended.
    struct Wanted {
        std::string key;
        std::vector<std::string> texts;
        bool exceptions = false;  // the list that follows its block list
    };
    std::vector<Wanted> wanted;
    for (const char* key : kChromiumKeys) {
        wanted.push_back({std::string(key) + "\\URLBlocklist", list.ChromiumFilters()});
        wanted.push_back({std::string(key) + "\\URLAllowlist", list.ChromiumAllowFilters(), true});
    }
    wanted.push_back({std::string(kFirefoxKey) + "\\WebsiteFilter\\Block", list.FirefoxPatterns()});
    wanted.push_back({std::string(kFirefoxKey) + "\\WebsiteFilter\\Exceptions", list.FirefoxExceptionPatterns(), true});
    bool theyBlock = false;
    for (Wanted& each : wanted) {
        const std::string& key = each.key;
        std::vector<std::string>& texts = each.texts;
        if (each.exceptions && theyBlock) texts.clear();
        const JsonValue* remembered = RememberedFor(rememberedLists, key, "");
        const JsonValue* ours = remembered != nullptr ? remembered->Find("values") : nullptr;
        std::set<std::string> theirs;
        std::set<std::string> theirTexts;
        std::vector<std::string> stale;
        for (const std::string& name : m_keys.ValueNames(key)) {
            const std::optional<Value> now = m_keys.Read(key, name);
            const JsonValue* wrote = ours != nullptr ? ours->Find(name) : nullptr;
            if (wrote != nullptr && now && now->kind == Value::Kind::Text && now->text == wrote->Text()) {
                stale.push_back(name);
                continue;
            }
            theirs.insert(name);
            if (now && now->kind == Value::Kind::Text) theirTexts.insert(now->text);
        }
        if (!each.exceptions) theyBlock = !theirs.empty();
        JsonValue mine = JsonValue::Object();
        int number = 0;
        for (const std::string& text : texts) {
            if (theirTexts.count(text) != 0) continue;
            std::string name;
            do name = std::to_string(++number);
            while (theirs.count(name) != 0);
            mine.Set(name, JsonValue::String(text));
            if (m_keys.Read(key, name) != Value::Text(text)) {
                MissingKeys(m_keys, key, plan.keysToMake);
                plan.changes.push_back({PlaceOf(key), key, name, Value::Text(text)});
            }
        }
        for (const std::string& name : stale)
            if (mine.Find(name) == nullptr) plan.changes.push_back({PlaceOf(key), key, name, std::nullopt});
        if (!mine.Members().empty())
            lists.Items().push_back(JsonValue::Object({{"key", JsonValue::String(key)}, {"name", JsonValue::String("")},
                                                       {"values", std::move(mine)}}));
    }

    JsonValue made = before != nullptr && before->Find("made") != nullptr ? *before->Find("made") : JsonValue::Array();
    for (const std::string& key : plan.keysToMake) made.Items().push_back(JsonValue::String(key));
    plan.remembered = JsonValue::Object({{"values", std::move(values)}, {"lists", std::move(lists)}, {"made", std::move(made)}});
    return plan;
}

BrowserPolicies::Outcome PolicyRegistry::Write(const BrowserBlockList& list) {
    Outcome outcome;
    outcome.leftOut = list.LeftOut();
    JsonValue state = m_state.Load();
    Plan plan = PlanFor(state, list);
    outcome.unreadable = plan.unreadable;
    state.Set("registry", plan.remembered);
    // What we are about to make and replace is known before anything changes.
    if (!m_state.Save(state)) {
        for (const Change& change : plan.changes)
            if (std::find(outcome.failed.begin(), outcome.failed.end(), change.place) == outcome.failed.end())
                outcome.failed.push_back(change.place);
        return outcome;
    }
    for (const Change& change : plan.changes) {
        const bool done = change.value ? m_keys.Write(change.key, change.name, *change.value)
                                       : m_keys.Erase(change.key, change.name);
        if (!done && std::find(outcome.failed.begin(), outcome.failed.end(), change.place) == outcome.failed.end())
            outcome.failed.push_back(change.place);
    }
    return outcome;
}

BrowserPolicies::Outcome PolicyRegistry::Remove() {
    Outcome outcome;
    JsonValue state = m_state.Load();
    const JsonValue* remembered = state.Find("registry");
    if (remembered == nullptr) return outcome;
    const auto failed = [&](const std::string& key) {
        const std::string place = PlaceOf(key);
        if (std::find(outcome.failed.begin(), outcome.failed.end(), place) == outcome.failed.end())
            outcome.failed.push_back(place);
    };
    if (const JsonValue* values = remembered->Find("values"); values != nullptr && values->IsArray()) {
        for (const JsonValue& entry : values->Items()) {
            const std::string key = entry.Find("key") != nullptr ? entry.Find("key")->Text() : std::string();
            const std::string name = entry.Find("name") != nullptr ? entry.Find("name")->Text() : std::string();
            // A value someone set after us is theirs now.
            if (!StillOurs(m_keys.Read(key, name), &entry)) continue;
            const std::optional<Value> before = FromJson(entry.Find("before"));
            if (!(before ? m_keys.Write(key, name, *before) : m_keys.Erase(key, name))) failed(key);
        }
    }
    if (const JsonValue* lists = remembered->Find("lists"); lists != nullptr && lists->IsArray()) {
        for (const JsonValue& entry : lists->Items()) {
            const std::string key = entry.Find("key") != nullptr ? entry.Find("key")->Text() : std::string();
            const JsonValue* ours = entry.Find("values");
            if (ours == nullptr) continue;
            for (const auto& [name, text] : ours->Members())
                if (m_keys.Read(key, name) == Value::Text(text.Text()) && !m_keys.Erase(key, name)) failed(key);
        }
    }
    if (const JsonValue* made = remembered->Find("made"); made != nullptr && made->IsArray()) {
        // Innermost first; a key something else has put values into stays.
        for (auto it = made->Items().rbegin(); it != made->Items().rend(); ++it) m_keys.RemoveIfEmpty(it->Text());
    }
    if (outcome.failed.empty()) state.Erase("registry");
    if (!m_state.Save(state)) outcome.failed.push_back(m_state.Path());
    return outcome;
}

std::vector<std::string> PolicyRegistry::Disagreeing(const std::optional<BrowserBlockList>& list) {
    std::vector<std::string> places;
    const JsonValue state = m_state.Load();
    const auto add = [&](const std::string& place) {
        if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    };
    if (list) {
        const Plan plan = PlanFor(state, *list);
        for (const Change& change : plan.changes) add(change.place);
        if (!plan.unreadable.empty()) add(PlaceOf(kFirefoxKey));
        return places;
    }
    const JsonValue* remembered = state.Find("registry");
    if (remembered == nullptr) return places;
    if (const JsonValue* values = remembered->Find("values"); values != nullptr && values->IsArray()) {
        for (const JsonValue& entry : values->Items()) {
            const std::string key = entry.Find("key") != nullptr ? entry.Find("key")->Text() : std::string();
            const std::string name = entry.Find("name") != nullptr ? entry.Find("name")->Text() : std::string();
            if (StillOurs(m_keys.Read(key, name), &entry)) add(PlaceOf(key));
        }
    }
    if (const JsonValue* lists = remembered->Find("lists"); lists != nullptr && lists->IsArray()) {
        for (const JsonValue& entry : lists->Items()) {
            const std::string key = entry.Find("key") != nullptr ? entry.Find("key")->Text() : std::string();
            if (const JsonValue* ours = entry.Find("values"))
                for (const auto& [name, text] : ours->Members())
                    if (m_keys.Read(key, name) == Value::Text(text.Text())) add(PlaceOf(key));
        }
    }
    return places;
}

}  // namespace hushline
