#include "kit/CompatibleDC.h"
#include "kit/Foreground.h"
#include "kit/IconBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32/PumpUntil.h"

namespace {

// ---------------------------------------------------------------------------
// Icons built from pixel rules. The fixture icon is 32 x 32: its left half is
// masked out (AND bit set, colour black), its right half opaque red.

constexpr int kIconSize = 32;
constexpr uint32_t kRed = 0x00FF0000;

using PixelFn = std::function<uint32_t(int x, int y)>;
using BitFn = std::function<bool(int x, int y)>;

// A 1-bit bitmap of w x h, top-down rows padded to 16 bits as CreateBitmap
// wants them.
kit::UniqueBitmap MakeMonoBitmap(int w, int h, const BitFn& bit) {
    const int stride = ((w + 15) / 16) * 2;
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (bit(x, y)) bits[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return kit::UniqueBitmap(::CreateBitmap(w, h, 1, 1, bits.data()));
}

// A colour bitmap of the given depth (24 or 32) from 0xAARRGGBB values.
kit::UniqueBitmap MakeColourBitmap(int w, int h, int depth, const PixelFn& pixel) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;  // top-down, so rows match y
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = static_cast<WORD>(depth);
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    kit::UniqueBitmap hbm(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!hbm) return hbm;
    const int bytes = depth / 8;
    const int stride = ((w * bytes + 3) / 4) * 4;
    auto* row = static_cast<uint8_t*>(bits);
    for (int y = 0; y < h; ++y, row += stride) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = pixel(x, y);
            for (int b = 0; b < bytes; ++b) row[x * bytes + b] = static_cast<uint8_t>(v >> (8 * b));
        }
    }
    return hbm;
}

kit::UniqueIcon MakeIcon(HBITMAP colour, HBITMAP mask) {
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    return kit::UniqueIcon(::CreateIconIndirect(&info));
}

bool LeftHalf(int x, int) { return x < kIconSize / 2; }

kit::UniqueIcon MakeMaskedColourIcon(int depth) {
    auto colour = MakeColourBitmap(kIconSize, kIconSize, depth,
                                   [](int x, int y) { return LeftHalf(x, y) ? 0u : kRed; });
    auto mask = MakeMonoBitmap(kIconSize, kIconSize, LeftHalf);
    return MakeIcon(colour.get(), mask.get());
}

// Own alpha: left half alpha 0, top right opaque red, bottom right half-
// transparent red. The mask claims every pixel is opaque; it must be ignored.
kit::UniqueIcon MakeAlphaIcon() {
    auto colour = MakeColourBitmap(kIconSize, kIconSize, 32, [](int x, int y) -> uint32_t {
        if (LeftHalf(x, y)) return 0;
        return y < kIconSize / 2 ? 0xFF000000 | kRed : 0x80000000 | kRed;
    });
    auto mask = MakeMonoBitmap(kIconSize, kIconSize, [](int, int) { return false; });
    return MakeIcon(colour.get(), mask.get());
}

// Monochrome: four bands of 8 columns, one per (XOR, AND) pair:
// (0,0) black, (0,1) transparent, (1,0) white, (1,1) inverting.
kit::UniqueIcon MakeMonochromeIcon() {
    auto mask = MakeMonoBitmap(kIconSize, 2 * kIconSize, [](int x, int y) {
        const int band = x / 8;
        const bool andBit = band == 1 || band == 3;
        const bool xorBit = band >= 2;
        return y < kIconSize ? andBit : xorBit;  // AND half on top
    });
    return MakeIcon(nullptr, mask.get());
}

// The pixels of a DIB section returned by IconToBitmap, read top-down.
class DibPixels {
public:
    explicit DibPixels(HBITMAP hbm) {
        DIBSECTION ds = {};
        if (::GetObjectW(hbm, sizeof(ds), &ds) == sizeof(ds)) m_ds = ds;
    }
    bool Is32BitBottomUp(int cx, int cy) const {
        const BITMAPINFOHEADER& h = m_ds.dsBmih;
        return m_ds.dsBm.bmBits && h.biWidth == cx && h.biHeight == cy && h.biBitCount == 32 &&
               h.biCompression == BI_RGB && h.biPlanes == 1;
    }
    uint32_t At(int x, int y) const {
        const auto* bits = static_cast<const uint32_t*>(m_ds.dsBm.bmBits);
        return bits[(m_ds.dsBmih.biHeight - 1 - y) * m_ds.dsBmih.biWidth + x];
    }

private:
    DIBSECTION m_ds = {};
};

enum class Kind { Alpha, Colour32, Colour24, Monochrome };

struct IconCase {
    const char* name;
    Kind kind;
    int size;
};

void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const testing::TestParamInfo<IconCase>& info) { return info.param.name; }

