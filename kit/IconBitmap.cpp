#include "kit/IconBitmap.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

#include "core/IconMask.h"
#include "kit/Gdi.h"
#include "kit/Handle.h"

namespace {


size_t PixelCount(int cx, int cy) {
    return static_cast<size_t>(cx) * static_cast<size_t>(cy);
}

// The mask read back is the mask at its own size, so it only serves an icon
// drawn at that size. For any other size the system scales the masks for us:
// DrawIconEx draws the AND mask (DI_MASK) and, for a monochrome icon, the XOR
// image (DI_IMAGE) at cx x cy, and the same rules apply to what it drew. The
// halves are laid out as a monochrome mask is: AND on top, XOR below, so that
// in bottom-up memory the XOR half comes first.
BOOL ApplyDrawnMask(HICON hIcon, bool monochrome, DWORD* pPixels, int cx, int cy) {
    if (monochrome && cy > INT_MAX / 2) return FALSE;
    const int height = monochrome ? 2 * cy : cy;
    DWORD* bits = nullptr;
    kit::UniqueBitmap surface(kit::CreateDib32(cx, height, &bits));
    if (!surface) return FALSE;
    kit::UniqueMemDC dc(::CreateCompatibleDC(nullptr));
    if (!dc) return FALSE;
    kit::SelectScope select(dc.get(), surface.get());
    if (!select.ok()) return FALSE;

    // Whichever raster operation DrawIconEx picks for a single part (a copy,
    // or AND for the mask and XOR for the image), these backgrounds give the
    // part itself: white under the AND mask, black under the XOR image.
    const size_t half = PixelCount(cx, cy);
    std::fill(bits, bits + (monochrome ? 2 * half : half), 0x00FFFFFF);
    if (monochrome) std::fill(bits, bits + half, 0);
    // Mono-to-colour blits take their colours from the DC: set bits white.
    ::SetTextColor(dc.get(), RGB(0, 0, 0));
    ::SetBkColor(dc.get(), RGB(255, 255, 255));
    if (!::DrawIconEx(dc.get(), 0, 0, hIcon, cx, cy, 0, nullptr, DI_MASK)) return FALSE;
    if (monochrome && !::DrawIconEx(dc.get(), 0, cy, hIcon, cx, cy, 0, nullptr, DI_IMAGE)) {
        return FALSE;
    }
    ::GdiFlush();
    return qv::ApplyMaskValues(reinterpret_cast<uint32_t*>(pPixels), cx, cy,
                               reinterpret_cast<const uint32_t*>(bits), cx, height)
               ? TRUE
               : FALSE;
}

}  // namespace


