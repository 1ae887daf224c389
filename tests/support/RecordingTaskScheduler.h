// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/TaskScheduler.h"

namespace hushline::test {

// Keeps the tasks it is given in memory, and every call: it answers as told and says
// "refused" of what it refuses.
class RecordingTaskScheduler final : public TaskScheduler {
public:
    bool Available() override { return available; }
    bool Register(const std::string& name, const std::string& definition) override {
        registered.emplace_back(name, definition);
        if (!registers) return Refuse();
        tasks[name] = definition;
        return true;
    }
    bool Remove(const std::string& name) override {
        removed.push_back(name);
        if (removeRefused == name) return Refuse();
        tasks.erase(name);
        return true;
    }
    bool Exists(const std::string& name) override { return tasks.count(name) > 0; }
    std::string LastError() const override { return lastError; }

    bool available = true;
    bool registers = true;
    // The one task whose removal is refused.
    std::string removeRefused;
    // What is there now, by name.
    std::map<std::string, std::string> tasks;
    std::vector<std::pair<std::string, std::string>> registered;
    std::vector<std::string> removed;
    std::string lastError;

private:
    bool Refuse() {
        lastError = "refused";
        return false;
    }
};

}  // namespace hushline::test
