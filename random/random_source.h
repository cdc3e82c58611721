#pragma once
// The program's one source of chance. Every draw below n, every shuffle and
// every seed made from another seed comes from std::mt19937_64, whose output
// the standard fixes, mapped to a range by our own rule below: the
// distributions of <random> may differ between standard libraries, and one
// seed must give the same tasks and orders on Linux and on Windows. Standard
// library only; no clock and no device: the run's one seed comes in from
// whoever reads the system's randomness.

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace fd::random {

using Engine = std::mt19937_64;

// A number in 0..n-1, every one as likely: an output of the engine at or past
// the last whole multiple of n below its range's end is thrown away and drawn
// again, so no number gets one chance more. n > 0.
inline std::uint64_t below(std::uint64_t n, Engine& engine)
{
    const std::uint64_t limit = Engine::max() - Engine::max() % n;
    std::uint64_t r;
    do
        r = engine();
    while (r >= limit);
    return r % n;
}

// The items in a random order, every order as likely (Fisher and Yates: from
// the last place down, each swapped with a place at or before it).
template <class T>
void shuffle(std::vector<T>& items, Engine& engine)
{
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[std::size_t(below(i, engine))]);
}

// 0..n-1 in the order shuffle puts n items in.
inline std::vector<std::size_t> permutation(std::size_t n, Engine& engine)
{
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    shuffle(order, engine);
    return order;
}

// The seed of the k-th (from 0) of the parts a seed is split into: the k-th
// output of an engine begun from that seed. Each part draws from an engine of
// its own, so one part's draws never move another's.
inline std::uint64_t split(std::uint64_t seed, std::uint64_t k)
{
    Engine engine(seed);
    engine.discard(k);
    return engine();
}

// A run's seed is below this: six digits at most, short enough for a teacher
// to read off and retype as --seed N.
inline constexpr std::uint64_t RunSeeds = 1'000'000;

// The run's seed, drawn from a number read from the system's random device.
inline std::uint64_t runSeed(std::uint64_t entropy)
{
    Engine engine(entropy);
    return below(RunSeeds, engine);
}

// The seed of one start of the drill (0 the first, then each «повторить»),
// made from the run's seed.
inline std::uint64_t startSeed(std::uint64_t run, std::uint64_t start) { return split(run, start); }

// The seed of a lesson's generated block (0 the first in the lesson), made
// from its start's seed.
inline std::uint64_t blockSeed(std::uint64_t start, std::uint64_t block) { return split(start, block); }

// The seed of the editor's k-th example of a block (0 the first, then each
// «Другой пример»): the seed that block draws from at start k of the run.
inline std::uint64_t exampleSeed(std::uint64_t run, std::uint64_t k, std::uint64_t block)
{
    return blockSeed(startSeed(run, k), block);
}

} // namespace fd::random
