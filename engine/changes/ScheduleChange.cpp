// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/changes/ScheduleChange.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/changes/BlockChange.h"
#include "engine/schedule/LocalCalendar.h"
#include "engine/networks/ChangeLock.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/NetworkStore.h"
#include "engine/schedule/ScheduleStore.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/schedule/SystemScheduler.h"
#include "engine/networks/TextUtil.h"
#include "platform/Clock.h"

namespace hushline {

namespace {

// Adds, removes, lists and carries out schedule entries, keeping the stored entries, the networks'
// statuses and the system's timer in step. Store, Remove and Run each take the change lock and
// leave the work to a HoldingLock method, which loads everything afresh so that it decides on what
// is stored then. Rows and model loaded there are passed on to BlockChange for the rewrite. A run
// looks at the stretch from the earliest check of the entries up to now, and moves that check
// forward only after the changes were written.
std::vector<std::string> NamesOf(const std::vector<NetworkRow>& rows) {
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (const NetworkRow& row : rows) names.push_back(row.name);
    return names;
}

// Whether any entry begins or ends a stretch in (since, now], or is a timed block that
// has ended: a cheap look, before anything is locked, that may find more than is due.
bool AnythingDue(const Timetable& timetable, std::int64_t since, std::int64_t now) {
    for (const ScheduleEntry& entry : timetable.Entries()) {
        if (entry.IsTimed() && *entry.until <= now) return true;
        // The search begins kLookAhead before since, because a span that began earlier may still
        // end inside the stretch.
        for (const Timetable::Span& span : timetable.SpansOf(entry, since - Timetable::kLookAhead, now + 1)) {
            // The stretch leaves out since and takes in now, so that successive runs count an edge
            // once: with since 100 and now 160, an edge at 100 belongs to the run before and one
            // at 160 to this one.
            if ((span.start > since && span.start <= now) || (span.end > since && span.end <= now)) return true;
        }
    }
    return false;
}

// The entries must not be empty, since front() is read; callers return early on an empty schedule.
// Taking the smallest check means no entry's edges are passed over: checks of 300 and 200 give
// 200.
std::int64_t EarliestCheck(const std::vector<ScheduleEntry>& entries) {
    std::int64_t since = entries.front().checked;
    for (const ScheduleEntry& entry : entries) since = std::min(since, entry.checked);
    return since;
}

// Whether settings.db took the change; marks the outcome failed when it did not.
bool Stored(StoreOutcome stored, ScheduleOutcome& outcome) {
    if (stored == StoreOutcome::Saved) return true;
    outcome.result = ScheduleOutcome::Result::Failed;
    outcome.failure = ChangeFailure::Store(stored);
    return false;
}

// settings.db could not be read.
ScheduleOutcome& Unreadable(ScheduleOutcome& outcome) {
    Stored(StoreOutcome::NotOpened, outcome);
    return outcome;
}

}  // namespace

ScheduleChange::ScheduleChange(NetworkStore& store, ScheduleStore& schedule, HostsRewrite& rewrite, const Clock& clock,
                               SystemScheduler* scheduler)
    : m_store(store), m_schedule(schedule), m_rewrite(rewrite), m_clock(clock), m_scheduler(scheduler) {}

bool ScheduleChange::Load(std::vector<ScheduleEntry>& entries, ScheduleOutcome& outcome) {
    if (m_schedule.LoadSchedule(entries)) return true;
    Unreadable(outcome);
    return false;
}

// Switching off is left undone where the timer does not follow its entries, and both directions
// where no scheduler was given. The result goes into the outcome's timer field only, so a timer
// that fails to switch does not turn a stored change into a failed one.
TimerState ScheduleChange::SwitchTimer(bool on) {
    using Job = SystemScheduler::Job;
    if (m_scheduler == nullptr || (!on && !m_scheduler->TimetableFollowsItsEntries())) return TimerState::Untouched;
    if (!m_scheduler->Running()) return TimerState::NoSystemd;
    if (on) return m_scheduler->SwitchOn(Job::Timetable) ? TimerState::Enabled : TimerState::EnableFailed;
    return m_scheduler->SwitchOff(Job::Timetable) ? TimerState::Disabled : TimerState::DisableFailed;
}

bool ScheduleChange::ResolveNames(ScheduleEntry& entry, std::vector<NetworkRow>& rows, NetworkModel& model,
                                  ScheduleOutcome& outcome) {
    if (!LoadStoredRows(m_store, model, rows)) {
        Unreadable(outcome);
        return false;
    }
    // An entry for all networks keeps no names, so whatever was typed beside it is dropped. The
    // rows are loaded even so, because the caller needs them for the lock check and the block.
    if (entry.allNetworks) {
        entry.networks.clear();
        return true;
    }
    std::vector<std::string> names;
    for (const std::string& typed : entry.networks) {
        const std::vector<int> found = BlockChange::RowsNamed(rows, typed);
        if (found.empty()) {
            // The loop goes on after an unknown name, so that the outcome lists all of them at
            // once. The entry's own names are replaced only when none was unknown.
            outcome.unknown.push_back(typed);
            continue;
        }
        // The name as the list shows it; one name once.
        const std::string& name = rows[static_cast<std::size_t>(found.front())].name;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (!outcome.unknown.empty()) {
        outcome.result = ScheduleOutcome::Result::UnknownNetwork;
        return false;
    }
    entry.networks = std::move(names);
    return true;
}

// Blocks the networks the entry names, under the caller's change lock and with rows loaded under
// it. Only those not yet blocked are reported in outcome.blocked, but all are marked and the
// rewrite is made even when none is new.
bool ScheduleChange::BlockNamed(const ScheduleEntry& entry, std::vector<NetworkRow>& rows, NetworkModel& model,
                                ScheduleOutcome& outcome) {
    std::vector<int> chosen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!entry.Names(rows[i].name)) continue;
        chosen.push_back(static_cast<int>(i));
        if (!IsBlockedText(rows[i].status)) outcome.blocked.push_back(rows[i].name);
    }
    BlockChange::Mark(rows, chosen, kStatusBlocked);
    const BlockOutcome blocked = BlockChange(m_rewrite, m_store).ApplyHoldingLock(rows, model);
    if (blocked.result == BlockOutcome::Result::Written) return true;
    outcome.result = ScheduleOutcome::Result::Failed;
    outcome.failure = blocked.failure;
    return false;
}

