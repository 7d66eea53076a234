#include "TAppBar.h"

#include "DpiScale.h"

namespace {

// Two's-complement 32-bit arithmetic: wraps instead of overflowing, so that
// values from a record or the window system can never cause undefined behaviour.
std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Truncates toward zero; the one overflowing quotient wraps as well.
std::int32_t Div32(std::int32_t a, std::int32_t b) {
    if (b == -1)
        return Sub32(0, a);
    return a / b;
}
std::int32_t WidthOf(const Rect& r) {
    return Sub32(r.Right, r.Left);
}
std::int32_t HeightOf(const Rect& r) {
    return Sub32(r.Bottom, r.Top);
}

// Sets a flag for as long as it lives, then gives it its old value back.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = old_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool old_;
};

// What the shell is told for calls that concern no edge.
constexpr std::uint32_t kNoEdge = abeFloat;

} // namespace

TAppBar::TAppBar(AppBarPorts ports)
    : m_ports(ports), m_rec(DefaultAppBarRecord(Metric(sm::CxScreen), Metric(sm::CyScreen))),
      m_settingsLocation{reg::HKeyCurrentUser, kDefaultKeyName} {}

TAppBar::~TAppBar() = default;

void TAppBar::SetSlideTime(std::int32_t v) {
    m_rec.SlideTime = v;
    if (m_autoHideTimer)
        m_autoHideTimer->SetInterval(v);
}

// ---- Settings record -------------------------------------------------------

bool TAppBar::ReadSettings() {
    std::unique_ptr<IRegistryKey> key =
        m_ports.registry.OpenKey(m_settingsLocation.RootKey, m_settingsLocation.KeyName, false);
    if (!key)
        return false;
    const std::optional<RegistryValueInfo> info = key->DefaultValueInfo();
    if (!info)
        return false;
    if (info->type == reg::Sz || info->type == reg::ExpandSz || info->type == reg::Dword)
        throw RegistryError("Invalid data type for the settings record of " +
                            m_settingsLocation.KeyName);
    if (info->size > AppBarRecord::kSize)
        throw RegistryError("The settings record of " + m_settingsLocation.KeyName +
                            " is longer than its buffer");
    const std::vector<std::uint8_t> data = key->ReadDefaultBinary(AppBarRecord::kSize);
    if (data.size() > AppBarRecord::kSize)
        throw RegistryError("The settings record of " + m_settingsLocation.KeyName +
                            " is longer than its buffer");
    if (data.size() != AppBarRecord::kSize)
        return false;
    AppBarRecordBytes bytes{};
    std::copy(data.begin(), data.end(), bytes.begin());
    AppBarRecord record = DecodeAppBarRecord(bytes);
    MendStoredAppBarRecord(record, m_rec, Metric(sm::CxScreen), Metric(sm::CyScreen),
                           m_ports.system.MonitorWorkAreas());
    // Fields are taken over directly: an existing timer keeps its interval.
    m_rec = record;
    return true;
}

bool TAppBar::WriteSettings() {
    std::unique_ptr<IRegistryKey> key =
        m_ports.registry.OpenKey(m_settingsLocation.RootKey, m_settingsLocation.KeyName, true);
    if (!key)
        return false;
    const AppBarRecordBytes bytes = EncodeAppBarRecord(m_rec);
    key->WriteDefaultBinary(bytes.data(), bytes.size());
    return true;
}

// ---- Placement and the shell protocol --------------------------------------

std::uintptr_t TAppBar::AppBarMessage(std::uint32_t message, std::uint32_t edge,
                                      std::intptr_t lParam, Rect* rect) {
    AppBarData data;
    data.cbSize = kAppBarDataSize;
    // Asking for the handle creates the window when it does not exist yet.
    data.hWnd = m_ports.window.Handle();
    data.uCallbackMessage = wm::AppBarCallback;
    data.uEdge = edge;
    data.rc = rect ? *rect : Rect{};
    data.lParam = lParam;
    const std::uintptr_t result = m_ports.shell.AppBarMessage(message, data);
    if (rect)
        *rect = data.rc;
    return result;
}

