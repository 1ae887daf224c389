// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Win32TaskScheduler.h"

#include <windows.h>
#include <taskschd.h>

#include "platform/ComApartment.h"
#include "platform/ComReference.h"
#include "platform/ComText.h"
#include "platform/WideText.h"

namespace hushline {

namespace {

// The scheduler's root folder, connected on this machine as the caller.
class RootFolder {
public:
    RootFolder() {
        m_result = m_com.Result();
        if (!m_com.Usable()) return;
        m_result =
            CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService, m_service.OutVoid());
        if (FAILED(m_result)) return;
        VARIANT none;
        VariantInit(&none);
        m_result = m_service->Connect(none, none, none, none);
        if (FAILED(m_result)) return;
        const ComText root("\\");
        m_result = root ? m_service->GetFolder(root.Get(), m_folder.Out()) : E_OUTOFMEMORY;
    }
    HRESULT Result() const { return m_result; }
    ITaskFolder* operator->() const { return m_folder.operator->(); }

private:
    ComApartment m_com;
    ComReference<ITaskService> m_service;
    ComReference<ITaskFolder> m_folder;
    HRESULT m_result = E_FAIL;
};

// What the scheduler answers for a task that is not there.
bool NotThere(HRESULT result) {
    return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

std::string Hex(unsigned long value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    return text;
}

}  // namespace

bool Win32TaskScheduler::Failed(long result) {
    wchar_t* words = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::wstring said = length > 0 && words != nullptr ? std::wstring(words, length) : std::wstring();
    if (words != nullptr) LocalFree(words);
    while (!said.empty() && (said.back() == L'\r' || said.back() == L'\n' || said.back() == L' ')) said.pop_back();
    const std::string code = Hex(static_cast<unsigned long>(result));
    const std::lock_guard<std::mutex> hold(m_mutex);
    m_lastError = said.empty() ? "error " + code : WideText::ToUtf8(said) + " (" + code + ")";
    return false;
}

std::string Win32TaskScheduler::LastError() const {
    const std::lock_guard<std::mutex> hold(m_mutex);
    return m_lastError;
}

bool Win32TaskScheduler::Available() {
    const RootFolder root;
    return SUCCEEDED(root.Result()) || Failed(root.Result());
}

bool Win32TaskScheduler::Register(const std::string& name, const std::string& definition) {
    const RootFolder root;
    if (FAILED(root.Result())) return Failed(root.Result());
    const ComText path(name);
    const ComText xml(definition);
    if (!path || !xml) return Failed(E_OUTOFMEMORY);
    // The account is the definition's own: no user or password is handed over.
    VARIANT none;
    VariantInit(&none);
    ComReference<IRegisteredTask> task;
    const HRESULT result = root->RegisterTask(path.Get(), xml.Get(), TASK_CREATE_OR_UPDATE, none, none,
                                              TASK_LOGON_SERVICE_ACCOUNT, none, task.Out());
    return SUCCEEDED(result) || Failed(result);
}

bool Win32TaskScheduler::Remove(const std::string& name) {
    const RootFolder root;
    if (FAILED(root.Result())) return Failed(root.Result());
    const ComText path(name);
    if (!path) return Failed(E_OUTOFMEMORY);
    const HRESULT result = root->DeleteTask(path.Get(), 0);
    return SUCCEEDED(result) || NotThere(result) || Failed(result);
}

bool Win32TaskScheduler::Exists(const std::string& name) {
    const RootFolder root;
    if (FAILED(root.Result())) return Failed(root.Result());
    const ComText path(name);
    if (!path) return Failed(E_OUTOFMEMORY);
    ComReference<IRegisteredTask> task;
    const HRESULT result = root->GetTask(path.Get(), task.Out());
    if (SUCCEEDED(result)) return true;
    return NotThere(result) ? false : Failed(result);
}

}  // namespace hushline
