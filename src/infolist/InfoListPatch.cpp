#include "InfoListPatch.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <system_error>
#include <string_view>

std::optional<std::size_t> InfoChange::Map(std::size_t before) const noexcept {
    std::size_t shifted = before;
    for (const InfoSplice& s : splices) {
        if (before < s.at) {
            break;
        }
        if (before < s.at + s.removed) {
            return std::nullopt;
        }
        shifted = shifted + s.inserted - s.removed;
    }
    return shifted;
}

std::size_t InfoChange::MapNearest(std::size_t before) const noexcept {
    std::size_t shifted = before;
    for (const InfoSplice& s : splices) {
        if (before < s.at) {
            break;
        }
        if (before < s.at + s.removed) {
            return shifted - (before - s.at);
        }
        shifted = shifted + s.inserted - s.removed;
    }
    return shifted;
}

std::vector<std::size_t> InfoChange::InsertedPositions(std::size_t most) const {
    std::vector<std::size_t> positions;
    std::size_t offset = 0; // modulo: the after-position of a splice's start
    for (const InfoSplice& s : splices) {
        const std::size_t after = s.at + offset;
        for (std::size_t i = 0; i < s.inserted && positions.size() < most; ++i) {
            positions.push_back(after + i);
        }
        offset += s.inserted - s.removed;
    }
    return positions;
}

std::size_t InfoChange::InsertedCount() const noexcept {
    std::size_t count = 0;
    for (const InfoSplice& s : splices) {
        count += s.inserted;
    }
    return count;
}

namespace {

// A change as a run of steps over the entries in order: keep, remove, insert.
struct ChangeStep {
    enum Kind { Keep, Remove, Insert } kind;
    std::size_t count;
};

std::vector<ChangeStep> StepsOf(const InfoChange& change) {
    std::vector<ChangeStep> steps;
    std::size_t read = 0;
    for (const InfoSplice& s : change.splices) {
        steps.push_back({ChangeStep::Keep, s.at - read});
        steps.push_back({ChangeStep::Remove, s.removed});
        steps.push_back({ChangeStep::Insert, s.inserted});
        read = s.at + s.removed;
    }
    // Whatever follows is kept.
    steps.push_back({ChangeStep::Keep, SIZE_MAX});
    return steps;
}

} // namespace

InfoChange ChainedChanges(const InfoChange& first, const InfoChange& then) {
    const std::vector<ChangeStep> a = StepsOf(first);
    const std::vector<ChangeStep> b = StepsOf(then);
    InfoChange chained;
    std::size_t i = 0;
    std::size_t j = 0;
    std::size_t aLeft = a[0].count;
    std::size_t bLeft = b[0].count;
    std::size_t at = 0; // the position before both
    InfoSplice open{};
    const auto add = [&](ChangeStep::Kind kind, std::size_t count) {
        if (count == 0) {
            return;
        }
        if (kind == ChangeStep::Keep) {
            if (open.removed != 0 || open.inserted != 0) {
                chained.splices.push_back(open);
            }
            at += count;
            open = {at, 0, 0};
            return;
        }
        (kind == ChangeStep::Remove ? open.removed : open.inserted) += count;
        if (kind == ChangeStep::Remove) {
            at += count;
        }
    };
    // Each entry `first` left is what `then` keeps or removes; `first`'s
    // removals and `then`'s inserts pass through.
    while (i + 1 < a.size() || j + 1 < b.size()) {
        if (aLeft == 0) {
            aLeft = a[++i].count;
            continue;
        }
        if (bLeft == 0) {
            bLeft = b[++j].count;
            continue;
        }
        if (a[i].kind == ChangeStep::Remove) {
            add(ChangeStep::Remove, aLeft);
            aLeft = 0;
            continue;
        }
        if (b[j].kind == ChangeStep::Insert) {
            add(ChangeStep::Insert, bLeft);
            bLeft = 0;
            continue;
        }
        const std::size_t n = std::min(aLeft, bLeft);
        const bool kept = a[i].kind == ChangeStep::Keep;
        if (b[j].kind == ChangeStep::Keep) {
            add(kept ? ChangeStep::Keep : ChangeStep::Insert, n);
        } else if (kept) {
            add(ChangeStep::Remove, n);
        } // an entry `first` inserted and `then` removed leaves nothing
        aLeft -= n;
        bLeft -= n;
    }
    if (open.removed != 0 || open.inserted != 0) {
        chained.splices.push_back(open);
    }
    return chained;
}

