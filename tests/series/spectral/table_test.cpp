// The cosine tables: every entry is the direct transforms' own cosine, and
// the arena keeps, shares, evicts and refuses tables as documented.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "maths/maths.h"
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
    // The last two lengths take the place of tables built before.
    for (int n : {10, 11, 100, 749, 750, 747, 746}) {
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
                const double expected = j < n && k < n ? static_cast<double>(kestrova::maths::Cos(f.Argument(j, k))) : 0.0;
                if (!SameBits(t.At(j, k), expected)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << n;
    }
}

bool Apart(const CosineTable& a, const CosineTable& b) {
    const double* aEnd = a.data + kestrova::CosineTableBytes(a.n) / sizeof(double);
    const double* bEnd = b.data + kestrova::CosineTableBytes(b.n) / sizeof(double);
    return aEnd <= b.data || bEnd <= a.data;
}

TEST(CosineTable, TablesOfManyLengthsStayBuiltSideBySide) {
    // Eight lengths in turn, as indicators of different bar counts call:
    // together a third of the arena, so the second round builds nothing.
    kestrova::ForgetCosineTables();
    std::vector<const double*> first;
    for (int round = 0; round < 2; ++round)
        for (int n = 100; n <= 450; n += 50) {
            const PinnedCosineTable pinned(n);
            ASSERT_TRUE(pinned) << n;
            if (round == 0) first.push_back(pinned.table().data);
            else EXPECT_EQ(pinned.table().data, first[static_cast<std::size_t>((n - 100) / 50)]) << n;
        }
    std::vector<std::unique_ptr<PinnedCosineTable>> held;
    for (int n = 100; n <= 450; n += 50) held.push_back(std::make_unique<PinnedCosineTable>(n));
    for (std::size_t i = 0; i < held.size(); ++i)
        for (std::size_t j = i + 1; j < held.size(); ++j)
            EXPECT_TRUE(Apart(held[i]->table(), held[j]->table())) << i << " " << j;
}

TEST(CosineTable, ANewLengthTakesThePlaceOfTheOneUsedLongestAgo) {
    // Three tables of the largest lengths fill most of the arena; after 750
    // and 748 are used again, 747 takes the place of 749.
    kestrova::ForgetCosineTables();
    for (int n : {750, 749, 748, 750, 748}) ASSERT_TRUE(PinnedCosineTable(n)) << n;
    const double* oldest = PinnedCosineTable(749, kestrova::WhenFull::kGiveUp).table().data;
    for (int n : {750, 748}) ASSERT_TRUE(PinnedCosineTable(n)) << n;
    const PinnedCosineTable newcomer(747);
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer.table().data, oldest);
    EXPECT_TRUE(kestrova::CosineTableBuilt(750));
    EXPECT_TRUE(kestrova::CosineTableBuilt(748));
    EXPECT_FALSE(kestrova::CosineTableBuilt(749));
}

TEST(CosineTable, NoTableIsTakenFromAReader) {
    kestrova::ForgetCosineTables();
    std::vector<std::unique_ptr<PinnedCosineTable>> held;
    for (int n : {750, 749, 748}) {
        held.push_back(std::make_unique<PinnedCosineTable>(n));
        ASSERT_TRUE(*held.back()) << n;
    }
    // What is left does not hold 747, but does hold 300; a held length is
    // found again.
    EXPECT_FALSE(PinnedCosineTable(747, kestrova::WhenFull::kGiveUp));
    {
        const PinnedCosineTable small(300, kestrova::WhenFull::kGiveUp);
        ASSERT_TRUE(small);
        for (const auto& h : held) EXPECT_TRUE(Apart(small.table(), h->table()));
        const PinnedCosineTable again(749);
        EXPECT_EQ(again.table().data, held[1]->table().data);
    }
    // Let one go: 747 takes its place, the others stay.
    const double* freed = held[1]->table().data;
    held[1].reset();
    const PinnedCosineTable rebuilt(747, kestrova::WhenFull::kGiveUp);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt.table().data, freed);
    EXPECT_TRUE(SameBits(rebuilt.table().At(7, 5), kestrova::maths::Cos(kestrova::DctFactors(747).Argument(7, 5))));
    EXPECT_EQ(PinnedCosineTable(750).table().data, held[0]->table().data);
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
    for (int i = 0; i < kestrova::kWeightSets; ++i) {
        held.push_back(std::make_unique<PinnedWeights>(table, 0.5 * i, 0.1));
        ASSERT_TRUE(*held.back()) << i;
    }
    // Each set holds its own pair's weights.
    std::vector<double> sinc(n), denominator(n);
    for (int i = 0; i < kestrova::kWeightSets; ++i) {
        kestrova::SpectralWeightParts(n, 0.5 * i, 0.1, sinc.data(), denominator.data());
        for (int k = 0; k < n; ++k) {
            EXPECT_TRUE(SameBits(held[i]->sinc()[k], sinc[k])) << i << " " << k;
            EXPECT_TRUE(SameBits(held[i]->denominator()[k], denominator[k])) << i << " " << k;
        }
    }
    // A held pair is found again; a pair that differs in one bit of either
    // parameter, or -0.0 for 0.0, or the same pair at another length, is
    // another and finds no free set.
    EXPECT_EQ(PinnedWeights(table, 1.0, 0.1).sinc(), held[2]->sinc());
    EXPECT_FALSE(PinnedWeights(table, 1.0, std::nextafter(0.1, 1.0)));
    EXPECT_FALSE(PinnedWeights(table, std::nextafter(1.0, 2.0), 0.1));
    EXPECT_FALSE(PinnedWeights(table, -0.0, 0.1));
    EXPECT_FALSE(PinnedWeights(PinnedCosineTable(n + 1), 1.0, 0.1));
    // Let one go: the new pair takes its set.
    const double* freed = held[5]->sinc();
    held[5].reset();
    const PinnedWeights fresh(table, 7.0, 0.3);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh.sinc(), freed);
    kestrova::SpectralWeightParts(n, 7.0, 0.3, sinc.data(), denominator.data());
    EXPECT_TRUE(SameBits(fresh.denominator()[n - 1], denominator[n - 1]));
    EXPECT_FALSE(PinnedWeights(PinnedCosineTable(0), 1.0, 0.1));
}

}  // namespace
