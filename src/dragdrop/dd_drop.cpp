/*
 * Decides whether a drag may land on the list, with which effect, and hands what was dropped to
 * the sink. DragEnter settles two flags, whether the drag is accepted and whether it is the list's
 * own; DragOver answers from them without asking the data object again, and DragLeave or Drop ends
 * the acceptance. Drop reads the text through the platform, UTF-16 first and ANSI bytes second.
 * Once Detach has cleared the sink, each of these paths refuses.
 */
#include "dd_drop.h"

#include <cstring>

namespace {

bool Offers(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f = TextFormat(format);
    return data != nullptr && data->QueryGetData(&f) == S_OK;
}

// The medium the data object handed over, released once.
class TMedium {
public:
    TMedium(IDropPlatform& platform) : FPlatform(platform) {}
    ~TMedium() {
        // A GetData that failed hands over nothing, so only a medium marked by Filled is released.
        if (FFilled)
            FPlatform.ReleaseMedium(FMedium);
    }
    TMedium(const TMedium&) = delete;
    TMedium& operator=(const TMedium&) = delete;

    STGMEDIUM* Put() {
        FMedium = STGMEDIUM{};
        return &FMedium;
    }
    void Filled() { FFilled = true; }
    const STGMEDIUM& Get() const { return FMedium; }

private:
    IDropPlatform& FPlatform;
    STGMEDIUM FMedium{};
    bool FFilled = false;
};

} // namespace

// With copy and move both allowed (1 | 2), an own drag gets 2 and a foreign one 1. With only a
// link allowed (4), both get 0, which is DROPEFFECT_NONE.
DWORD ListDropEffect(bool own, DWORD allowed) {
    if (own)
        return allowed & DROPEFFECT_MOVE;
    if (allowed & DROPEFFECT_COPY)
        return DROPEFFECT_COPY;
    return allowed & DROPEFFECT_MOVE;
}

TListDropTarget::TListDropTarget(IListDropSink& sink, IDropPlatform& platform)
    : FSink(&sink), FPlatform(platform) {}

TComPtr<TListDropTarget> TListDropTarget::Create(IListDropSink& sink, IDropPlatform& platform) {
    auto* target = new TListDropTarget(sink, platform);
    // The first reference is let go by the interface pointer and adopted by one of the concrete
    // type, so the caller can still reach Detach.
    target->TakeFirstReference(target).Detach();
    return TComPtr<TListDropTarget>::Adopt(target);
}

// On entry the effect holds what the source allows, on return what the list chose. DragAt is
// called only when something can be dropped.
void TListDropTarget::Answer(POINTL pt, DWORD* effect) {
    if (effect == nullptr)
        return;
    if (!FSink || !FAccepts) {
        *effect = DROPEFFECT_NONE;
        return;
    }
    *effect = ListDropEffect(FOwn, *effect);
    if (*effect != DROPEFFECT_NONE)
        FSink->DragAt(pt);
}

HRESULT STDMETHODCALLTYPE TListDropTarget::DragEnter(IDataObject* pDataObj, DWORD, POINTL pt,
                                                     DWORD* pdwEffect) {
    // Set before FAccepts, which reads it: an own drag is accepted without offering any text
    // format.
    FOwn = FSink && FSink->OwnDrag();
    FAccepts = FSink && (FOwn || Offers(pDataObj, CF_UNICODETEXT) || Offers(pDataObj, CF_TEXT));
    Answer(pt, pdwEffect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TListDropTarget::DragOver(DWORD, POINTL pt, DWORD* pdwEffect) {
    Answer(pt, pdwEffect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TListDropTarget::DragLeave() {
    if (FSink)
        FSink->DragGone();
    FAccepts = false;
    return S_OK;
}

std::optional<std::string> TListDropTarget::Block(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f = TextFormat(format);
    TMedium medium(FPlatform);
    if (data->GetData(&f, medium.Put()) != S_OK)
        return std::nullopt;
    // Marked before the type is checked, so a medium of an unwanted kind is released too.
    medium.Filled();
    if (medium.Get().tymed != TYMED_HGLOBAL || medium.Get().hGlobal == nullptr)
        return std::nullopt;
    // The bytes are copied into the returned string before the medium's destructor releases the
    // block.
    return FPlatform.GlobalBytes(medium.Get().hGlobal);
}

HRESULT STDMETHODCALLTYPE TListDropTarget::Drop(IDataObject* pDataObj, DWORD, POINTL pt,
                                                DWORD* pdwEffect) {
    // The acceptance is used up on every path, so another Drop needs a new DragEnter first.
    const bool accepts = std::exchange(FAccepts, false);
    if (FSink)
        FSink->DragGone();
    if (pdwEffect == nullptr)
        return E_POINTER;
    // Kept because the next line overwrites it: the early returns below then report that nothing
    // was dropped.
    const DWORD allowed = *pdwEffect;
    *pdwEffect = DROPEFFECT_NONE;
    if (!FSink || !accepts || pDataObj == nullptr)
        return S_OK;
    if (FOwn) {
        if (FSink->DropOwn(pt))
            *pdwEffect = ListDropEffect(true, allowed);
        return S_OK;
    }
    // The text is taken up to its end mark; a block without one is taken whole.
    if (const auto block = Block(pDataObj, CF_UNICODETEXT)) {
        // An odd last byte is left out: 7 bytes give 3 units.
        std::u16string text(block->size() / 2, u'\0');
        std::memcpy(text.data(), block->data(), text.size() * 2);
        text.resize(std::u16string_view(text).find(u'\0') == std::u16string_view::npos
                        ? text.size()
                        : std::u16string_view(text).find(u'\0'));
        *pdwEffect = ListDropEffect(false, allowed);
        FSink->DropText(text, pt);
    } else if (const auto ansi = Block(pDataObj, CF_TEXT)) {
        // The string's own closing zero stops strlen even when the block has no end mark.
        const std::string_view text(ansi->data(),
                                    std::min(ansi->size(), std::strlen(ansi->c_str())));
        *pdwEffect = ListDropEffect(false, allowed);
        FSink->DropAnsiText(text, pt);
    }
    return S_OK;
}
