// Wine's own OLE as the consumer of the drag source: the published IIDs, the
// OLE clipboard rendering the data object for a plain clipboard reader, and a
// drag that ends at once because the button is up.
#include "dd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class TFixedList final : public IDragEntrySource {
public:
    explicit TFixedList(std::string entry) : FEntry(std::move(entry)) {}
    std::optional<std::string> FirstSelectedEntry() override { return FEntry; }

private:
    std::string FEntry;
};

Bytes ClipboardBlock(UINT format) {
    Bytes bytes;
    if (!OpenClipboard(nullptr))
        return bytes;
    if (HANDLE h = GetClipboardData(format)) {
        const auto* p = static_cast<const unsigned char*>(GlobalLock(h));
        if (p != nullptr) {
            bytes.assign(p, p + GlobalSize(h));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return bytes;
}

// The text up to its terminator: the system may round a block's size up.
Bytes UpToTerminator(const Bytes& b, std::size_t unit) {
    for (std::size_t i = 0; i + unit <= b.size(); i += unit) {
        bool zero = true;
        for (std::size_t k = 0; k < unit; ++k)
            zero = zero && b[i + k] == 0;
        if (zero)
            return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return b;
}

class WineOle : public ::testing::Test {
protected:
    OleSession ole;
    TWinDragPlatform platform;
};

TEST_F(WineOle, OurIidsAreThePublishedOnes) {
    EXPECT_TRUE(SameIid(kIID_IUnknown, IID_IUnknown));
    EXPECT_TRUE(SameIid(kIID_IDropSource, IID_IDropSource));
    EXPECT_TRUE(SameIid(kIID_IDataObject, IID_IDataObject));
    EXPECT_TRUE(SameIid(kIID_IEnumFORMATETC, IID_IEnumFORMATETC));
}

TEST_F(WineOle, TheOleClipboardRendersTheDataObjectForAPlainReader) {
    ASSERT_TRUE(SUCCEEDED(ole.InitResult()));
    TFixedList list("abc");
    TDragDemoAppInterface demo(&list, platform);
    {
        TComPtr<IDataObject> data = TDragDataObject::Create(demo);
        ASSERT_EQ(OleSetClipboard(data.Get()), S_OK);
        ASSERT_EQ(OleFlushClipboard(), S_OK);
    }
    EXPECT_EQ(UpToTerminator(ClipboardBlock(CF_TEXT), 1), Bytes({0x61, 0x62, 0x63}));
    EXPECT_EQ(UpToTerminator(ClipboardBlock(CF_UNICODETEXT), 2),
              Bytes({0x61, 0, 0x62, 0, 0x63, 0}));
}

TEST_F(WineOle, TheBlockIsMoveableAndSizedForTheText) {
    TFixedList list("abc");
    TDragDemoAppInterface demo(&list, platform);
    TComPtr<IDataObject> data = TDragDataObject::Create(demo);
    for (auto [cf, size] : {std::pair{CF_TEXT, 4u}, std::pair{CF_UNICODETEXT, 8u}}) {
        FORMATETC f{static_cast<CLIPFORMAT>(cf), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM m{};
        ASSERT_EQ(data->GetData(&f, &m), S_OK);
        EXPECT_EQ(m.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
        EXPECT_EQ(GlobalSize(m.hGlobal), size);
        // Moveable and handed over unlocked: no lock count left.
        EXPECT_EQ(GlobalFlags(m.hGlobal) & GMEM_LOCKCOUNT, 0u);
        ReleaseStgMedium(&m);
    }
}

TEST_F(WineOle, ADragWithTheButtonUpDropsAtOnce) {
    ASSERT_TRUE(SUCCEEDED(ole.InitResult()));
    TFixedList list("abc");
    TDragDemoAppInterface demo(&list, platform);
    DWORD effect = 99;
    EXPECT_EQ(demo.StartDrag(kDragEffectsCopyMove, effect), DRAGDROP_S_DROP);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
}

} // namespace

namespace {

// A loader that refuses LOAD_LIBRARY_SEARCH_SYSTEM32 as Windows 7 without its
// loader update does, and records what it was asked.
std::vector<std::pair<std::wstring, DWORD>> g_loads;
bool g_refuseFlag = false;

HMODULE WINAPI RecordingLoad(LPCWSTR name, HANDLE file, DWORD flags) {
    g_loads.emplace_back(name, flags);
    if (g_refuseFlag && (flags & LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return ::LoadLibraryExW(name, file, flags);
}

} // namespace

TEST(SystemModule, LoadsFromTheSystemFolderWithOrWithoutTheSearchFlag) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    const std::wstring fullPath = std::wstring(folder, length) + L"\\ole32.dll";
    const struct {
        const char* what;
        bool refuseFlag;
        std::vector<std::pair<std::wstring, DWORD>> loads;
    } cases[] = {
        {"the flag known", false, {{L"ole32.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}}},
        {"the flag refused", true, {{L"ole32.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}, {fullPath, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_loads.clear();
        g_refuseFlag = c.refuseFlag;
        const HMODULE module = LoadSystemModule(L"ole32.dll", RecordingLoad);
        ASSERT_NE(module, nullptr);
        EXPECT_NE(GetProcAddress(module, "OleInitialize"), nullptr);
        EXPECT_EQ(g_loads, c.loads);
        FreeLibrary(module);
    }
}
