// The main window's list: the model behind the virtual list view, its menu,
// short-cut keys, the clipboard and the start of a drag.
#include "UfrmMain.h"

#include "Clipboard.h"
#include "InfoFile.h"
#include "UfrmMainFill.h"

void TfrmMain::PMInfoPopup() {
    const InfoMenuEnabling e = ::PMInfoPopup(*this);
    PMInfo.SetEnabled(PMInfo_Clip, e.clip);
    PMInfo.SetEnabled(PMInfo_Modify, e.modify);
    PMInfo.SetEnabled(PMInfo_Ins, e.ins);
    PMInfo.SetEnabled(PMInfo_Del, e.del);
    PMInfo.SetEnabled(PMInfo_Save, e.save);
    PMInfo.SetEnabled(PMInfo_Load, e.load);
    PMInfo.SetEnabled(PMInfo_Help, e.help);
}

void TfrmMain::PMInfo_ClipClick() {
    ::PMInfo_ClipClick(FInfo, *this, *this);
}
void TfrmMain::PMInfo_ModifyClick() {
    if (SettleEditBefore(InfoMenuItem::Modify))
        ::PMInfo_ModifyClick(*this);
}
void TfrmMain::InfoListDblClick() {
    ::InfoListDblClick(FInfo, *this, *this);
}

void TfrmMain::PMInfo_InsClick() {
    if (SettleEditBefore(InfoMenuItem::Ins))
        ::PMInfo_InsClick(FDoc, *this, NewEntryBytes());
}

void TfrmMain::PMInfo_DelClick() {
    if (SettleEditBefore(InfoMenuItem::Del))
        ::PMInfo_DelClick(FDoc, *this);
}

void TfrmMain::PMInfo_SaveClick() {
    if (!SettleEditBefore(InfoMenuItem::Save))
        return;
    SaveList(SaveMoment::Command);
}

SaveOutcome TfrmMain::SaveList(SaveMoment moment) {
    // What changed outside is merged first; the list then shows it too.
    OutsideResult outside;
    FDocumentBusy = true;
    SaveOutcome outcome;
    try {
        outcome = FDoc.Save(
            moment, [this](const ReplaceQuestion& q) { return AskReplace(q); }, &outside);
    } catch (...) {
        FDocumentBusy = false;
        TakeOutsideResult(outside);
        throw;
    }
    FDocumentBusy = false;
    if (moment != SaveMoment::SessionEnd)
        TakeOutsideResult(outside);
    return outcome;
}

void TfrmMain::PMInfo_LoadClick() {
    if (!SettleEditBefore(InfoMenuItem::Load))
        return;
    // Over unsaved changes too: the reload is a step that Ctrl+Z takes back.
    try {
        FDoc.Load();
    } catch (...) {
        ClearSelection();
        ListChanged(FInfo.Count());
        throw;
    }
    ClearSelection();
    ListChanged(FInfo.Count());
}

void TfrmMain::InfoListMouseDown(const MouseEvent& e) {
    if (e.button != MouseButton::Left || !FDragInterface)
        return;
    DWORD effect = 0;
    // Copy and move are offered; whatever the target does, the list stays
    // (a drop on the list itself moves the entries there).
    if (FFill)
        FFill->OwnDragStarting();
    FDragInterface->StartDrag(DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    if (FFill)
        FFill->OwnDragEnded();
}

bool TfrmMain::ListNeedsWriting() const {
    return FDoc.NeedsWriting();
}

bool TfrmMain::InfoListHasFocus() const {
    HWND focus = GetFocus();
    return focus != nullptr && InfoList.OwnsWindow(focus);
}

// The list menu's short-cut keys act while the focus is in the list, its
// in-place edit included; a key of a disabled item is taken and does nothing.
bool TfrmMain::ShortcutKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    if (!InfoListHasFocus())
        return false;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (alt || shift)
        return false;
    const auto item = InfoMenuItemForKey(static_cast<unsigned>(msg.wParam), ctrl);
    if (!item)
        return false;
    struct Binding {
        UINT id;
        void (TfrmMain::*command)();
    };
    const Binding b = [&]() -> Binding {
        switch (*item) {
        case InfoMenuItem::Clip:
            return {PMInfo_Clip, &TfrmMain::PMInfo_ClipClick};
        case InfoMenuItem::Modify:
            return {PMInfo_Modify, &TfrmMain::PMInfo_ModifyClick};
        case InfoMenuItem::Ins:
            return {PMInfo_Ins, &TfrmMain::PMInfo_InsClick};
        case InfoMenuItem::Del:
            return {PMInfo_Del, &TfrmMain::PMInfo_DelClick};
        case InfoMenuItem::Save:
            return {PMInfo_Save, &TfrmMain::PMInfo_SaveClick};
        case InfoMenuItem::Load:
            return {PMInfo_Load, &TfrmMain::PMInfo_LoadClick};
        case InfoMenuItem::Help:
            break;
        }
        return {PMInfo_Help, &TfrmMain::OpenHelp};
    }();
    PMInfoPopup();
    if (PMInfo.Enabled(b.id)) {
        try {
            (this->*b.command)();
        } catch (const std::exception& e) {
            FApp.ReportError(e.what());
        }
    }
    return true;
}

std::size_t TfrmMain::SelectionCount() const {
    return static_cast<std::size_t>(InfoList.SelectedCount());
}

std::optional<std::size_t> TfrmMain::FirstSelected() const {
    const int first = InfoList.FirstSelected();
    if (first < 0)
        return std::nullopt;
    return static_cast<std::size_t>(first);
}

std::vector<std::size_t> TfrmMain::SelectedPositions() const {
    const std::vector<int> rows = InfoList.SelectedRows();
    return {rows.begin(), rows.end()};
}

void TfrmMain::StartEdit(std::size_t position) {
    InfoList.StartEdit(static_cast<int>(position));
}
void TfrmMain::ClearSelection() {
    InfoList.ClearSelection();
}

void TfrmMain::ListChanged(std::size_t count) {
    InfoList.SetItemCount(static_cast<int>(count));
    InfoList.RefreshItems();
}

void TfrmMain::SetAnsiText(std::string_view ansiText) {
    SetClipboardAnsiText(form.Handle(), std::string(ansiText));
}

std::optional<std::string> TfrmMain::FirstSelectedEntry() {
    const int first = InfoList.FirstSelected();
    if (first < 0 || static_cast<std::size_t>(first) >= FInfo.Count())
        return std::nullopt;
    return std::string(FInfo.Text(static_cast<std::size_t>(first)));
}
