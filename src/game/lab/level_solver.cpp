#include "game/lab/level_solver.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <numbers>
#include <sstream>
#include <thread>
#include <vector>

#include "game/lab/forks.h"
#include "level/levels.h"
#include "platform/input.h"
#include "platform/log.h"

namespace Orvane::Splotter::Lab {
namespace {

using Levels::LevelState;

// What became of a line of play: a win with its taps (frames), a loss, or a search that ran out of
// shots before it could tell. `shots` counts every tap the search made below this point.
struct Outcome {
    enum class Kind { Won, Lost, Spent } kind = Kind::Lost;
    long shots = 0;
    std::vector<long> taps;

    std::string Text() const {
        return fmt::format("{0} {1} {2}", kind == Kind::Won ? 'W' : kind == Kind::Lost ? 'L' : 'S', shots, fmt::join(taps, " "));
    }
    static Outcome From(const std::optional<std::string>& text) {
        Outcome outcome;
        if (!text || text->empty() || text->front() == '!') throw std::runtime_error("a copy of the game failed: " + text.value_or("died"));
        std::istringstream in(*text);
        std::string kind;
        in >> kind >> outcome.shots;
        outcome.kind = kind == "W" ? Kind::Won : kind == "L" ? Kind::Lost : Kind::Spent;
        for (long tap; in >> tap;) outcome.taps.push_back(tap);
        return outcome;
    }
};

bool Won(LevelState state) { return state == LevelState::Completing || state == LevelState::Completed; }
bool Lost(LevelState state) { return state == LevelState::Failing || state == LevelState::Failed; }

int ResultOf(int key) { return key < 0 ? -1 : key % 16; }
constexpr int FailResult = 4;     // HitResult::Fail
constexpr int NothingStruck = 5;  // after every result of the rule book

// Decision points already settled, shared by every copy of one level's process: mapped shared
// before the first copy is made, so what one copy learns the next finds. Open addressing over a
// fixed table; a full table only forgets.
class SettledPlays {
public:
    static constexpr size_t Slots = size_t(1) << 18;

