// The main window's menus, tray icon, languages, layout and grip, help,
// About box and advertisement panel.
#include "UfrmMain.h"

#include "AppSettings.h"
#include "Canvas.h"
#include "DesignArt.h"
#include "HelpFile.h"
#include "MessageBoxes.h"
#include "Shell.h"
#include "Text.h"
#include "UfrmAbout.h"
#include "resource.h"

namespace {

std::string DesignCaption(LangControl control) {
    for (const LanguageRow& row : LanguageRows())
        if (row.control == control && row.property == LangProperty::Caption)
            return std::string(DesignText(row));
    return {};
}

UINT AddItem(PopupMenu& menu, LangControl control, int bitmap, std::function<void()> onClick) {
    const UINT id = menu.AddItem(DesignCaption(control), std::move(onClick));
    if (bitmap != 0)
        menu.SetPictureId(id, bitmap); // loaded at the window's scale
    return id;
}

} // namespace

void TfrmMain::BuildMenus() {
    // The window menu, also the context menu of the window outside the list.
    miAlwaysOnTop = AddItem(popMenu, LangControl::miAlwaysOnTop, IDB_MI_ONTOP,
                            [this] { miAlwaysOnTopClick(); });
    popMenu.AddSeparator(); // N4
    miLanguge =
        AddItem(popMenu, LangControl::miLanguge, IDB_MI_LANGUAGE, [this] { PMT_LangugeClick(); });
    popMenu.AddSeparator(); // miSeparator1
    miHelp = AddItem(popMenu, LangControl::miHelp, IDB_MI_HELP, [this] { OpenHelp(); });
    miAbout = AddItem(popMenu, LangControl::miAbout, 0, [this] { ShowAbout(); });
    popMenu.AddSeparator(); // miSeparator2
    miExit = AddItem(popMenu, LangControl::miExit, IDB_MI_QUIT, [this] { miExitClick(); });

    PMInfo_Clip =
        AddItem(PMInfo, LangControl::PMInfo_Clip, IDB_MI_COPY, [this] { PMInfo_ClipClick(); });
    PMInfo.SetDefault(PMInfo_Clip);
    PMInfo.AddSeparator();
    PMInfo_Modify =
        AddItem(PMInfo, LangControl::PMInfo_Modify, IDB_MI_EDIT, [this] { PMInfo_ModifyClick(); });
    PMInfo.AddSeparator();
    PMInfo_Ins =
        AddItem(PMInfo, LangControl::PMInfo_Ins, IDB_MI_INSERT, [this] { PMInfo_InsClick(); });
    PMInfo_Del =
        AddItem(PMInfo, LangControl::PMInfo_Del, IDB_MI_DELETE, [this] { PMInfo_DelClick(); });
    PMInfo.AddSeparator();
    PMInfo_Save =
        AddItem(PMInfo, LangControl::PMInfo_Save, IDB_MI_SAVE, [this] { PMInfo_SaveClick(); });
    PMInfo_Load =
        AddItem(PMInfo, LangControl::PMInfo_Load, IDB_MI_LOAD, [this] { PMInfo_LoadClick(); });
    PMInfo.AddSeparator();
    PMInfo_Help = AddItem(PMInfo, LangControl::PMInfo_Help, IDB_MI_HELP, [this] { OpenHelp(); });
    PMInfo.SetShortcutText(PMInfo_Clip, "Ctrl+C");
    PMInfo.SetShortcutText(PMInfo_Modify, "F2");
    PMInfo.SetShortcutText(PMInfo_Ins, "Ctrl+Ins");
    PMInfo.SetShortcutText(PMInfo_Del, "Ctrl+Del");
    PMInfo.SetShortcutText(PMInfo_Save, "Ctrl+S");
    PMInfo.SetShortcutText(PMInfo_Load, "Ctrl+L");
    PMInfo.SetShortcutText(PMInfo_Help, "F1");

    PMT_Show = AddItem(PMTrayIcon, LangControl::PMT_Show, IDB_MI_SHOW, [this] { PMT_ShowClick(); });
    PMTrayIcon.SetDefault(PMT_Show);
    PMTrayIcon.AddSeparator(); // N1
    PMT_Languge = AddItem(PMTrayIcon, LangControl::PMT_Languge, IDB_MI_LANGUAGE,
                          [this] { PMT_LangugeClick(); });
    PMTrayIcon.AddSeparator(); // N8
    PMT_Help = AddItem(PMTrayIcon, LangControl::PMT_Help, IDB_MI_HELP, [this] { OpenHelp(); });
    PMT_About = AddItem(PMTrayIcon, LangControl::PMT_About, 0, [this] { ShowAbout(); });
    PMTrayIcon.AddSeparator(); // N5
    PMT_Quit = AddItem(PMTrayIcon, LangControl::PMT_Quit, IDB_MI_QUIT, [this] { PMT_QuitClick(); });
}

