// namelist: which names a directory list holds and their byte order. Only the names
// given are worked on; reading the directory is the caller's.
#include "shared/namelist.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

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

// Names in one directory are all different, so their byte order is one order
// whatever sorts them; an introsort reaches it in O(n log n) for every list.
void sortNameOrder(const std::vector<std::string> &names, std::vector<int> &order, int first, int last)
{
    if (first >= last)
        return;
    std::sort(order.begin() + first, order.begin() + last + 1, [&](int a, int b) {
        return compareNames(names[static_cast<size_t>(a)], names[static_cast<size_t>(b)]) < 0;
    });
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
