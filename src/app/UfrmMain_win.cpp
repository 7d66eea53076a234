// The main window's life: construction with its design properties and
// components, FormCreate, the settings, closing and destruction, and the
// messages it takes over from the docking window.
#include "UfrmMain.h"

#include <shellapi.h>

#include "AppSettings.h"
#include "InfoFile.h"
#include "Text.h"
#include "UfrmAbout.h"
#include "resource.h"

namespace {

constexpr std::int32_t kCurrentUser = static_cast<std::int32_t>(0x80000001);
constexpr int kDesignLeft = 297, kDesignTop = 126, kDesignWidth = 350, kDesignHeight = 298;

} // namespace

namespace {

UniqueFont TwelvePixelFont(std::string_view name, BYTE charset) {
    FontSpec spec;
    spec.name = std::string(name);
    spec.height = -12;
    spec.charset = charset;
    return CreateUiFont(spec);
}

} // namespace

UniqueFont MainFontNamed(std::string_view name) {
    return TwelvePixelFont(name, GB2312_CHARSET);
}
UniqueFont ListFontNamed(std::string_view name) {
    return TwelvePixelFont(name, ANSI_CHARSET);
}

namespace {

ListViewOptions InfoListOptions() {
    ListViewOptions o;
    // Hot tracking without hover selection in practice.
    o.hoverTimeMs = 999999;
    return o;
}

} // namespace

MainWindowPlatform::MainWindowPlatform(Application& app)
    : FIconSmall(LoadIconResource(IDI_VONTA, 16)), FIconLarge(LoadIconResource(IDI_VONTA, 32)),
      form(app,
           FormClass{std::string(AppSettings::MainWindowClassName), CS_DBLCLKS, FIconLarge.get(),
                     FIconSmall.get(), nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)}),
      window(form, app) {}

TfrmMain::TfrmMain(Application& app)
    : MainWindowPlatform(app), TAppBar(AppBarPorts{window, shell, system, registry}), FApp(app),
      FExeFolder(ExecutableFolder()), FFont(MainFontNamed("宋体")),
      FListFont(ListFontNamed("Arial")), imgMenu(form), imgHelp(form), p(form, Bevel::Raised),
      InfoList(p.Surface(), InfoListOptions()), pAdver(p.Surface(), Bevel::Raised, Bevel::Lowered),
      Splitter1(p.Surface(), InfoList, pAdver), imgAdver3(pAdver.Surface()),
      imgAdver2(pAdver.Surface()), imgAdver1(pAdver.Surface()),
      timeAdver(form, static_cast<int>(AppSettings::AdverIntervalMs), [this] { timeAdverTimer(); }),
      FAdver(1, AppSettings::AdverPictureCount), FAdverHeight(AdverPanelHeight) {
    // The form as designed: a sizeable tool window on the button face. It has
    // no owner: an owned window cannot leave the topmost band under Wine, and
    // the taskbar entry is the application's window anyway.
    std::uint32_t style = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_CLIPCHILDREN;
    std::uint32_t exStyle = WS_EX_TOOLWINDOW;
    AdjustCreationStyles(style, exStyle);
    form.SetStyle(style);
    form.SetExStyle(exStyle);
    form.SetBounds(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);
    form.SetCaption(std::string(AppSettings::MainWindowDesignCaption));
    form.SetFont(FFont.get());
    form.SetTarget(this);

    imgMenu.SetBounds(0, 0, ImageButtonSize, ImageButtonSize);
    imgMenu.SetBitmap(LoadBitmapResource(IDB_MENU));
    imgMenu.SetFit(ImageFit::Stretch);
    imgMenu.onClick = [this] { imgMenuClick(); };
    imgHelp.SetBounds(0, ImageButtonSize, ImageButtonSize, ImageButtonSize);
    imgHelp.SetBitmap(LoadBitmapResource(IDB_HELP));
    imgHelp.SizeToBitmap();
    imgHelp.onClick = [this] { OpenHelp(); };

    p.SetCaption(std::string(AppSettings::PanelCaption));
    p.SetBounds(24, 16, 289, 249);
    p.onResize = [this] { LayoutPanel(); };
    pAdver.SetCaption(std::string(AppSettings::PanelCaption));
    Splitter1.SetMinSize(1);
    Splitter1.onMoved = [this] { FAdverHeight = pAdver.BoundsRect().Height(); };

    InfoList.SetFont(FListFont.get());
    InfoList.SetCursor(LoadCursorW(nullptr, IDC_HAND));
    InfoList.SetEditLimit(static_cast<int>(kMaxEntryBytes));
    InfoList.onGetItemText = [this](int i) {
        return std::string(FInfo.Text(static_cast<std::size_t>(i)));
    };
    InfoList.onEndEdit = [this](int i, const std::string& text) {
        if (InfoListEdited(FInfo, static_cast<std::size_t>(i), text))
            return true;
        FApp.ShowInformation("An entry keeps at most 255 bytes; the entry was not changed");
        return false;
    };
    InfoList.onDoubleClick = [this] { InfoListDblClick(); };
    InfoList.onMouseDown = [this](const MouseEvent& e) { InfoListMouseDown(e); };
    InfoList.onContextMenu = [this](Point screen) {
        PMInfoPopup();
        PMInfo.Popup(form.Handle(), screen);
    };

    const int adverIds[] = {IDB_ADVER3, IDB_ADVER2, IDB_ADVER1};
    Image* advers[] = {&imgAdver3, &imgAdver2, &imgAdver1};
    for (int i = 0; i < 3; ++i) {
        advers[i]->SetBitmap(LoadBitmapResource(adverIds[i]));
        advers[i]->SetFit(ImageFit::Center);
        advers[i]->SetCursor(LoadCursorW(nullptr, IDC_HAND));
        advers[i]->SetHint(FHints, std::string(AppSettings::HomePageAddress));
        advers[i]->onClick = [this] { imgAdver1Click(); };
    }
    pAdver.onResize = [this] {
        const Rect r = pAdver.ContentRect();
        for (Image* img : {&imgAdver3, &imgAdver2, &imgAdver1})
            img->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    };

    BuildMenus();
    FTaskbarCreated = TrayIcon::TaskbarCreatedMessage();
    app.SetKeyFilter([this](const MSG& msg) { return ShortcutKey(msg); });

    FormCreate();
}

