// The one source of chance: fixed seeds give these numbers with every standard
// library, the draw below n stays below n and favours no number, the shuffle
// is a permutation with every order as likely, and the seeds made from a seed
// are pinned, so that a change to any mapping (and so to every lesson's drawn
// tasks) fails here first.
#include "random_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace fd::random {
namespace {

constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
// About two thirds of the engine's range: plain r % n would give the lower
// half of it twice as often as the upper.
constexpr std::uint64_t TwoThirds = 0xAAAAAAAAAAAAAAABull;

// The engine itself is the standard's: its 10000th output from the default seed is fixed there.
TEST(Engine, IsTheStandardsMersenneTwister)
{
    Engine engine;
    engine.discard(9999);
    EXPECT_EQ(engine(), 9981545732273789042ull);
}

struct Pinned {
    const char* name;
    std::uint64_t n;
    std::vector<std::uint64_t> draws; // the first of them from Engine(2024)
};

class PinnedDraws : public ::testing::TestWithParam<Pinned> {};

TEST_P(PinnedDraws, AreTheSameEverywhere)
{
    Engine engine(2024);
    std::vector<std::uint64_t> got;
    for (std::size_t i = 0; i < GetParam().draws.size(); ++i)
        got.push_back(below(GetParam().n, engine));
    EXPECT_EQ(got, GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(Below, PinnedDraws,
                         ::testing::Values(Pinned{"Die", 6, {4, 1, 5, 4, 4}},
                                           Pinned{"RunSeeds", RunSeeds, {361974, 723969, 520181, 810714, 918012}},
                                           // The engine's second output is past the limit and thrown away.
                                           Pinned{"TwoThirds",
                                                  TwoThirds,
                                                  {11302035004393361974ull, 4900509279141520181ull,
                                                   6166694541703810714ull, 114264677545918012ull,
                                                   2586354022333370877ull}},
                                           Pinned{"One", 1, {0, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Spread {
    const char* name;
    std::uint64_t n;
    int buckets;  // [0, n) cut into this many equal parts
    double limit; // the 99.9th percentile of chi-square with buckets - 1 degrees of freedom
};

class Uniform : public ::testing::TestWithParam<Spread> {};

// Many draws from a fixed seed: never n or more, and every part of 0..n-1 as
// often as its width says (chi-square).
TEST_P(Uniform, NeverReachesNAndFavoursNoNumber)
{
    const Spread& c = GetParam();
    constexpr int Draws = 60000;
    const std::uint64_t width = c.n / std::uint64_t(c.buckets) + (c.n % std::uint64_t(c.buckets) != 0);
    std::vector<int> seen(std::size_t(c.buckets));
    Engine engine(99);
    for (int i = 0; i < Draws; ++i) {
        const std::uint64_t r = below(c.n, engine);
        ASSERT_LT(r, c.n);
        ++seen[std::size_t(r / width)];
    }
    double chi = 0;
    for (int b = 0; b < c.buckets; ++b) {
        const std::uint64_t low = std::uint64_t(b) * width, high = std::min(c.n, low + width);
        const double expected = double(Draws) * double(high - low) / double(c.n);
        chi += (seen[std::size_t(b)] - expected) * (seen[std::size_t(b)] - expected) / expected;
    }
    EXPECT_LT(chi, c.limit);
}

INSTANTIATE_TEST_SUITE_P(Below, Uniform,
                         ::testing::Values(Spread{"Seven", 7, 7, 22.46}, Spread{"Three", 3, 3, 13.82},
                                           Spread{"RunSeeds", RunSeeds, 10, 27.88},
                                           // Where plain r % n would favour the lower half.
                                           Spread{"TwoThirds", TwoThirds, 4, 16.27},
                                           // Just past half the range: about every other output thrown away.
                                           Spread{"PastHalf", Max / 2 + 2, 4, 16.27}, Spread{"All", Max, 4, 16.27}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every length from none to ten: a permutation; the order from a fixed seed is pinned.
TEST(Shuffle, GivesAPermutation)
{
    Engine engine(5);
    for (std::size_t n = 0; n <= 10; ++n) {
        std::vector<std::size_t> order = permutation(n, engine);
        std::sort(order.begin(), order.end());
        std::vector<std::size_t> all(n);
        std::iota(all.begin(), all.end(), std::size_t(0));
        EXPECT_EQ(order, all) << n << " items";
    }
    Engine seven(7);
    std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7};
    shuffle(items, seven);
    EXPECT_EQ(items, (std::vector<int>{2, 3, 5, 6, 1, 0, 4, 7}));
}

// None or one item: left as it is, and nothing drawn, so the draws after it do not move.
TEST(Shuffle, OfOneItemDrawsNothing)
{
    for (std::vector<int> items : {std::vector<int>{}, std::vector<int>{42}}) {
        const std::vector<int> before = items;
        Engine engine(3), untouched(3);
        shuffle(items, engine);
        EXPECT_EQ(items, before);
        EXPECT_EQ(engine(), untouched());
    }
}

// The six orders of three items, each as often (chi-square, 5 degrees of freedom).
TEST(Shuffle, GivesEveryOrderAsOften)
{
    constexpr int Shuffles = 60000;
    std::map<std::vector<int>, int> orders;
    Engine engine(11);
    for (int i = 0; i < Shuffles; ++i) {
        std::vector<int> items{1, 2, 3};
        shuffle(items, engine);
        ++orders[items];
    }
    ASSERT_EQ(orders.size(), 6u);
    double chi = 0;
    for (const auto& [order, n] : orders)
        chi += (n - Shuffles / 6.0) * (n - Shuffles / 6.0) / (Shuffles / 6.0);
    EXPECT_LT(chi, 20.52);
}

// The seeds made from a seed: pinned, since every lesson's drawn tasks hang on them.
TEST(Seeds, AreTheSameEverywhere)
{
    EXPECT_EQ(startSeed(741400, 0), 730785755136329908ull);
    EXPECT_EQ(startSeed(741400, 1), 8717351776605462594ull);
    EXPECT_EQ(blockSeed(730785755136329908ull, 0), 465829751691672135ull);
    EXPECT_EQ(blockSeed(730785755136329908ull, 1), 11734351444270513398ull);
    EXPECT_EQ(runSeed(0), 165694u);
    EXPECT_EQ(runSeed(1), 311528u);
    EXPECT_EQ(runSeed(Max), 862820u);
    // The editor's k-th example of a block is that block's seed at start k.
    EXPECT_EQ(exampleSeed(741400, 1, 1), blockSeed(startSeed(741400, 1), 1));
}

// The starts of a run, and the blocks of a start, each draw from a seed of their own.
TEST(Seeds, EveryPartHasItsOwn)
{
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t k = 0; k < 50; ++k) {
        seeds.push_back(startSeed(123, k));
        seeds.push_back(blockSeed(startSeed(123, 0), k));
    }
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
}

} // namespace
} // namespace fd::random
