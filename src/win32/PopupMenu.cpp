#include "PopupMenu.h"

#include <algorithm>
#include <stdexcept>

#include "Graphics.h"
#include "Text.h"

PopupMenu::PopupMenu() : menu_(CreatePopupMenu()) {
    if (!menu_)
        throw std::runtime_error("Failed to create a menu");
}

UINT PopupMenu::AddItem(const std::string& caption, std::function<void()> onClick, UINT id) {
    if (id == 0)
        id = nextId_;
    nextId_ = std::max(nextId_, id + 1);
    items_.push_back(Item{id, caption, {}, {}, std::move(onClick)});
    AppendMenuW(menu_.get(), MF_STRING, id, Utf8ToWide(caption).c_str());
    return id;
}

void PopupMenu::AddSeparator() {
    AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr);
}

PopupMenu::Item& PopupMenu::Find(UINT id) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [id](const Item& i) { return i.id == id; });
    if (it == items_.end())
        throw std::out_of_range("No such menu item");
    return *it;
}

const PopupMenu::Item& PopupMenu::Find(UINT id) const {
    return const_cast<PopupMenu*>(this)->Find(id);
}

void PopupMenu::ApplyText(const Item& item) {
    std::wstring text = Utf8ToWide(item.caption);
    if (!item.shortcut.empty())
        text += L"\t" + Utf8ToWide(item.shortcut);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STRING;
    mi.dwTypeData = text.data();
    SetMenuItemInfoW(menu_.get(), item.id, FALSE, &mi);
}

void PopupMenu::SetCaption(UINT id, const std::string& caption) {
    Item& item = Find(id);
    item.caption = caption;
    ApplyText(item);
}

std::string PopupMenu::Caption(UINT id) const {
    return Find(id).caption;
}

void PopupMenu::SetShortcutText(UINT id, const std::string& text) {
    Item& item = Find(id);
    item.shortcut = text;
    ApplyText(item);
}

void PopupMenu::SetEnabled(UINT id, bool enabled) {
    Find(id);
    EnableMenuItem(menu_.get(), id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    if (id == default_)
        ApplyDefault();
}

bool PopupMenu::Enabled(UINT id) const {
    return (GetMenuState(menu_.get(), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

void PopupMenu::SetChecked(UINT id, bool checked) {
    Find(id);
    CheckMenuItem(menu_.get(), id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void PopupMenu::SetDefault(UINT id) {
    default_ = id;
    ApplyDefault();
}

void PopupMenu::ApplyDefault() {
    // Wine draws a disabled default item in the enabled colour, and Windows
    // draws it bold: either way it would look like the menu's action.
    const bool shown = default_ != 0 && Enabled(default_);
    SetMenuDefaultItem(menu_.get(), shown ? default_ : static_cast<UINT>(-1), FALSE);
}

void PopupMenu::SetBitmap(UINT id, UniqueBitmap bitmap) {
    Item& item = Find(id);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof mi;
    // The menu asks its owner to draw the picture; the item's data is the
    // bitmap to draw.
    mi.fMask = MIIM_BITMAP | MIIM_DATA;
    mi.hbmpItem = bitmap ? HBMMENU_CALLBACK : nullptr;
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(bitmap.get());
    SetMenuItemInfoW(menu_.get(), id, FALSE, &mi);
    item.bitmap = std::move(bitmap); // the old one after the menu has let go of it
}

bool PopupMenu::HandlePictureMessage(UINT msg, LPARAM lParam, LRESULT& result) {
    if (msg == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (m->CtlType != ODT_MENU || !m->itemData)
            return false;
        const Point size = BitmapSize(reinterpret_cast<HBITMAP>(m->itemData));
        m->itemWidth = static_cast<UINT>(size.x);
        m->itemHeight = static_cast<UINT>(size.y);
        result = TRUE;
        return true;
    }
    if (msg == WM_DRAWITEM) {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (d->CtlType != ODT_MENU || !d->itemData)
            return false;
        const auto bitmap = reinterpret_cast<HBITMAP>(d->itemData);
        const Point size = BitmapSize(bitmap);
        const RECT& r = d->rcItem;
        const int x = r.left + (r.right - r.left - size.x) / 2;
        const int y = r.top + (r.bottom - r.top - size.y) / 2;
        const bool greyed = (d->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
        DrawPicture(d->hDC, bitmap, RECT{x, y, x + size.x, y + size.y}, greyed ? 96 : 255);
        result = TRUE;
        return true;
    }
    return false;
}

void PopupMenu::SetPictureId(UINT id, int pictureId) {
    Find(id).pictureId = pictureId;
}

void PopupMenu::LoadPictures(const std::function<UniqueBitmap(int pictureId)>& load) {
    for (const Item& item : items_)
        if (item.pictureId != 0)
            SetBitmap(item.id, load(item.pictureId));
}

void PopupMenu::SetOnClick(UINT id, std::function<void()> onClick) {
    Find(id).onClick = std::move(onClick);
}

UINT PopupMenu::Track(HWND owner, Point screen) {
    // The owner hears of the menu loop (WM_ENTERMENULOOP, WM_EXITMENULOOP), so
    // that it can keep its hints off the open menu; the choice is returned.
    return static_cast<UINT>(
        TrackPopupMenu(menu_.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                       screen.x, screen.y, 0, owner, nullptr));
}

void PopupMenu::Popup(HWND owner, Point screen) {
    const UINT id = Track(owner, screen);
    if (!id)
        return;
    // A copy: the handler may change the menu.
    auto onClick = Find(id).onClick;
    if (onClick)
        onClick();
}

void PopupMenu::PopupFromTray(HWND owner, Point screen) {
    SetForegroundWindow(owner);
    const UINT id = Track(owner, screen);
    PostMessageW(owner, WM_NULL, 0, 0);
    if (!id)
        return;
    auto onClick = Find(id).onClick;
    if (onClick)
        onClick();
}