TAppBarEdge TAppBar::RegisteredAutoHideEdge() {
    for (TAppBarEdge e : {abeLeft, abeTop, abeRight, abeBottom}) {
        if (AppBarMessage(abm::GetAutoHideBar, e, 0, nullptr) == m_ports.window.Handle())
            return e;
    }
    return abeUnknown;
}

void TAppBar::DockedRect(TAppBarEdge e, Rect& r) {
    if (e == abeFloat)
        return;
    r = Rect{0, 0, Metric(sm::CxScreen), Metric(sm::CyScreen)};
    // An auto-hide bar reserves nothing, so it keeps the whole screen length.
    if (!AutoHide())
        AppBarMessage(abm::QueryPos, e, 0, &r);
    switch (e) {
    case abeLeft:
        r.Right = Add32(r.Left, m_rec.VertDockSize);
        break;
    case abeTop:
        r.Bottom = Add32(r.Top, m_rec.HorzDockSize);
        break;
    case abeRight:
        r.Left = Sub32(r.Right, m_rec.VertDockSize);
        break;
    case abeBottom:
        r.Top = Sub32(r.Bottom, m_rec.HorzDockSize);
        break;
    default:
        break;
    }
}

void TAppBar::SetEdge(TAppBarEdge v) {
    const FlagGuard placing(m_placing);
    const TAppBarEdge registered = RegisteredAutoHideEdge();
    if (registered != abeUnknown)
        AppBarMessage(abm::SetAutoHideBar, registered, 0, nullptr);

    m_rec.Edge = v;

    if (v == abeUnknown) {
        AppBarMessage(abm::Remove, kNoEdge, 0, nullptr);
    } else if (v == abeFloat) {
        Rect none;
        AppBarMessage(abm::SetPos, kNoEdge, 0, &none);
        m_ports.window.SetBounds(m_rec.FloatLeft, m_rec.FloatTop,
                                 Sub32(m_rec.FloatRight, m_rec.FloatLeft),
                                 Sub32(m_rec.FloatBottom, m_rec.FloatTop));
    } else {
        // During a move by the user this is the proposed edge.
        const TAppBarEdge e = Edge();
        if (AutoHide() && AppBarMessage(abm::SetAutoHideBar, e, 1, nullptr) == 0) {
            SetAutoHide(false);
            AutoHideRefused();
        }
        Rect r;
        DockedRect(e, r);
        if (AutoHide()) {
            Rect none;
            AppBarMessage(abm::SetPos, abeLeft, 0, &none);
        } else {
            AppBarMessage(abm::SetPos, v, 0, &r);
        }
        AutoHideRect(m_autoHideShown, r);
        SlideTo(r);
    }

    std::intptr_t insertAfter = hwndpos::NoTopmost;
    if (AlwaysOnTop())
        insertAfter = m_fullScreenAppOpen ? hwndpos::Bottom : hwndpos::Topmost;
    m_ports.window.SetWindowPos(insertAfter, 0, 0, 0, 0,
                                swp::NoSize | swp::NoMove | swp::NoActivate);

    AppBarMessage(abm::Activate, kNoEdge, 0, nullptr);
    ApplyCaptionStyle(false, v);

    switch (m_rec.TaskEntry) {
    case abtShow:
        m_ports.window.ShowApplicationWindow(sw::Show);
        break;
    case abtHide:
        m_ports.window.ShowApplicationWindow(sw::Hide);
        break;
    case abtFloatDependent:
        if (IsDockingEdge(v))
            m_ports.window.ShowApplicationWindow(sw::Hide);
        else if (v == abeFloat)
            m_ports.window.ShowApplicationWindow(sw::Show);
        break;
    }
}

void TAppBar::ReapplyEdge() {
    SetEdge(Edge());
}

