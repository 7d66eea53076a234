// The COM objects: each question is passed to the interface object while it
// lives; no exception may cross back into OLE.
#include "dd.h"

#include <new>

namespace {

// The call's own HRESULT passes through unchanged. The bad_alloc handler must stay first, as the
// general one would take that exception too.
template <class F> HRESULT Guarded(F&& call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace

// --- TDropSource ---

TDropSource::TDropSource(TDragAppInterface& AppInterface)
    : FAppInterface(AppInterface.Liveness()) {}

TComPtr<IDropSource> TDropSource::Create(TDragAppInterface& AppInterface) {
    return TakeFirstReference(new TDropSource(AppInterface));
}

HRESULT STDMETHODCALLTYPE TDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) {
    // The locked pointer does not own the interface object, since its deleter does nothing. It
    // only shows that the destructor had not yet dropped the liveness pointer when the call began.
    auto app = FAppInterface.lock();
    // With the interface object gone nobody can supply the data, so the drag loop is told to end
    // without a drop.
    if (!app)
        return DRAGDROP_S_CANCEL;
    return Guarded([&] { return app->QueryContinueDrag(fEscapePressed, grfKeyState); });
}

HRESULT STDMETHODCALLTYPE TDropSource::GiveFeedback(DWORD dwEffect) {
    auto app = FAppInterface.lock();
    if (!app)
        return DRAGDROP_S_USEDEFAULTCURSORS;
    return Guarded([&] { return app->GiveFeedback(dwEffect); });
}

// --- TDragDataObject ---

TDragDataObject::TDragDataObject(TDragAppInterface& AppInterface)
    : FAppInterface(AppInterface.Liveness()) {}

TComPtr<IDataObject> TDragDataObject::Create(TDragAppInterface& AppInterface) {
    return TakeFirstReference(new TDragDataObject(AppInterface));
}

HRESULT STDMETHODCALLTYPE TDragDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) {
    if (pmedium == nullptr)
        return E_POINTER;
    // Emptied before anything can fail, so after an error hGlobal is null and there is no block to
    // free. A null pUnkForRelease leaves the freeing of a delivered block to the receiver.
    pmedium->tymed = TYMED_NULL;
    pmedium->hGlobal = nullptr;
    pmedium->pUnkForRelease = nullptr;
    if (pformatetcIn == nullptr)
        return E_POINTER;
    auto app = FAppInterface.lock();
    if (!app)
        return DV_E_FORMATETC;
    return Guarded([&] { return app->GetData(*pformatetcIn, *pmedium); });
}

HRESULT STDMETHODCALLTYPE TDragDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) {
    return DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE TDragDataObject::QueryGetData(FORMATETC* pformatetc) {
    if (pformatetc == nullptr)
        return E_POINTER;
    auto app = FAppInterface.lock();
    if (!app)
        return DV_E_FORMATETC;
    return Guarded([&] { return app->QueryGetData(*pformatetc); });
}

HRESULT STDMETHODCALLTYPE TDragDataObject::GetCanonicalFormatEtc(FORMATETC*,
                                                                 FORMATETC* pformatetcOut) {
    if (pformatetcOut == nullptr)
        return E_POINTER;
    // Cleared although the call fails, so the caller does not take a stray value for a device
    // description it must free.
    pformatetcOut->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TDragDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) {
    return DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE TDragDataObject::EnumFormatEtc(DWORD dwDirection,
                                                         IEnumFORMATETC** ppenumFormatEtc) {
    if (ppenumFormatEtc == nullptr)
        return E_POINTER;
    *ppenumFormatEtc = nullptr;
    // Only formats that can be read are listed; there are none to set, as SetData refuses
    // everything.
    if (dwDirection != DATADIR_GET)
        return E_NOTIMPL;
    // The enumerator gets the weak pointer, so it may outlive both this object and the interface
    // object. Detach passes the reference to the caller; if creation throws, the out pointer stays
    // null.
    return Guarded([&] {
        *ppenumFormatEtc = TDragEnumFormatEtc::Create(FAppInterface, 0).Detach();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TDragDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE TDragDataObject::DUnadvise(DWORD) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE TDragDataObject::EnumDAdvise(IEnumSTATDATA** ppenumAdvise) {
    if (ppenumAdvise != nullptr)
        *ppenumAdvise = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// --- TDragEnumFormatEtc ---

TDragEnumFormatEtc::TDragEnumFormatEtc(std::weak_ptr<TDragAppInterface> AppInterface,
                                       std::int32_t Index)
    : FIndex(Index), FAppInterface(std::move(AppInterface)) {}

TComPtr<IEnumFORMATETC> TDragEnumFormatEtc::Create(TDragAppInterface& AppInterface) {
    return Create(AppInterface.Liveness(), 0);
}

TComPtr<IEnumFORMATETC> TDragEnumFormatEtc::Create(std::weak_ptr<TDragAppInterface> AppInterface,
                                                   std::int32_t Index) {
    return TakeFirstReference(new TDragEnumFormatEtc(std::move(AppInterface), Index));
}

// Zero once the interface object is gone, which makes Skip fall back to index 0 and report
// S_FALSE.
std::int32_t TDragEnumFormatEtc::FormatCount() const {
    auto app = FAppInterface.lock();
    return app ? app->GetFormatCount() : 0;
}

// Copies up to celt records and moves the position past each one. With two formats and the
// position at 0, a request for 3 fills 2 records and returns S_FALSE; the next request for 1 fills
// none.
HRESULT STDMETHODCALLTYPE TDragEnumFormatEtc::Next(ULONG celt, FORMATETC* rgelt,
                                                   ULONG* pceltFetched) {
    // A request for zero records may come without an array; it succeeds with a count of 0.
    if (celt > 0 && rgelt == nullptr)
        return E_POINTER;
    return Guarded([&] {
        ULONG fetched = 0;
        // The count is asked anew before each record.
        while (fetched < celt) {
            auto app = FAppInterface.lock();
            if (!app || app->GetFormatCount() <= FIndex)
                break;
            app->GetFormatEtc(FIndex, rgelt[fetched]);
            // Moved only after the record is filled, so a GetFormatEtc that throws does not skip
            // its format.
            ++FIndex;
            ++fetched;
        }
        if (pceltFetched != nullptr)
            *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    });
}

HRESULT STDMETHODCALLTYPE TDragEnumFormatEtc::Skip(ULONG celt) {
    return Guarded([&] {
        // Wide arithmetic: a huge celt must clamp to the end, not wrap FIndex.
        const std::int64_t target = std::int64_t{FIndex} + celt;
        const std::int32_t count = FormatCount();
        // Landing exactly on the end still counts as success. With two formats and the position at
        // 1, skipping 1 gives S_OK and position 2; skipping 2 aims at 3, so the position stops at
        // 2 with S_FALSE.
        if (count >= target) {
            // The narrowing loses nothing, because the target is no larger than the 32-bit count.
            FIndex = static_cast<std::int32_t>(target);
            return S_OK;
        }
        FIndex = count;
        return S_FALSE;
    });
}

HRESULT STDMETHODCALLTYPE TDragEnumFormatEtc::Reset() {
    FIndex = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TDragEnumFormatEtc::Clone(IEnumFORMATETC** ppenum) {
    if (ppenum == nullptr)
        return E_POINTER;
    *ppenum = nullptr;
    // The copy starts at the current position, not at the first format, and moves on independently
    // from there.
    return Guarded([&] {
        *ppenum = Create(FAppInterface, FIndex).Detach();
        return S_OK;
    });
}
