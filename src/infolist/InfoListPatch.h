#pragma once
// Changes of a list by entries: the differences between two lists, a change
// as splices, and the three-way merge of two changed copies of one list.
//
// The differences are found on whole entries: the common start and end are
// skipped first (a change of one entry in a million compares the entries once
// and no more), then the shortest edit script of what is left (Myers), up to
// kMaxDiffEdits edits; beyond that what is left counts as one replaced block,
// which is still a correct change, only not the smallest.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "InfoList.h"

// At `at`, a position of the list before the change, `removed` entries make
// way for `inserted` ones.
struct InfoSplice {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
    friend bool operator==(const InfoSplice&, const InfoSplice&) = default;
};

// What a change did, as its splices, ascending and apart: enough for a view
// to keep its selection on the same entries.
struct InfoChange {
    std::vector<InfoSplice> splices;

    bool Empty() const noexcept { return splices.empty(); }
    // Where the entry at `before` is after the change; nothing when removed.
    std::optional<std::size_t> Map(std::size_t before) const noexcept;
    // The same, and for a removed entry where its splice's entries now start.
    std::size_t MapNearest(std::size_t before) const noexcept;
    // The positions after the change of the inserted entries, ascending.
    std::vector<std::size_t> InsertedPositions(std::size_t most) const;
    // How many entries were inserted in all.
    std::size_t InsertedCount() const noexcept;
};

// What `first` and then `then` (on the positions after `first`) did, as one
// change from the positions before `first`.
InfoChange ChainedChanges(const InfoChange& first, const InfoChange& then);

// A change with the entries it inserts, one after another in splice order.
struct InfoPatch {
    std::vector<InfoSplice> splices;
    InfoList inserted;

    bool Empty() const noexcept { return splices.empty(); }
    // Adds a splice after the last one, joining it to the last when they touch.
    void Add(std::size_t at, std::size_t removed, const InfoList& from, std::size_t first,
             std::size_t count);
};

// The entries the patch's splices remove from `list`, in order.
InfoList RemovedBy(const InfoList& list, std::span<const InfoSplice> splices);
// Applies the splices to `list`, taking the inserted entries from `inserted`.
void ApplySplices(InfoList& list, std::span<const InfoSplice> splices, const InfoList& inserted);
// The splices that take the changed list back: positions after the change.
std::vector<InfoSplice> InverseSplices(std::span<const InfoSplice> splices);

// A block of differences: `aCount` entries of a from `aFirst` stand where b
// has `bCount` entries from `bFirst`.
struct InfoHunk {
    std::size_t aFirst = 0;
    std::size_t aCount = 0;
    std::size_t bFirst = 0;
    std::size_t bCount = 0;
    friend bool operator==(const InfoHunk&, const InfoHunk&) = default;
};

inline constexpr std::size_t kMaxDiffEdits = 1000;

// The differences from a to b, ascending, each apart from the next.
std::vector<InfoHunk> DiffInfoLists(const InfoList& a, const InfoList& b,
                                    std::size_t maxEdits = kMaxDiffEdits);
// The patch that makes a into b.
InfoPatch PatchBetween(const InfoList& a, const InfoList& b);

struct InfoMerge {
    // The patch that makes `ours` into the merged list.
    InfoPatch patch;
    // Entries kept from both sides where both changed the same entries
    // differently: the middles of both versions that differ.
    std::size_t fromBoth = 0;
};

// Three-way merge by entries of two lists changed from one `base`: a change
// made on one side is taken; the same change on both sides is taken once;
// where both changed the same entries differently (also inserts at the same
// place), the entries both versions begin and end with are taken once and
// both differing middles are kept, ours first. Where one version is the
// other with entries added, it is taken alone; a delete against a change
// keeps the change, and counts as kept from both.
InfoMerge MergeInfoLists(const InfoList& base, const InfoList& ours, const InfoList& theirs);
