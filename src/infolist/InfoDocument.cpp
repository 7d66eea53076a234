#include "InfoDocument.h"

#include <stdexcept>
#include <utility>

#include "InfoFileFormat.h"

namespace {

// The looks of one save as one result: the changes one after the other, the
// notice's count of both; else the latest look that found anything.
OutsideResult JoinedResults(OutsideResult first, OutsideResult then) {
    const auto changed = [](const OutsideResult& r) {
        return r.kind == OutsideChange::Reloaded || r.kind == OutsideChange::Merged;
    };
    if (!changed(first)) {
        return then.kind == OutsideChange::None ? first : then;
    }
    if (!changed(then)) {
        return first;
    }
    OutsideResult joined;
    joined.kind = first.kind == OutsideChange::Merged || then.kind == OutsideChange::Merged
                      ? OutsideChange::Merged
                      : OutsideChange::Reloaded;
    joined.change = ChainedChanges(first.change, then.change);
    joined.fromBoth = first.fromBoth + then.fromBoth;
    return joined;
}

} // namespace

InfoDocument::InfoDocument(IInfoFileSystem& files, std::filesystem::path exeFolder,
                           std::size_t historyBytes)
    : files_(files), exeFolder_(std::move(exeFolder)), path_(InfoFilePath(exeFolder_)),
      historyBound_(historyBytes) {}

std::size_t InfoDocument::Step::Bytes() const noexcept {
    return removed.Bytes() + inserted.Bytes() +
           (removed.Count() + inserted.Count()) * sizeof(std::size_t) +
           splices.size() * sizeof(InfoSplice) + sizeof(Step);
}

InfoChange InfoDocument::Insert(std::size_t position, std::string_view text) {
    InfoList one;
    one.Append(text);
    return Insert(position, one);
}

InfoChange InfoDocument::Insert(std::size_t position, const InfoList& entries) {
    if (position > list_.Count()) {
        throw std::out_of_range("insert position past the end of the list");
    }
    InfoPatch patch;
    patch.Add(position, 0, entries, 0, entries.Count());
    return Apply(patch);
}

InfoChange InfoDocument::SetText(std::size_t position, std::string_view text) {
    if (list_.Text(position) == text) {
        return {};
    }
    InfoList one;
    one.Append(text);
    InfoPatch patch;
    patch.Add(position, 1, one, 0, 1);
    return Apply(patch);
}

InfoChange InfoDocument::Delete(std::span<const std::size_t> ascendingPositions) {
    InfoPatch patch;
    const InfoList none;
    for (std::size_t i = 0; i < ascendingPositions.size(); ++i) {
        if (ascendingPositions[i] >= list_.Count() ||
            (i > 0 && ascendingPositions[i] <= ascendingPositions[i - 1])) {
            throw std::out_of_range(
                "positions to delete must be in the list, ascending and distinct");
        }
        patch.Add(ascendingPositions[i], 1, none, 0, 0);
    }
    return Apply(patch);
}

InfoChange InfoDocument::MoveBlock(std::size_t first, std::size_t count, std::size_t to) {
    const std::size_t size = list_.Count();
    if (first > size || count > size - first || to > size - count) {
        throw std::out_of_range("block to move out of range");
    }
    InfoPatch patch;
    const InfoList none;
    if (to < first) {
        patch.Add(to, 0, list_, first, count);
        patch.Add(first, count, none, 0, 0);
    } else if (to > first) {
        patch.Add(first, count, none, 0, 0);
        patch.Add(to + count, 0, list_, first, count);
    }
    return Apply(patch);
}

InfoChange InfoDocument::Apply(const InfoPatch& patch) {
    std::size_t previousEnd = 0;
    for (const InfoSplice& s : patch.splices) {
        if (s.at < previousEnd || s.at > list_.Count() || s.removed > list_.Count() - s.at) {
            throw std::out_of_range("patch does not fit the list");
        }
        previousEnd = s.at + s.removed;
    }
    return Record(patch);
}