    SettledPlays() {
        void* memory = ::mmap(nullptr, Slots * sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::runtime_error("no shared memory for the solver's table");
        slots = static_cast<std::uint64_t*>(memory);
    }
    ~SettledPlays() { ::munmap(slots, Slots * sizeof(std::uint64_t)); }
    SettledPlays(const SettledPlays&) = delete;
    SettledPlays& operator=(const SettledPlays&) = delete;

    // Won, lost, or not settled yet.
    std::optional<bool> Find(std::uint64_t key) const {
        key = Stored(key, false) & ~std::uint64_t(1);
        for (size_t i = Start(key), n = 0; n < 64; ++n, i = (i + 1) % Slots) {
            const std::uint64_t slot = __atomic_load_n(&slots[i], __ATOMIC_ACQUIRE);
            if (slot == 0) return std::nullopt;
            if ((slot & ~std::uint64_t(1)) == key) return (slot & 1) != 0;
        }
        return std::nullopt;
    }
    void Put(std::uint64_t key, bool won) {
        const std::uint64_t stored = Stored(key, won);
        for (size_t i = Start(stored), n = 0; n < 64; ++n, i = (i + 1) % Slots) {
            std::uint64_t expected = 0;
            if (__atomic_compare_exchange_n(&slots[i], &expected, stored, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return;
            if ((expected & ~std::uint64_t(1)) == (stored & ~std::uint64_t(1))) return;
        }
    }

private:
    // The low bit carries the verdict; a key never stores as 0, the empty slot.
    static std::uint64_t Stored(std::uint64_t key, bool won) { return ((key | 2) & ~std::uint64_t(1)) | (won ? 1u : 0u); }
    static size_t Start(std::uint64_t stored) { return size_t((stored >> 1) * 0x9E3779B97F4A7C15ull >> 46) % Slots; }

    std::uint64_t* slots = nullptr;
};

class LevelSearch {
public:
    LevelSearch(ILevelBench& bench, ILabProbe& probe, const SolverLimits& limits) : bench(bench), probe(probe), limits(limits) {}

    // At the first decision point: how long a ball flies and how long the disc takes to turn once.
    void Measure() {
        flight = std::stoi(InCopy([this] {
                               Tap(probe.TapPoint());
                               const long hits = probe.Hits();
                               int frames = 1;
                               for (; frames < limits.waitFrames && probe.Hits() == hits; ++frames) bench.Step();
                               return std::to_string(frames + 1);
                           }).value_or("1"));
        window = std::stoi(InCopy([this] {
                               double turned = 0;
                               glm::quat last = probe.DiscPose();
                               int frames = 0;
                               while (frames < limits.turnFramesCap && turned < 2 * std::numbers::pi) {
                                   bench.Step();
                                   ++frames;
                                   const glm::quat now = probe.DiscPose();
                                   glm::quat turn = now * glm::inverse(last);
                                   if (turn.w < 0) turn = -turn;
                                   turned += glm::angle(turn);
                                   last = now;
                               }
                               return std::to_string(std::max(1, frames));
                           }).value_or("1"));
    }
    int Window() const { return window; }

    // From a decision point: a win, a loss, or undecided within `budget` shots. Tap frames whose
    // balls strike the same sector with the same result are one choice: the middle of their run is
    // tried for all of them, and a decision point with the same sectors and balls as one settled
    // before has that one's verdict.
    Outcome Node(long budget) {
        const std::uint64_t key = probe.PlayKey();
        if (auto settled = settledPlays.Find(key)) return {*settled ? Outcome::Kind::Won : Outcome::Kind::Lost, 0, {}};

        const std::vector<int> arrivals = Scout();
        std::vector<int> groupOf(static_cast<size_t>(window));
        for (int c = 0; c < window; ++c) groupOf[size_t(c)] = arrivals[size_t(std::min<int>(c + flight - 1, int(arrivals.size()) - 1))];

        // One tap per outcome that is not a miss, at the middle of its longest run of frames; clears
        // first, then repaints and pushes. A run that reappears later in the turn is the same choice,
        // but not every run is as good a tap: between two sectors the look-up falls back on the first
        // sector in play for a frame or two, where the real ball strikes another, and a sector still
        // growing or shrinking passes by quicker than it will once it is settled. The longest run is
        // the one a ball lands in for certain.
        struct Run {
            int group, start, length;
        };
        std::vector<Run> longest;  // per outcome, in the order the turn first shows it
        for (int start = 0; start < window;) {
            int end = start;
            while (end + 1 < window && groupOf[size_t(end + 1)] == groupOf[size_t(start)]) ++end;
            const Run run{groupOf[size_t(start)], start, end - start + 1};
            auto known = std::find_if(longest.begin(), longest.end(), [&](const Run& r) { return r.group == run.group; });
            if (known == longest.end()) longest.push_back(run);
            else if (run.length > known->length) *known = run;
            start = end + 1;
        }
        std::vector<std::pair<int, int>> middles;  // (result, frame offset)
        for (const Run& run : longest) {
            // A ball that would strike nothing (a bare disc) is left to the game to judge, last.
            const int result = run.group < 0 ? NothingStruck : ResultOf(run.group);
            if (result != FailResult) middles.push_back({result, run.start + (run.length - 1) / 2});
        }
        std::stable_sort(middles.begin(), middles.end(), [](auto& a, auto& b) { return a.first < b.first; });

        Outcome outcome;
        bool spent = false;
        for (auto [result, offset] : middles) {
            if (outcome.shots >= budget) return Spend(outcome);
            Outcome shot = Outcome::From(InCopy([this, offset = offset, budget, &outcome] { return Shoot(offset, budget - outcome.shots).Text(); }));
            outcome.shots += shot.shots;
            if (shot.kind == Outcome::Kind::Won) {
                settledPlays.Put(key, true);
                return Win(outcome, shot);
            }
            spent = spent || shot.kind == Outcome::Kind::Spent;
        }
        outcome.kind = spent ? Outcome::Kind::Spent : Outcome::Kind::Lost;
        if (!spent) settledPlays.Put(key, false);
        return outcome;
    }

    // The first tap `offset` frames into the first turn, then the search from where it leads.
    // Whether a tap now fires a ball; the first decision point is the first frame where one does.
    bool TapFires() {
        return InCopy([this] {
                   const long hits = probe.Hits();
                   Tap(probe.TapPoint());
                   return std::string(Settle(hits) == LevelState::None ? "0" : "1");
               }).value_or("0") == "1";
    }

    Outcome::Kind FirstTap(int offset) {
        return Outcome::From(InCopy([&] {
                   for (int i = 0; i < offset; ++i) bench.Step();
                   return ShootNow(limits.countShotBudget).Text();
               })).kind;
    }

private:
    // A press this frame and its release the next, as the bot taps.
    void Tap(glm::vec2 point) {
        Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Down, point);
        bench.Step();
        Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Up, point);
        bench.Step();
    }

    // Steps after a tap until the level ends or the next ball is ready with the shot resolved.
    LevelState Settle(long hitsBefore) {
        // A tap the game did not take (its input not yet enabled, a tutorial over it) fired nothing.
        if (probe.State() == LevelState::Started && probe.Ready() && probe.Hits() == hitsBefore) return LevelState::None;
        // The ball is away once the weapon is not ready; it is over when the weapon is ready again
        // (a ball into a bare disc resolves no hit).
        bool away = false;
        for (int i = 0; i < limits.waitFrames; ++i) {
            const LevelState state = probe.State();
            if (Won(state) || Lost(state)) return state;
            const bool ready = probe.Ready();
            away = away || !ready;
            if (ready && (away || probe.Hits() > hitsBefore)) return state;
            bench.Step();
        }
        return LevelState::Failed;  // stuck: no ball, no end
    }

    std::vector<int> Scout() {
        auto text = InCopy([this] {
            std::string keys;
            for (int j = 0; j < window + flight; ++j) {
                keys += std::to_string(probe.ArrivalNow()) + " ";
                bench.Step();
            }
            return keys;
        });
        std::vector<int> arrivals;
        std::istringstream in(text.value_or(""));
        for (int key; in >> key;) arrivals.push_back(key);
        if (arrivals.empty()) throw std::runtime_error("the scout copy reported nothing");
        return arrivals;
    }

    Outcome Shoot(int offset, long budget) {
        for (int i = 0; i < offset; ++i) bench.Step();
        return ShootNow(budget);
    }

    Outcome ShootNow(long budget) {
        const long frame = bench.Frame();
        const long hits = probe.Hits();
        Tap(probe.TapPoint());
        Outcome outcome;
        const LevelState state = Settle(hits);
        if (Won(state)) outcome = {Outcome::Kind::Won, 0, {}};
        else if (Lost(state) || state != LevelState::Started) outcome = {Outcome::Kind::Lost, 0, {}};
        else if (++taps >= limits.tapsCap) outcome = {Outcome::Kind::Spent, 0, {}};  // not a loss: nothing settled
        else outcome = Node(budget - 1);
        outcome.shots += 1;
        if (outcome.kind == Outcome::Kind::Won) outcome.taps.insert(outcome.taps.begin(), frame);
        return outcome;
    }

    static Outcome Win(Outcome spentSoFar, const Outcome& win) {
        Outcome outcome = win;
        outcome.shots += spentSoFar.shots;
        return outcome;
    }
    static Outcome Spend(Outcome outcome) {
        outcome.kind = Outcome::Kind::Spent;
        return outcome;
    }

    ILevelBench& bench;
    ILabProbe& probe;
    const SolverLimits& limits;
    SettledPlays settledPlays;
    int flight = 1;  // frames from a tap's press to its hit
    int window = 1;  // tap frames tried at each decision point
    int taps = 0;    // taps on this line of play; each copy counts its own
};

// One level, in this process: the line to print, starting with '+' when it is winnable.
std::string SolveLevel(int level, const BenchBoot& boot, const SolverLimits& limits) {
    auto bench = boot(level);
    ILabProbe* probe = nullptr;
    for (int i = 0; i < limits.bootFrames; ++i) {
        probe = bench->Probe();
        if (probe && probe->State() == LevelState::Started && probe->Ready()) break;
        if (auto button = probe ? probe->BlockingWindowButton() : std::nullopt) {
            // A tutorial over the level: closed with a tap, as a player would.
            Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Down, *button);
            bench->Step();
            Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Up, *button);
        }
        bench->Step();
    }
    if (!probe || probe->State() != LevelState::Started || !probe->Ready())
        return fmt::format("-Level {0}: never ready for a first tap within {1} frames", level, limits.bootFrames);
    Platform::Log::SetEnabled(false);  // thousands of copies would each repeat the game's log