TfrmMain::~TfrmMain() {
    FApp.SetKeyFilter({});
    FormDestroy();
    // The window goes while the whole object still exists: its destruction
    // unregisters the bar from the shell.
    form.DestroyHandle();
}

void TfrmMain::RunStep(void (TfrmMain::*step)(), std::vector<std::string>& errors) {
    try {
        (this->*step)();
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
    }
}

void TfrmMain::FormCreate() {
    // A failing step is reported, but the others still run: a list that
    // cannot be read must not leave the window without its settings, texts
    // and place.
    std::vector<std::string> errors;
    FAdver = TAdverRotation(1, AppSettings::AdverPictureCount);

    // Obtaining the handle creates the window, which registers the bar.
    if (!FTray.Add(form.Handle(), 0, AppSettings::TrayCallbackMessage, FIconSmall.get(),
                   std::string(AppSettings::TrayTip))) {
        FApp.ShowMessage(std::string(AppSettings::TrayIconFailed));
        FApp.Terminate();
    }
    FApp.SetMainWindow(form.Handle());

    FDragInterface = std::make_unique<TDragDemoAppInterface>(static_cast<IDragEntrySource*>(this),
                                                             FDragPlatform);
    RunStep(&TfrmMain::PMInfo_LoadClick, errors);

    // The window still has its designed size: fw and fh are the frame.
    const int fw = form.Width() - form.ClientWidth();
    const int fh = form.Height() - form.ClientHeight();
    SetMinWidth(fw + 52);
    SetMinHeight(fh + 38);
    SetVertDockSize(fw + 37);
    SetHorzDockSize(fw + 36);
    SetMinVertDockSize(fw + 37);
    SetMinHorzDockSize(fw + 36);
    SetHorzSizeInc(39);
    SetVertSizeInc(38);
    SetFloatLeft(form.Left());
    SetFloatTop(form.Top());
    SetFloatRight(form.Left() + form.Width());
    SetFloatBottom(form.Top() + form.Height());

    try {
        ReadSettings();
        FSettingsRead = true;
    } catch (const std::exception& e) {
        errors.emplace_back(e.what());
    }
    SetAutoHide(true);
    ApplyLanguage();
    RunStep(&TfrmMain::ReapplyEdge, errors);

    for (const std::string& text : errors)
        FApp.ReportError(text);
}

