#include "game/lab/level_solver.h"

#include <algorithm>
#include <deque>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <numbers>
#include <set>
#include <sstream>
#include <vector>

#include "game/lab/forks.h"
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
constexpr int FailResult = 4;  // HitResult::Fail

class LevelSearch {
public:
    LevelSearch(ILevelBench& bench, ILabProbe& probe, const SolverLimits& limits) : bench(bench), probe(probe), limits(limits) {}

    // At the first decision point: how long a ball flies and how long the disc takes to turn once.
    void Measure() {
        flight = std::stoi(InCopy([this] {
                               Tap();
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

    // From a decision point: a win, a loss, or undecided within `budget` shots.
    Outcome Node(long budget) {
        const std::vector<int> arrivals = Scout();
        std::vector<int> groupOf(static_cast<size_t>(window));
        for (int c = 0; c < window; ++c) groupOf[size_t(c)] = arrivals[size_t(std::min<int>(c + flight - 1, int(arrivals.size()) - 1))];

        // The middle of every run of frames with one outcome; clears first, then repaints and pushes.
        std::vector<std::pair<int, int>> middles;  // (result, frame offset)
        for (int start = 0; start < window;) {
            int end = start;
            while (end + 1 < window && groupOf[size_t(end + 1)] == groupOf[size_t(start)]) ++end;
            const int result = ResultOf(groupOf[size_t(start)]);
            if (result >= 0 && result != FailResult) middles.push_back({result, (start + end) / 2});
            start = end + 1;
        }
        std::stable_sort(middles.begin(), middles.end(), [](auto& a, auto& b) { return a.first < b.first; });

        Outcome outcome;
        bool spent = false;
        std::set<int> tried;
        for (auto [result, offset] : middles) {
            if (outcome.shots >= budget) return Spend(outcome);
            tried.insert(offset);
            Outcome shot = Outcome::From(InCopy([this, offset, budget, &outcome] { return Shoot(offset, budget - outcome.shots).Text(); }));
            outcome.shots += shot.shots;
            if (shot.kind == Outcome::Kind::Won) return Win(outcome, shot);
            spent = spent || shot.kind == Outcome::Kind::Spent;
        }
        // Every other frame of the turn, in order, from one copy that walks the turn.
        if (outcome.shots >= budget) return Spend(outcome);
        Outcome rest = Outcome::From(InCopy([this, &tried, budget, &outcome] { return Walk(tried, budget - outcome.shots).Text(); }));
        outcome.shots += rest.shots;
        if (rest.kind == Outcome::Kind::Won) return Win(outcome, rest);
        outcome.kind = spent || rest.kind == Outcome::Kind::Spent ? Outcome::Kind::Spent : Outcome::Kind::Lost;
        return outcome;
    }

    // The first tap `offset` frames into the turn, then the taps of a known win at their frames;
    // when those do not win from here, a short search of its own.
    bool FirstTapWins(int offset, const std::vector<long>& laterTaps) {
        return Outcome::From(InCopy([&] {
                   for (int i = 0; i < offset; ++i) bench.Step();
                   const long hits = probe.Hits();
                   Tap();
                   const LevelState state = Settle(hits);
                   if (Won(state)) return std::string("W 1");
                   if (Lost(state) || state != LevelState::Started) return std::string("L 1");
                   auto followed = Outcome::From(InCopy([&] { return Follow(laterTaps).Text(); }));
                   if (followed.kind == Outcome::Kind::Won) return followed.Text();
                   return Node(limits.countShotBudget).Text();
               })).kind == Outcome::Kind::Won;
    }

private:
    // A press this frame and its release the next, as the bot taps.
    void Tap() {
        const glm::vec2 point = probe.TapPoint();
        Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Down, point);
        bench.Step();
        Platform::FeedPointer(Platform::PointerDevice::Touchscreen, Platform::PointerPhase::Up, point);
        bench.Step();
    }

    // Steps after a tap until the level ends or the next ball is ready with the shot resolved.
    LevelState Settle(long hitsBefore) {
        for (int i = 0; i < limits.waitFrames; ++i) {
            const LevelState state = probe.State();
            if (Won(state) || Lost(state)) return state;
            if (probe.Hits() > hitsBefore && probe.Ready()) return state;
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
        Tap();
        Outcome outcome;
        const LevelState state = Settle(hits);
        if (Won(state)) outcome = {Outcome::Kind::Won, 0, {}};
        else if (Lost(state) || state != LevelState::Started) outcome = {Outcome::Kind::Lost, 0, {}};
        else outcome = Node(budget - 1);
        outcome.shots += 1;
        if (outcome.kind == Outcome::Kind::Won) outcome.taps.insert(outcome.taps.begin(), frame);
        return outcome;
    }

    Outcome Walk(const std::set<int>& tried, long budget) {
        Outcome outcome;
        bool spent = false;
        for (int c = 0; c < window; ++c, bench.Step()) {
            if (tried.count(c)) continue;
            if (outcome.shots >= budget) return Spend(outcome);
            Outcome shot = Outcome::From(InCopy([this, budget, &outcome] { return ShootNow(budget - outcome.shots).Text(); }));
            outcome.shots += shot.shots;
            if (shot.kind == Outcome::Kind::Won) return Win(outcome, shot);
            spent = spent || shot.kind == Outcome::Kind::Spent;
        }
        outcome.kind = spent ? Outcome::Kind::Spent : Outcome::Kind::Lost;
        return outcome;
    }

    Outcome Follow(const std::vector<long>& taps) {
        Outcome outcome;
        for (long due : taps) {
            int waited = 0;
            while ((bench.Frame() < due || !probe.Ready()) && probe.State() == LevelState::Started && waited++ < limits.waitFrames)
                bench.Step();
            if (probe.State() != LevelState::Started || !probe.Ready()) break;
            const long hits = probe.Hits();
            outcome.taps.push_back(bench.Frame());
            Tap();
            ++outcome.shots;
            if (probe.State() != LevelState::Started) break;
            Settle(hits);
        }
        for (int i = 0; i < limits.waitFrames && probe.State() == LevelState::Started; ++i) bench.Step();
        outcome.kind = Won(probe.State()) ? Outcome::Kind::Won : Outcome::Kind::Lost;
        return outcome;
    }

    static Outcome Win(Outcome spentSoFar, const Outcome& win) {
        Outcome outcome = win;
        outcome.shots = spentSoFar.shots;
        return outcome;
    }
    static Outcome Spend(Outcome outcome) {
        outcome.kind = Outcome::Kind::Spent;
        return outcome;
    }

    ILevelBench& bench;
    ILabProbe& probe;
    const SolverLimits& limits;
    int flight = 1;  // frames from a tap's press to its hit
    int window = 1;  // tap frames tried at each decision point
};

// One level, in this process: the line to print, starting with '+' when it is winnable.
std::string SolveLevel(int level, const BenchBoot& boot, const SolverLimits& limits) {
    auto bench = boot(level);
    ILabProbe* probe = nullptr;
    for (int i = 0; i < limits.bootFrames; ++i) {
        probe = bench->Probe();
        if (probe && probe->State() == LevelState::Started && probe->Ready()) break;
        bench->Step();
    }
    if (!probe || probe->State() != LevelState::Started || !probe->Ready())
        return fmt::format("-Level {0}: never ready for a first tap within {1} frames", level, limits.bootFrames);
    Platform::Log::SetEnabled(false);  // thousands of copies would each repeat the game's log

    LevelSearch search(*bench, *probe, limits);
    search.Measure();
    Outcome found = search.Node(limits.shotBudget);
    if (found.kind == Outcome::Kind::Lost) return fmt::format("-Level {0}: not winnable", level);
    if (found.kind == Outcome::Kind::Spent)
        return fmt::format("-Level {0}: undecided, no win found within {1} shots", level, found.shots);

    const std::vector<long> later(found.taps.begin() + 1, found.taps.end());
    int winning = 0;
    for (int offset = 0; offset < search.Window(); ++offset) winning += search.FirstTapWins(offset, later) ? 1 : 0;
    return fmt::format("+Level {0}: winnable in {1} taps (frames {2}); {3} of {4} first-tap frames win", level, found.taps.size(),
                       fmt::join(found.taps, ", "), winning, search.Window());
}

int AuthoredLevels(const BenchBoot& boot, const SolverLimits& limits) {
    auto text = InCopy([&] {
        auto bench = boot(1);
        for (int i = 0; i < limits.bootFrames; ++i, bench->Step())
            if (auto* probe = bench->Probe(); probe && probe->State() == LevelState::Started) return std::to_string(probe->AuthoredLevels());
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
    int exitCode = 0;
    std::deque<std::pair<int, CopyInFlight>> running;
    auto finishFront = [&] {
        auto [level, copy] = std::move(running.front());
        running.pop_front();
        auto line = copy.Finish();
        if (!line || line->size() < 2 || (line->front() != '+' && line->front() != '-'))
            line = "-Level " + std::to_string(level) + ": the solver failed: " + line.value_or("its process died");
        if (line->front() != '+') exitCode = 1;
        std::fprintf(out, "%s\n", line->c_str() + 1);
        std::fflush(out);
    };
    for (int level : levels) {
        if (running.size() >= std::max(1u, limits.sideBySide)) finishFront();
        running.emplace_back(level, CopyInFlight([&boot, &limits, level] { return SolveLevel(level, boot, limits); }));
    }
    while (!running.empty()) finishFront();
    return exitCode;
}

}  // namespace Orvane::Splotter::Lab
