// The list as a drop target: text dragged from another program (CF_UNICODETEXT
// or CF_TEXT) is taken as a copy, the list's own entries dragged within it
// are moved. The target decides the effects and reads the text; the window it
// serves shows where the drop would land and makes the change.
#pragma once

#include "dd.h"

#include <string>
#include <string_view>

// The window's side of the drop target.
class IListDropSink {
public:
    // The drag is over the list at the screen point: show where it would land.
    virtual void DragAt(POINTL screen) = 0;
    // The drag left the list or ended: no more mark.
    virtual void DragGone() = 0;
    // Whether the drag under way began in the list itself.
    virtual bool OwnDrag() = 0;
    // The list's own entries dropped at the point: true when they moved.
    virtual bool DropOwn(POINTL screen) = 0;
    // Text from elsewhere dropped at the point, UTF-16 or bytes of the ANSI code page.
    virtual void DropText(std::u16string_view text, POINTL screen) = 0;
    virtual void DropAnsiText(std::string_view text, POINTL screen) = 0;

protected:
    ~IListDropSink() = default;
};

// The platform calls for reading what was dropped.
class IDropPlatform {
public:
    // Every byte of the global block, as GlobalSize gives its length.
    virtual std::string GlobalBytes(HGLOBAL block) = 0;
    // As ReleaseStgMedium.
    virtual void ReleaseMedium(STGMEDIUM& medium) = 0;

protected:
    ~IDropPlatform() = default;
};

// The effect the list answers: a move for its own entries, else a copy (a
// move only when the source allows nothing else).
DWORD ListDropEffect(bool own, DWORD allowed);

class TListDropTarget final : public TMonInterfacedObject<IDropTarget> {
public:
    static TComPtr<TListDropTarget> Create(IListDropSink& sink, IDropPlatform& platform);

    // The window goes: from now on every drag is refused and nothing is called.
    void Detach() { FSink = nullptr; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                        DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                   DWORD* pdwEffect) override;

private:
    TListDropTarget(IListDropSink& sink, IDropPlatform& platform);
    ~TListDropTarget() override = default;

    // The block of one text format, or nothing when the data object has none.
    std::optional<std::string> Block(IDataObject* data, CLIPFORMAT format);
    void Answer(POINTL pt, DWORD* effect);

    IListDropSink* FSink;
    IDropPlatform& FPlatform;
    // The drag that entered carries text, or is the list's own.
    bool FAccepts = false;
    bool FOwn = false;
};

#ifdef _WIN32

// The real platform: GlobalLock and GlobalSize, and from ole32, loaded when
// first needed, ReleaseStgMedium and the registration of a target.
class TWinDropPlatform final : public IDropPlatform {
public:
    std::string GlobalBytes(HGLOBAL block) override;
    void ReleaseMedium(STGMEDIUM& medium) override;
    // As RegisterDragDrop and RevokeDragDrop, with OLE started first.
    HRESULT Register(HWND window, IDropTarget* target);
    void Revoke(HWND window);

private:
    OleSession FOle{OleSession::Start::WhenNeeded};
};

// A window registered as a drop target for as long as this object lives.
class TDropTargetRegistration {
public:
    TDropTargetRegistration(TWinDropPlatform& platform, HWND window, IDropTarget* target)
        : FPlatform(platform), FWindow(window), FResult(platform.Register(window, target)) {}
    ~TDropTargetRegistration() {
        if (SUCCEEDED(FResult))
            FPlatform.Revoke(FWindow);
    }
    TDropTargetRegistration(const TDropTargetRegistration&) = delete;
    TDropTargetRegistration& operator=(const TDropTargetRegistration&) = delete;

    HRESULT Result() const { return FResult; }

private:
    TWinDropPlatform& FPlatform;
    HWND FWindow;
    HRESULT FResult;
};

#endif
