#pragma once
// A picture control: shows a bitmap centred or stretched, reports clicks.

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
    void SetFit(ImageFit fit);

    std::function<void()> onClick;

protected:
    bool HandleReflected(WindowMessage& m) override;
    bool OnMessage(WindowMessage& m) override;

private:
    void Draw(const DRAWITEMSTRUCT& d) const;

    UniqueBitmap bitmap_;
    ImageFit fit_ = ImageFit::Center;
};
