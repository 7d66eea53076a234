#pragma once
// A popup menu: items with UTF-8 captions, check marks, a default (bold) item,
// 16x16 pictures and short-cut texts shown right-aligned, and separators.
// Item ids are the command numbers that TrackPopupMenu returns.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Handles.h"

class PopupMenu {
public:
    PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Appends an item and returns its id: `id` when it is not 0, else the
    // next number after the ids so far.
    UINT AddItem(const std::string& caption, std::function<void()> onClick = {}, UINT id = 0);
    void AddSeparator();

    void SetCaption(UINT id, const std::string& caption);
    // Shown after a tab, right-aligned, e.g. "Ctrl+C".
    void SetShortcutText(UINT id, const std::string& text);
    void SetEnabled(UINT id, bool enabled);
    bool Enabled(UINT id) const;
    void SetChecked(UINT id, bool checked);
    // The default item, drawn in bold; 0 for none. It is the default only
    // while it is enabled: a disabled item must not stand out as the action.
    void SetDefault(UINT id);
    // The item's picture, drawn by us with its transparency over the item's
    // own background (plain, highlighted or themed), as a menu ignores
    // alpha on some systems; greyed with the item.
    void SetBitmap(UINT id, UniqueBitmap bitmap);
    // The item's picture by a number of the caller's (a resource id), loaded
    // by LoadPictures, again whenever the display scale changes.
    void SetPictureId(UINT id, int pictureId);
    void LoadPictures(const std::function<UniqueBitmap(int pictureId)>& load);
    void SetOnClick(UINT id, std::function<void()> onClick);

    // Opens the menu at the screen point (left-aligned there) and returns when
    // it closes: the chosen id, 0 when none was chosen.
    UINT Track(HWND owner, Point screen);
    // Track, then runs the chosen item's handler.
    void Popup(HWND owner, Point screen);
    // Popup for the notification area's icon: the owner comes to the
    // foreground first, so that the menu closes when the user clicks
    // elsewhere, and a harmless message follows, so that it closes at once.
    void PopupFromTray(HWND owner, Point screen);

    HMENU Handle() const { return menu_.get(); }
    // The owner window's part in drawing the pictures: answers WM_MEASUREITEM
    // and WM_DRAWITEM for a menu item's picture; false for any other message.
    static bool HandlePictureMessage(UINT msg, LPARAM lParam, LRESULT& result);
    std::string Caption(UINT id) const;

private:
    struct Item {
        UINT id;
        std::string caption;
        std::string shortcut;
        UniqueBitmap bitmap;
        std::function<void()> onClick;
        int pictureId = 0;
    };
    Item& Find(UINT id);
    const Item& Find(UINT id) const;
    void ApplyText(const Item& item);
    void ApplyDefault();

    UniqueMenu menu_;
    std::vector<Item> items_;
    UINT nextId_ = 1;
    UINT default_ = 0;
};