    LevelSearch search(*bench, *probe, limits);
    int waited = 0;
    for (; waited < limits.bootFrames && probe->Ready() && !search.TapFires(); ++waited) bench->Step();
    if (!probe->Ready() || waited == limits.bootFrames)
        return fmt::format("-Level {0}: no tap fired a ball within {1} frames of the start", level, limits.bootFrames);
    search.Measure();
    Outcome found = search.Node(limits.shotBudget);
    if (found.kind == Outcome::Kind::Lost) return fmt::format("-Level {0}: not winnable", level);
    if (found.kind == Outcome::Kind::Spent)
        return fmt::format("-Level {0}: undecided, no win found within {1} shots", level, found.shots);

    int winning = 0, undecided = 0;
    for (int offset = 0; offset < search.Window(); ++offset) {
        const auto kind = search.FirstTap(offset);
        winning += kind == Outcome::Kind::Won ? 1 : 0;
        undecided += kind == Outcome::Kind::Spent ? 1 : 0;
    }
    return fmt::format("+Level {0}: winnable in {1} taps (frames {2}); {3} of {4} first-tap frames win{5}", level, found.taps.size(),
                       fmt::join(found.taps, ", "), winning, search.Window(),
                       undecided ? fmt::format(" ({0} undecided)", undecided) : std::string());
}

int AuthoredLevels(const BenchBoot& boot, const SolverLimits& limits) {
    auto text = InCopy([&] {
        auto bench = boot(1);
        for (int i = 0; i < limits.bootFrames; ++i, bench->Step()) {
            if (auto* probe = bench->Probe(); probe && probe->State() == LevelState::Started) return std::to_string(probe->AuthoredLevels());
        }
        return std::string("0");
    });
    return text && !text->empty() && text->front() != '!' ? std::stoi(*text) : 0;
}

}  // namespace