class IconToBitmapTest : public testing::TestWithParam<IconCase> {};

TEST_P(IconToBitmapTest, AlphaComesFromTheIconOrItsMaskAtAnySize) {
    const IconCase& c = GetParam();
    kit::UniqueIcon icon;
    switch (c.kind) {
        case Kind::Alpha: icon = MakeAlphaIcon(); break;
        case Kind::Colour32: icon = MakeMaskedColourIcon(32); break;
        case Kind::Colour24: icon = MakeMaskedColourIcon(24); break;
        case Kind::Monochrome: icon = MakeMonochromeIcon(); break;
    }
    ASSERT_TRUE(icon);

    kit::UniqueBitmap hbm(IconToBitmap(icon.get(), c.size, c.size));
    ASSERT_TRUE(hbm);
    DibPixels px(hbm.get());
    ASSERT_TRUE(px.Is32BitBottomUp(c.size, c.size));

    // Sample the middle of each region, away from scaled edges.
    const int q = c.size / 4;
    if (c.kind == Kind::Monochrome) {
        const int y = c.size / 2;
        const int mid = c.size / 8;
        EXPECT_EQ(px.At(mid, y), 0xFF000000u) << "black";
        EXPECT_EQ(px.At(q + mid, y), 0u) << "transparent";
        EXPECT_EQ(px.At(2 * q + mid, y), 0xFFFFFFFFu) << "white";
        EXPECT_EQ(px.At(3 * q + mid, y), 0xFF000000u) << "inverting shows black";
        return;
    }
    const int left = q, right = 3 * q, top = q, bottom = 3 * q;
    if (c.kind == Kind::Alpha) {
        EXPECT_EQ(px.At(left, top) >> 24, 0u);
        EXPECT_EQ(px.At(left, bottom) >> 24, 0u);
        EXPECT_EQ(px.At(right, top), 0xFF000000u | kRed);
        // Half transparency survives as drawn: the mask would have made it opaque.
        EXPECT_NEAR(static_cast<int>(px.At(right, bottom) >> 24), 0x80, 1);
        return;
    }
    EXPECT_EQ(px.At(left, top), 0u);
    EXPECT_EQ(px.At(left, bottom), 0u);
    EXPECT_EQ(px.At(right, top), 0xFF000000u | kRed);
    EXPECT_EQ(px.At(right, bottom), 0xFF000000u | kRed);
}

// 16 and 48 draw the 32-pixel icon at another size than its mask.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconToBitmapTest,
    testing::Values(IconCase{"Alpha32", Kind::Alpha, 32}, IconCase{"Alpha16", Kind::Alpha, 16},
                    IconCase{"Colour32bit", Kind::Colour32, 32},
                    IconCase{"Colour32bitAt16", Kind::Colour32, 16},
                    IconCase{"Colour32bitAt48", Kind::Colour32, 48},
                    IconCase{"Colour24bit", Kind::Colour24, 32},
                    IconCase{"Colour24bitAt16", Kind::Colour24, 16},
                    IconCase{"Monochrome", Kind::Monochrome, 32},
                    IconCase{"MonochromeAt16", Kind::Monochrome, 16},
                    IconCase{"MonochromeAt48", Kind::Monochrome, 48}),
    CaseName);

