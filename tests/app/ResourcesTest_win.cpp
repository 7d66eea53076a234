// The resource script and the pictures it embeds, loaded the way the program
// loads them. The script is compiled into this test, so the test's own module
// holds exactly the resources of Vonta.exe.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "DesignArt.h"
#include "VontaVersion.h"
#include "resource.h"

namespace {

HMODULE Self() {
    return GetModuleHandleW(nullptr);
}

std::string_view ResourceBytes(int id, LPCWSTR type) {
    HRSRC info = FindResourceW(Self(), MAKEINTRESOURCEW(id), type);
    if (info == nullptr) {
        return {};
    }
    const void* data = LockResource(LoadResource(Self(), info));
    return {static_cast<const char*>(data), SizeofResource(Self(), info)};
}

TEST(Resources, BitmapsLoadAsDibSectionsOfTheirSizeAndDepth) {
    const struct {
        int id;
        LONG width, height;
        WORD bits;
    } cases[] = {
        {IDB_MENU, 13, 13, 32},     {IDB_HELP, 13, 13, 32},        {IDB_MI_COPY, 16, 16, 32},
        {IDB_MI_EDIT, 16, 16, 32},  {IDB_MI_INSERT, 16, 16, 32},   {IDB_MI_DELETE, 16, 16, 32},
        {IDB_MI_SAVE, 16, 16, 32},  {IDB_MI_LOAD, 16, 16, 32},     {IDB_MI_HELP, 16, 16, 32},
        {IDB_MI_ONTOP, 16, 16, 32}, {IDB_MI_LANGUAGE, 16, 16, 32}, {IDB_MI_QUIT, 16, 16, 32},
        {IDB_MI_SHOW, 16, 16, 32},  {IDB_ADVER1, 200, 70, 24},     {IDB_ADVER2, 200, 70, 24},
        {IDB_ADVER3, 200, 70, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        HANDLE image =
            LoadImageW(Self(), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        ASSERT_NE(image, nullptr);
        DIBSECTION dib{};
        ASSERT_EQ(GetObjectW(image, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
        EXPECT_EQ(dib.dsBmih.biWidth, c.width);
        EXPECT_EQ(dib.dsBmih.biHeight, c.height);
        EXPECT_EQ(dib.dsBmih.biBitCount, c.bits);
        DeleteObject(image);
    }
}

// Each picture exists for every art set at the set's own size (never a
// stretched copy of the design's), in the design picture's depth.
TEST(Resources, EveryPictureHasArtForEachScale) {
    const struct {
        int id, width, height;
    } pictures[] = {
        {IDB_MENU, 13, 13},     {IDB_HELP, 13, 13},        {IDB_MI_COPY, 16, 16},
        {IDB_MI_EDIT, 16, 16},  {IDB_MI_INSERT, 16, 16},   {IDB_MI_DELETE, 16, 16},
        {IDB_MI_SAVE, 16, 16},  {IDB_MI_LOAD, 16, 16},     {IDB_MI_HELP, 16, 16},
        {IDB_MI_ONTOP, 16, 16}, {IDB_MI_LANGUAGE, 16, 16}, {IDB_MI_QUIT, 16, 16},
        {IDB_MI_SHOW, 16, 16},  {IDB_ADVER1, 200, 70},     {IDB_ADVER2, 200, 70},
        {IDB_ADVER3, 200, 70},
    };
    for (const int dpi : kArtSetDpis) {
        for (const auto& p : pictures) {
            SCOPED_TRACE(testing::Message() << p.id << " at " << dpi << " dpi");
            HANDLE image = LoadImageW(Self(), MAKEINTRESOURCEW(ArtResourceId(p.id, dpi)),
                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
            ASSERT_NE(image, nullptr);
            DIBSECTION dib{};
            ASSERT_EQ(GetObjectW(image, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
            EXPECT_EQ(dib.dsBmih.biWidth, ArtSize(p.width, dpi));
            EXPECT_EQ(dib.dsBmih.biHeight, ArtSize(p.height, dpi));
            EXPECT_EQ(dib.dsBmih.biBitCount, p.width == 200 ? 24 : 32);
            DeleteObject(image);
        }
    }
}

// Menus and AlphaBlend expect premultiplied colours: no channel above alpha.
TEST(Resources, AlphaPicturesArePremultipliedAndNotBlank) {
    std::vector<int> ids;
    for (const int dpi : kArtSetDpis)
        for (int design : {IDB_MENU, IDB_HELP, IDB_MI_COPY, IDB_MI_EDIT, IDB_MI_INSERT,
                           IDB_MI_DELETE, IDB_MI_SAVE, IDB_MI_LOAD, IDB_MI_HELP, IDB_MI_ONTOP,
                           IDB_MI_LANGUAGE, IDB_MI_QUIT, IDB_MI_SHOW})
            ids.push_back(ArtResourceId(design, dpi));
    for (int id : ids) {
        SCOPED_TRACE(id);
        const std::string_view bytes = ResourceBytes(id, MAKEINTRESOURCEW(2)); // RT_BITMAP
        ASSERT_GT(bytes.size(), sizeof(BITMAPINFOHEADER));
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes.data(), sizeof(header));
        ASSERT_EQ(header.biBitCount, 32);
        ASSERT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
        const auto* px = reinterpret_cast<const unsigned char*>(bytes.data() + header.biSize);
        const std::size_t count = static_cast<std::size_t>(header.biWidth * header.biHeight);
        ASSERT_EQ(bytes.size(), header.biSize + 4 * count);
        std::size_t opaque = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* p = px + 4 * i;
            ASSERT_LE(p[0], p[3]);
            ASSERT_LE(p[1], p[3]);
            ASSERT_LE(p[2], p[3]);
            opaque += p[3] == 255 ? 1 : 0;
        }
        EXPECT_GT(opaque, count / 8);
        EXPECT_LT(opaque, count);
    }
}

struct IconEntry {
    int width, height, bits;
};

// The sizes listed in an icon group (GRPICONDIR of GRPICONDIRENTRY records).
std::vector<IconEntry> IconGroup(int id) {
    const std::string_view bytes = ResourceBytes(id, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    std::vector<IconEntry> entries;
    if (bytes.size() < 6) {
        return entries;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const int count = b[4] | (b[5] << 8);
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(bytes.size()); ++i) {
        const unsigned char* e = b + 6 + 14 * i;
        entries.push_back({e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1], e[6] | (e[7] << 8)});
    }
    return entries;
}

TEST(Resources, ProgramIconHasAnImageForEachShellSizeAndAboutIcon256Colours) {
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    const std::vector<IconEntry> program = IconGroup(IDI_VONTA);
    ASSERT_EQ(program.size(), std::size(sizes));
    for (std::size_t i = 0; i < program.size(); ++i) {
        EXPECT_EQ(program[i].width, sizes[i]);
        EXPECT_EQ(program[i].height, sizes[i]);
        EXPECT_EQ(program[i].bits, 32);
    }

    const std::vector<IconEntry> about = IconGroup(IDI_ABOUT);
    ASSERT_EQ(about.size(), 1u);
    EXPECT_EQ(about[0].width, 32);
    EXPECT_EQ(about[0].bits, 8);

    for (int size : sizes) {
        SCOPED_TRACE(size);
        HICON icon = static_cast<HICON>(
            LoadImageW(Self(), MAKEINTRESOURCEW(IDI_VONTA), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof(colour), &colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// The 256-pixel image is a PNG, as Windows stores it: uncompressed it would
// add about a quarter of a megabyte to the program.
TEST(Resources, ProgramIconStoresItsLargestImageAsPng) {
    const std::string_view group = ResourceBytes(IDI_VONTA, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_GE(group.size(), 6u);
    const auto* b = reinterpret_cast<const unsigned char*>(group.data());
    const int count = b[4] | (b[5] << 8);
    int largest = 0;
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(group.size()); ++i) {
        const unsigned char* e = b + 6 + 14 * i;
        if (e[0] == 0 && e[1] == 0)
            largest = e[12] | (e[13] << 8);
    }
    ASSERT_NE(largest, 0) << "no 256-pixel image";
    const std::string_view image = ResourceBytes(largest, MAKEINTRESOURCEW(3)); // RT_ICON
    ASSERT_GE(image.size(), 8u);
    EXPECT_EQ(image.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    EXPECT_LT(image.size(), 100000u);
}

TEST(Resources, ManifestAsksForCommonControls6AndPerMonitorDpiAwareness) {
    const std::string manifest(ResourceBytes(1, MAKEINTRESOURCEW(24))); // RT_MANIFEST
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), std::string::npos); // 7
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos); // 10, 11
    // Per-monitor v2 with the fallbacks older systems read.
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
}

TEST(Resources, VersionInfoCarriesTheProjectVersion) {
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), VONTA_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), VONTA_VERSION_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), VONTA_VERSION_PATCH);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), 4);

    const struct {
        const wchar_t* key;
        const wchar_t* value;
    } strings[] = {{L"ProductName", L"Vonta"},
                   {L"FileVersion", L"1.4.0.0"},
                   {L"OriginalFilename", L"Vonta.exe"}};
    for (const auto& s : strings) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + s.key;
        wchar_t* value = nullptr;
        ASSERT_TRUE(
            VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_STREQ(value, s.value);
    }
}

} // namespace
