// The list's drop target against fakes: which drags it takes and with what
// effect, the text it reads from each format, and that every medium it is
// handed is released once.
#include "dd_drop.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// The real interface declarations have implicit public destructors; the
// fake lives on the stack and is never deleted through them.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif

namespace {

// A data object that offers blocks of the given formats; each block's
// "global handle" is the std::string holding it.
class TFakeData final : public IDataObject {
public:
    std::map<CLIPFORMAT, std::string> blocks;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* m) override {
        const auto b = blocks.find(f->cfFormat);
        if (b == blocks.end() || f->tymed != TYMED_HGLOBAL)
            return DV_E_FORMATETC;
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = &b->second;
        m->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
        return blocks.count(f->cfFormat) != 0 ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

class TFakeDropPlatform final : public IDropPlatform {
public:
    std::string GlobalBytes(HGLOBAL block) override { return *static_cast<std::string*>(block); }
    void ReleaseMedium(STGMEDIUM&) override { ++released; }
    int released = 0;
};

class TFakeSink final : public IListDropSink {
public:
    void DragAt(POINTL) override { ++marks; }
    void DragGone() override { ++gone; }
    bool OwnDrag() override { return own; }
    bool DropOwn(POINTL) override {
        ++ownDrops;
        return moves;
    }
    void DropText(std::u16string_view text, POINTL) override { unicode.emplace_back(text); }
    void DropAnsiText(std::string_view text, POINTL) override { ansi.emplace_back(text); }

    bool own = false;
    bool moves = true;
    int marks = 0, gone = 0, ownDrops = 0;
    std::vector<std::u16string> unicode;
    std::vector<std::string> ansi;
};

std::string Utf16Block(std::u16string_view text) {
    std::string block(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return block + std::string(4, '\0'); // the end mark and the zeroed rest
}

constexpr DWORD kCopyMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;

struct Drag {
    DWORD entered;
    DWORD dropped;
};

Drag DragAndDrop(TListDropTarget& target, IDataObject& data, DWORD allowed) {
    Drag d{allowed, allowed};
    target.DragEnter(&data, 0, POINTL{10, 10}, &d.entered);
    DWORD over = allowed;
    target.DragOver(0, POINTL{10, 20}, &over);
    EXPECT_EQ(over, d.entered);
    target.Drop(&data, 0, POINTL{10, 20}, &d.dropped);
    return d;
}

TEST(ListDropTarget, TakesTextFromElsewhereAsACopy) {
    struct Case {
        const char* name;
        std::map<CLIPFORMAT, std::string> blocks;
        DWORD allowed;
        DWORD effect;
        std::vector<std::u16string> unicode;
        std::vector<std::string> ansi;
    } cases[] = {
        {"Unicode first",
         {{CF_UNICODETEXT, Utf16Block(u"one\r\ntwo")}, {CF_TEXT, std::string("x\0", 2)}},
         kCopyMove,
         DROPEFFECT_COPY,
         {u"one\r\ntwo"},
         {}},
        {"ANSI text up to its NUL",
         {{CF_TEXT, std::string("ab\r\nc\0junk", 10)}},
         kCopyMove,
         DROPEFFECT_COPY,
         {},
         {"ab\r\nc"}},
        {"a move where only a move is allowed",
         {{CF_TEXT, std::string("m\0", 2)}},
         DROPEFFECT_MOVE,
         DROPEFFECT_MOVE,
         {},
         {"m"}},
        {"no text: refused",
         {{CF_OEMTEXT, std::string("o\0", 2)}},
         kCopyMove,
         DROPEFFECT_NONE,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeData data;
        data.blocks = c.blocks;
        TFakeDropPlatform platform;
        TFakeSink sink;
        const auto target = TListDropTarget::Create(sink, platform);
        const Drag d = DragAndDrop(*target.Get(), data, c.allowed);
        EXPECT_EQ(d.entered, c.effect);
        EXPECT_EQ(d.dropped, c.effect);
        EXPECT_EQ(sink.unicode, c.unicode);
        EXPECT_EQ(sink.ansi, c.ansi);
        EXPECT_EQ(sink.ownDrops, 0);
        // The mark shows only for a drag it takes, and goes at the drop.
        EXPECT_EQ(sink.marks, c.effect == DROPEFFECT_NONE ? 0 : 2);
        EXPECT_EQ(sink.gone, 1);
        EXPECT_EQ(platform.released, c.effect == DROPEFFECT_NONE ? 0 : 1);
    }
}

TEST(ListDropTarget, MovesTheListsOwnEntries) {
    for (const bool moves : {true, false}) {
        SCOPED_TRACE(moves);
        TFakeData data;
        data.blocks[CF_TEXT] = std::string("entry\0", 6);
        TFakeDropPlatform platform;
        TFakeSink sink;
        sink.own = true;
        sink.moves = moves;
        const auto target = TListDropTarget::Create(sink, platform);
        const Drag d = DragAndDrop(*target.Get(), data, kCopyMove);
        EXPECT_EQ(d.entered, DROPEFFECT_MOVE);
        // A drop that moved nothing (a click, or onto its own place) answers none.
        EXPECT_EQ(d.dropped, moves ? DROPEFFECT_MOVE : DROPEFFECT_NONE);
        EXPECT_EQ(sink.ownDrops, 1);
        EXPECT_TRUE(sink.ansi.empty());
        EXPECT_EQ(platform.released, 0);
    }
}

TEST(ListDropTarget, ADetachedTargetRefusesAndCallsNothing) {
    TFakeData data;
    data.blocks[CF_TEXT] = std::string("x\0", 2);
    TFakeDropPlatform platform;
    TFakeSink sink;
    const auto target = TListDropTarget::Create(sink, platform);
    target->Detach();
    const Drag d = DragAndDrop(*target.Get(), data, kCopyMove);
    EXPECT_EQ(d.entered, DROPEFFECT_NONE);
    EXPECT_EQ(d.dropped, DROPEFFECT_NONE);
    EXPECT_EQ(sink.marks + sink.gone + sink.ownDrops, 0);
    EXPECT_TRUE(sink.ansi.empty());
}

TEST(ListDropTarget, ADragThatLeavesTakesItsMarkAlong) {
    TFakeData data;
    data.blocks[CF_TEXT] = std::string("x\0", 2);
    TFakeDropPlatform platform;
    TFakeSink sink;
    const auto target = TListDropTarget::Create(sink, platform);
    DWORD effect = kCopyMove;
    target->DragEnter(&data, 0, POINTL{1, 1}, &effect);
    target->DragLeave();
    EXPECT_EQ(sink.marks, 1);
    EXPECT_EQ(sink.gone, 1);
    // Asked as an IDropTarget, the object answers as one.
    void* asTarget = nullptr;
    EXPECT_EQ(target->QueryInterface(kIID_IDropTarget, &asTarget), S_OK);
    EXPECT_EQ(asTarget, static_cast<IDropTarget*>(target.Get()));
    target->Release();
}

} // namespace
