#pragma once
// A control on a form: a child window of a system class, subclassed so that
// its own messages reach the control object first. The subclass is the
// window procedure itself, with the object in the window's user data: both
// are read without asking the window server, which a subclass kept in a
// window property would do for every message. Like a form, it keeps
// what its setters stored until its window exists (made with its parent's).

#include <windows.h>

#include <string>

#include "Form.h"

class Tooltip;

class Control : public IChildWindow {
public:
    Control(Form& parent, const wchar_t* systemClass, DWORD style, DWORD exStyle = 0);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Null until the parent's window exists.
    HWND Handle() const { return hwnd_; }
    HWND ChildHandle() const override { return hwnd_; }

    Rect BoundsRect() const override;
    void SetBounds(int left, int top, int width, int height) override;
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetText(const std::string& text); // UTF-8
    std::string Text() const;
    void SetFont(HFONT font); // not owned
    // The cursor over the control's client area; null: the class's own.
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }
    // The hint the tooltip shows while the mouse rests on the control.
    void SetHint(Tooltip& tips, const std::string& text);
    void Invalidate();
    // Puts the control in front of its siblings.
    void BringToFront();
    // A control hidden at the start need not delay its parent's first paint:
    // its window waits, past the parent's, until MakeWindow or until the
    // control is shown.
    void MakeWindowLater() { madeLater_ = true; }
    void MakeWindow();

protected:
    // Makes the window now when the parent's window exists; concrete controls
    // call it at the end of their constructor.
    void Realize();
    // The window has just been made: control-specific setup.
    virtual void Created() {}
    // The control's own messages, before the default; true when handled.
    virtual bool OnMessage(WindowMessage&) { return false; }
    bool HandleReflected(WindowMessage&) override { return false; }
    LRESULT DefaultHandling(const WindowMessage& m);
    // Follows the left button as a click: the control keeps the mouse while
    // the button is down, and a click is a release inside the control.
    // True when m completes a click.
    bool TrackClick(const WindowMessage& m);
    IErrorReport& Errors() const { return errors_; }
    Form* Parent() const { return parent_; }

private:
    void CreateWindowIn(HWND parent) override;
    void ParentGone() override { parent_ = nullptr; }
    void ApplyHint();
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    Form* parent_;
    IErrorReport& errors_;
    const wchar_t* systemClass_;
    DWORD style_;
    DWORD exStyle_;
    HWND hwnd_ = nullptr;
    WNDPROC classProc_ = nullptr; // the system class's own handling
    Rect bounds_{0, 0, 100, 20};
    std::string text_;
    HFONT font_ = nullptr;
    HCURSOR cursor_ = nullptr;
    Tooltip* tips_ = nullptr;
    bool pressed_ = false;
    bool madeLater_ = false;
    std::string hint_;
};
