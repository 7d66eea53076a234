// The COM objects' rules: reference counts, QueryInterface, the answers of
// each method, the enumerator, and a drop target that outlives the window.
#include "FakeDragPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

// Counts what its constructor sees, to show the count is 1 while it runs.
class TProbe final : public TMonInterfacedObject<IUnknown> {
public:
    static TComPtr<IUnknown> Create(ULONG& addRefInCtor, ULONG& releaseInCtor, bool& destroyed) {
        return TakeFirstReference(new TProbe(addRefInCtor, releaseInCtor, destroyed));
    }

private:
    TProbe(ULONG& addRefInCtor, ULONG& releaseInCtor, bool& destroyed) : FDestroyed(destroyed) {
        addRefInCtor = AddRef();
        releaseInCtor = Release();
    }
    ~TProbe() override { FDestroyed = true; }
    bool& FDestroyed;
};

TEST(RefCountedObject, CountIsOneInTheConstructorAndTheCreatorHoldsTheOnlyReference) {
    ULONG addRef = 0, release = 0;
    bool destroyed = false;
    TComPtr<IUnknown> probe = TProbe::Create(addRef, release, destroyed);
    EXPECT_EQ(addRef, 2u);
    EXPECT_EQ(release, 1u);
    EXPECT_FALSE(destroyed);
    // 0 after construction plus the creator's reference.
    EXPECT_EQ(probe->AddRef(), 2u);
    EXPECT_EQ(probe->Release(), 1u);
    EXPECT_EQ(probe.Detach()->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

class DragObjects : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_TRUE(platform.live.empty()) << "a payload block was not handed over or freed";
    }

    // The three objects, each as its IUnknown, with the IID it answers.
    struct Object {
        const char* name;
        TComPtr<IUnknown> unknown;
        const IID* own;
    };
    std::vector<Object> AllObjects() {
        std::vector<Object> objects;
        objects.push_back({"drop source", Unknown(TDropSource::Create(*app)), &kIID_IDropSource});
        objects.push_back(
            {"data object", Unknown(TDragDataObject::Create(*app)), &kIID_IDataObject});
        objects.push_back(
            {"enumerator", Unknown(TDragEnumFormatEtc::Create(*app)), &kIID_IEnumFORMATETC});
        return objects;
    }
    template <class I> static TComPtr<IUnknown> Unknown(TComPtr<I> p) {
        return TComPtr<IUnknown>::Adopt(p.Detach());
    }

    TFakeDragPlatform platform;
    TFakeEntryList list;
    std::unique_ptr<TDragAppInterface> app =
        std::make_unique<TDragDemoAppInterface>(&list, platform);
};

TEST_F(DragObjects, QueryInterfaceAnswersIUnknownAndTheOwnInterfaceOnly) {
    const IID other{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    const IID* all[] = {&kIID_IUnknown, &kIID_IDropSource, &kIID_IDataObject, &kIID_IEnumFORMATETC,
                        &other};
    for (Object& o : AllObjects()) {
        for (const IID* iid : all) {
            SCOPED_TRACE(std::string(o.name) + " asked for " + std::to_string(iid->Data1));
            void* out = reinterpret_cast<void*>(0x1);
            const HRESULT hr = o.unknown->QueryInterface(*iid, &out);
            if (SameIid(*iid, kIID_IUnknown) || SameIid(*iid, *o.own)) {
                ASSERT_EQ(hr, S_OK);
                // One pointer for the object, and one more reference.
                EXPECT_EQ(out, o.unknown.Get());
                EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 1u);
            } else {
                EXPECT_EQ(hr, E_NOINTERFACE);
                EXPECT_EQ(out, nullptr);
            }
        }
        EXPECT_EQ(o.unknown->QueryInterface(kIID_IUnknown, nullptr), E_POINTER);
        EXPECT_EQ(o.unknown->AddRef(), 2u);
        EXPECT_EQ(o.unknown->Release(), 1u);
    }
}

TEST_F(DragObjects, LastReleaseDestroysTheObjectAndLeavesTheInterfaceObject) {
    for (Object& o : AllObjects())
        EXPECT_EQ(o.unknown.Detach()->Release(), 0u) << o.name;
    EXPECT_EQ(app->GetFormatCount(), 2);
}

