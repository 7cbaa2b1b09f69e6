#pragma once
// A copy of this process that does one piece of work and reports a line of text: fork() gives the
// copy the whole game as it stands, cheaply (pages are shared until written), and the parent goes
// on from the same moment untouched. Only the calling thread lives on in the copy, so the work
// must not wait for another thread (the solver blocks saving for that reason).

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Splotter::Lab {

// Runs `work` in a copy and returns what it returned; none when the copy died without reporting.
// The copy leaves with _exit: no destructor of the game runs twice.
std::optional<std::string> InCopy(const std::function<std::string()>& work);

// The same, started without waiting: Start() forks, Finish() collects. For running a few copies
// side by side.
class CopyInFlight {
public:
    explicit CopyInFlight(const std::function<std::string()>& work);
    CopyInFlight(CopyInFlight&& other) noexcept;
    CopyInFlight& operator=(CopyInFlight&&) = delete;
    CopyInFlight(const CopyInFlight&) = delete;
    ~CopyInFlight();
    std::optional<std::string> Finish();
    // Blocks until one of `copies` has reported (or died) and returns its index, so a pool of
    // copies refills a slot as soon as any is free rather than waiting on the oldest.
    static size_t FirstDone(const std::vector<const CopyInFlight*>& copies);

private:
    int pid = -1;
    int readEnd = -1;
};

}  // namespace Orvane::Splotter::Lab
