#include "PopupMenu.h"

#include <algorithm>
#include <stdexcept>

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
    mi.fMask = MIIM_BITMAP;
    mi.hbmpItem = bitmap.get();
    SetMenuItemInfoW(menu_.get(), id, FALSE, &mi);
    item.bitmap = std::move(bitmap); // the old one after the menu has let go of it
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
    return static_cast<UINT>(TrackPopupMenu(
        menu_.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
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