bool TfrmMain::ReadSettings() {
    const std::string key(AppSettings::SettingsKeyName);
    SetRootKey(kCurrentUser);
    SetKeyName(key);
    const bool result = TAppBar::ReadSettings();
    if (!registry.OpenKey(kCurrentUser, key, false)) {
        FApp.ShowInformation(std::string(AppSettings::FirstRunNotice));
        SetEdge(abeFloat);
        SetAlwaysOnTop(false);
        SetFloatLeft(200);
        SetFloatTop(200);
        SetFloatRight(500);
        SetFloatBottom(500);
        SetHorzDockSize(100);
        SetVertDockSize(200);
        SetLangugeIndex(0);
    }
    return result;
}

bool TfrmMain::WriteSettings() {
    const std::string key(AppSettings::SettingsKeyName);
    registry.DeleteKeyTree(kCurrentUser, key);
    registry.OpenKey(kCurrentUser, key, true);
    SetRootKey(kCurrentUser);
    SetKeyName(key);
    return TAppBar::WriteSettings();
}

bool TfrmMain::FormClose() {
    // The list is saved before the tray icon goes, so a failed save leaves
    // the program running and reachable, and the user decides. A file that
    // already holds the list is left alone.
    if (ListNeedsWriting()) {
        try {
            PMInfo_SaveClick();
        } catch (const std::exception& e) {
            const std::wstring text =
                Utf8ToWide(std::string(e.what()) + ".\n\nQuit without saving the list?");
            const std::wstring caption = Utf8ToWide(FApp.Title());
            if (MessageBoxW(form.Handle(), text.c_str(), caption.c_str(),
                            MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2) != IDYES)
                return false;
        }
    }
    FTray.Remove();
    FApp.Terminate();
    return true;
}

void TfrmMain::FormDestroy() {
    try {
        if (FSettingsRead)
            WriteSettings();
    } catch (const std::exception& e) {
        FApp.ReportError(e.what());
    }
    FDragInterface.reset();
}

void TfrmMain::ShowMainWindow() {
    ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(form.Handle());
}

void TfrmMain::HideMainWindow() {
    ShowWindow(form.Handle(), SW_HIDE);
}

void TfrmMain::miExitClick() {
    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
}
void TfrmMain::PMT_QuitClick() {
    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
}

bool TfrmMain::HandleMessage(WindowMessage& m) {
    if (m.msg == AppSettings::TrayCallbackMessage) {
        TrayCallback(m.lParam);
        return true;
    }
    if (FTaskbarCreated != 0 && m.msg == FTaskbarCreated) {
        // The shell restarted: its icons and bars are gone.
        FTray.AddAgain();
        AppBarMessage(0 /* ABM_NEW */, 5, 0, nullptr);
        ReapplyEdge();
        return true;
    }
    switch (m.msg) {
    case WM_CLOSE:
        FormClose();
        return true;
    case WM_ENDSESSION:
        // Windows is ending the session: the process goes without its normal
        // end, so the list and the settings are written now, quietly.
        if (m.wParam) {
            try {
                if (ListNeedsWriting())
                    PMInfo_SaveClick();
                if (FSettingsRead)
                    WriteSettings();
            } catch (const std::exception&) {
                // Nobody can be told while the session ends.
            }
        }
        return true;
    case WM_SIZE:
        FormResize();
        break;
    case WM_PAINT:
        FormPaint();
        return true;
    case WM_CONTEXTMENU: {
        POINT pt{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
        if (m.lParam == -1) {
            pt = {0, 0};
            ClientToScreen(form.Handle(), &pt);
        }
        popMenuPopup();
        popMenu.Popup(form.Handle(), Point{pt.x, pt.y});
        return true;
    }
    default:
        break;
    }
    return TAppBar::HandleMessage(m);
}
