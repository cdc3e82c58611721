/*
 * Turns one TOML table of a lesson into a generate::Block, or into complaints in Russian for the
 * teacher. readBlock hands the table to a short-lived BlockReader, which settles the kind first,
 * takes that kind's default block and lets one reader per field overwrite it. Complaints go out
 * through the caller's Complain with a place and a key, and also raise a flag shared by the
 * readers. A block is returned only if that flag stayed down and its ranges yield enough different
 * tasks.
 */
#include "blocks.h"

#include "markup.h"
#include "words.h"

#include <algorithm>

namespace fd::lesson::detail {
namespace {

// Lines and columns are raised to at least 1, so a node that carries no source position (0:0) is
// reported at 1:1.
Place placeOf(const toml::node& node)
{
    const toml::source_region& r = node.source();
    return {std::max(1, int(r.begin.line)), std::max(1, int(r.begin.column))};
}

// Built from allKinds, so the list in the messages follows the kinds the generator knows.
std::string kindList()
{
    std::string out;
    for (const generate::Kind k : generate::allKinds())
        out += (out.empty() ? "" : ", ") + std::string(generate::keyOf(k));
    return out;
}

// «2 до 100»
std::string limits(generate::Range r) { return std::to_string(r.low) + " до " + std::to_string(r.high); }

// Serves one table: failed_ is never lowered again, and the table and the callback are held by
// reference, so both must outlive the reader.
class BlockReader {
public:
    BlockReader(const toml::table& t, int number, const Complain& complain)
        : t_(t), complain_(complain), where_("в блоке заданий " + std::to_string(number))
    {
    }

    // A missing or unknown kind ends the reading at once, because the defaults, the permitted
    // ranges and the number of placeholders all depend on it.
    std::optional<generate::Block> read()
    {
        const toml::node* kindNode = t_.get(keys::Kind);
        if (!kindNode) {
            complain(placeOf(t_), keys::Kind,
                     where_ + " не указан вид заданий: допишите, например, kind = \"to_mixed\"; виды: " + kindList());
            return std::nullopt;
        }
        const auto* kindText = kindNode->as_string();
        // kindText is null when the value is not a string, so kind = 5 gets the message about
        // quotes, while an unknown word in quotes is quoted back.
        const std::optional<generate::Kind> kind = kindText ? generate::kindOf(kindText->get()) : std::nullopt;
        if (!kind) {
            complain(placeOf(*kindNode), keys::Kind,
                     (kindText ? "неизвестный вид заданий «" + kindText->get() + "»"
                               : std::string("вид заданий (kind) пишется в кавычках")) +
                         "; бывают: " + kindList());
            return std::nullopt;
        }
        // Fields the table leaves out keep these defaults; count is the one field besides kind
        // that must be written.
        generate::Block block = generate::defaultBlock(*kind);
        // The readers run on after a failure, so one pass reports the problems of several fields
        // together.
        readCount(block);
        // Goes over all range fields, not just those of this kind, so that a range the kind has no
        // use for is reported instead of being silently ignored.
        for (const generate::RangeField r : generate::AllRanges)
            readRange(r, block);
        readPairs(block);
        readQuestion(block);
        readSeed(block);
        // Must come before the counting below: a rejected field still holds its default, and a
        // count of tasks made from it would describe a block the teacher did not write.
        if (failed_)
            return std::nullopt;
        // Ten tasks of a block are ten different tasks, or the teacher hears why not.
        const int distinct = generate::distinctTasks(block, block.count);
        // Counting stops at block.count, so a smaller result is the exact number: with count = 10
        // and ranges that give 6 tasks, the message says 6.
        if (distinct < block.count) {
            const std::string wanted =
                std::to_string(block.count) + " " +
                std::string(words::counted(block.count, "задание", "разных задания", "разных заданий"));
            // Points at the whole table, since the shortage comes from the ranges and count
            // together.
            complain(placeOf(t_), keys::Generate,
                     where_ + " нужно " + wanted + ", а в этих пределах " +
                         (distinct == 0 ? std::string("не получается ни одного")
                                        : "получается только " + std::to_string(distinct)) +
                         ": расширьте пределы (" + rangesOf(*kind) + ") или уменьшите count");
            return std::nullopt;
        }
        return block;
    }

private:
    // Every complaint of the reader has to pass through here: calling complain_ directly would
    // report the problem but let read() return the block.
    void complain(Place at, std::string_view key, std::string message)
    {
        failed_ = true;
        complain_(at, key, std::move(message));
    }

    static std::string rangesOf(generate::Kind kind)
    {
        std::string out;
        for (const generate::RangeField r : generate::rangesOf(kind))
            out += (out.empty() ? "" : ", ") + std::string(keys::ofRange(r));
        return out;
    }

    void readCount(generate::Block& block)
    {
        const toml::node* node = t_.get(keys::Count);
        if (!node) {
            complain(placeOf(t_), keys::Count, where_ + " не указано, сколько заданий: допишите, например, count = 5");
            return;
        }
        const auto* v = node->as_integer();
        // The limits are checked on the 64-bit value, before it is narrowed to int.
        if (!v || !generate::CountLimits.contains(v->get())) {
            complain(placeOf(*node), keys::Count, "число заданий (count) — целое число от " +
                                         limits(generate::CountLimits) + ", без кавычек: count = 5");
            return;
        }
        block.count = int(v->get());
    }

