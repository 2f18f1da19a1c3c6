// The process-wide resource manager: numbered strings, menus and dialog
// templates. It answers from the loaded language file when there is one and
// falls back to the executable's own resources.
#pragma once

#include <windows.h>
#include <memory>
#include <string>

namespace kit {

class ResourceManager {
public:
    virtual ~ResourceManager() = default;
    // Whether the manager read its source; one that did not is never
    // installed.
    virtual bool Loaded() const { return true; }
    // The string with this id; empty when neither source has it.
    virtual std::wstring LoadString(UINT id);
    // A new menu for this id (the caller owns it), or NULL.
    virtual HMENU LoadMenu(UINT id);
    // A dialog template for this id, owned by the manager, or NULL.
    virtual const DLGTEMPLATE* LoadDialogTemplate(UINT id);
};

// The manager in force. Never null: a plain manager is installed at start.
ResourceManager& Resources();
// Installs a manager that read its source and deletes the previous one
// with everything it cached; true then. A manager that did not read its
// source is deleted, the previous one stays, and the result is false.
bool SetResources(std::unique_ptr<ResourceManager> manager);

// Shorthand for Resources().LoadString(id).
inline std::wstring ResString(UINT id) { return Resources().LoadString(id); }

// The module that holds the executable's resources.
HINSTANCE ResourceModule();

}  // namespace kit
