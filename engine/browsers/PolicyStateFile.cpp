// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/PolicyStateFile.h"

#include <optional>
#include <utility>

#include "platform/AtomicFileWriter.h"
#include "platform/FileSystem.h"

namespace hushline {

PolicyStateFile::PolicyStateFile(FileSystem& files, std::string path) : m_files(files), m_path(std::move(path)) {}

JsonValue PolicyStateFile::Load() {
    std::string text;
    if (!m_files.ReadAll(m_path, text)) return JsonValue::Object();
    std::optional<JsonValue> state = JsonValue::Parse(text);
    return state && state->IsObject() ? std::move(*state) : JsonValue::Object();
}

bool PolicyStateFile::Save(const JsonValue& state) {
    if (state.Members().empty()) return !m_files.Attributes(m_path).valid || m_files.RemovePlainFile(m_path);
    return AtomicFileWriter::Write(m_files, m_path, state.Dump(), AtomicFileWriter::Readers::OwnerOnly);
}

}  // namespace hushline