ScheduleOutcome ScheduleChange::Store(ScheduleEntry entry, bool timed) {
    return ChangeLock::Hold(m_store, [&] { return StoreHoldingLock(std::move(entry), timed); });
}

ScheduleOutcome ScheduleChange::StoreHoldingLock(ScheduleEntry entry, bool timed) {
    ScheduleOutcome outcome;
    auto model = std::make_unique<NetworkModel>();
    std::vector<NetworkRow> rows;
    if (!ResolveNames(entry, rows, *model, outcome)) return outcome;

    const std::int64_t now = m_clock.Now();
    entry.id = 0;
    entry.created = now;
    // Runs look for edges after the last check, so a window that is already open now would not
    // have its start found by a run that begins here. That is why such an entry is blocked at once
    // further down.
    entry.checked = now;
    const LocalCalendar calendar(m_clock);
    std::vector<ScheduleEntry> entries;
    if (!Load(entries, outcome)) return outcome;
    // A timed entry skips this check, as its until gives it an end.
    if (entry.locked && !timed) {
        // A lock must end some time: the locked entries together may not hold a network
        // the whole week round.
        entries.push_back(entry);
        // The new entry is tested together with the stored ones, since locks that each end may
        // leave no gap between them. Only networks the new entry names are looked at. The list is
        // used for this test alone; what gets stored is the entry itself.
        const Timetable withNew(entries, calendar);
        for (const NetworkRow& row : rows) {
            if (!entry.Names(row.name) || !withNew.LockNeverEnds(row.name, now)) continue;
            outcome.result = ScheduleOutcome::Result::NeverEnds;
            // There is no end to report, so the lock carries 0 and an empty text.
            outcome.lock = BlockLocks::Lock{row.name, 0, std::string()};
            return outcome;
        }
    }

    // The empty timetable serves only to ask about this one entry, whatever the others hold.
    const bool blockNow = timed || Timetable({}, calendar).Holds(entry, now);
    if (timed) {
        // A timed block is first of all a block: the networks are blocked before it is kept.
        if (!BlockNamed(entry, rows, *model, outcome) && outcome.failure.rewrite != RewriteOutcome::NotStored)
            return outcome;
    }
    if (!Stored(m_schedule.AddScheduleEntry(entry), outcome)) return outcome;
    outcome.entry = entry;
    if (timed || blockNow) {
        // A timed block's failed save of the statuses comes to this point too.
        const bool blocked =
            timed ? outcome.failure.kind == ChangeFailure::Kind::None : BlockNamed(entry, rows, *model, outcome);
        if (!blocked) outcome.result = ScheduleOutcome::Result::StoredNotApplied;
    }
    // Switched on after each stored entry, also when the block failed, so that later runs can act
    // on the entry.
    outcome.timer = SwitchTimer(true);
    return outcome;
}