TEST(IconToBitmapErrors, NoBitmapForAnEmptySizeAndNoAlphaForNoIcon) {
    kit::UniqueIcon icon = MakeMaskedColourIcon(32);
    EXPECT_EQ(IconToBitmap(icon.get(), 0, 16), nullptr);
    EXPECT_EQ(IconToBitmap(icon.get(), 16, -1), nullptr);

    // Nothing can be drawn or read for a null icon: the white, fully
    // transparent surface comes back.
    kit::UniqueBitmap hbm(IconToBitmap(nullptr, 8, 8));
    ASSERT_TRUE(hbm);
    DibPixels px(hbm.get());
    ASSERT_TRUE(px.Is32BitBottomUp(8, 8));
    EXPECT_EQ(px.At(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(px.At(7, 7), 0x00FFFFFFu);
}

TEST(ApplyIconMaskTest, AMaskThatDoesNotFitOrCannotBeReadChangesNothing) {
    kit::UniqueMemDC dc(::CreateCompatibleDC(nullptr));
    auto mask = MakeMonoBitmap(8, 8, [](int x, int) { return x < 4; });
    std::vector<DWORD> pixels(4 * 4, 0x00123456);
    const std::vector<DWORD> original = pixels;

    EXPECT_FALSE(ApplyIconMask(dc.get(), mask.get(), pixels.data(), 4, 4));
    EXPECT_FALSE(ApplyIconMask(dc.get(), nullptr, pixels.data(), 4, 4));
    EXPECT_FALSE(ApplyIconMask(dc.get(), reinterpret_cast<HBITMAP>(0x1234), pixels.data(), 4, 4));
    EXPECT_EQ(pixels, original);

    // The same mask at its own size applies.
    std::vector<DWORD> fit(8 * 8, 0x00123456);
    ASSERT_TRUE(ApplyIconMask(dc.get(), mask.get(), fit.data(), 8, 8));
    EXPECT_EQ(fit[0], 0u);                // bottom row, x 0: masked
    EXPECT_EQ(fit[7], 0xFF123456u);       // x 7: opaque, colour kept
}

// The pixels of image i of an image list, top-down, as 32-bit values.
std::vector<uint32_t> ImagePixels(HIMAGELIST list, int i) {
    IMAGEINFO info = {};
    if (!::ImageList_GetImageInfo(list, i, &info)) return {};
    BITMAP bm = {};
    ::GetObjectW(info.hbmImage, sizeof(bm), &bm);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = bm.bmWidth;
    bmi.bmiHeader.biHeight = -bm.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> all(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    kit::UniqueMemDC dc(::CreateCompatibleDC(nullptr));
    if (!::GetDIBits(dc.get(), info.hbmImage, 0, bm.bmHeight, all.data(), &bmi, DIB_RGB_COLORS)) return {};
    std::vector<uint32_t> image;
    for (int y = info.rcImage.top; y < info.rcImage.bottom; ++y)
        for (int x = info.rcImage.left; x < info.rcImage.right; ++x) image.push_back(all[y * bm.bmWidth + x]);
    return image;
}

// Drawing a repeated icon once and adding runs of icons in one call leaves
// the list exactly as one drawing and one call per icon.
TEST(AddIconsToImageListTest, GivesTheImagesOfOneCallPerIcon) {
    kit::UniqueIcon alpha = MakeAlphaIcon(), colour32 = MakeMaskedColourIcon(32),
                    colour24 = MakeMaskedColourIcon(24), mono = MakeMonochromeIcon();
    const std::vector<HICON> icons{alpha.get(), colour32.get(), alpha.get(), mono.get(),
                                   alpha.get(), colour24.get(), colour32.get(), nullptr};
    for (int size : {16, 32}) {
        kit::UniqueImageList expected(::ImageList_Create(size, size, ILC_COLOR32, 0, 0));
        for (HICON icon : icons) {
            kit::UniqueBitmap bitmap(IconToBitmap(icon, size, size));
            ASSERT_TRUE(bitmap);
            ::ImageList_AddMasked(expected.get(), bitmap.get(), 0);
        }
        kit::UniqueImageList list(::ImageList_Create(size, size, ILC_COLOR32, 0, 0));
        AddIconsToImageList(list.get(), icons, size, size);

        ASSERT_EQ(::ImageList_GetImageCount(list.get()), static_cast<int>(icons.size())) << size;
        for (int i = 0; i < static_cast<int>(icons.size()); ++i) {
            const std::vector<uint32_t> want = ImagePixels(expected.get(), i);
            ASSERT_EQ(want.size(), static_cast<size_t>(size * size));
            EXPECT_EQ(ImagePixels(list.get(), i), want) << "size " << size << ", image " << i;
        }
    }
}

// Each distinct icon becomes one image, after those the list already holds,
// and every entry points at an image with its own icon's pixels.
TEST(AddIconsToImageListTest, DistinctIconsOnceEachEntryPointingAtItsImage) {
    kit::UniqueIcon alpha = MakeAlphaIcon(), colour32 = MakeMaskedColourIcon(32), mono = MakeMonochromeIcon();
    const std::vector<HICON> icons{alpha.get(), colour32.get(), alpha.get(), nullptr, mono.get(),
                                   colour32.get(), nullptr,     alpha.get()};
    const int size = 16;
    kit::UniqueImageList list(::ImageList_Create(size, size, ILC_COLOR32, 0, 0));
    AddIconsToImageList(list.get(), {mono.get()}, size, size);  // an image from before

    const std::vector<int> images = AddDistinctIconsToImageList(list.get(), icons, size, size);

    ASSERT_EQ(images.size(), icons.size());
    EXPECT_EQ(::ImageList_GetImageCount(list.get()), 1 + 4);
    EXPECT_EQ(images, (std::vector<int>{1, 2, 1, 3, 4, 2, 3, 1}));
    for (size_t i = 0; i < icons.size(); ++i) {
        kit::UniqueImageList one(::ImageList_Create(size, size, ILC_COLOR32, 0, 0));
        AddIconsToImageList(one.get(), {icons[i]}, size, size);
        EXPECT_EQ(ImagePixels(list.get(), images[i]), ImagePixels(one.get(), 0)) << "entry " << i;
    }
}

TEST(CompatibleDCTest, IsADrawingSurfaceOfTheGivenSize) {
    auto* surface = new CCompatibleDC(20, 10);
    EXPECT_EQ(surface->m_nWidth, 20);
    EXPECT_EQ(surface->m_nHeight, 10);
    HDC dc = surface->GetSafeHdc();
    ASSERT_NE(dc, nullptr);

    BITMAP bm = {};
    ASSERT_TRUE(::GetObjectW(::GetCurrentObject(dc, OBJ_BITMAP), sizeof(bm), &bm));
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(bm.bmHeight, 10);

    ::SetPixel(dc, 19, 9, RGB(10, 200, 30));
    EXPECT_EQ(::GetPixel(dc, 19, 9), RGB(10, 200, 30));
    delete surface;
}

// ---------------------------------------------------------------------------
// ForceForegroundWindow on real top-level windows.

const wchar_t kClassName[] = L"QvForegroundTestWindow";

void RegisterTestClass() {
    static const ATOM atom = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        return ::RegisterClassW(&wc);
    }();
    (void)atom;
}

kit::UniqueWindow MakeWindow(int nShow) {
    RegisterTestClass();
    kit::UniqueWindow wnd(::CreateWindowExW(0, kClassName, L"Foreground test",
                                            WS_OVERLAPPEDWINDOW, 100, 100, 200, 150, nullptr,
                                            nullptr, ::GetModuleHandleW(nullptr), nullptr));
    if (wnd) ::ShowWindow(wnd.get(), nShow);
    return wnd;
}

TEST(ForceForegroundWindowTest, NoWindowGivesZero) {
    EXPECT_EQ(ForceForegroundWindow(nullptr, TRUE), 0);
    HWND gone;
    {
        kit::UniqueWindow wnd = MakeWindow(SW_SHOW);
        gone = wnd.get();
    }
    EXPECT_EQ(ForceForegroundWindow(gone, TRUE), 0);
    EXPECT_EQ(ForceForeground(gone, TRUE), ForegroundOutcome::NoWindow);
}

TEST(ForceForegroundWindowTest, BringsAnotherWindowToTheFrontAndKeepsIt) {
    kit::UniqueWindow first = MakeWindow(SW_SHOW);
    kit::UniqueWindow second = MakeWindow(SW_SHOW);
    ASSERT_TRUE(first && second);
    ::SetForegroundWindow(first.get());
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == first.get(); }));

    EXPECT_NE(ForceForegroundWindow(second.get(), FALSE), 0);
    EXPECT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == second.get(); }));

    // Already in front: still success.
    EXPECT_NE(ForceForegroundWindow(second.get(), FALSE), 0);
    EXPECT_EQ(::GetForegroundWindow(), second.get());
}

