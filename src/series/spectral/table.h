// What the fast cosine transforms keep for a length n: the table of
// cos(((2j + 1) * a) * k) for every j, k < n, each entry computed by the
// same expression and the same cosine as the direct transforms, so a sum
// built from table entries is bit for bit the direct sum; and, apart from
// the tables, DctWeight's factor for the last few (n, width, damping) used.
//
// Table layout: the coefficients k are cut into panels of kPanelWidth.
// Panel p holds, for each row j = 0 ... rows-1 in turn, the entries of its
// kPanelWidth coefficients side by side, so a forward transform reads a
// panel front to back and an inverse transform reads a kRowBlock x
// kPanelWidth block of consecutive rows. rows is n rounded up to a multiple
// of kRowBlock; entries with j >= n or k >= n hold 0.
//
// The tables of all lengths share one static arena of kCosineArenaBytes (no
// allocation): as many lengths stay ready as fit, and a length that does not
// fit takes the place of tables nobody is reading, those used longest ago
// first. Readers find and pin a table without locks.
#pragma once

#include <cstddef>

#include "core/limits.h"

namespace kestrova {

inline constexpr int kPanelWidth = 8;
// Rows of an inverse block: the most doubles of a vector (AVX-512's eight).
inline constexpr int kRowBlock = 8;
// Rows of the table for the largest n.
inline constexpr int kMaxTableRows = (kMaxBars + kRowBlock - 1) / kRowBlock * kRowBlock;

constexpr int CosineTableRows(int n) { return (n + kRowBlock - 1) / kRowBlock * kRowBlock; }
constexpr int CosineTablePanels(int n) { return (n + kPanelWidth - 1) / kPanelWidth; }
// Bytes of the table for n, a multiple of 64.
constexpr std::size_t CosineTableBytes(int n) {
    return static_cast<std::size_t>(CosineTablePanels(n)) * static_cast<std::size_t>(CosineTableRows(n)) *
           kPanelWidth * sizeof(double);
}

// The arena's budget: 16 MiB, three tables of the largest length and room
// to spare (docs/performance.md says why this size, for the 32-bit DLL).
inline constexpr std::size_t kCosineArenaBytes = std::size_t{16} << 20;
static_assert(kCosineArenaBytes >= CosineTableBytes(kMaxBars));
// Number of (n, width, damping) whose weights are kept.
inline constexpr int kWeightSets = 16;

// Read-only view of a built table.
struct CosineTable {
    int n = 0;
    int rows = 0;
    int panels = 0;
    const double* data = nullptr;

    const double* Panel(int p) const {
        return data + static_cast<std::size_t>(p) * static_cast<std::size_t>(rows) * kPanelWidth;
    }
    double At(int j, int k) const { return Panel(k / kPanelWidth)[j * kPanelWidth + k % kPanelWidth]; }
};

// What a pin does when n is not built and does not fit beside the tables
// other readers hold.
enum class WhenFull {
    kWait,    // wait until a reader lets go of enough (library calls)
    kGiveUp,  // hold nothing (for a thread that itself holds a table)
};

// Holds the table for n while it lives: finds it built, helps the thread
// that builds it, or builds it in the arena, pinned for itself. A call holds
// one table at a time, so with WhenFull::kWait it never waits on itself.
// Holds nothing (and the caller evaluates directly) when 2 <= n <= kMaxBars
// does not hold, when it gives up as asked, or when the table it waits for
// makes no progress for a second (a thread stopped while building it or
// while holding every other table).
class PinnedCosineTable {
public:
    explicit PinnedCosineTable(int n, WhenFull whenFull = WhenFull::kWait);
    ~PinnedCosineTable();
    PinnedCosineTable(const PinnedCosineTable&) = delete;
    PinnedCosineTable& operator=(const PinnedCosineTable&) = delete;

    explicit operator bool() const { return table_.data != nullptr; }
    const CosineTable& table() const { return table_; }

private:
    CosineTable table_;
};

// For tests and benchmarks: whether n's table is built, and dropping every
// table nobody holds (their memory stays as it is).
bool CosineTableBuilt(int n);
void ForgetCosineTables();

// Holds, beside a held table, the operands of DctWeight's factor for
// (width, damping) (see SpectralWeightParts): found among the kept sets, or
// computed into the free one used longest ago. Holds nothing when the table
// holds nothing or every set is in use for other weightings.
class PinnedWeights {
public:
    PinnedWeights(const PinnedCosineTable& table, double width, double damping);
    ~PinnedWeights();
    PinnedWeights(const PinnedWeights&) = delete;
    PinnedWeights& operator=(const PinnedWeights&) = delete;

    explicit operator bool() const { return set_ >= 0; }
    const double* sinc() const { return sinc_; }
    const double* denominator() const { return denominator_; }

private:
    int set_ = -1;
    const double* sinc_ = nullptr;
    const double* denominator_ = nullptr;
};

}  // namespace kestrova
