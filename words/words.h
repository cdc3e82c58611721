#pragma once
// Russian numbers, fractions and task markup in words, as a teacher reads them
// aloud: «двенадцать седьмых», «больше двух третьих», «двадцать одна минута»,
// «икс». Standard library only; all text is UTF-8.

#include <string>
#include <string_view>

namespace fd::words {

enum class Gender { Masculine, Feminine, Neuter };
enum class Case { Nominative, Genitive, Dative, Accusative, Instrumental, Prepositional };

// A whole number 0..999 999 in words, agreeing with the noun it counts and in
// the case the sentence needs: number(21, Feminine) is «двадцать одна»,
// number(5, Masculine, Genitive) «пяти» (as in «из пяти»), number(2,
// Masculine, Instrumental) «двумя». Outside that range: its digits.
std::string number(long long n, Gender gender = Gender::Masculine, Case grammaticalCase = Case::Nominative);

// The form of a noun after n: one (1, 21, 101), few (2–4, 22–24) or many
// (0, 5–20, 25–30, 111–114 …).
std::string_view counted(long long n, std::string_view one, std::string_view few, std::string_view many);

// A common fraction in a case: «двенадцать седьмых», «одна вторая», «двадцать
// одна сотая»; in the genitive «двух третьих», in the dative «одной второй».
// The denominator 1..999 999; otherwise «N, делённое на D».
std::string fraction(long long numerator, long long denominator, Case grammaticalCase = Case::Nominative);

// The denominator's ordinal after that numerator, in a case: «седьмых»,
// «второй», «третьим»; empty where it has none here.
std::string ordinal(long long numerator, long long denominator, Case grammaticalCase = Case::Nominative);

// A letter standing for a number, by its Russian name: x «икс», a «а», y «игрек».
// Any other text comes back as it is.
std::string letter(std::string_view text);

// Task markup ({12/7} a stacked fraction, _x_ an italic letter, U+00A0 a
// no-break space) as plain words for a speech synthesiser: numbers, fractions,
// mixed numbers, decimals, units and letters in words and in the case the
// words and signs before them govern («{3/4} > {2/3}» is «три четвёртых больше
// двух третьих», «21 мин» «двадцать одна минута»). Words it does not know are
// left as written.
std::string spokenMarkup(std::string_view markup);

} // namespace fd::words
