// namelist: which names a directory list holds and their byte order. Only the names
// given are worked on; reading the directory is the caller's.
#include "shared/namelist.h"

#include <cstring>
#include <utility>

namespace {

// The name that sorted position `index` stands for.
const std::string &nameAt(const std::vector<std::string> &names, const std::vector<int> &order, int index)
{
    return names[static_cast<size_t>(order[static_cast<size_t>(index)])];
}

// Byte order of two names, as strcmp compares them (unsigned characters).
int compareNames(const std::string &a, const std::string &b)
{
    return strcmp(a.c_str(), b.c_str());
}

} // namespace

bool listsName(const std::string &name)
{
    return name != ".";
}

// Of the two parts left after a partition the smaller is sorted by recursion and the
// larger by the loop, which gives the same order as sorting both by recursion while
// keeping the depth small for very large directories.
void sortNameOrder(const std::vector<std::string> &names, std::vector<int> &order, int first, int last)
{
    while (first < last) {
        int i = first;
        int j = last;
        // The pivot is a name (the slot does not move when references are swapped).
        const std::string &pivot = nameAt(names, order, (first + last) / 2);
        while (i <= j) {
            if (compareNames(nameAt(names, order, i), pivot) < 0)
                while (i < last && compareNames(nameAt(names, order, i), pivot) < 0)
                    i++;
            if (compareNames(nameAt(names, order, j), pivot) > 0)
                while (j > first && compareNames(nameAt(names, order, j), pivot) > 0)
                    j--;
            if (i <= j) {
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
                i++;
                j--;
            }
        }
        if (j - first < last - i) {
            if (first < j)
                sortNameOrder(names, order, first, j);
            first = i;
        } else {
            if (i < last)
                sortNameOrder(names, order, i, last);
            last = j;
        }
    }
}

std::vector<std::string> sortedNameList(const std::vector<std::string> &names)
{
    std::vector<std::string> listed;
    std::vector<int> order;
    for (const std::string &name : names) {
        if (!listsName(name))
            continue;
        order.push_back(static_cast<int>(listed.size()));
        listed.push_back(name);
    }
    if (!listed.empty())
        sortNameOrder(listed, order, 0, static_cast<int>(listed.size()) - 1);
    std::vector<std::string> sorted;
    sorted.reserve(listed.size());
    for (int index : order)
        sorted.push_back(std::move(listed[static_cast<size_t>(index)]));
    return sorted;
}