void InfoPatch::Add(std::size_t at, std::size_t removed, const InfoList& from, std::size_t first,
                    std::size_t count) {
    if (removed == 0 && count == 0) {
        return;
    }
    inserted.AppendRange(from, first, count);
    if (!splices.empty() && splices.back().at + splices.back().removed == at) {
        splices.back().removed += removed;
        splices.back().inserted += count;
        return;
    }
    splices.push_back({at, removed, count});
}

InfoList RemovedBy(const InfoList& list, std::span<const InfoSplice> splices) {
    InfoList removed;
    std::size_t entries = 0;
    std::size_t bytes = 0;
    for (const InfoSplice& s : splices) {
        entries += s.removed;
        bytes += list.RangeBytes(s.at, s.at + s.removed);
    }
    removed.Reserve(entries, bytes);
    for (const InfoSplice& s : splices) {
        removed.AppendRange(list, s.at, s.removed);
    }
    return removed;
}

void ApplySplices(InfoList& list, std::span<const InfoSplice> splices, const InfoList& inserted) {
    // A few splices move the entries behind each in place; many are one pass
    // into a new list, so a scattered change stays linear.
    constexpr std::size_t kInPlace = 4;
    if (splices.size() <= kInPlace) {
        std::size_t from = inserted.Count();
        for (auto s = splices.rbegin(); s != splices.rend(); ++s) {
            from -= s->inserted;
            list.Splice(s->at, s->removed, inserted, from, s->inserted);
        }
        return;
    }
    std::size_t entries = list.Count() + inserted.Count();
    InfoList result;
    result.Reserve(entries, list.Bytes() + inserted.Bytes());
    std::size_t read = 0;
    std::size_t from = 0;
    for (const InfoSplice& s : splices) {
        result.AppendRange(list, read, s.at - read);
        result.AppendRange(inserted, from, s.inserted);
        from += s.inserted;
        read = s.at + s.removed;
    }
    result.AppendRange(list, read, list.Count() - read);
    list.Swap(result);
}

std::vector<InfoSplice> InverseSplices(std::span<const InfoSplice> splices) {
    std::vector<InfoSplice> inverse;
    inverse.reserve(splices.size());
    std::size_t offset = 0; // modulo
    for (const InfoSplice& s : splices) {
        inverse.push_back({s.at + offset, s.inserted, s.removed});
        offset += s.inserted - s.removed;
    }
    return inverse;
}

