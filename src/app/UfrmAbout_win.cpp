#include "UfrmAbout.h"

#include "AppSettings.h"
#include "Shell.h"
#include "UfrmMain.h"
#include "VontaVersion.h"
#include "resource.h"

namespace {

constexpr int kClientWidth = 241, kClientHeight = 150;

UniqueFont Font(const char* name, int height, bool bold, bool underline, BYTE charset) {
    FontSpec spec;
    spec.name = name;
    spec.height = height;
    spec.bold = bold;
    spec.underline = underline;
    spec.charset = charset;
    return CreateUiFont(spec);
}

COLORREF Rgb(AppSettings::RgbColor c) {
    return RGB(c.red, c.green, c.blue);
}

// The 32x32 icon as a bitmap on the panel's colour, for the picture control.
UniqueBitmap IconPicture(int id) {
    UniqueIcon icon = LoadIconResource(id, 32);
    HDC screen = GetDC(nullptr);
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen, 32, 32));
    UniqueMemoryDc dc(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    {
        SelectGuard select(dc.get(), bitmap.get());
        RECT r{0, 0, 32, 32};
        FillRect(dc.get(), &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawIconEx(dc.get(), 0, 0, icon.get(), 32, 32, 0, nullptr, DI_NORMAL);
    }
    return bitmap;
}

} // namespace

TfrmAbout::TfrmAbout(Application& app, TfrmMain& main)
    : FMain(main), FFont(Font("宋体", -12, false, false, GB2312_CHARSET)),
      FNameEnglishFont(Font("Arial", -25, true, false, ANSI_CHARSET)),
      FNameChineseFont(Font("楷体_GB2312", -29, true, false, GB2312_CHARSET)),
      FLinkFont(Font("Arial", -12, true, true, ANSI_CHARSET)),
      FVersionFont(Font("Arial Black", -12, false, false, ANSI_CHARSET)),
      form(app, FormClass{"TfrmAbout"}), bOK(form), Panel1(form, Bevel::Raised),
      p2(Panel1.Surface()), p1(Panel1.Surface()), lWeb(Panel1.Surface()), Image1(Panel1.Surface()),
      lEMail(Panel1.Surface()), Label4(Panel1.Surface()) {
    // A dialog frame without title-bar buttons, centred on the screen.
    form.SetStyle(WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN);
    form.SetExStyle(WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW);
    form.SetParentWindow(main.Handle());
    form.SetCaption("关于...");
    form.SetFont(FFont.get());
    RECT r{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION, FALSE, WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW);
    const int w = r.right - r.left, h = r.bottom - r.top;
    form.SetBounds(0, 0, w, h);
    form.CenterOnScreen();
    form.SetTarget(this);

    bOK.SetBounds(20, 120, 201, 25);
    bOK.SetFont(FFont.get());
    bOK.SetText(std::string(AppSettings::CopyrightChinese));
    bOK.onClick = [this] { bOKClick(); };

    Panel1.SetBounds(7, 8, 228, 105);
    p2.SetBounds(59, 24, 119, 30);
    p2.SetFont(FNameEnglishFont.get());
    p2.SetColor(Rgb(AppSettings::LinkColor));
    p2.SetText(std::string(AppSettings::AboutEnglishName));
    p1.SetBounds(59, 24, 125, 29);
    p1.SetFont(FNameChineseFont.get());
    p1.SetColor(Rgb(AppSettings::LinkColor));
    p1.SetText(std::string(AppSettings::AboutChineseName));
    lWeb.SetBounds(17, 65, 195, 15);
    lWeb.SetText(std::string(AppSettings::HomePageAddress));
    MakeLink(lWeb, &TfrmAbout::lWebClick);
    Image1.SetBounds(20, 21, 32, 32);
    Image1.SetBitmap(IconPicture(IDI_ABOUT));
    lEMail.SetBounds(47, 81, 136, 15);
    lEMail.SetText(std::string(AppSettings::MailAddress));
    MakeLink(lEMail, &TfrmAbout::lEMailClick);
    Label4.SetBounds(185, 38, 20, 17);
    Label4.SetFont(FVersionFont.get());
    Label4.SetColor(RGB(255, 0, 0));
    Label4.SetText(VONTA_VERSION_TEXT);
    // Created hidden, with the hint as designed, until an activation in a
    // known language sets it.
    form.Handle();
    SetPanelHint(AboutDesignTexts().panelHint);
}

TfrmAbout::~TfrmAbout() {
    form.DestroyHandle();
}

void TfrmAbout::MakeLink(Label& label, void (TfrmAbout::*click)()) {
    label.SetFont(FLinkFont.get());
    label.SetColor(Rgb(AppSettings::LinkColor));
    label.SetCursor(LoadCursorW(nullptr, IDC_HAND));
    label.onMouseDown = [&label](const MouseEvent&) {
        label.SetColor(Rgb(AppSettings::LinkPressedColor));
    };
    label.onMouseUp = [&label](const MouseEvent&) { label.SetColor(Rgb(AppSettings::LinkColor)); };
    label.onClick = [this, click] { (this->*click)(); };
}

void TfrmAbout::ShowModeless() {
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
}

bool TfrmAbout::HandleMessage(WindowMessage& m) {
    switch (m.msg) {
    case WM_ACTIVATE:
        if (LOWORD(m.wParam) != WA_INACTIVE)
            FormActivate();
        return false;
    case WM_CLOSE:
        // Alt+F4 does what the button does: the box hides, the main window returns.
        bOKClick();
        return true;
    default:
        return false;
    }
}

void TfrmAbout::FormActivate() {
    ApplyAboutTexts(FMain.LangugeIndex(), *this);
}

void TfrmAbout::bOKClick() {
    ShowWindow(form.Handle(), SW_HIDE);
    FMain.ShowMainWindow();
}

void TfrmAbout::lWebClick() {
    ShellOpen(form.Handle(), std::string(AppSettings::WebAddress));
}

void TfrmAbout::lEMailClick() {
    ShellOpen(form.Handle(),
              std::string(AppSettings::MailtoPrefix) + std::string(AppSettings::MailAddress));
}

void TfrmAbout::SetButtonCaption(std::string_view text) {
    bOK.SetText(std::string(text));
}
void TfrmAbout::SetTitle(std::string_view text) {
    form.SetCaption(std::string(text));
}

void TfrmAbout::BringToFront(AboutNameLabel label) {
    // Both names lie on one place: the one in front is the one seen.
    Label& front = label == AboutNameLabel::p1 ? p1 : p2;
    Label& back = label == AboutNameLabel::p1 ? p2 : p1;
    SetWindowPos(front.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    back.SetVisible(false);
    front.SetVisible(true);
}

void TfrmAbout::SetPanelHint(std::string_view text) {
    // The panel's hint shows over its free surface: its window takes the hint.
    FHints.SetHint(Panel1.Handle(), std::string(text));
}