TEST_F(DragObjects, StartDragReleasesBothObjectsAlsoWhenTheLoopThrows) {
    for (bool loopThrows : {false, true}) {
        SCOPED_TRACE(loopThrows ? "loop throws" : "loop returns");
        IDataObject* keptData = nullptr;
        IDropSource* keptSource = nullptr;
        platform.onDrag = [&](IDataObject* data, IDropSource* source, DWORD allowed,
                              DWORD* effect) -> HRESULT {
            EXPECT_EQ(allowed, kDragEffectsCopyMove);
            // A drop target that keeps both beyond the drag.
            keptData = data;
            keptSource = source;
            EXPECT_EQ(data->AddRef(), 2u);
            EXPECT_EQ(source->AddRef(), 2u);
            if (loopThrows)
                throw std::runtime_error("drag loop failed");
            *effect = DROPEFFECT_MOVE;
            return DRAGDROP_S_DROP;
        };
        DWORD effect = 0;
        if (loopThrows) {
            EXPECT_THROW(app->StartDrag(kDragEffectsCopyMove, effect), std::runtime_error);
        } else {
            EXPECT_EQ(app->StartDrag(kDragEffectsCopyMove, effect), DRAGDROP_S_DROP);
            EXPECT_EQ(effect, DROPEFFECT_MOVE);
        }
        ASSERT_NE(keptData, nullptr);
        // Only the target's references are left.
        EXPECT_EQ(keptData->Release(), 0u);
        EXPECT_EQ(keptSource->Release(), 0u);
    }
}