void TAppBar::ApplyCaptionStyle(bool onlyIfFullDrag, TAppBarEdge e) {
    if (!m_ports.system.DragFullWindows() && onlyIfFullDrag)
        return;
    constexpr std::uint32_t captionBits = ws::Caption | ws::SysMenu;
    if (e == abeFloat)
        ChangeWindowLongBits(m_ports.window, gwl::Style, swp::FrameChanged, captionBits, 0);
    else
        ChangeWindowLongBits(m_ports.window, gwl::Style, swp::FrameChanged, 0, captionBits);
}

bool TAppBar::ChangeWindowLongBits(IAppBarWindow& window, int index, std::uint32_t extraFlags,
                                   std::uint32_t setBits, std::uint32_t clearBits) {
    const auto old = static_cast<std::uint32_t>(window.GetWindowLong(index));
    const std::uint32_t now = (old & ~clearBits) | setBits;
    if (now == old)
        return false;
    window.SetWindowLong(index, static_cast<std::int32_t>(now));
    if (extraFlags != 0)
        window.SetWindowPos(hwndpos::None, 0, 0, 0, 0,
                            extraFlags | swp::NoSize | swp::NoMove | swp::NoZOrder |
                                swp::NoActivate);
    return true;
}

void TAppBar::FullScreenAppChanged(bool open) {
    m_fullScreenAppOpen = open;
    ReapplyEdge();
}

void TAppBar::ShellPosChanged() {
    if (Edge() != abeFloat && !AutoHide())
        ReapplyEdge();
}

void TAppBar::ShellWindowArrange(bool) {}

// ---- Auto-hide and slide ---------------------------------------------------

bool TAppBar::AutoHideRect(bool shown, Rect& r) {
    const TAppBarEdge e = Edge();
    if (e == abeUnknown || e == abeFloat || !AutoHide())
        return false;
    const std::int32_t w = WidthOf(r);
    const std::int32_t h = HeightOf(r);
    const std::int32_t screenW = Metric(sm::CxScreen);
    const std::int32_t screenH = Metric(sm::CyScreen);
    const std::int32_t stripW = Mul32(2, Metric(sm::CxBorder));
    const std::int32_t stripH = Mul32(2, Metric(sm::CyBorder));
    std::int32_t x = 0;
    std::int32_t y = 0;
    switch (e) {
    case abeLeft:
        x = shown ? 0 : Sub32(stripW, w);
        break;
    case abeTop:
        y = shown ? 0 : Sub32(stripH, h);
        break;
    case abeRight:
        x = shown ? Sub32(screenW, w) : Sub32(screenW, stripW);
        break;
    default: // abeBottom
        y = shown ? Sub32(screenH, h) : Sub32(screenH, stripH);
        break;
    }
    r = Rect{x, y, Add32(x, w), Add32(y, h)};
    return true;
}

void TAppBar::ShowAutoHideBar(bool show) {
    Rect r = m_ports.window.WindowRect();
    m_autoHideShown = true;
    if (AutoHideRect(show, r)) {
        m_autoHideShown = show;
        SlideTo(r);
    }
}

void TAppBar::SlideTo(const Rect& r) {
    const bool full = m_ports.system.DragFullWindows();
    const Rect c = m_ports.window.WindowRect();
    const std::int32_t cw = WidthOf(c);
    const std::int32_t ch = HeightOf(c);
    const std::int32_t rw = WidthOf(r);
    const std::int32_t rh = HeightOf(r);
    const std::int32_t slideTime = m_rec.SlideTime;
    if (SlideEffect() && slideTime > 0 && full && !(r == c)) {
        const std::uint32_t start = m_ports.system.TickCount();
        // Wraps: when start + T passes the top of the range the loop never runs.
        const std::uint32_t end = start + static_cast<std::uint32_t>(slideTime);
        std::uint32_t t = start;
        while (t < end) {
            const auto e = static_cast<std::int32_t>(t - start);
            const std::int32_t x = Sub32(c.Left, Div32(Mul32(e, Sub32(c.Left, r.Left)), slideTime));
            const std::int32_t y = Sub32(c.Top, Div32(Mul32(e, Sub32(c.Top, r.Top)), slideTime));
            const std::int32_t w = Sub32(cw, Div32(Mul32(e, Sub32(cw, rw)), slideTime));
            const std::int32_t h = Sub32(ch, Div32(Mul32(e, Sub32(ch, rh)), slideTime));
            m_ports.window.SetWindowPos(hwndpos::None, x, y, w, h,
                                        swp::NoZOrder | swp::NoActivate | swp::FrameChanged);
            m_ports.window.UpdateWindow();
            t = m_ports.system.TickCount();
        }
    }
    m_ports.window.SetBounds(r.Left, r.Top, rw, rh);
}