void TfrmMain::TrayCallback(std::intptr_t lParam) {
    TrayReentrancyGuard guard(FTrayBusy);
    if (!guard.Entered())
        return;
    switch (TrayActionFor(lParam)) {
    case TrayAction::Float:
        PMT_ShowClick();
        break;
    case TrayAction::ShowMenu: {
        POINT pt;
        GetCursorPos(&pt);
        PMTrayIcon.PopupFromTray(form.Handle(), Point{pt.x, pt.y});
        break;
    }
    case TrayAction::None:
        break;
    }
}

void TfrmMain::PMT_ShowClick() {
    SetEdge(abeFloat);
    // The About box hides the main window; Show brings it back too.
    if (!IsWindowVisible(form.Handle()))
        ShowMainWindow();
}

void TfrmMain::imgMenuClick() {
    const Point at = WindowMenuPoint(FDpi);
    POINT pt{at.x, at.y};
    ClientToScreen(form.Handle(), &pt);
    popMenuPopup();
    popMenu.Popup(form.Handle(), Point{pt.x, pt.y});
}

void TfrmMain::popMenuPopup() {
    popMenu.SetChecked(miAlwaysOnTop, AlwaysOnTop());
}

void TfrmMain::miAlwaysOnTopClick() {
    SetAlwaysOnTop(!AlwaysOnTop());
    ReapplyEdge();
}

void TfrmMain::PMT_LangugeClick() {
    SetLangugeIndex(NextLanguageIndex(LangugeIndex()));
    ApplyLanguage();
}

void TfrmMain::ApplyLanguage() {
    ::ApplyLanguage(LangugeIndex(), *this);
}

PopupMenu* TfrmMain::MenuOf(LangControl control, UINT& id) {
    switch (control) {
    case LangControl::miAlwaysOnTop:
        id = miAlwaysOnTop;
        return &popMenu;
    case LangControl::miAbout:
        id = miAbout;
        return &popMenu;
    case LangControl::miExit:
        id = miExit;
        return &popMenu;
    case LangControl::miHelp:
        id = miHelp;
        return &popMenu;
    case LangControl::miLanguge:
        id = miLanguge;
        return &popMenu;
    case LangControl::PMT_About:
        id = PMT_About;
        return &PMTrayIcon;
    case LangControl::PMT_Help:
        id = PMT_Help;
        return &PMTrayIcon;
    case LangControl::PMT_Quit:
        id = PMT_Quit;
        return &PMTrayIcon;
    case LangControl::PMT_Show:
        id = PMT_Show;
        return &PMTrayIcon;
    case LangControl::PMT_Languge:
        id = PMT_Languge;
        return &PMTrayIcon;
    case LangControl::PMInfo_Ins:
        id = PMInfo_Ins;
        return &PMInfo;
    case LangControl::PMInfo_Del:
        id = PMInfo_Del;
        return &PMInfo;
    case LangControl::PMInfo_Save:
        id = PMInfo_Save;
        return &PMInfo;
    case LangControl::PMInfo_Load:
        id = PMInfo_Load;
        return &PMInfo;
    case LangControl::PMInfo_Help:
        id = PMInfo_Help;
        return &PMInfo;
    case LangControl::PMInfo_Modify:
        id = PMInfo_Modify;
        return &PMInfo;
    case LangControl::PMInfo_Clip:
        id = PMInfo_Clip;
        return &PMInfo;
    default:
        return nullptr;
    }
}

void TfrmMain::SetFontName(LangControl control, std::string_view name) {
    // Only the name changes: each font keeps its character set and height.
    // The same name keeps the font made at the window's scale (ApplyScale).
    if (control == LangControl::MainWindow) {
        if (FFont && name == FFontName)
            return;
        FFontName = std::string(name);
        FFont = MainFontNamed(name, FDpi);
        form.SetFont(FFont.get());
    } else if (control == LangControl::InfoList) {
        if (FListFont && name == FListFontName)
            return;
        FListFontName = std::string(name);
        FListFont = ListFontNamed(name, FDpi);
        InfoList.SetFont(FListFont.get());
    }
}