InfoList InfoDocument::TakeSpare() noexcept {
    InfoList list;
    list.Swap(spare_);
    list.Clear();
    return list;
}

void InfoDocument::KeepSpare(InfoList& list) noexcept {
    // The larger storage stays.
    if (list.Capacity() > spare_.Capacity()) {
        spare_.Swap(list);
    }
    list.Clear();
}

void InfoDocument::KeepBase() {
    if (!base_) {
        InfoList base = TakeSpare();
        base.AppendRange(list_, 0, list_.Count());
        base_ = std::move(base);
    }
}

InfoChange InfoDocument::Record(const InfoPatch& patch, InfoList* result, bool keepBase) {
    if (patch.Empty()) {
        return {};
    }
    if (keepBase) {
        KeepBase();
    }
    Step step;
    step.splices = patch.splices;
    step.removed = RemovedBy(list_, patch.splices);
    step.inserted = patch.inserted;
    if (result) {
        list_.Swap(*result);
    } else {
        ApplySplices(list_, step.splices, step.inserted);
    }
    // A new step ends what could be redone.
    while (steps_.size() > applied_) {
        historyBytes_ -= steps_.back().Bytes();
        steps_.pop_back();
    }
    step.id = nextId_++;
    historyBytes_ += step.Bytes();
    steps_.push_back(std::move(step));
    applied_ = steps_.size();
    Trim();
    return {steps_.back().splices};
}

void InfoDocument::Trim() {
    while (steps_.size() > 1 && (historyBytes_ > historyBound_ || steps_.size() > kHistorySteps)) {
        rootId_ = steps_.front().id;
        historyBytes_ -= steps_.front().Bytes();
        steps_.pop_front();
        --applied_;
    }
}

InfoChange InfoDocument::Undo() {
    if (!CanUndo()) {
        return {};
    }
    KeepBase();
    const Step& step = steps_[applied_ - 1];
    InfoChange change{InverseSplices(step.splices)};
    ApplySplices(list_, change.splices, step.removed);
    --applied_;
    return change;
}

InfoChange InfoDocument::Redo() {
    if (!CanRedo()) {
        return {};
    }
    KeepBase();
    const Step& step = steps_[applied_];
    ApplySplices(list_, step.splices, step.inserted);
    ++applied_;
    return {step.splices};
}

void InfoDocument::FileMatchesList(const InfoFileLoad& load) {
    if (base_) {
        KeepSpare(*base_);
        base_.reset();
    }
    missing_ = false;
    saved_ = load.writtenForm ? std::optional(State()) : std::nullopt;
}

InfoChange InfoDocument::Load() {
    // Known before the read, so a write after it is seen as a change later.
    std::optional<FileIdentity> identity;
    try {
        identity = files_.Identity(path_);
    } catch (const EInOutError&) {
    }
    InfoList fresh;
    InfoFileLoad load;
    const auto takeIn = [&] {
        if (!loaded_) {
            list_ = std::move(fresh);
            loaded_ = true;
            return InfoChange{};
        }
        // The base is set after the load.
        return Record(PatchBetween(list_, fresh), &fresh, false);
    };
    try {
        load = LoadInfoFile(fresh, files_, exeFolder_);
    } catch (...) {
        // The lines read before the failure show, as a step that Undo takes back.
        guard_.LoadFailed();
        takeIn();
        base_ = list_;
        saved_.reset();
        identity_.reset();
        throw;
    }
    InfoChange change = takeIn();
    if (!identity) {
        try {
            identity = files_.Identity(path_); // created empty just now
        } catch (const EInOutError&) {
        }
    }
    identity_ = identity;
    guard_.Loaded(load);
    FileMatchesList(load);
    return change;
}