void TAppBar::AutoHideTimerTick() {
    if (m_ports.window.IsActiveWindow())
        return;
    const Point p = MessagePos();
    Rect margin = m_ports.window.WindowRect();
    InflateRect(margin, Mul32(2, Metric(sm::CxDoubleClk)), Mul32(2, Metric(sm::CyDoubleClk)));
    if (!PtInRect(margin, p))
        ShowAutoHideBar(false);
}

void TAppBar::AutoHideRefused() {
    m_ports.window.ShowInformation(kAutoHideRefusedText);
}

Point TAppBar::MessagePos() const {
    return PackedPoint(static_cast<std::intptr_t>(m_ports.system.MessagePos()));
}

// ---- Moving and sizing -----------------------------------------------------

TAppBarEdge TAppBar::EdgeFromPoint(TAppBarFlags flags, Point p) {
    if (flags.Has(abfAllowFloat)) {
        Rect inner = m_ports.system.WorkArea();
        InflateRect(inner, -Metric(sm::CxVScroll), -Metric(sm::CyHScroll));
        const bool anyEdge = flags.Has(abfAllowLeft) || flags.Has(abfAllowTop) ||
                             flags.Has(abfAllowRight) || flags.Has(abfAllowBottom);
        if (PtInRect(inner, p) || !anyEdge)
            return abeFloat;
    }
    const std::int64_t screenW = Metric(sm::CxScreen);
    const std::int64_t screenH = Metric(sm::CyScreen);
    const auto cx = static_cast<std::int32_t>(screenW / 2);
    const auto cy = static_cast<std::int32_t>(screenH / 2);
    const std::int64_t dx = static_cast<std::int16_t>(Sub32(p.x, cx));
    const std::int64_t dy = static_cast<std::int16_t>(Sub32(p.y, cy));
    TAppBarEdge proposal;
    // The diagonals split the screen; a point on one goes to the side edges.
    if ((dy < 0 ? -dy : dy) * screenW <= (dx < 0 ? -dx : dx) * screenH)
        proposal = dx < 0 ? abeLeft : abeRight;
    else
        proposal = dy < 0 ? abeTop : abeBottom;
    if (flags.Has(AllowFlagOf(proposal)))
        return proposal;
    return flags.Has(abfAllowFloat) ? abeFloat : m_rec.Edge;
}