void TfrmMain::SetCaption(LangControl control, std::string_view text) {
    if (control == LangControl::MainWindow) {
        form.SetCaption(std::string(text));
        return;
    }
    UINT id = 0;
    if (PopupMenu* menu = MenuOf(control, id))
        menu->SetCaption(id, std::string(text));
}

void TfrmMain::SetColumnCaption(std::string_view text) {
    InfoList.SetColumnCaption(std::string(text));
}

void TfrmMain::SetHint(LangControl control, std::string_view text) {
    Image* img = control == LangControl::imgMenu   ? &imgMenu
                 : control == LangControl::imgHelp ? &imgHelp
                                                   : nullptr;
    if (!img)
        return;
    img->SetHint(FHints, std::string(text));
    // A picture's hint is also its name for a screen reader.
    img->SetText(std::string(text));
}

namespace {

// Takes the layout's values in the order they are set and applies them to
// the controls in one move each, so a resize repositions every control once.
class ControlLayout : public IMainLayoutTarget {
public:
    ControlLayout(Form& form, Panel& panel, Image& menu, Image& help)
        : form_(form), panel_(panel), menu_(menu), help_(help),
          panelRect_(panel.BoundsRect()), menuAt_{menu.Left(), menu.Top()}, helpAt_{help.Left(),
                                                                                    help.Top()} {}

    void InvalidateWindow() override { form_.Invalidate(); }
    void SetPanelLeft(int value) override { panelRect_ = Moved(panelRect_, value, panelRect_.Top); }
    void SetPanelTop(int value) override { panelRect_ = Moved(panelRect_, panelRect_.Left, value); }
    void SetPanelWidth(int value) override { panelRect_.Right = panelRect_.Left + value; }
    void SetPanelHeight(int value) override { panelRect_.Bottom = panelRect_.Top + value; }
    void SetMenuImageLeft(int value) override { menuAt_.x = value; }
    void SetMenuImageTop(int value) override { menuAt_.y = value; }
    void SetHelpImageLeft(int value) override { helpAt_.x = value; }
    void SetHelpImageTop(int value) override { helpAt_.y = value; }

    void Apply() {
        panel_.SetBounds(panelRect_.Left, panelRect_.Top, panelRect_.Width(), panelRect_.Height());
        menu_.SetBounds(menuAt_.x, menuAt_.y, menu_.Width(), menu_.Height());
        help_.SetBounds(helpAt_.x, helpAt_.y, help_.Width(), help_.Height());
    }

private:
    static Rect Moved(const Rect& r, int left, int top) {
        return {left, top, left + r.Width(), top + r.Height()};
    }

    Form& form_;
    Panel& panel_;
    Image& menu_;
    Image& help_;
    Rect panelRect_;
    Point menuAt_;
    Point helpAt_;
};

} // namespace

void TfrmMain::FormResize() {
    ControlLayout layout(form, p, imgMenu, imgHelp);
    ::FormResize(static_cast<int>(Edge()), form.ClientWidth(), form.ClientHeight(), layout, FDpi);
    layout.Apply();
}