namespace {

// The shortest edit script between a[aFirst, aEnd) and b[bFirst, bEnd) by
// Myers' greedy algorithm; false when it needs more than `maxEdits` edits.
bool MyersHunks(const InfoList& a, std::size_t aFirst, std::size_t aEnd, const InfoList& b,
                std::size_t bFirst, std::size_t bEnd, std::size_t maxEdits,
                std::vector<InfoHunk>& hunks) {
    const auto n = static_cast<std::ptrdiff_t>(aEnd - aFirst);
    const auto m = static_cast<std::ptrdiff_t>(bEnd - bFirst);
    // Hashes first: most comparisons are between different entries.
    std::vector<std::size_t> ha(static_cast<std::size_t>(n));
    std::vector<std::size_t> hb(static_cast<std::size_t>(m));
    const std::hash<std::string_view> hash;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        ha[static_cast<std::size_t>(i)] = hash(a.Text(aFirst + static_cast<std::size_t>(i)));
    }
    for (std::ptrdiff_t i = 0; i < m; ++i) {
        hb[static_cast<std::size_t>(i)] = hash(b.Text(bFirst + static_cast<std::size_t>(i)));
    }
    const auto same = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
        return ha[static_cast<std::size_t>(x)] == hb[static_cast<std::size_t>(y)] &&
               a.Text(aFirst + static_cast<std::size_t>(x)) ==
                   b.Text(bFirst + static_cast<std::size_t>(y));
    };
    const std::ptrdiff_t most =
        std::min<std::ptrdiff_t>(n + m, static_cast<std::ptrdiff_t>(maxEdits));
    // v[k + offset]: the furthest x on diagonal k; trace[d] is v before step d.
    const std::ptrdiff_t offset = most + 1;
    std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * most + 3), 0);
    std::vector<std::vector<std::ptrdiff_t>> trace;
    const auto at = [&](std::vector<std::ptrdiff_t>& vec, std::ptrdiff_t k) -> std::ptrdiff_t& {
        return vec[static_cast<std::size_t>(k + offset)];
    };
    std::ptrdiff_t found = -1;
    for (std::ptrdiff_t d = 0; d <= most && found < 0; ++d) {
        trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
        for (std::ptrdiff_t k = -d; k <= d; k += 2) {
            std::ptrdiff_t x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1)))
                                   ? at(v, k + 1)
                                   : at(v, k - 1) + 1;
            std::ptrdiff_t y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
            }
            at(v, k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) {
        return false;
    }
    // Back from the end: each step is one removal or one insertion.
    struct Edit {
        std::ptrdiff_t x, y; // where it starts
        bool removal;
    };
    std::vector<Edit> edits;
    std::ptrdiff_t x = n;
    std::ptrdiff_t y = m;
    for (std::ptrdiff_t d = found; d > 0; --d) {
        const std::vector<std::ptrdiff_t>& prev = trace[static_cast<std::size_t>(d)];
        const auto pv = [&](std::ptrdiff_t k) { return prev[static_cast<std::size_t>(k + d + 1)]; };
        const std::ptrdiff_t k = x - y;
        const bool down = k == -d || (k != d && pv(k - 1) < pv(k + 1));
        const std::ptrdiff_t prevK = down ? k + 1 : k - 1;
        const std::ptrdiff_t prevX = pv(prevK);
        const std::ptrdiff_t prevY = prevX - prevK;
        edits.push_back({prevX, prevY, !down});
        x = prevX;
        y = prevY;
    }
    std::reverse(edits.begin(), edits.end());
    for (const Edit& e : edits) {
        const std::size_t ex = aFirst + static_cast<std::size_t>(e.x);
        const std::size_t ey = bFirst + static_cast<std::size_t>(e.y);
        if (!hunks.empty() && hunks.back().aFirst + hunks.back().aCount == ex &&
            hunks.back().bFirst + hunks.back().bCount == ey) {
            (e.removal ? hunks.back().aCount : hunks.back().bCount) += 1;
        } else {
            hunks.push_back({ex, e.removal ? 1u : 0u, ey, e.removal ? 0u : 1u});
        }
    }
    return true;
}

} // namespace

std::vector<InfoHunk> DiffInfoLists(const InfoList& a, const InfoList& b, std::size_t maxEdits) {
    const std::size_t shorter = std::min(a.Count(), b.Count());
    const std::size_t prefix = a.CommonPrefix(b);
    const std::size_t suffix = a.CommonSuffix(b, shorter - prefix);
    const std::size_t aEnd = a.Count() - suffix;
    const std::size_t bEnd = b.Count() - suffix;
    std::vector<InfoHunk> hunks;
    if (prefix == aEnd && prefix == bEnd) {
        return hunks;
    }
    if (prefix == aEnd || prefix == bEnd ||
        !MyersHunks(a, prefix, aEnd, b, prefix, bEnd, maxEdits, hunks)) {
        hunks.assign(1, {prefix, aEnd - prefix, prefix, bEnd - prefix});
    }
    return hunks;
}

InfoPatch PatchBetween(const InfoList& a, const InfoList& b) {
    InfoPatch patch;
    for (const InfoHunk& h : DiffInfoLists(a, b)) {
        patch.Add(h.aFirst, h.aCount, b, h.bFirst, h.bCount);
    }
    return patch;
}

namespace {

// How many entries from the start of a[aFirst, +aCount) and b[bFirst, +bCount)
// are the same, and then how many from their ends, not overlapping those.
struct CommonEnds {
    std::size_t start = 0;
    std::size_t end = 0;
};

CommonEnds CommonEndsOf(const InfoList& a, std::size_t aFirst, std::size_t aCount,
                        const InfoList& b, std::size_t bFirst, std::size_t bCount) {
    const std::size_t shorter = std::min(aCount, bCount);
    CommonEnds common;
    while (common.start < shorter &&
           a.Text(aFirst + common.start) == b.Text(bFirst + common.start)) {
        ++common.start;
    }
    while (common.start + common.end < shorter &&
           a.Text(aFirst + aCount - 1 - common.end) == b.Text(bFirst + bCount - 1 - common.end)) {
        ++common.end;
    }
    return common;
}

} // namespace

