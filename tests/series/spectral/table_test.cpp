// The cosine table: every entry is the direct transforms' own cosine, and
// the static slots share, rebuild and refuse tables as documented.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "series/spectral/direct.h"
#include "series/spectral/table.h"
#include "series/spectral/weights.h"
#include "test_support.h"

namespace {

using kestrova::CosineTable;
using kestrova::PinnedCosineTable;
using kestrova::PinnedWeights;
using kestrova_test::SameBits;

TEST(CosineTable, EveryEntryIsTheDirectCosineAndThePaddingIsZero) {
    // Five lengths through four slots: the last is built in a slot that held
    // another length before.
    for (int n : {10, 11, 100, 749, 750}) {
        const PinnedCosineTable pinned(n);
        ASSERT_TRUE(pinned) << n;
        const CosineTable& t = pinned.table();
        ASSERT_EQ(t.n, n);
        EXPECT_EQ(t.rows % kestrova::kRowBlock, 0);
        EXPECT_GE(t.rows, n);
        EXPECT_LT(t.rows - n, kestrova::kRowBlock);
        EXPECT_GE(t.panels * kestrova::kPanelWidth, n);
        EXPECT_LT(t.panels * kestrova::kPanelWidth - n, kestrova::kPanelWidth);
        const kestrova::DctFactors f(n);
        int wrong = 0;
        for (int j = 0; j < t.rows; ++j)
            for (int k = 0; k < t.panels * kestrova::kPanelWidth; ++k) {
                const double expected = j < n && k < n ? std::cos(f.Argument(j, k)) : 0.0;
                if (!SameBits(t.At(j, k), expected)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << n;
    }
}

TEST(CosineTable, SlotsAreSharedWhileHeldAndNoneIsTakenFromAReader) {
    std::vector<std::unique_ptr<PinnedCosineTable>> held;
    for (int i = 0; i < kestrova::kCosineTableSlots; ++i) {
        held.push_back(std::make_unique<PinnedCosineTable>(200 + i));
        ASSERT_TRUE(*held.back()) << i;
    }
    // Every slot is held: another length gets nothing, a held length the
    // same table again.
    EXPECT_FALSE(PinnedCosineTable(300));
    {
        const PinnedCosineTable again(201);
        ASSERT_TRUE(again);
        EXPECT_EQ(again.table().data, held[1]->table().data);
    }
    // Let one go: its slot is rebuilt for the new length, the others stay.
    const double* freed = held[2]->table().data;
    held[2].reset();
    const PinnedCosineTable rebuilt(300);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt.table().data, freed);
    EXPECT_TRUE(SameBits(rebuilt.table().At(7, 5), std::cos(kestrova::DctFactors(300).Argument(7, 5))));
    EXPECT_EQ(PinnedCosineTable(200).table().data, held[0]->table().data);
}

TEST(CosineTable, LengthsOutsideTheTablesGetNone) {
    for (int n : {-1, 0, 1, kestrova::kMaxBars + 1}) EXPECT_FALSE(PinnedCosineTable(n)) << n;
    EXPECT_TRUE(PinnedCosineTable(2));
}

TEST(CosineTable, WeightSetsAreKeptPerPairAndNoneIsTakenFromAReader) {
    const int n = 123;
    const PinnedCosineTable table(n);
    ASSERT_TRUE(table);
    std::vector<std::unique_ptr<PinnedWeights>> held;
    for (int i = 0; i < kestrova::kWeightSetsPerSlot; ++i) {
        held.push_back(std::make_unique<PinnedWeights>(table, 0.5 * i, 0.1));
        ASSERT_TRUE(*held.back()) << i;
    }
    // Each set holds its own pair's weights.
    std::vector<double> sinc(n), denominator(n);
    for (int i = 0; i < kestrova::kWeightSetsPerSlot; ++i) {
        kestrova::SpectralWeightParts(n, 0.5 * i, 0.1, sinc.data(), denominator.data());
        for (int k = 0; k < n; ++k) {
            EXPECT_TRUE(SameBits(held[i]->sinc()[k], sinc[k])) << i << " " << k;
            EXPECT_TRUE(SameBits(held[i]->denominator()[k], denominator[k])) << i << " " << k;
        }
    }
    // A held pair is found again; a pair that differs in one bit of either
    // parameter, or -0.0 for 0.0, is another pair and finds no free set.
    EXPECT_EQ(PinnedWeights(table, 1.0, 0.1).sinc(), held[2]->sinc());
    EXPECT_FALSE(PinnedWeights(table, 1.0, std::nextafter(0.1, 1.0)));
    EXPECT_FALSE(PinnedWeights(table, std::nextafter(1.0, 2.0), 0.1));
    EXPECT_FALSE(PinnedWeights(table, -0.0, 0.1));
    // Let one go: the new pair takes its set.
    const double* freed = held[3]->sinc();
    held[3].reset();
    const PinnedWeights fresh(table, 7.0, 0.3);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh.sinc(), freed);
    kestrova::SpectralWeightParts(n, 7.0, 0.3, sinc.data(), denominator.data());
    EXPECT_TRUE(SameBits(fresh.denominator()[n - 1], denominator[n - 1]));
    EXPECT_FALSE(PinnedWeights(PinnedCosineTable(0), 1.0, 0.1));
}

}  // namespace
