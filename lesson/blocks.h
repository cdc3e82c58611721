#pragma once
// A lesson file's [[generate]] tables: the keys of a block of generated tasks,
// each checked with a Russian message at its place.
//
//   [[generate]]
//   kind = "to_mixed"                 # what the tasks ask: generate::keyOf
//   count = 5                         # how many tasks
//   denominators = [2, 12]            # optional ranges: the fraction's denominator,
//   wholes = [1, 5]                   # the whole part of a mixed number,
//   numbers = [10, 100]               # the number a part is taken of
//   pairs = "same_denominator"        # compare only: which pairs (any by default)
//   question = "Выделите целую часть: {}"  # optional: the teacher's words, {} for the numbers
//   seed = 17                         # optional: the same tasks at every start

#include "generate.h"
#include "keys.h"
#include "lesson.h"
#include "toml_parser.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fd::lesson::detail {

// Where, which key of the block ("generate" for the block as a whole), what.
using Complain = std::function<void(Place, std::string_view key, std::string)>;

// One [[generate]] table, the number-th block of the file. Each mistake goes
// to complain; a table with any gives no block. Keys it does not know are the
// reader's to tell.
std::optional<generate::Block> readBlock(const toml::table& table, int number, const Complain& complain);

} // namespace fd::lesson::detail
