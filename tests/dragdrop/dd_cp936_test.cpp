// Under a Chinese ANSI code page the Unicode text holds the right characters.
// Run with LC_ALL=zh_CN.UTF-8, which gives Wine's processes code page 936.
#include "dd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TFixedList final : public IDragEntrySource {
public:
    std::optional<std::string> FirstSelectedEntry() override { return "\xC4\xE3\xBA\xC3"; }
};

TEST(CodePage936, TwoDoubleByteCharactersBecomeTwoCodeUnits) {
    if (GetACP() != 936)
        GTEST_SKIP() << "the ANSI code page is " << GetACP()
                     << ", not 936: generate zh_CN.UTF-8 and run with LC_ALL=zh_CN.UTF-8";
    TWinDragPlatform platform;
    TFixedList list;
    TDragDemoAppInterface demo(&list, platform);
    TComPtr<IDataObject> data = TDragDataObject::Create(demo);

    FORMATETC f{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    ASSERT_EQ(data->GetData(&f, &m), S_OK);
    ASSERT_EQ(GlobalSize(m.hGlobal), 10u);
    const auto* p = static_cast<const unsigned char*>(GlobalLock(m.hGlobal));
    const std::vector<unsigned char> bytes(p, p + 10);
    GlobalUnlock(m.hGlobal);
    ReleaseStgMedium(&m);
    // U+4F60 U+597D, then a 0 code unit and the zeroed rest of the block.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0x60, 0x4F, 0x7D, 0x59, 0, 0, 0, 0, 0, 0}));

    FORMATETC t{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    ASSERT_EQ(data->GetData(&t, &m), S_OK);
    ASSERT_EQ(GlobalSize(m.hGlobal), 5u);
    const auto* q = static_cast<const unsigned char*>(GlobalLock(m.hGlobal));
    EXPECT_EQ(std::vector<unsigned char>(q, q + 5),
              (std::vector<unsigned char>{0xC4, 0xE3, 0xBA, 0xC3, 0}));
    GlobalUnlock(m.hGlobal);
    ReleaseStgMedium(&m);
}

} // namespace