int TAppBar::OnNcHitTest(int x, int y, int defaultHit) {
    int h = defaultHit;
    const int primary = Metric(sm::SwapButton) != 0 ? vk::RButton : vk::LButton;
    const bool down = m_ports.system.AsyncKeyState(primary) < 0;
    if (h == ht::Client && down && !m_ports.window.ChildControlAt(Point{x, y}))
        h = ht::Caption;
    const bool sizingCode = h >= ht::Left && h <= ht::BottomRight;
    const TAppBarEdge e = Edge();
    const std::int32_t hi = m_rec.HorzSizeInc;
    const std::int32_t vi = m_rec.VertSizeInc;
    if (e == abeFloat && sizingCode) {
        if (hi == 0 && vi == 0) {
            h = ht::Border;
        } else if (hi == 0) {
            switch (h) {
            case ht::Left:
            case ht::Right:
                h = ht::Border;
                break;
            case ht::TopLeft:
            case ht::TopRight:
                h = ht::Top;
                break;
            case ht::BottomLeft:
            case ht::BottomRight:
                h = ht::Bottom;
                break;
            default:
                break;
            }
        } else if (vi == 0) {
            switch (h) {
            case ht::Top:
            case ht::Bottom:
                h = ht::Border;
                break;
            case ht::TopLeft:
            case ht::BottomLeft:
                h = ht::Left;
                break;
            case ht::TopRight:
            case ht::BottomRight:
                h = ht::Right;
                break;
            default:
                break;
            }
        }
    } else if (IsDockingEdge(e) && sizingCode) {
        const bool vertical = e == abeLeft || e == abeRight;
        if ((vertical && hi == 0) || (!vertical && vi == 0)) {
            h = ht::Border;
        } else {
            // A docked bar sizes only at its side toward the middle of the screen.
            const Rect c = m_ports.window.ClientRectOnScreen();
            h = ht::Border;
            if (e == abeLeft && x > c.Right)
                h = ht::Right;
            else if (e == abeTop && y > c.Bottom)
                h = ht::Bottom;
            else if (e == abeRight && x < c.Left)
                h = ht::Left;
            else if (e == abeBottom && y < c.Top)
                h = ht::Top;
        }
    }
    return h;
}

void TAppBar::OnEnterSizeMove() {
    m_movingEdge = Edge();
}

void TAppBar::OnMoving(Rect& r) {
    const Point p = MessagePos();
    TAppBarEdge e;
    if (m_ports.system.KeyState(vk::Control) < 0 && m_rec.Flags.Has(abfAllowFloat))
        e = abeFloat;
    else
        e = EdgeFromPoint(m_rec.Flags, p);
    if (m_movingEdge != abeFloat && e == abeFloat) {
        // Off an edge: the floating size, centred on the cursor, top at the cursor.
        const std::int32_t w = Sub32(m_rec.FloatRight, m_rec.FloatLeft);
        const std::int32_t h = Sub32(m_rec.FloatBottom, m_rec.FloatTop);
        const std::int32_t left = Sub32(p.x, w / 2);
        r = Rect{left, p.y, Add32(left, w), Add32(p.y, h)};
    }
    m_movingEdge = e;
    DockedRect(e, r);
    ApplyCaptionStyle(true, e);
}

void TAppBar::OnSizing(int side, Rect& r) {
    const bool floating = m_rec.Edge == abeFloat;
    const std::int32_t bw = floating ? m_rec.MinWidth : m_rec.MinVertDockSize;
    const std::int32_t bh = floating ? m_rec.MinHeight : m_rec.MinHorzDockSize;
    const std::int32_t hi = m_rec.HorzSizeInc;
    const std::int32_t vi = m_rec.VertSizeInc;
    // The base plus the nearest whole number of steps; a tie goes to the larger size.
    const std::int32_t w =
        hi != 0 ? Add32(bw, Mul32(hi, Div32(Add32(Sub32(WidthOf(r), bw), hi / 2), hi)))
                : WidthOf(r);
    const std::int32_t h =
        vi != 0 ? Add32(bh, Mul32(vi, Div32(Add32(Sub32(HeightOf(r), bh), vi / 2), vi)))
                : HeightOf(r);
    switch (side) {
    case wmsz::Left:
        r.Left = Sub32(r.Right, w);
        break;
    case wmsz::Right:
        r.Right = Add32(r.Left, w);
        break;
    case wmsz::Top:
        r.Top = Sub32(r.Bottom, h);
        break;
    case wmsz::TopLeft:
        r.Left = Sub32(r.Right, w);
        r.Top = Sub32(r.Bottom, h);
        break;
    case wmsz::TopRight:
        r.Top = Sub32(r.Bottom, h);
        r.Right = Add32(r.Left, w);
        break;
    case wmsz::Bottom:
        r.Bottom = Add32(r.Top, h);
        break;
    case wmsz::BottomLeft:
        r.Bottom = Add32(r.Top, h);
        r.Left = Sub32(r.Right, w);
        break;
    case wmsz::BottomRight:
        r.Bottom = Add32(r.Top, h);
        r.Right = Add32(r.Left, w);
        break;
    default:
        break;
    }
}

