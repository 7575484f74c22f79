/*
 * Copies a range onto a vector's end; the range must not be that vector.
 */
#pragma once

#include <iterator>
#include <vector>

namespace zorv {

template <class T, class Range>
void append(std::vector<T>& list, const Range& more) {
    list.insert(list.end(), std::begin(more), std::end(more));
}

} // namespace zorv
