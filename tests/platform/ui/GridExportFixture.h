#pragma once

#include <QStandardItemModel>
#include <memory>

// A grouped grid's model: two groups and a row of its own, with the texts an export must escape,
// a text of blanks only, an empty text and cells without a value.
//   Dept & Co          (group)
//     Smith  | a|b       | 12.5
//     O<Neil | "   "     | (none)
//   Sales              (group)
//     Jones  | say "hi"  | 3
//   Solo   | ""        | 7
std::unique_ptr<QStandardItemModel> makeGroupedModel();
