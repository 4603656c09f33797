#pragma once

#include <cstddef>
#include <string_view>

// The one word rule of the product. The planner's counter (ui/planner/model/words.ts)
// follows it too; engine/project/testdata/word_counts.json holds the cases both
// are run against.
namespace vorlith::engine::project {

// A text counts as HTML when, trimmed, it starts with "<" or contains "</" or "<br".
bool is_html(std::string_view text);

// Words of a scene text. In HTML, a tag that ends a block (P, DIV, H1-H6, LI, BR,
// a table cell…) separates words, every other tag joins what it stands between
// ("wo<b>rd</b>" is one word), and a no-break space entity is a space. Words are
// then the runs between white space, Unicode spaces and the no-break space
// included; an empty text has none.
std::size_t count_words(std::string_view text);

}  // namespace vorlith::engine::project