void TAppBar::OnExitSizeMove() {
    const TAppBarEdge n = m_movingEdge;
    m_movingEdge = abeUnknown;
    const Rect r = m_ports.window.WindowRect();
    if (n == m_rec.Edge) {
        if (n == abeLeft || n == abeRight)
            m_rec.VertDockSize = WidthOf(r);
        else if (n == abeTop || n == abeBottom)
            m_rec.HorzDockSize = HeightOf(r);
    }
    if (n == abeFloat) {
        if (m_rec.Edge == abeFloat) {
            SetFloatRect(r);
        } else {
            std::int32_t w = WidthOf(r);
            std::int32_t h = HeightOf(r);
            // A bar that spanned the screen keeps the old floating size instead.
            const Rect work = m_ports.system.WorkArea();
            if (w >= WidthOf(work) || h >= HeightOf(work)) {
                w = Sub32(m_rec.FloatRight, m_rec.FloatLeft);
                h = Sub32(m_rec.FloatBottom, m_rec.FloatTop);
            }
            m_rec.FloatLeft = r.Left;
            m_rec.FloatTop = r.Top;
            m_rec.FloatRight = Add32(r.Left, w);
            m_rec.FloatBottom = Add32(r.Top, h);
        }
    }
    SetEdge(n);
}

void TAppBar::OnGetMinMaxInfo(MinMaxInfo& info) {
    const TAppBarEdge e = Edge();
    if (e == abeFloat) {
        info.ptMinTrackSize = Point{m_rec.MinWidth, m_rec.MinHeight};
        info.ptMaxTrackSize = Point{m_rec.MaxWidth, m_rec.MaxHeight};
        return;
    }
    info.ptMinTrackSize = Point{m_rec.MinVertDockSize, m_rec.MinHorzDockSize};
    info.ptMaxTrackSize = Point{Metric(sm::CxScreen), Metric(sm::CyScreen)};
    if (e != abeTop && e != abeBottom)
        info.ptMaxTrackSize.x = m_rec.MaxVertDockSize;
    if (e != abeLeft && e != abeRight)
        info.ptMaxTrackSize.y = m_rec.MaxHorzDockSize;
}

// ---- Display scale ---------------------------------------------------------

void TAppBar::DpiChanged(int oldDpi, int newDpi, const Rect& suggested) {
    if (m_placing)
        return; // where the bar put itself, its record's pixels hold
    for (std::int32_t* v :
         {&m_rec.HorzSizeInc, &m_rec.VertSizeInc, &m_rec.VertDockSize, &m_rec.HorzDockSize,
          &m_rec.MinWidth, &m_rec.MinHeight, &m_rec.MinVertDockSize, &m_rec.MinHorzDockSize})
        *v = ScaleBetweenDpis(*v, oldDpi, newDpi);
    if (m_movingEdge != abeUnknown) {
        // The move goes on at the new scale; its end records the place.
        m_ports.window.SetBounds(suggested.Left, suggested.Top, WidthOf(suggested),
                                 HeightOf(suggested));
        return;
    }
    if (m_rec.Edge == abeFloat) {
        SetFloatRect(suggested);
    } else {
        // The floating size, for when the bar floats again at this scale.
        const std::int32_t w = Sub32(m_rec.FloatRight, m_rec.FloatLeft);
        const std::int32_t h = Sub32(m_rec.FloatBottom, m_rec.FloatTop);
        m_rec.FloatRight = Add32(m_rec.FloatLeft, ScaleBetweenDpis(w, oldDpi, newDpi));
        m_rec.FloatBottom = Add32(m_rec.FloatTop, ScaleBetweenDpis(h, oldDpi, newDpi));
    }
    ReapplyEdge();
}

