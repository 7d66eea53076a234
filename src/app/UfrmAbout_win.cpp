#include "UfrmAbout.h"

#include "AboutLayout.h"
#include "AppSettings.h"
#include "Dpi.h"
#include "Shell.h"
#include "UfrmMain.h"
#include "VontaVersion.h"
#include "resource.h"

namespace {

UniqueFont Font(AboutFontRole role, int dpi, BYTE charset) {
    const AboutFont f = AboutFontFor(role, dpi);
    FontSpec spec;
    spec.name = std::string(f.name);
    spec.height = f.height;
    spec.bold = f.bold;
    spec.underline = f.underline;
    spec.charset = charset;
    return CreateUiFont(spec);
}

COLORREF Rgb(AppSettings::RgbColor c) {
    return RGB(c.red, c.green, c.blue);
}

// The program's icon: the design's 32 x 32 picture of 256 colours at 96 DPI,
// the program icon's image of the scaled size otherwise.
UniqueIcon IconPicture(int dpi, int size) {
    return LoadIconResource(dpi == kDesignDpi ? IDI_ABOUT : IDI_VONTA, size);
}

void Place(IChildWindow& control, AboutControl which, int dpi) {
    const Rect r = AboutBoundsFor(which, dpi);
    control.SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// A label at its place, grown where its text in its font needs more room.
void PlaceWhole(Label& label, AboutControl which, int dpi, HFONT font) {
    const Rect r = WholeTextBounds(AboutBoundsFor(which, dpi), TextExtent(font, label.Text()));
    label.SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// Where the box is centred, so its DPI is that monitor's.
Point ScreenCentre() {
    return {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
}

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW;

} // namespace

TfrmAbout::TfrmAbout(Application& app, TfrmMain& main)
    : FMain(main), FDpi(MonitorDpiAt(ScreenCentre())), form(app, FormClass{"TfrmAbout"}), bOK(form),
      Panel1(form, Bevel::Raised), p2(Panel1.Surface()), p1(Panel1.Surface()),
      lWeb(Panel1.Surface()), Image1(Panel1.Surface()), lEMail(Panel1.Surface()),
      Label4(Panel1.Surface()) {
    // A dialog frame without title-bar buttons, centred on the screen.
    form.SetStyle(kStyle);
    form.SetExStyle(kExStyle);
    form.SetParentWindow(main.Handle());
    form.SetCaption("关于...");
    form.SetTarget(this);

    bOK.SetText(std::string(AppSettings::CopyrightChinese));
    bOK.onClick = [this] { bOKClick(); };
    p2.SetColor(Rgb(AppSettings::LinkColor));
    p2.SetText(std::string(AppSettings::AboutEnglishName));
    p1.SetColor(Rgb(AppSettings::LinkColor));
    p1.SetText(std::string(AppSettings::AboutChineseName));
    lWeb.SetText(std::string(AppSettings::HomePageAddress));
    MakeLink(lWeb, &TfrmAbout::lWebClick);
    lEMail.SetText(std::string(AppSettings::MailAddress));
    MakeLink(lEMail, &TfrmAbout::lEMailClick);
    Label4.SetColor(RGB(255, 0, 0));
    Label4.SetText(VONTA_VERSION_TEXT);
    ApplyScale();
    form.CenterOnScreen();
    // Created hidden, with the hint as designed, until an activation in a
    // known language sets it.
    form.Handle();
    SetPanelHint(AboutDesignTexts().panelHint);
}

void TfrmAbout::ApplyScale() {
    FFont = Font(AboutFontRole::Box, FDpi, GB2312_CHARSET);
    FNameEnglishFont = Font(AboutFontRole::EnglishName, FDpi, ANSI_CHARSET);
    FNameChineseFont = Font(AboutFontRole::ChineseName, FDpi, GB2312_CHARSET);
    FLinkFont = Font(AboutFontRole::Link, FDpi, ANSI_CHARSET);
    FVersionFont = Font(AboutFontRole::Version, FDpi, ANSI_CHARSET);
    form.SetFont(FFont.get());
    const RECT r =
        WindowRectForClient(RECT{0, 0, AboutClientFor(FDpi).Right, AboutClientFor(FDpi).Bottom},
                            kStyle, kExStyle, FDpi);
    form.SetBounds(form.Left(), form.Top(), r.right - r.left, r.bottom - r.top);

    bOK.SetFont(FFont.get());
    Place(bOK, AboutControl::bOK, FDpi);
    Place(Panel1, AboutControl::Panel1, FDpi);
    Panel1.SetBevelWidth(ScaleToDpi(1, FDpi));
    const struct {
        Label& label;
        AboutControl which;
        HFONT font;
    } labels[] = {{p2, AboutControl::p2, FNameEnglishFont.get()},
                  {p1, AboutControl::p1, FNameChineseFont.get()},
                  {lWeb, AboutControl::lWeb, FLinkFont.get()},
                  {lEMail, AboutControl::lEMail, FLinkFont.get()},
                  {Label4, AboutControl::Label4, FVersionFont.get()}};
    for (const auto& l : labels) {
        l.label.SetFont(l.font);
        PlaceWhole(l.label, l.which, FDpi, l.font);
    }
    Place(Image1, AboutControl::Image1, FDpi);
    const int iconSize = ScaleToDpi(32, FDpi);
    Image1.SetIcon(IconPicture(FDpi, iconSize), iconSize);
}

TfrmAbout::~TfrmAbout() {
    form.DestroyHandle();
}

void TfrmAbout::MakeLink(Label& label, void (TfrmAbout::*click)()) {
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
        if (ActivationState(m) != WA_INACTIVE) {
            FormActivate();
            // The keys come to the box itself, where Enter and Escape close it.
            SetFocus(form.Handle());
        }
        return false;
    case WM_KEYDOWN:
        if (!ClosesAboutBox(static_cast<int>(m.wParam)))
            return false;
        bOKClick();
        return true;
    case kWmDpiChanged: {
        const DpiChange change = DpiChangeOf(m);
        FDpi = change.dpi;
        ApplyScale();
        const Rect& r = change.suggested;
        SetWindowPos(form.Handle(), nullptr, r.Left, r.Top, r.Width(), r.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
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
    FMain.ComeBackActive();
}

void TfrmAbout::lWebClick() {
    FMain.OpenInShell(form.Handle(), std::string(AppSettings::WebAddress));
}

void TfrmAbout::lEMailClick() {
    FMain.OpenInShell(form.Handle(), std::string(AppSettings::MailtoPrefix) +
                                         std::string(AppSettings::MailAddress));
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
