// The in-memory resources built from a language file's menus and dialogs:
// a standard menu template and an extended dialog template, byte for byte
// as the system's LoadMenuIndirect and CreateDialogIndirect read them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/LangDocument.h"

namespace qv {

// Menu item flags and the dialog style bit of the templates.
constexpr uint16_t MENU_POPUP = 0x0010;
constexpr uint16_t MENU_END = 0x0080;
constexpr uint16_t MENU_SEPARATOR = 0x0800;
constexpr uint32_t DIALOG_SETFONT = 0x40;

// The defaults of a dialog and its controls.
constexpr uint32_t kDefaultControlStyle = 0x50020000;  // WS_CHILD | WS_VISIBLE | WS_GROUP
constexpr wchar_t kDefaultFontFace[] = L"MS Sans Serif";
constexpr int32_t kDefaultFontSize = 8;
constexpr wchar_t kDefaultControlClass[] = L"STATIC";

// The header (version 0, offset 0), then the items of each level in order:
// a popup is its flags and caption followed by its own level, a command its
// flags, 16-bit id and caption, a separator (no child, id 0) its flags, id 0
// and an empty text; the last item of a level carries MENU_END. Nothing
// when the menu has no items or more than kMaxLangItems in all.
std::optional<std::vector<uint8_t>> BuildMenuTemplate(const DomElement& menu, const LangProperties& props);

// DLGTEMPLATEEX and one DLGITEMTEMPLATEEX per control, each control on a
// 4-byte boundary. Nothing when the dialog has more than kMaxLangItems
// controls.
std::optional<std::vector<uint8_t>> BuildDialogTemplate(const DomElement& dialog, const LangProperties& props);

}  // namespace qv
