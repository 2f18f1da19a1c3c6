/*
 * Backs the default resource manager with the executable's own module and keeps one process-wide
 * manager in a function-local static made on first use. SetResources replaces it only with a
 * manager that reports Loaded, so Resources can dereference the slot.
 */
#include "kit/ResourceManager.h"

namespace kit {
namespace {

std::unique_ptr<ResourceManager>& Current() {
    static std::unique_ptr<ResourceManager> manager = std::make_unique<ResourceManager>();
    return manager;
}

}  // namespace

HINSTANCE ResourceModule() { return ::GetModuleHandleW(nullptr); }

std::wstring ResourceManager::LoadString(UINT id) {
    // With a zero length LoadStringW hands out a read-only pointer into the
    // resource, so no buffer size limits the text.
    const wchar_t* text = nullptr;
    int len = ::LoadStringW(ResourceModule(), id, reinterpret_cast<LPWSTR>(&text), 0);
    // An id with no string gives len 0 and so an empty result.
    if (len <= 0 || !text) return std::wstring();
    // The resource text need not end in NUL, so the copy takes exactly len characters.
    return std::wstring(text, static_cast<size_t>(len));
}

HMENU ResourceManager::LoadMenu(UINT id) { return ::LoadMenuW(ResourceModule(), MAKEINTRESOURCEW(id)); }

const DLGTEMPLATE* ResourceManager::LoadDialogTemplate(UINT id) {
    HRSRC res = ::FindResourceW(ResourceModule(), MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    if (!res) return nullptr;
    HGLOBAL data = ::LoadResource(ResourceModule(), res);
    return data ? static_cast<const DLGTEMPLATE*>(::LockResource(data)) : nullptr;
}

ResourceManager& Resources() { return *Current(); }

bool SetResources(std::unique_ptr<ResourceManager> manager) {
    if (!manager || !manager->Loaded()) return false;
    Current() = std::move(manager);
    return true;
}

}  // namespace kit
