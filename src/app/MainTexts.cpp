#include "MainTexts.h"

#include "AppSettings.h"

namespace {

using C = LangControl;
using P = LangProperty;

constexpr std::array<LanguageRow, 23> kRows{{
    {C::MainWindow, P::FontName, {"宋体", "Arial"}},
    {C::MainWindow, P::Caption, {"Pellumo1.4", "Kestrova1.4"}},
    {C::InfoList, P::FontName, {"Arial", "Arial"}},
    {C::InfoList, P::ColumnCaption, {"内容", "Content"}},
    {C::imgMenu, P::Hint, {"[选项]", "[Option]"}},
    {C::imgHelp, P::Hint, {"[帮助]", "[Help]"}},
    {C::miAlwaysOnTop, P::Caption, {"位于最前端", "Always on &top"}},
    {C::miAbout, P::Caption, {"关于...", "&About..."}},
    {C::miExit, P::Caption, {"退出", "&Quit"}},
    {C::miHelp, P::Caption, {"帮助", "&Help"}},
    // Names the other language; the design caption "Show in &English" is
    // not restored by the Chinese column.
    {C::miLanguge, P::Caption, {"Show in English", "简体中文显示"}},
    {C::PMT_About, P::Caption, {"关于...", "&About..."}},
    {C::PMT_Help, P::Caption, {"帮助", "&Help"}},
    {C::PMT_Quit, P::Caption, {"退出", "&Quit"}},
    {C::PMT_Show, P::Caption, {"显示", "&Show"}},
    {C::PMT_Languge, P::Caption, {"Show in English", "简体中文显示"}},
    {C::PMInfo_Ins, P::Caption, {"添加信息", "Insert information"}},
    {C::PMInfo_Del, P::Caption, {"删除信息", "Delete information"}},
    {C::PMInfo_Save, P::Caption, {"保存到文件", "Save to file"}},
    {C::PMInfo_Load, P::Caption, {"从文件读取", "Load from file"}},
    {C::PMInfo_Help, P::Caption, {"帮助", "Help"}},
    {C::PMInfo_Modify, P::Caption, {"修改信息内容", "Edit information"}},
    {C::PMInfo_Clip, P::Caption, {"拷贝到剪贴板", "Copy to clipboard"}},
}};

constexpr std::array<AboutTexts, 2> kAbout{{
    {AppSettings::CopyrightChinese, "关于...", AboutNameLabel::p1, AppSettings::CreditChinese},
    {AppSettings::CopyrightEnglish, "About...", AboutNameLabel::p2, AppSettings::CreditEnglish},
}};

bool IsKnownLanguage(int languageIndex) {
    return languageIndex == 0 || languageIndex == 1;
}

void WriteRow(const LanguageRow& row, std::string_view text, ILanguageTarget& target) {
    switch (row.property) {
    case LangProperty::FontName:
        target.SetFontName(row.control, text);
        break;
    case LangProperty::Caption:
        target.SetCaption(row.control, text);
        break;
    case LangProperty::ColumnCaption:
        target.SetColumnCaption(text);
        break;
    case LangProperty::Hint:
        target.SetHint(row.control, text);
        break;
    }
}

// [0] Chinese, [1] English: the characters' line, then what happens now.
struct UnkeptNotice {
    std::array<std::string_view, 2> lead;
    std::array<std::string_view, 2> tail;
};

constexpr UnkeptNotice kUnkeptEdit{
    {"这些字符无法在本系统上保存到列表中：",
     "These characters cannot be kept in the list on this system: "},
    {"\n\n请修改后按 Enter 确认，或按 Esc 取消修改。",
     "\n\nChange them and press Enter, or press Escape to cancel the edit."},
};
constexpr UnkeptNotice kUnkeptPaste{
    {"粘贴的文字中有无法在本系统上保存到列表中的字符：",
     "The pasted text holds characters that cannot be kept in the list on this system: "},
    {"\n\n没有粘贴任何内容。", "\n\nNothing was pasted."},
};

} // namespace

std::span<const LanguageRow> LanguageRows() {
    return kRows;
}

std::string_view DesignText(const LanguageRow& row) {
    if (row.control == LangControl::miLanguge && row.property == LangProperty::Caption) {
        return "Show in &English";
    }
    return row.text[0];
}

void ApplyDesignTexts(ILanguageTarget& target) {
    for (const LanguageRow& row : kRows)
        WriteRow(row, DesignText(row), target);
}

void ApplyLanguage(int languageIndex, ILanguageTarget& target) {
    if (!IsKnownLanguage(languageIndex)) {
        return;
    }
    for (const LanguageRow& row : kRows)
        WriteRow(row, row.text[static_cast<std::size_t>(languageIndex)], target);
}

const AboutTexts& AboutDesignTexts() {
    return kAbout[0];
}

const AboutTexts* AboutTextsFor(int languageIndex) {
    if (!IsKnownLanguage(languageIndex)) {
        return nullptr;
    }
    return &kAbout[static_cast<std::size_t>(languageIndex)];
}

void ApplyAboutTexts(int languageIndex, IAboutTarget& target) {
    const AboutTexts* texts = AboutTextsFor(languageIndex);
    if (texts == nullptr) {
        return;
    }
    target.SetButtonCaption(texts->buttonCaption);
    target.SetTitle(texts->title);
    target.BringToFront(texts->frontLabel);
    target.SetPanelHint(texts->panelHint);
}

std::string UnkeptCharactersNotice(int languageIndex, UnkeptTextSource source,
                                   std::string_view characters) {
    const UnkeptNotice& notice = source == UnkeptTextSource::Paste ? kUnkeptPaste : kUnkeptEdit;
    const std::size_t language = languageIndex == 1 ? 1 : 0;
    std::string text(notice.lead[language]);
    text += characters;
    text += notice.tail[language];
    return text;
}
