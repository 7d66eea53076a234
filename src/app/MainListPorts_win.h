#pragma once
// What the list's commands and its drag take from the window system, as
// small objects of the main window rather than interfaces of the window itself.

#include <optional>
#include <string>
#include <string_view>

#include "Clipboard.h"
#include "Form.h"
#include "InfoList.h"
#include "InfoListCommands.h"
#include "ListView.h"
#include "dd.h"

// The clipboard, opened for the form.
class FormClipboard final : public IClipboard {
public:
    explicit FormClipboard(Form& owner) : owner_(owner) {}
    void SetAnsiText(std::string_view ansiText) override {
        SetClipboardAnsiText(owner_.Handle(), std::string(ansiText));
    }

private:
    Form& owner_;
};

// The entry a drag carries: the list view's first selected row, as the list holds it.
class SelectedEntrySource final : public IDragEntrySource {
public:
    SelectedEntrySource(const ListView& view, const InfoList& list) : view_(view), list_(list) {}
    std::optional<std::string> FirstSelectedEntry() override {
        const int first = view_.FirstSelected();
        if (first < 0 || static_cast<std::size_t>(first) >= list_.Count())
            return std::nullopt;
        return std::string(list_.Text(static_cast<std::size_t>(first)));
    }

private:
    const ListView& view_;
    const InfoList& list_;
};