TEST(ForceForegroundWindowTest, RestoresAMinimizedWindowOnlyWhenAsked) {
    for (BOOL bRestore : {FALSE, TRUE}) {
        kit::UniqueWindow wnd = MakeWindow(SW_SHOWMINIMIZED);
        ASSERT_TRUE(wnd);
        ASSERT_TRUE(::IsIconic(wnd.get()));
        ForceForegroundWindow(wnd.get(), bRestore);
        if (bRestore) {
            EXPECT_TRUE(PumpUntil([&] { return !::IsIconic(wnd.get()); })) << "not restored";
        } else {
            PumpUntil([] { return false; }, 200);
            EXPECT_TRUE(::IsIconic(wnd.get())) << "restored without being asked";
        }
    }
}

TEST(ForceForegroundWindowTest, AWindowThatDoesNotAnswerGivesZeroAndStaysBehind) {
    kit::UniqueWindow front = MakeWindow(SW_SHOW);
    ::SetForegroundWindow(front.get());
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == front.get(); }));

    // The window's thread creates it and then stops pumping messages.
    kit::UniqueHandle created(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    kit::UniqueHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HWND busy = nullptr;
    std::thread owner([&] {
        RegisterTestClass();
        busy = ::CreateWindowExW(0, kClassName, L"Busy", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::ShowWindow(busy, SW_SHOWNOACTIVATE);
        ::SetEvent(created.get());
        ::WaitForSingleObject(release.get(), 10000);
        ::DestroyWindow(busy);
    });
    ::WaitForSingleObject(created.get(), 5000);
    ASSERT_NE(busy, nullptr);

    // Under Wine, which never reports a window hung, the probe's time-out is
    // the only way to this answer; after it the window is left alone, so the
    // foreground stays where it was.
    EXPECT_EQ(ForceForegroundWindow(busy, TRUE), 0);
    EXPECT_EQ(::GetForegroundWindow(), front.get());
    // Callers tell this from a refusal: their fall-back must not wait either.
    EXPECT_EQ(ForceForeground(busy, TRUE), ForegroundOutcome::NotAnswering);

    ::SetEvent(release.get());
    owner.join();
}

}  // namespace