ScheduleOutcome ScheduleChange::Add(ScheduleEntry entry) {
    // Drops an end the caller may have left in the entry, as an entry added this way has none.
    entry.until.reset();
    return Store(std::move(entry), false);
}

ScheduleOutcome ScheduleChange::BlockUntil(ScheduleEntry entry) { return Store(std::move(entry), true); }

ScheduleOutcome ScheduleChange::Remove(int id) {
    return ChangeLock::Hold(m_store, [&] { return RemoveHoldingLock(id); });
}

ScheduleOutcome ScheduleChange::RemoveHoldingLock(int id) {
    ScheduleOutcome outcome;
    std::vector<ScheduleEntry> entries;
    if (!Load(entries, outcome)) return outcome;
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const ScheduleEntry& entry) { return entry.id == id; });
    if (found == entries.end()) {
        outcome.result = ScheduleOutcome::Result::UnknownEntry;
        return outcome;
    }
    // Set before the lock check, so that a refusal also tells which entry it was.
    outcome.entry = *found;
    const std::int64_t now = m_clock.Now();
    const LocalCalendar calendar(m_clock);
    const Timetable timetable({*found}, calendar);
    // A locked entry is refused only while it holds its networks; between its windows it can be
    // removed like another.
    if (found->locked && timetable.Holds(*found, now)) {
        const std::optional<Timetable::Edge> end = timetable.NextEdgeOf(*found, now);
        // Where no further edge is found, now stands in for the lock's end.
        const std::int64_t until = end ? end->at : now;
        outcome.result = ScheduleOutcome::Result::EntryLocked;
        outcome.lock = BlockLocks::Lock{found->NetworksText(), until, calendar.Describe(until)};
        return outcome;
    }
    // Only the entry goes. The networks' statuses are not touched here, so what it blocked stays
    // blocked.
    if (!Stored(m_schedule.RemoveScheduleEntries({id}), outcome)) return outcome;
    // The count was taken before the removal: 1 means that the last entry has just gone and the
    // timer has nothing left to serve.
    if (entries.size() == 1) outcome.timer = SwitchTimer(false);
    return outcome;
}

// Looks first without the change lock, so that the frequent run with nothing to do neither waits
// for another change nor holds one up. What this look finds is not passed on; RunHoldingLock works
// everything out again.
ScheduleOutcome ScheduleChange::Run() {
    ScheduleOutcome outcome;
    outcome.result = ScheduleOutcome::Result::NothingDue;
    const LocalCalendar calendar(m_clock);
    const std::int64_t now = m_clock.Now();
    {
        std::vector<ScheduleEntry> entries;
        if (!Load(entries, outcome)) return outcome;
        if (entries.empty()) return outcome;
        const std::int64_t since = EarliestCheck(entries);
        // A clock set back is not waited for: the changes ahead come as it reaches them.
        const bool clockWentBack = now < since;
        if (!clockWentBack && !AnythingDue(Timetable(std::move(entries), calendar), since, now)) return outcome;
    }
    return ChangeLock::Hold(m_store, [&] { return RunHoldingLock(outcome); });
}