int SolveLevels(std::optional<int> only, const BenchBoot& boot, const SolverLimits& limits, std::FILE* out) {
    std::vector<int> levels;
    if (only) {
        levels.push_back(*only);
    } else {
        const int count = AuthoredLevels(boot, limits);
        if (count <= 0) {
            std::fprintf(out, "No authored levels could be read\n");
            return 1;
        }
        for (int level = 1; level <= count; ++level) levels.push_back(level);
    }
    // Levels take from a second to a minute: a slot is refilled as soon as any copy is done, and
    // the lines wait for their turn so that they print in level order.
    int exitCode = 0;
    std::list<std::pair<int, CopyInFlight>> running;
    std::map<int, std::string> finished;
    size_t started = 0, printed = 0;
    while (printed < levels.size()) {
        while (started < levels.size() && running.size() < std::max(1u, limits.sideBySide)) {
            const int level = levels[started++];
            running.emplace_back(level, CopyInFlight([&boot, &limits, level] { return SolveLevel(level, boot, limits); }));
        }
        std::vector<const CopyInFlight*> copies;
        for (const auto& [level, copy] : running) copies.push_back(&copy);
        auto done = std::next(running.begin(), std::ptrdiff_t(CopyInFlight::FirstDone(copies)));
        auto line = done->second.Finish();
        if (!line || line->size() < 2 || (line->front() != '+' && line->front() != '-'))
            line = "-Level " + std::to_string(done->first) + ": the solver failed: " + line.value_or("its process died");
        finished[done->first] = *line;
        running.erase(done);
        for (; printed < levels.size() && finished.count(levels[printed]); ++printed) {
            const std::string& text = finished[levels[printed]];
            if (text.front() != '+') exitCode = 1;
            std::fprintf(out, "%s\n", text.c_str() + 1);
            std::fflush(out);
        }
    }
    return exitCode;
}

}  // namespace Orvane::Splotter::Lab
