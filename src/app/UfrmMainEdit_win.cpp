// The main window's in-place edit of an entry: it belongs to the entry it was
// opened on, is held to a line of info.txt in the code page while it is
// typed, keeps nothing the code page cannot hold, and is settled before each
// list command and before the program closes.
#include "UfrmMain.h"

#include "AppSettings.h"
#include "MessageBoxes.h"
#include "Text.h"

namespace {

// The window system's UTF-16 as the core's.
std::u16string_view Utf16(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::string Utf8(std::u16string_view text) {
    return WideToUtf8(
        std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
}

} // namespace

void TfrmMain::BindInfoListEdit() {
    InfoList.onBeginEdit = [this](int i) {
        FEditedEntry.reset();
        FEditShown.clear();
        if (i < 0 || static_cast<std::size_t>(i) >= FInfo.Count())
            return;
        FEditedEntry = static_cast<std::size_t>(i);
        // As the list shows it, and so as the field opens with it.
        FEditShown = AnsiToWide(FInfo.Text(*FEditedEntry));
    };
    InfoList.editRules.fit = [this](std::wstring_view kept, std::wstring_view inserted) {
        return FittingUnits(FCodePage, Utf16(kept), Utf16(inserted));
    };
    InfoList.editRules.paste = [this](const std::wstring& text) {
        return EditKeeps(text, UnkeptTextSource::Paste);
    };
    InfoList.editRules.accepting = [this](const std::wstring& text) {
        return EditKeeps(text, UnkeptTextSource::Edit);
    };
    InfoList.onEndEdit = [this](int, const std::wstring& text) { return InfoListEditEnded(text); };
}

// True when the code page holds every character of `text`; otherwise the
// user is told which it cannot, in the interface language, and the edit
// stays open with what it holds.
bool TfrmMain::EditKeeps(const std::wstring& text, UnkeptTextSource source) {
    if (source == UnkeptTextSource::Edit && text == FEditShown)
        return true; // unchanged: the entry keeps its bytes
    const std::u16string unkept = UnkeptCharacters(FCodePage, Utf16(text));
    if (unkept.empty())
        return true;
    const std::string notice = UnkeptCharactersNotice(LangugeIndex(), source, Utf8(unkept));
    InfoList.ShowEditNotice(
        [this, notice] { ShowWarningBox(form.Handle(), FApp.Title(), notice); });
    return false;
}

bool TfrmMain::InfoListEditEnded(const std::wstring& text) {
    // Written into the entry the edit was opened on, or nowhere.
    const auto entry = std::exchange(FEditedEntry, std::nullopt);
    return entry && ::InfoListEdited(FDoc, *entry, Utf16(text), Utf16(FEditShown), FCodePage) ==
                        EditEnd::Accepted;
}

// Before a command of the list: true when the command is to run.
bool TfrmMain::SettleEditBefore(InfoMenuItem item) {
    if (!FEditedEntry || !InfoList.Editing())
        return true;
    switch (OpenEditBefore(item, *FEditedEntry, *this)) {
    case OpenEdit::Keep:
        // F2 on the entry being edited: that edit is what it asks for.
        return item != InfoMenuItem::Modify;
    case OpenEdit::Accept:
        return InfoList.AcceptEdit();
    case OpenEdit::Discard:
        FEditedEntry.reset();
        InfoList.CancelEdit();
        return true;
    }
    return true;
}

// Closing takes the open edit first, as moving the focus away does; false
// when it cannot (the user is told why) and the program stays.
bool TfrmMain::AcceptEditBeforeClose() {
    return InfoList.AcceptEdit();
}

std::string TfrmMain::NewEntryBytes() const {
    return NewEntryText(FCodePage, Utf16(Utf8ToWide(AppSettings::NewEntryText)),
                        AppSettings::NewEntryPlainText);
}
