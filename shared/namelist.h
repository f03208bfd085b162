// namelist: the list of a directory's names that the file manager pages through and
// TANDRIL indexes: which names it holds, and their order. Names sort in plain byte
// order (unsigned characters, "." a character like any other, so ".." comes first and
// "A.B" before "AB"); both programs sort through here, so an index into the list
// names the same file in both.
#pragma once

#include <string>
#include <vector>

// True for a name a list holds: every name a directory search gives but "." itself.
bool listsName(const std::string &name);
// Byte-order sort of order[first..last], indexes into names, by the names they
// stand for (O(n log n)).
void sortNameOrder(const std::vector<std::string> &names, std::vector<int> &order, int first, int last);
// The list that names (as a directory search gave them) make: the names it holds,
// in byte order.
std::vector<std::string> sortedNameList(const std::vector<std::string> &names);