InfoMerge MergeInfoLists(const InfoList& base, const InfoList& ours, const InfoList& theirs) {
    // The two sides apart from each other: on a large list each is a pass
    // over all its bytes, so they run at once.
    constexpr std::size_t kLargeList = 100000;
    std::vector<InfoHunk> mine;
    std::vector<InfoHunk> other;
    std::future<std::vector<InfoHunk>> theirsSide;
    if (base.Count() >= kLargeList) {
        try {
            theirsSide =
                std::async(std::launch::async, [&] { return DiffInfoLists(base, theirs); });
        } catch (const std::system_error&) {
            // No thread to be had: one after the other.
        }
    }
    mine = DiffInfoLists(base, ours);
    other = theirsSide.valid() ? theirsSide.get() : DiffInfoLists(base, theirs);
    InfoMerge merge;
    std::size_t i = 0;
    std::size_t j = 0;
    // How far each side's positions are ahead of the base's (modulo).
    std::size_t mineShift = 0;
    std::size_t otherShift = 0;
    const auto touches = [](const InfoHunk& h, std::size_t lo, std::size_t hi) {
        return (h.aFirst < hi && lo < h.aFirst + h.aCount) || h.aFirst == lo;
    };
    while (i < mine.size() || j < other.size()) {
        // The next group: hunks of either side that overlap, start together,
        // or insert inside the other's change, joined until none touches.
        const bool mineFirst =
            j == other.size() || (i < mine.size() && mine[i].aFirst <= other[j].aFirst);
        const InfoHunk& start = mineFirst ? mine[i] : other[j];
        std::size_t lo = start.aFirst;
        std::size_t hi = start.aFirst + start.aCount;
        const std::size_t mineBegin = i;
        const std::size_t otherBegin = j;
        for (bool grew = true; grew;) {
            grew = false;
            while (i < mine.size() && touches(mine[i], lo, hi)) {
                hi = std::max(hi, mine[i].aFirst + mine[i].aCount);
                ++i;
                grew = true;
            }
            while (j < other.size() && touches(other[j], lo, hi)) {
                hi = std::max(hi, other[j].aFirst + other[j].aCount);
                ++j;
                grew = true;
            }
        }
        // Each side's version of base[lo, hi).
        std::size_t mineGrowth = 0;
        for (std::size_t k = mineBegin; k < i; ++k) {
            mineGrowth += mine[k].bCount - mine[k].aCount;
        }
        std::size_t otherGrowth = 0;
        for (std::size_t k = otherBegin; k < j; ++k) {
            otherGrowth += other[k].bCount - other[k].aCount;
        }
        const std::size_t mineFirstAt = lo + mineShift;
        const std::size_t mineCount = hi - lo + mineGrowth;
        const std::size_t otherFirstAt = lo + otherShift;
        const std::size_t otherCount = hi - lo + otherGrowth;
        mineShift += mineGrowth;
        otherShift += otherGrowth;
        if (j == otherBegin) {
            continue; // only ours changed here: ours stays
        }
        if (i == mineBegin) {
            // Only theirs changed here, where ours is the base.
            merge.patch.Add(mineFirstAt, mineCount, theirs, otherFirstAt, otherCount);
            continue;
        }
        // What both versions have at their start and end is taken once; only
        // the middles that differ are kept from both, theirs after ours.
        const CommonEnds common =
            CommonEndsOf(ours, mineFirstAt, mineCount, theirs, otherFirstAt, otherCount);
        const std::size_t mineMiddle = mineCount - common.start - common.end;
        const std::size_t otherMiddle = otherCount - common.start - common.end;
        merge.patch.Add(mineFirstAt + mineCount - common.end, 0, theirs,
                        otherFirstAt + common.start, otherMiddle);
        // No middle left on either side: the same change, taken once; on one
        // side only: the other version is it with entries added, no conflict.
        // A delete on one side against a change on the other still is one.
        const bool oneDeleted = (mineCount == 0) != (otherCount == 0);
        if ((mineMiddle != 0 && otherMiddle != 0) || oneDeleted) {
            merge.fromBoth += mineMiddle + otherMiddle;
        }
    }
    return merge;
}