TEST_F(DragObjects, DropSourcePassesTheQuestionsOnUnchanged) {
    TComPtr<IDropSource> source = TDropSource::Create(*app);
    EXPECT_EQ(source->QueryContinueDrag(0, MK_LBUTTON), S_OK);
    EXPECT_EQ(source->QueryContinueDrag(0, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(source->QueryContinueDrag(1, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

STGMEDIUM Garbage() {
    STGMEDIUM m;
    std::memset(&m, 0xAB, sizeof m);
    return m;
}

bool SameBytes(const STGMEDIUM& a, const STGMEDIUM& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(DragObjects, DataObjectServesNothingButGetQueryAndEnum) {
    TComPtr<IDataObject> data = TDragDataObject::Create(*app);
    FORMATETC text = Format(CF_TEXT);
    list.entries = {"abc"};
    list.selected = {0};

    STGMEDIUM medium = Garbage();
    EXPECT_EQ(data->GetDataHere(&text, &medium), DV_E_FORMATETC);
    EXPECT_TRUE(SameBytes(medium, Garbage()));
    EXPECT_EQ(data->SetData(&text, &medium, 1), DV_E_FORMATETC);
    EXPECT_TRUE(SameBytes(medium, Garbage()));

    FORMATETC out = Format(CF_UNICODETEXT, TYMED_ISTREAM, DVASPECT_ICON);
    out.ptd = reinterpret_cast<DVTARGETDEVICE*>(0x10);
    out.lindex = 7;
    EXPECT_EQ(data->GetCanonicalFormatEtc(&text, &out), E_NOTIMPL);
    EXPECT_EQ(out.ptd, nullptr);
    EXPECT_EQ(out.cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(out.dwAspect, DVASPECT_ICON);
    EXPECT_EQ(out.lindex, 7);
    EXPECT_EQ(out.tymed, TYMED_ISTREAM);

    IEnumFORMATETC* e = reinterpret_cast<IEnumFORMATETC*>(0x10);
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
    EXPECT_EQ(e, nullptr);

    DWORD connection = 5;
    EXPECT_EQ(data->DAdvise(&text, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(connection, 5u);
    EXPECT_EQ(data->DUnadvise(5), OLE_E_ADVISENOTSUPPORTED);
    IEnumSTATDATA* advise = reinterpret_cast<IEnumSTATDATA*>(0x10);
    EXPECT_EQ(data->EnumDAdvise(&advise), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(advise, nullptr);
    EXPECT_EQ(data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(platform.allocations, 0);
}

TEST_F(DragObjects, GetDataOfARefusedFormatLeavesTheMediumAllZero) {
    TComPtr<IDataObject> data = TDragDataObject::Create(*app);
    list.entries = {"abc"};
    list.selected = {0};
    FORMATETC oem = Format(CF_OEMTEXT);
    STGMEDIUM medium = Garbage();
    EXPECT_EQ(data->GetData(&oem, &medium), DV_E_FORMATETC);
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    EXPECT_EQ(platform.allocations, 0);
}

TEST_F(DragObjects, NullPointerArgumentsAreRefusedWithEPointer) {
    TComPtr<IDataObject> data = TDragDataObject::Create(*app);
    TComPtr<IEnumFORMATETC> e = TDragEnumFormatEtc::Create(*app);
    FORMATETC text = Format(CF_TEXT);
    STGMEDIUM medium = Garbage();
    EXPECT_EQ(data->GetData(nullptr, &medium), E_POINTER);
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_EQ(data->GetData(&text, nullptr), E_POINTER);
    EXPECT_EQ(data->QueryGetData(nullptr), E_POINTER);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&text, nullptr), E_POINTER);
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, nullptr), E_POINTER);
    EXPECT_EQ(e->Clone(nullptr), E_POINTER);
    ULONG fetched = 9;
    EXPECT_EQ(e->Next(1, nullptr, &fetched), E_POINTER);
    EXPECT_EQ(e->Next(0, nullptr, &fetched), S_OK);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(platform.allocations, 0);
}

// --- the enumerator ---

struct EnumStep {
    enum Op { Next, Skip, Reset, Clone, OnClone, OnOriginal } op;
    ULONG count = 0;
    HRESULT result = S_OK;
    std::vector<CLIPFORMAT> formats = {};
};

struct EnumCase {
    const char* name;
    bool demo; // TDragDemoAppInterface (two formats) or the base class (one)
    std::vector<EnumStep> steps;
};

using S = EnumStep;
constexpr CLIPFORMAT T = CF_TEXT;
constexpr CLIPFORMAT U = CF_UNICODETEXT;

const EnumCase kEnumCases[] = {
    {"next 2 fills both, then the end", true, {{S::Next, 2, S_OK, {T, U}}, {S::Next, 1, S_FALSE}}},
    {"next 3 over two fills two", true, {{S::Next, 3, S_FALSE, {T, U}}}},
    {"next 0", true, {{S::Next, 0, S_OK}}},
    {"skip 1 then next 1", true, {{S::Skip, 1}, {S::Next, 1, S_OK, {U}}}},
    {"skip 2 lands on the end", true, {{S::Skip, 2}, {S::Next, 1, S_FALSE}}},
    {"skip 5 passes the end", true, {{S::Skip, 5, S_FALSE}, {S::Next, 1, S_FALSE}}},
    {"skip by the largest count stops at the end",
     true,
     {{S::Skip, 0xFFFFFFFFu, S_FALSE}, {S::Next, 1, S_FALSE}, {S::Reset}, {S::Next, 1, S_OK, {T}}}},
    {"reset after the end",
     true,
     {{S::Next, 2, S_OK, {T, U}}, {S::Reset}, {S::Next, 1, S_OK, {T}}}},
    {"clone keeps the position",
     true,
     {{S::Next, 1, S_OK, {T}}, {S::Clone}, {S::OnClone}, {S::Next, 1, S_OK, {U}}}},
    {"clone and original move independently",
     true,
     {{S::Next, 1, S_OK, {T}},
      {S::Clone},
      {S::OnClone},
      {S::Skip, 1},
      {S::Next, 1, S_FALSE},
      {S::OnOriginal},
      {S::Next, 1, S_OK, {U}},
      {S::Reset},
      {S::OnClone},
      {S::Next, 1, S_FALSE}}},
    {"base class offers CF_TEXT only", false, {{S::Next, 2, S_FALSE, {T}}}},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EnumCase& c, std::ostream* os) {
    *os << c.name;
}

class EnumFormatEtc : public ::testing::TestWithParam<EnumCase> {};

TEST_P(EnumFormatEtc, FollowsTheSteps) {
    TFakeDragPlatform platform;
    TFakeEntryList list;
    std::unique_ptr<TDragAppInterface> app;
    if (GetParam().demo)
        app = std::make_unique<TDragDemoAppInterface>(&list, platform);
    else
        app = std::make_unique<TDragAppInterface>(nullptr, platform);

    // Reached the way a drop target reaches it.
    TComPtr<IDataObject> data = TDragDataObject::Create(*app);
    TComPtr<IEnumFORMATETC> original;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, original.Put()), S_OK);
    TComPtr<IEnumFORMATETC> clone;
    IEnumFORMATETC* current = original.Get();

    int n = 0;
    for (const EnumStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        switch (step.op) {
        case S::Next: {
            FORMATETC records[4];
            std::memset(records, 0x5A, sizeof records);
            ULONG fetched = 99;
            EXPECT_EQ(current->Next(step.count, records, &fetched), step.result);
            ASSERT_EQ(fetched, step.formats.size());
            for (std::size_t i = 0; i < 4; ++i) {
                if (i < fetched) {
                    EXPECT_EQ(records[i].cfFormat, step.formats[i]);
                    EXPECT_EQ(records[i].ptd, nullptr);
                    EXPECT_EQ(records[i].dwAspect, DVASPECT_CONTENT);
                    EXPECT_EQ(records[i].lindex, -1);
                    EXPECT_EQ(records[i].tymed, TYMED_HGLOBAL);
                } else {
                    // Records from the fetched count on are not touched.
                    FORMATETC untouched;
                    std::memset(&untouched, 0x5A, sizeof untouched);
                    EXPECT_EQ(std::memcmp(&records[i], &untouched, sizeof untouched), 0);
                }
            }
            break;
        }
        case S::Skip:
            EXPECT_EQ(current->Skip(step.count), step.result);
            break;
        case S::Reset:
            EXPECT_EQ(current->Reset(), S_OK);
            break;
        case S::Clone:
            ASSERT_EQ(current->Clone(clone.Put()), S_OK);
            ASSERT_TRUE(clone);
            break;
        case S::OnClone:
            current = clone.Get();
            break;
        case S::OnOriginal:
            current = original.Get();
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnumFormatEtc, ::testing::ValuesIn(kEnumCases), [](const auto& p) {
    std::string name = p.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// An interface object whose offer shrinks while it is enumerated.
class TShrinkingOffer final : public TDragAppInterface {
public:
    explicit TShrinkingOffer(IDragPlatform& platform) : TDragAppInterface(nullptr, platform) {}
    std::int32_t GetFormatCount() override { return count; }
    void GetFormatEtc(std::int32_t index, FORMATETC& format) override {
        TDragAppInterface::GetFormatEtc(index, format);
        --count;
    }
    std::int32_t count = 3;
};

TEST(EnumFormatEtcCount, IsAskedAnewBeforeEachRecord) {
    TFakeDragPlatform platform;
    TShrinkingOffer offer(platform);
    TComPtr<IEnumFORMATETC> e = TDragEnumFormatEtc::Create(offer);
    FORMATETC records[3];
    ULONG fetched = 0;
    EXPECT_EQ(e->Next(3, records, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
}

// --- a drop target that keeps the objects after the window is gone ---

TEST_F(DragObjects, ObjectsKeptBeyondTheInterfaceObjectRefuseCleanly) {
    list.entries = {"abc"};
    list.selected = {0};
    TComPtr<IDataObject> data = TDragDataObject::Create(*app);
    TComPtr<IDropSource> source = TDropSource::Create(*app);
    TComPtr<IEnumFORMATETC> early;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, early.Put()), S_OK);

    app.reset();

    FORMATETC text = Format(CF_TEXT);
    STGMEDIUM medium = Garbage();
    EXPECT_EQ(data->GetData(&text, &medium), DV_E_FORMATETC);
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
    EXPECT_EQ(platform.allocations, 0);
    EXPECT_EQ(list.reads, 0);

    TComPtr<IEnumFORMATETC> late;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, late.Put()), S_OK);
    TComPtr<IEnumFORMATETC> cloned;
    ASSERT_EQ(early->Clone(cloned.Put()), S_OK);
    for (IEnumFORMATETC* e : {early.Get(), late.Get(), cloned.Get()}) {
        FORMATETC records[2];
        ULONG fetched = 9;
        EXPECT_EQ(e->Next(2, records, &fetched), S_FALSE);
        EXPECT_EQ(fetched, 0u);
        EXPECT_EQ(e->Skip(1), S_FALSE);
        EXPECT_EQ(e->Reset(), S_OK);
    }

    EXPECT_EQ(source->QueryContinueDrag(0, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

// --- no exception crosses into OLE ---

class TFailingList final : public IDragEntrySource {
public:
    std::optional<std::string> FirstSelectedEntry() override {
        throw std::runtime_error("list gone");
    }
};

TEST(DragObjectsBoundary, AnExceptionBehindGetDataBecomesEUnexpected) {
    TFakeDragPlatform platform;
    TFailingList list;
    TDragDemoAppInterface app(&list, platform);
    TComPtr<IDataObject> data = TDragDataObject::Create(app);
    FORMATETC text = Format(CF_TEXT);
    STGMEDIUM medium{};
    EXPECT_EQ(data->GetData(&text, &medium), E_UNEXPECTED);
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_TRUE(platform.live.empty());
}

} // namespace
