#pragma once
// Filling and tending the main window's list: lines pasted or dropped as
// entries, the list's own entries dragged into a new place, the selected
// entries moved with Alt+Up and Alt+Down, and the find field (Ctrl+F, F3).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "InfoListFill.h"
#include "InfoListSearch.h"
#include "Label.h"
#include "LineEdit.h"
#include "Timer.h"
#include "dd_drop.h"

class TfrmMain;

class TMainListFill final : private IListDropSink {
public:
    explicit TMainListFill(TfrmMain& main);
    ~TMainListFill();
    TMainListFill(const TMainListFill&) = delete;
    TMainListFill& operator=(const TMainListFill&) = delete;

    // A key pressed in the list or the find field; true when taken.
    bool Key(const MSG& msg);
    // The drag of the list's own entries begins and ends (it runs between).
    void OwnDragStarting();
    void OwnDragEnded();
    // The find field's caption in the interface language.
    void ApplyLanguage();

private:
    // IListDropSink
    void DragAt(POINTL screen) override;
    void DragGone() override;
    bool OwnDrag() override { return FOwnDrag; }
    bool DropOwn(POINTL screen) override;
    void DropText(std::u16string_view text, POINTL screen) override;
    void DropAnsiText(std::string_view text, POINTL screen) override;

    void RegisterDropTarget();
    void Paste();
    // Text from the clipboard or a drop, as entries before `position`.
    void InsertText(std::u16string_view text, std::size_t position);
    void InsertBytes(std::string_view bytes, std::size_t position);
    void Change(const InfoPatch& patch);
    void MoveStep(bool up);
    void MoveSelected(std::size_t destination);
    void SelectBlock(std::size_t first, std::size_t count, bool showLast = false);
    // The gap between rows nearest to a screen point: before row n, or the count.
    std::size_t GapAt(POINTL screen) const;
    void ScrollNearEdge(POINTL screen);
    void ShowMark(std::optional<std::size_t> gap);
    void PaintMark(HDC dc);
    void Notify(std::string text);

    void OpenFind();
    void CloseFind();
    void PlaceFind();
    void FindChanged();
    void FindFrom(std::size_t start, SearchDirection direction);
    void FindAgain(SearchDirection direction);
    bool FindFieldKeyUp(UINT virtualKey);
    bool ListFocused() const;
    bool FindFocused() const;

    TfrmMain& FMain;
    // The panel's own layout, run before the find field is placed again.
    std::function<void()> FPanelLayout;
    CodePageLayout FLayout;
    TWinDropPlatform FDropPlatform;
    TComPtr<TListDropTarget> FDropTarget;
    std::unique_ptr<TDropTargetRegistration> FDropRegistration;
    // Registers the drop target once the window has shown: OLE is no part of the start.
    Timer FRegisterTimer;
    // A notice shown after the message that caused it (a drop ends first).
    Timer FNoticeTimer;
    std::string FNotice;
    bool FOwnDrag = false;
    bool FOwnDragMoved = false;
    POINT FOwnDragStart{};
    std::optional<std::size_t> FMark;

    std::unique_ptr<Label> FFindCaption;
    std::unique_ptr<LineEdit> FFindField;
    // The text last searched for, bytes of the code page: F3 finds it again.
    std::string FFindText;
    bool FFindEnterDown = false;
};