// The list above, the splitter, the advertisement panel along the bottom.
void TfrmMain::LayoutPanel() {
    const PanelLayout l = PanelLayoutFor(p.ContentRect(), FAdverHeight, FDpi);
    for (auto [control, r] : {std::pair<IChildWindow*, Rect>{&InfoList, l.list},
                              {&Splitter1, l.splitter},
                              {&pAdver, l.adver}})
        control->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

namespace {

// A picture from the art drawn for the DPI; stretched only where that art
// has the place's own size (at 96 DPI, the design's 13 x 13 in 13 x 13).
void ShowArt(Image& image, int designId, int designSize, int dpi, ImageFit designFit) {
    image.SetBitmap(LoadBitmapResource(ArtResourceId(designId, dpi)));
    const bool exact = ArtSize(designSize, dpi) == ScaleToDpi(designSize, dpi);
    image.SetFit(exact ? designFit : ImageFit::Center);
}

} // namespace

void TfrmMain::ApplyScale() {
    const int button = ScaleToDpi(ImageButtonSize, FDpi);
    imgMenu.SetBounds(imgMenu.Left(), imgMenu.Top(), button, button);
    ShowArt(imgMenu, IDB_MENU, ImageButtonSize, FDpi, ImageFit::Stretch);
    // The help picture is sized to its picture: the place of the scaled design.
    imgHelp.SetBounds(imgHelp.Left(), imgHelp.Top(), button, button);
    ShowArt(imgHelp, IDB_HELP, ImageButtonSize, FDpi, ImageFit::Center);
    const int adverIds[] = {IDB_ADVER3, IDB_ADVER2, IDB_ADVER1};
    Image* advers[] = {&imgAdver3, &imgAdver2, &imgAdver1};
    for (int i = 0; i < 3; ++i)
        ShowArt(*advers[i], adverIds[i], 200, FDpi, ImageFit::Center);
    for (PopupMenu* menu : {&popMenu, &PMInfo, &PMTrayIcon})
        menu->LoadPictures([this](int id) { return LoadBitmapResource(ArtResourceId(id, FDpi)); });

    FFont = MainFontNamed(FFontName, FDpi);
    form.SetFont(FFont.get());
    FListFont = ListFontNamed(FListFontName, FDpi);
    InfoList.SetFont(FListFont.get());
    p.SetBevelWidth(ScaleToDpi(1, FDpi));
    pAdver.SetBevelWidth(ScaleToDpi(1, FDpi));
    Splitter1.SetThickness(ScaleToDpi(Splitter::kThickness, FDpi));
    // It does not snap shut: one design pixel always stays.
    Splitter1.SetMinSize(ScaleToDpi(1, FDpi));
}

void TfrmMain::DpiChanged(int dpi, const Rect& suggested) {
    const int old = FDpi;
    if (dpi <= 0 || dpi == old)
        return;
    // The tool window shows no icon of its own; the tray keeps the shell's size.
    FDpi = dpi;
    FAdverHeight = ScaleBetweenDpis(FAdverHeight, old, dpi);
    ApplyScale();
    TAppBar::DpiChanged(old, dpi, suggested);
    // The size may be the same in pixels while every part inside changed.
    FormResize();
    LayoutPanel();
    pAdver.onResize();
}

namespace {

// The grip's lines through the Win32 layer's one-pixel line drawing.
class GdiGripCanvas : public IGripCanvas {
public:
    explicit GdiGripCanvas(HDC dc) : dc_(dc) {}
    void SetPenColor(int sysColor) override { color_ = sysColor; }
    void MoveTo(int x, int y) override { at_ = {x, y}; }
    void LineTo(int x, int y) override {
        DrawSystemColorLine(dc_, color_, at_, Point{x, y});
        at_ = {x, y};
    }

private:
    HDC dc_;
    int color_ = COLOR_BTNFACE;
    Point at_;
};

} // namespace

void TfrmMain::FormPaint() {
    PaintGuard paint(form.Handle());
    GdiGripCanvas canvas(paint.dc());
    ::FormPaint(static_cast<int>(Edge()), form.ClientWidth(), form.ClientHeight(), canvas, FDpi);
}

void TfrmMain::OpenHelp() {
    const auto file = ChooseHelpFile(FExeFolder, [](const std::filesystem::path& f) {
        std::error_code ec;
        return std::filesystem::is_regular_file(f, ec);
    });
    // Nothing on the system opens it (no browser for .html): the user is
    // told where the document is, to open it by hand.
    const std::string path = WideToUtf8(file.wstring());
    if (!OpenInShell(form.Handle(), path))
        AskBox(form.Handle(), FApp.Title(), HelpNotOpenedText(LangugeIndex(), path),
               MB_OK | MB_ICONINFORMATION);
}

void TfrmMain::ShowAbout() {
    HideMainWindow();
    if (FAbout)
        FAbout->ShowModeless();
}

void TfrmMain::timeAdverTimer() {
    if (FAdver.Tick())
        ShowFrontAdver();
}

// The pictures lie on one place: only the one in front is shown, so any
// repaint of the panel draws that one.
void TfrmMain::ShowFrontAdver() {
    const struct {
        AdverImage which;
        Image& image;
    } pictures[] = {{AdverImage::imgAdver1, imgAdver1},
                    {AdverImage::imgAdver2, imgAdver2},
                    {AdverImage::imgAdver3, imgAdver3}};
    for (const auto& picture : pictures)
        if (picture.which == FAdver.Front()) {
            picture.image.BringToFront();
            picture.image.SetVisible(true);
        }
    for (const auto& picture : pictures)
        if (picture.which != FAdver.Front())
            picture.image.SetVisible(false);
}

void TfrmMain::imgAdver1Click() {
    OpenInShell(form.Handle(), std::string(AppSettings::HomePageAddress));
}