SaveOutcome InfoDocument::Save(SaveMoment moment, const AskReplace& ask, OutsideResult* outside) {
    OutsideResult unused;
    OutsideResult& found = outside ? *outside : unused;
    found = {};
    SaveOutcome outcome;
    for (int look = 1;; ++look) {
        // What changed outside is taken in first, so no save writes over it. A
        // file that changed but cannot be read now is not written over either.
        OutsideResult now = CheckFile();
        const OutsideChange kind = now.kind;
        const int errorCode = now.errorCode;
        found = JoinedResults(std::move(found), std::move(now));
        if (kind == OutsideChange::Unreadable) {
            throw EInOutError(errorCode);
        }
        // The replace looks once more just before its rename: a write that
        // came while the list was being written is taken in the same way,
        // and the list saved again.
        std::optional<SeenFile> seen;
        if (LooksAtFile()) {
            seen = SeenFile{identity_};
        }
        try {
            outcome = guard_.Save(list_, files_, exeFolder_, moment, ask, seen);
            break;
        } catch (const EFileChanged&) {
            if (look == kSaveLooks) {
                saved_.reset();
                throw;
            }
        } catch (...) {
            // A failed save may have written part of an in-place file.
            saved_.reset();
            throw;
        }
    }
    if (outcome == SaveOutcome::Saved) {
        if (base_) {
            KeepSpare(*base_);
            base_.reset();
        }
        missing_ = false;
        saved_ = State();
        try {
            identity_ = files_.Identity(path_);
        } catch (const EInOutError&) {
            identity_.reset();
        }
    }
    return outcome;
}

OutsideResult InfoDocument::CheckFile() {
    OutsideResult result;
    if (!LooksAtFile()) {
        return result;
    }
    std::optional<FileIdentity> now;
    try {
        now = files_.Identity(path_);
    } catch (const EInOutError& e) {
        result.kind = OutsideChange::Unreadable;
        result.errorCode = e.ErrorCode();
        return result;
    }
    if (!now) {
        if (missing_) {
            return result;
        }
        // Never "every entry deleted": the list stays and is written again.
        missing_ = true;
        identity_.reset();
        saved_.reset();
        result.kind = OutsideChange::Missing;
        return result;
    }
    if (now == identity_) {
        return result;
    }
    InfoList theirs = TakeSpare();
    InfoFileReader reader(theirs);
    try {
        files_.Read(path_, [&reader](std::string_view chunk, std::uint64_t fileSize) {
            return reader.Feed(chunk, fileSize);
        });
    } catch (const EInOutError& e) {
        // Held by a sync engine or an editor right now: never taken as empty.
        KeepSpare(theirs);
        result.kind = OutsideChange::Unreadable;
        result.errorCode = e.ErrorCode();
        return result;
    }
    reader.Finish();
    const InfoFileLoad load{reader.WrittenForm(), reader.DroppedBytes(), reader.KeepsEveryByte()};
    const bool unsaved = base_ && !(*base_ == list_);
    bool matches = true; // the list is the file's entries now
    if (unsaved) {
        InfoMerge merge = MergeInfoLists(*base_, list_, theirs);
        result.kind = OutsideChange::Merged;
        result.fromBoth = merge.fromBoth;
        result.change = Record(merge.patch, nullptr, false);
        matches = list_ == theirs;
    } else {
        // The file's list becomes the list; what the list was goes.
        result.kind = OutsideChange::Reloaded;
        result.change = Record(PatchBetween(list_, theirs), &theirs, false);
    }
    if (result.change.Empty()) {
        result.kind = OutsideChange::None; // touched, or written with the same entries
    }
    identity_ = now;
    missing_ = false;
    guard_.Loaded(load);
    if (matches) {
        FileMatchesList(load);
    } else {
        if (base_) {
            base_->Swap(theirs); // the old base goes to the spare below
        } else {
            base_ = std::move(theirs);
        }
        saved_.reset();
    }
    KeepSpare(theirs);
    return result;
}
