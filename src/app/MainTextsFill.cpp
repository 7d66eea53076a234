#include "MainTextsFill.h"

#include "InfoList.h"

namespace {

std::size_t Language(int languageIndex) {
    return languageIndex == 1 ? 1 : 0;
}

} // namespace

std::string FilledNotice(int languageIndex, std::size_t linesCut, std::size_t controlsDropped) {
    const bool english = Language(languageIndex) == 1;
    const std::string limit = std::to_string(kMaxEntryBytes);
    std::string text;
    if (linesCut != 0) {
        const std::string n = std::to_string(linesCut);
        text += english
                    ? n + (linesCut == 1 ? " line was" : " lines were") + " longer than " + limit +
                          " bytes, what an entry holds, and " + (linesCut == 1 ? "was" : "were") +
                          " cut after the last whole character that fits."
                    : "有 " + n + " 行超过一条信息可保存的 " + limit +
                          " 字节，已在能容纳的最后一个完整字符处截断。";
    }
    if (controlsDropped != 0) {
        if (!text.empty())
            text += "\n\n";
        const std::string n = std::to_string(controlsDropped);
        text += english ? n + " control character" + (controlsDropped == 1 ? "" : "s") +
                              " (NUL or 1A) that the list file cannot keep " +
                              (controlsDropped == 1 ? "was" : "were") + " left out."
                        : "已去掉 " + n + " 个列表文件无法保存的控制字符（NUL 或 1A）。";
    }
    return text;
}

std::string_view EditPasteOneLineNotice(int languageIndex) {
    return Language(languageIndex) == 1
               ? "An entry holds one line: only the first line of the clipboard was pasted.\n\n"
                 "To add each line as an entry of its own, press Escape and then Ctrl+V in "
                 "the list."
               : "一条信息只能有一行：只粘贴了剪贴板中的第一行。\n\n"
                 "要把每一行分别添加为一条信息，请按 Esc，然后在列表中按 Ctrl+V。";
}

std::string_view FindCaption(int languageIndex) {
    return Language(languageIndex) == 1 ? "Find:" : "查找：";
}
