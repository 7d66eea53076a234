#pragma once
// A window of ours: its class, its creation on first need, and one window
// procedure that hands every message to the owner's handler.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ErrorReport.h"
#include "Geometry.h"
#include "Handles.h"
#include "MessageTarget.h"
#include "WindowMessage.h"

class Timer;

// A child window of a form (a control or a panel). Its window is made when
// the form's window is made, after the form's WM_CREATE, and is made again
// when the form's window is made again. Notifications that the system sends
// to the form about the child (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
// WM_CTLCOLOR*) are handed back to the child when the form's owner does not
// handle them.
class IChildWindow {
public:
    virtual ~IChildWindow() = default;
    virtual void CreateWindowIn(HWND parent) = 0;
    virtual HWND ChildHandle() const = 0;
    virtual bool HandleReflected(WindowMessage& m) = 0;
    virtual Rect BoundsRect() const = 0; // the parent's client pixels
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    // The form is being destroyed before the child.
    virtual void ParentGone() = 0;
};

// A control drawn on its form's own surface, without a window: the form's
// hit test must know it is there.
class INonWindowedControl {
public:
    virtual ~INonWindowedControl() = default;
    virtual bool VisibleAndEnabled() const = 0;
    virtual Rect BoundsInParent() const = 0; // the form's client pixels
};

// The window class a form registers on its first creation. The first form of
// a class name registers it; later forms of that name share it.
struct FormClass {
    std::string name; // e.g. "TfrmMain"
    UINT style = CS_DBLCLKS;
    HICON icon = nullptr;      // not owned
    HICON smallIcon = nullptr; // not owned
    HCURSOR cursor = nullptr;  // the arrow when null
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
};

// Bounds are screen pixels for a top-level window and the parent's client
// pixels for a child window (WS_CHILD). Until the window exists the setters
// only store; the window is created with what they stored.
class Form {
public:
    Form(IErrorReport& errors, FormClass windowClass);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Gets every message first; null: default handling only. Not owned.
    void SetTarget(IMessageTarget* target) { target_ = target; }

    // Creates the window when it does not exist yet. While it is being
    // created (from WM_NCCREATE on) this returns the new handle.
    HWND Handle();
    HWND HandleIfAllocated() const { return window_.get(); }
    bool HandleAllocated() const { return window_.get() != nullptr; }
    void DestroyHandle();

    // Owner of a top-level window, parent of a child window. Before creation.
    void SetParentWindow(HWND parent) { parent_ = parent; }
    HWND ParentWindow() const { return parent_; }

    DWORD Style() const;
    void SetStyle(DWORD style);
    DWORD ExStyle() const;
    void SetExStyle(DWORD exStyle);

    Rect BoundsRect() const;
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);
    // Places a top-level window in the middle of the screen, keeping its size.
    void CenterOnScreen();
    int ClientWidth() const;
    int ClientHeight() const;

    bool Visible() const;
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void Invalidate();

    std::string Caption() const; // UTF-8
    void SetCaption(const std::string& text);
    // The font given to the window by WM_SETFONT; not owned.
    void SetFont(HFONT font);
    HFONT Font() const { return font_; }

    // The inherited handling of a message (DefWindowProcW unless overridden).
    LRESULT DefaultHandling(const WindowMessage& m);

    void AddNonWindowedControl(INonWindowedControl* control);
    void RemoveNonWindowedControl(INonWindowedControl* control);
    // A visible, enabled non-windowed control lies at the client point.
    bool NonWindowedControlAt(Point client) const;

    void AddChild(IChildWindow* child) { children_.push_back(child); }
    void RemoveChild(IChildWindow* child);

    IErrorReport& Errors() const { return errors_; }

protected:
    virtual LRESULT DefaultProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    friend class Timer;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void RegisterClassOnce();
    bool Reflect(WindowMessage& m);
    void Attached(HWND hwnd);
    void Detached();
    void ApplyBounds();
    UINT_PTR AddTimer(Timer* timer);
    void RemoveTimer(Timer* timer);

    IErrorReport& errors_;
    FormClass class_;
    IMessageTarget* target_ = nullptr;
    UniqueWindow window_;
    bool creating_ = false;
    HWND parent_ = nullptr;
    DWORD style_ = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    DWORD exStyle_ = 0;
    Rect bounds_{0, 0, 320, 240};
    std::string caption_;
    HFONT font_ = nullptr;
    std::vector<Timer*> timers_;
    UINT_PTR nextTimerId_ = 1;
    std::vector<INonWindowedControl*> nonWindowed_;
    std::vector<IChildWindow*> children_;
};