ScheduleOutcome ScheduleChange::RunHoldingLock(ScheduleOutcome outcome) {
    const LocalCalendar calendar(m_clock);
    // Again under the lock: another change may have come in between.
    const std::int64_t now = m_clock.Now();
    std::vector<ScheduleEntry> entries;
    if (!Load(entries, outcome)) return outcome;
    if (entries.empty()) return outcome;
    const std::int64_t since = EarliestCheck(entries);
    if (now < since) {
        // With a check of 500 and a clock now at 400, the stretch (500, 400] is empty and would
        // stay so until the clock passed 500. Moving the checks back to 400 lets the next run find
        // edges from there on. No status changes in this run.
        Stored(m_schedule.MarkScheduleChecked(now, {}), outcome);
        return outcome;
    }

    auto model = std::make_unique<NetworkModel>();
    std::vector<NetworkRow> rows;
    if (!LoadStoredRows(m_store, *model, rows)) return Unreadable(outcome);
    std::vector<int> expired;
    // Collected before the entries are moved into the timetable below.
    for (const ScheduleEntry& entry : entries)
        if (entry.IsTimed() && *entry.until <= now) expired.push_back(entry.id);
    const Timetable timetable(std::move(entries), calendar);
    // The result runs parallel to rows: due[i] belongs to rows[i] and is empty where that network
    // has no edge in the stretch.
    const std::vector<std::optional<Timetable::Edge>> due = timetable.LastEdges(NamesOf(rows), since, now);

    bool anyEdge = false;
    std::vector<int> toBlock;
    std::vector<int> toUnblock;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!due[i]) continue;
        anyEdge = true;
        // A network that already has the status its edge asks for needs no rewrite. It still
        // counts as an edge, so the check moves forward past it.
        if (due[i]->blocks == IsBlockedText(rows[i].status)) continue;
        (due[i]->blocks ? toBlock : toUnblock).push_back(static_cast<int>(i));
        (due[i]->blocks ? outcome.blocked : outcome.unblocked).push_back(rows[i].name);
    }
    if (!anyEdge && expired.empty()) return outcome;

    outcome.result = ScheduleOutcome::Result::Done;
    // When all statuses fit already, or a timed block ended without an edge to apply, the hosts
    // file is left alone and only the schedule is marked.
    if (!toBlock.empty() || !toUnblock.empty()) {
        BlockChange::Mark(rows, toBlock, kStatusBlocked);
        BlockChange::Mark(rows, toUnblock, kStatusNotBlocked);
        const BlockOutcome changed = BlockChange(m_rewrite, m_store).ApplyHoldingLock(rows, *model);
        // Not marked as done: the next run tries again.
        if (changed.result != BlockOutcome::Result::Written) {
            outcome.result = ScheduleOutcome::Result::Failed;
            outcome.failure = changed.failure;
            return outcome;
        }
    }
    // Marked last on purpose: had the check moved before the rewrite, a failed rewrite would lose
    // its edges. If the marking itself fails, the next run covers the same stretch again.
    if (!Stored(m_schedule.MarkScheduleChecked(now, expired), outcome)) return outcome;
    // The entries were moved into the timetable, so they are counted there. Two ended blocks out
    // of two switch the timer off; one out of two leaves it on.
    if (expired.size() == timetable.Entries().size()) outcome.timer = SwitchTimer(false);
    return outcome;
}

// Returns false when the schedule or the networks cannot be read, and true with an empty list when
// there are no entries. Takes no change lock, as it stores nothing.
bool ScheduleChange::List(std::vector<Listed>& listed) {
    listed.clear();
    std::vector<ScheduleEntry> entries;
    if (!m_schedule.LoadSchedule(entries)) return false;
    if (entries.empty()) return true;
    auto model = std::make_unique<NetworkModel>();
    std::vector<NetworkRow> rows;
    if (!LoadStoredRows(m_store, *model, rows)) return false;
    const LocalCalendar calendar(m_clock);
    // Passed without a move, unlike in RunHoldingLock, because the loop below still reads the
    // entries.
    const Timetable timetable(entries, calendar);
    const std::int64_t now = m_clock.Now();
    for (ScheduleEntry& entry : entries) {
        Listed item;
        const bool namesNetworks = entry.allNetworks || !NamesInList(entry.networks, rows).empty();
        // An entry whose networks are all gone (settings.db edited by hand) changes nothing.
        item.holdsNow = namesNetworks && timetable.Holds(entry, now);
        if (namesNetworks) item.next = timetable.NextEdgeOf(entry, now);
        // Only the listed copy gets the names as the networks show them; the stored entry keeps
        // its own.
        if (!entry.allNetworks) entry.networks = NamesInList(entry.networks, rows);
        item.entry = std::move(entry);
        listed.push_back(std::move(item));
    }
    return true;
}

std::vector<std::string> ScheduleChange::NamesInList(const std::vector<std::string>& names,
                                                     const std::vector<NetworkRow>& rows) {
    std::vector<std::string> shown;
    for (const std::string& name : names) {
        // The name as stored where a network has it exactly, else as the first network
        // that answers to it shows it; none where no network does.
        const auto exact =
            std::find_if(rows.begin(), rows.end(), [&](const NetworkRow& row) { return row.name == name; });
        const auto found =
            exact != rows.end() ? exact : std::find_if(rows.begin(), rows.end(), [&](const NetworkRow& row) {
                return EqualsNoCase(row.name, name);
            });
        if (found == rows.end()) continue;
        // Duplicates are judged on the name found, ignoring case: for names "news" and "NEWS" and
        // one network "News", both find it and "News" is shown once.
        const bool twice = std::any_of(shown.begin(), shown.end(),
                                       [&](const std::string& held) { return EqualsNoCase(held, found->name); });
        if (!twice) shown.push_back(found->name);
    }
    return shown;
}

}  // namespace hushline