void TAppBar::ShellRestarted() {
    AppBarMessage(abm::New, kNoEdge, 0, nullptr);
    ReapplyEdge();
}

// ---- Window lifecycle and messages -----------------------------------------

void TAppBar::OnCreate() {
    m_autoHideTimer = m_ports.window.CreateTimer(m_rec.SlideTime, [this] { AutoHideTimerTick(); });
    m_autoHideTimer->SetEnabled(true);
    // The window keeps the bounds it was created with: they become the floating
    // rectangle, so the first placement never asks for a negative size.
    const Rect bounds = m_ports.window.WindowRect();
    SetFloatRect(bounds);
    AppBarMessage(abm::New, kNoEdge, 0, nullptr);
    ReapplyEdge();
    m_ports.window.PostMessage(wm::EnterSizeMove, 0, 0);
    m_ports.window.PostMessage(wm::ExitSizeMove, 0, 0);
    m_ports.window.DeleteSystemMenuItem(sc::Restore);
    m_ports.window.DeleteSystemMenuItem(sc::Minimize);
    m_ports.window.DeleteSystemMenuItem(sc::Maximize);
}

void TAppBar::OnDestroy() {
    if (m_autoHideTimer) {
        m_autoHideTimer->SetEnabled(false);
        m_autoHideTimer.reset();
    }
    SetEdge(abeUnknown);
}

void TAppBar::OnActivate(unsigned state) {
    if (state == wa::Inactive)
        ShowAutoHideBar(false);
    AppBarMessage(abm::Activate, kNoEdge, 0, nullptr);
}

void TAppBar::OnWindowPosChanged() {
    AppBarMessage(abm::WindowPosChanged, kNoEdge, 0, nullptr);
}

void TAppBar::OnNcMouseMove() {
    ShowAutoHideBar(true);
}

void TAppBar::OnAppBarCallback(std::uintptr_t wParam, std::intptr_t lParam) {
    switch (wParam) {
    case abn::PosChanged:
        ShellPosChanged();
        break;
    case abn::FullScreenApp:
        FullScreenAppChanged(lParam != 0);
        break;
    case abn::WindowArrange:
        ShellWindowArrange(lParam != 0);
        break;
    default: // ABN_STATECHANGE and unknown codes
        break;
    }
}

bool TAppBar::HandleMessage(WindowMessage& m) {
    IAppBarWindow& window = m_ports.window;
    switch (m.msg) {
    case wm::Create:
        m.result = window.DefaultHandling(m);
        OnCreate();
        return true;
    case wm::Destroy:
        OnDestroy();
        m.result = window.DefaultHandling(m);
        return true;
    case wm::Activate:
        m.result = window.DefaultHandling(m);
        OnActivate(ActivationState(m));
        return true;
    case wm::GetMinMaxInfo:
        OnGetMinMaxInfo(*reinterpret_cast<MinMaxInfo*>(m.lParam));
        return true;
    case wm::WindowPosChanged:
        m.result = window.DefaultHandling(m);
        OnWindowPosChanged();
        return true;
    case wm::NcHitTest: {
        const auto defaultHit = static_cast<int>(window.DefaultHandling(m));
        const Point at = PackedPoint(m.lParam);
        m.result = OnNcHitTest(at.x, at.y, defaultHit);
        return true;
    }
    case wm::NcMouseMove:
        OnNcMouseMove();
        m.result = window.DefaultHandling(m);
        return true;
    case wm::Sizing:
        OnSizing(static_cast<int>(m.wParam), *reinterpret_cast<Rect*>(m.lParam));
        return true;
    case wm::Moving:
        OnMoving(*reinterpret_cast<Rect*>(m.lParam));
        return true;
    case wm::EnterSizeMove:
        OnEnterSizeMove();
        return true;
    case wm::ExitSizeMove:
        OnExitSizeMove();
        return true;
    case wm::AppBarCallback:
        OnAppBarCallback(m.wParam, m.lParam);
        return true;
    default:
        return false;
    }
}
