// Icons rendered into 32-bit bitmaps with per-pixel alpha.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

// A new 32-bit bottom-up DIB section of cx x cy holding hIcon drawn at that
// size with per-pixel alpha; NULL when no bitmap could be made. The caller
// owns the bitmap.
HBITMAP IconToBitmap(HICON hIcon, int cx, int cy);

// Writes alpha (and, for a monochrome mask, the colour too) into the cx x cy
// pixels from the icon mask hbmMask, which must be cx x cy or cx x 2cy.
// FALSE, with the pixels untouched, when the mask does not fit or cannot be
// read. hdc is used to read the mask's bits.
BOOL ApplyIconMask(HDC hdc, HBITMAP hbmMask, DWORD* pPixels, int cx, int cy);

// Appends the icons to the image list in their order, each drawn at cx x cy
// as IconToBitmap draws it and added as ImageList_AddMasked adds it with
// black as the mask colour; an icon that cannot be drawn is added with
// ImageList_ReplaceIcon. The list ends up exactly as one such call per icon
// would leave it, but an icon repeated is drawn once, and each run of drawn
// icons goes in with one call: under Wine every call costs as much as the
// drawing.
void AddIconsToImageList(HIMAGELIST list, const std::vector<HICON>& icons, int cx, int cy);

// Appends each distinct icon of `icons` once, in the order of first
// appearance, as AddIconsToImageList does; returns, for each entry of
// `icons`, the index of its image in the list. The windows of one program
// mostly share their icons, so a list of many tasks holds few images.
std::vector<int> AddDistinctIconsToImageList(HIMAGELIST list, const std::vector<HICON>& icons, int cx, int cy);