HBITMAP IconToBitmap(HICON hIcon, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return nullptr;
    DWORD* pixels = nullptr;
    kit::UniqueBitmap dib(kit::CreateDib32(cx, cy, &pixels));
    if (!dib) return nullptr;
    kit::UniqueMemDC dc(::CreateCompatibleDC(nullptr));
    if (!dc) return nullptr;
    {
        kit::SelectScope select(dc.get(), dib.get());
        if (!select.ok()) return nullptr;

        const size_t count = PixelCount(cx, cy);
        std::fill(pixels, pixels + count, 0x00FFFFFF);
        ::DrawIconEx(dc.get(), 0, 0, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
        ::GdiFlush();

        if (!qv::HasOwnAlpha(reinterpret_cast<const uint32_t*>(pixels), count)) {
            ICONINFO info = {};
            if (::GetIconInfo(hIcon, &info)) {
                kit::UniqueBitmap mask(info.hbmMask);
                kit::UniqueBitmap colour(info.hbmColor);
                if (mask && !ApplyIconMask(dc.get(), mask.get(), pixels, cx, cy)) {
                    ApplyDrawnMask(hIcon, !colour, pixels, cx, cy);
                }
            }
        }
    }
    return static_cast<HBITMAP>(dib.release());
}

BOOL ApplyIconMask(HDC hdc, HBITMAP hbmMask, DWORD* pPixels, int cx, int cy) {
    if (!pPixels) return FALSE;
    BITMAP bm = {};
    if (!hbmMask || !::GetObjectW(hbmMask, sizeof(bm), &bm)) return FALSE;
    if (!qv::MaskFits(bm.bmWidth, bm.bmHeight, cx, cy)) return FALSE;

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = bm.bmWidth;
    bmi.bmiHeader.biHeight = bm.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;

    // The process heap, not the C++ one: a failed allocation is a plain
    // FALSE here, never an exception through a window procedure.
    const size_t count = PixelCount(bm.bmWidth, bm.bmHeight);
    if (count > SIZE_MAX / 4) return FALSE;
    auto* buffer = static_cast<uint32_t*>(::HeapAlloc(::GetProcessHeap(), 0, count * 4));
    if (!buffer) return FALSE;
    const int rows = ::GetDIBits(hdc, hbmMask, 0, static_cast<UINT>(bm.bmHeight), buffer, &bmi,
                                 DIB_RGB_COLORS);
    BOOL ok = FALSE;
    if (rows >= bm.bmHeight) {
        ok = qv::ApplyMaskValues(reinterpret_cast<uint32_t*>(pPixels), cx, cy, buffer,
                                 bm.bmWidth, bm.bmHeight)
                 ? TRUE
                 : FALSE;
    }
    ::HeapFree(::GetProcessHeap(), 0, buffer);
    return ok;
}

void AddIconsToImageList(HIMAGELIST list, const std::vector<HICON>& icons, int cx, int cy) {
    std::map<HICON, kit::UniqueBitmap> drawn;
    auto bitmapOf = [&](HICON icon) {
        auto it = drawn.find(icon);
        if (it == drawn.end()) it = drawn.emplace(icon, kit::UniqueBitmap(IconToBitmap(icon, cx, cy))).first;
        return it->second.get();
    };
    const size_t rowBytes = static_cast<size_t>(cx) * sizeof(DWORD);
    size_t i = 0;
    while (i < icons.size()) {
        size_t end = i;
        while (end < icons.size() && bitmapOf(icons[end])) ++end;
        ::GdiFlush();  // the drawing is done before the pixels are read
        const size_t run = end - i;
        // The run side by side in one strip, as wide as the images it holds.
        DWORD* strip = nullptr;
        kit::UniqueBitmap stripBitmap;
        if (run > 0 && run <= static_cast<size_t>(INT_MAX / cx))
            stripBitmap.reset(kit::CreateDib32(static_cast<int>(run) * cx, cy, &strip));
        bool filled = static_cast<bool>(stripBitmap);
        for (size_t k = 0; filled && k < run; ++k) {
            DIBSECTION dib;
            filled = ::GetObjectW(bitmapOf(icons[i + k]), sizeof(dib), &dib) == sizeof(dib) &&
                     dib.dsBm.bmBits && dib.dsBm.bmWidthBytes == static_cast<LONG>(rowBytes) &&
                     dib.dsBm.bmHeight == cy;
            if (!filled) break;
            const auto* source = static_cast<const BYTE*>(dib.dsBm.bmBits);
            auto* target = reinterpret_cast<BYTE*>(strip) + k * rowBytes;
            for (int row = 0; row < cy; ++row)
                std::memcpy(target + row * run * rowBytes, source + row * rowBytes, rowBytes);
        }
        if (filled) {
            ::ImageList_AddMasked(list, stripBitmap.get(), 0);
        } else {
            for (size_t k = 0; k < run; ++k) ::ImageList_AddMasked(list, bitmapOf(icons[i + k]), 0);
        }
        if (end < icons.size()) ::ImageList_ReplaceIcon(list, -1, icons[end++]);
        i = end;
    }
}

std::vector<int> AddDistinctIconsToImageList(HIMAGELIST list, const std::vector<HICON>& icons, int cx, int cy) {
    const int first = ::ImageList_GetImageCount(list);
    std::vector<HICON> distinct;
    std::vector<int> images;
    std::unordered_map<HICON, int> imageOfIcon;
    images.reserve(icons.size());
    for (HICON icon : icons) {
        const auto added = imageOfIcon.emplace(icon, first + static_cast<int>(distinct.size()));
        if (added.second) distinct.push_back(icon);
        images.push_back(added.first->second);
    }
    AddIconsToImageList(list, distinct, cx, cy);
    return images;
}