    // A range [low, high] within its limits, set as written where the file writes it.
    void readRange(generate::RangeField field, generate::Block& block)
    {
        const std::string_view key = keys::ofRange(field), what = generate::nameOf(field);
        const generate::Range allowed = generate::limitsOf(field), range = generate::rangeOf(block, field);
        const toml::node* node = t_.get(key);
        if (!node)
            return;
        if (!generate::uses(block.kind, field)) {
            complain(placeOf(*node), key, "у заданий этого вида нет поля " + std::string(key) + ": уберите его");
            return;
        }
        // The example in the message shows the range the block holds at this point, which is still
        // the default of its kind.
        const std::string how = std::string(what) + " (" + std::string(key) +
                                ") пишутся двумя целыми числами "
                                "в квадратных скобках, от меньшего к большему: " +
                                std::string(key) + " = [" + std::to_string(range.low) + ", " +
                                std::to_string(range.high) + "]";
        const auto* a = node->as_array();
        // The size is tested before the elements are fetched, so get(0) and get(1) exist when
        // dereferenced. Floats fail too: [1.0, 5] is not accepted.
        if (!a || a->size() != 2 || !a->get(0)->as_integer() || !a->get(1)->as_integer()) {
            complain(placeOf(*node), key, how);
            return;
        }
        const std::int64_t low = a->get(0)->as_integer()->get(), high = a->get(1)->as_integer()->get();
        // Tested before the limits, so [9, 2] is told that it is reversed even if one of its
        // numbers is also out of bounds.
        if (low > high) {
            complain(placeOf(*node), key, "пределы " + std::string(key) + " = [" + std::to_string(low) + ", " +
                                         std::to_string(high) + "] перевёрнуты: сначала меньшее число, потом большее");
            return;
        }
        if (!allowed.contains(low) || !allowed.contains(high)) {
            complain(placeOf(*node), key, std::string(what) + " (" + std::string(key) + ") бывают от " + limits(allowed) +
                                         ", а здесь [" + std::to_string(low) + ", " + std::to_string(high) + "]");
            return;
        }
        // Both ends lie within the field's limits here, so the narrowing to int loses nothing.
        generate::setRange(block, field, {int(low), int(high)});
    }

    void readPairs(generate::Block& block)
    {
        const toml::node* node = t_.get(keys::Pairs);
        if (!node)
            return;
        if (!generate::hasPairs(block.kind)) {
            complain(placeOf(*node), keys::Pairs, "поле pairs бывает только у заданий вида compare: уберите его");
            return;
        }
        const auto* s = node->as_string();
        const auto pairs = s ? generate::pairsOf(s->get()) : std::nullopt;
        if (!pairs) {
            complain(placeOf(*node), keys::Pairs,
                     "какие дроби сравнивать (pairs): \"same_denominator\" — с одинаковыми "
                     "знаменателями, \"same_numerator\" — с одинаковыми числителями, "
                     "\"different\" — с разными, \"any\" — вперемешку");
            return;
        }
        block.pairs = *pairs;
    }

    void readQuestion(generate::Block& block)
    {
        const toml::node* node = t_.get(keys::Question);
        if (!node)
            return;
        const auto* s = node->as_string();
        // A question of nothing but spaces, tabs and no-break spaces counts as empty.
        if (!s || s->get().find_first_not_of(" \t\u00a0") == std::string::npos) {
            complain(placeOf(*node), keys::Question,
                     "вопрос (question) пишется в кавычках и не пустым: question = \"…\"");
            return;
        }
        const std::string& q = s->get();
        const int want = generate::placeholders(block.kind), has = generate::placeholdersIn(q);
        // The number of {} must match exactly, since one too many is as wrong as one too few.
        if (want != has) {
            const auto times = [](int n) {
                return std::to_string(n) + " " + std::string(words::counted(n, "раз", "раза", "раз"));
            };
            complain(placeOf(*node), keys::Question,
                     "в вопросе {} пишется там, где встанут числа задания (" +
                         std::string(generate::placeholderNames(block.kind)) + "): нужно " + times(want) +
                         ", а здесь " + (has == 0 ? "ни одного" : times(has)));
            return;
        }
        // Checked like any question, with a fraction where the numbers go.
        std::string sample;
        for (std::size_t i = 0; i < q.size(); ++i) {
            // "Сколько будет {}?" is checked as "Сколько будет {1/2}?". The extra ++i steps over
            // the closing brace; at the last character compare sees a single one, which cannot
            // equal "{}".
            if (q.compare(i, 2, "{}") == 0) {
                sample += "{1/2}";
                ++i;
            } else {
                sample += q[i];
            }
        }
        if (const auto e = typeset::checkMarkup(sample)) {
            complain(placeOf(*node), keys::Question, "в вопросе: " + std::string(typeset::describe(e->problem)));
            return;
        }
        // The teacher's text is stored with its {} intact; the sample served only for the check.
        block.question = q;
    }

    void readSeed(generate::Block& block)
    {
        const toml::node* node = t_.get(keys::Seed);
        if (!node)
            return;
        const auto* v = node->as_integer();
        // Negative numbers are refused because the cast to unsigned would turn -1 into 2^64 - 1.
        // Zero is a valid seed, distinct from an absent one.
        if (!v || v->get() < 0) {
            complain(placeOf(*node), keys::Seed,
                     "seed — целое число без кавычек, 0 или больше: seed = 17; с ним каждый "
                     "ученик получит одни и те же задания");
            return;
        }
        block.seed = std::uint64_t(v->get());
    }

    const toml::table& t_;
    const Complain& complain_;
    std::string where_;
    // Raised by complain() and tested by read() after the field readers are done.
    bool failed_ = false;
};

} // namespace

std::optional<generate::Block> readBlock(const toml::table& table, int number, const Complain& complain)
{
    return BlockReader(table, number, complain).read();
}

} // namespace fd::lesson::detail
