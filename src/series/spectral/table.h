// What the fast cosine transforms keep for a length n: the table of
// cos(((2j + 1) * a) * k) for every j, k < n, each entry computed by the
// same expression and the same cosine as the direct transforms, so a sum
// built from table entries is bit for bit the direct sum; and, beside it,
// DctWeight's factor for the last few (width, damping) pairs used with it.
//
// Table layout: the coefficients k are cut into panels of kPanelWidth.
// Panel p holds, for each row j = 0 ... rows-1 in turn, the entries of its
// kPanelWidth coefficients side by side, so a forward transform reads a
// panel front to back and an inverse transform reads a kRowBlock x
// kPanelWidth block of consecutive rows. rows is n rounded up to a multiple
// of kRowBlock; entries with j >= n or k >= n hold 0.
//
// Everything lives in a few fixed static slots (no allocation). A slot is
// built once for its n and then shared by any number of readers on any
// threads; it is rebuilt for another n only while nobody holds it.
#pragma once

#include <cstddef>

#include "core/storage.h"

namespace kestrova {

inline constexpr int kPanelWidth = 8;
inline constexpr int kRowBlock = 4;
// Rows of the table for the largest n.
inline constexpr int kMaxTableRows = (kMaxBars + kRowBlock - 1) / kRowBlock * kRowBlock;
// Number of static slots, so of lengths kept ready at once.
inline constexpr int kCosineTableSlots = 4;
// Number of (width, damping) pairs whose weights a slot keeps.
inline constexpr int kWeightSetsPerSlot = 4;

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

// Bytes of static storage the slots take.
std::size_t CosineTableStorageBytes();

// Holds the table for n while it lives: finds a slot already built for n,
// or builds one in the free slot used longest ago. Holds nothing (and the
// caller evaluates directly) when 2 <= n <= kMaxBars does not hold, when
// another thread is still building n, or when every slot is held by
// readers of other lengths. Never waits for another thread.
class PinnedCosineTable {
public:
    explicit PinnedCosineTable(int n);
    ~PinnedCosineTable();
    PinnedCosineTable(const PinnedCosineTable&) = delete;
    PinnedCosineTable& operator=(const PinnedCosineTable&) = delete;

    explicit operator bool() const { return slot_ >= 0; }
    const CosineTable& table() const { return table_; }

private:
    friend class PinnedWeights;
    int slot_ = -1;
    CosineTable table_;
};

// Holds, beside a held table, the operands of DctWeight's factor for
// (width, damping) (see SpectralWeightParts): found among the slot's weight
// sets, or computed into the free one used longest ago. Holds nothing when
// the table holds nothing or every set is in use for other pairs. Must end
// before the table it was given.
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
    int slot_ = -1;
    int set_ = -1;
    const double* sinc_ = nullptr;
    const double* denominator_ = nullptr;
};

}  // namespace kestrova
