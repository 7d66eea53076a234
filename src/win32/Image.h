#pragma once
// A picture control: shows a bitmap centred or stretched, or an icon centred,
// with its transparency over the control's background; reports clicks.

#include <windows.h>

#include <functional>

#include "Control.h"
#include "Handles.h"

enum class ImageFit { Center, Stretch };

class Image : public Control {
public:
    explicit Image(Form& parent);

    void SetBitmap(UniqueBitmap bitmap);
    HBITMAP Bitmap() const { return bitmap_.get(); }
    // An icon of its own size instead of a bitmap.
    void SetIcon(UniqueIcon icon, int size);
    // What the transparent pixels show: the system's button face unless set.
    void SetBackground(COLORREF color);
    void SetFit(ImageFit fit);

    std::function<void()> onClick;

protected:
    bool HandleReflected(WindowMessage& m) override;
    bool OnMessage(WindowMessage& m) override;

private:
    void Draw(const DRAWITEMSTRUCT& d) const;

    UniqueBitmap bitmap_;
    UniqueIcon icon_;
    int iconSize_ = 0;
    COLORREF background_ = CLR_INVALID;
    ImageFit fit_ = ImageFit::Center;
};
